/*
 * Keeps a flat list of held keys, searched from the front, with at most one entry per physical
 * key; Press upholds that by updating an existing entry, and Release and IsHeld rely on it.
 */
#include "backend/HeldKeys.h"

#include <algorithm>

namespace platform::backend {

void HeldKeys::Press(PhysicalKey key, UINT vk) {
    for (auto& [sc, held] : held_) {
        if (sc == key) {
            held = vk;
            return;
        }
    }
    held_.emplace_back(key, vk);
}

UINT HeldKeys::Release(PhysicalKey key) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [key](const auto& entry) { return entry.first == key; });
    if (it == held_.end()) return 0;
    const UINT vk = it->second;
    held_.erase(it);
    // The entry is already erased, so IsDown sees only the other keys: with two physical keys on
    // vk 0x10, the first release returns 0 and the second returns 0x10.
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

bool HeldKeys::IsHeld(PhysicalKey key) const {
    return std::any_of(held_.begin(), held_.end(),
                       [key](const auto& entry) { return entry.first == key; });
}

}  // namespace platform::backend
