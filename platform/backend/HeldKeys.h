// The keys held down now, by physical key. A release goes up as the virtual key its press went
// down as, even if the layout changed in between, and a virtual key that two physical keys share
// (left and right Shift) goes up only when the last of them does.
#pragma once

#include <utility>
#include <vector>

#include <wintypes.h>

namespace platform::backend {

// A key by its place on the keyboard, as the backend's input names it (an SDL scancode, an evdev
// code): stays the same whatever the layout.
using PhysicalKey = unsigned;

class HeldKeys {
public:
    // A press or an auto-repeat of a physical key that stands for vk.
    void Press(PhysicalKey key, UINT vk);
    // A release: the virtual key that goes up now, or 0 when the key was not held or another
    // physical key still holds its virtual key.
    UINT Release(PhysicalKey key);
    // The keyboard went elsewhere: every held virtual key goes up, each once, in press order.
    std::vector<UINT> ReleaseAll();

    bool IsDown(UINT vk) const;
    bool IsHeld(PhysicalKey key) const;

private:
    std::vector<std::pair<PhysicalKey, UINT>> held_;  // in press order; few at a time
};

}  // namespace platform::backend
