/*
 * Remembers the virtual key each held scancode went down as, so its release yields that same code
 * without mapping the key again. Several scancodes may share a code, which counts as up only when
 * the last of them goes.
 */
#include "backend/sdl/HeldKeys.h"

#include <algorithm>

namespace platform::backend::sdl {

void HeldKeys::Press(SDL_Scancode scancode, UINT vk) {
    for (auto& [sc, held] : held_) {
        if (sc == scancode) {
            held = vk;
            return;
        }
    }
    held_.emplace_back(scancode, vk);
}

UINT HeldKeys::Release(SDL_Scancode scancode) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [scancode](const auto& entry) { return entry.first == scancode; });
    if (it == held_.end()) return 0;
    const UINT vk = it->second;
    held_.erase(it);
    // The entry is already erased, so only other keys count: with A and B both holding 0x10,
    // releasing A gives 0, then B gives 0x10.
    return IsDown(vk) ? 0 : vk;
}

std::vector<UINT> HeldKeys::ReleaseAll() {
    std::vector<UINT> up;
    for (const auto& [sc, vk] : held_)
        if (std::find(up.begin(), up.end(), vk) == up.end()) up.push_back(vk);
    held_.clear();
    return up;
}

bool HeldKeys::IsDown(UINT vk) const {
    return std::any_of(held_.begin(), held_.end(),
                       [vk](const auto& entry) { return entry.second == vk; });
}

bool HeldKeys::IsHeld(SDL_Scancode scancode) const {
    return std::any_of(held_.begin(), held_.end(),
                       [scancode](const auto& entry) { return entry.first == scancode; });
}

}  // namespace platform::backend::sdl
