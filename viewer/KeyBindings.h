// The camera keys as the user reads of them: one list, from which the usage (--help) and the
// manual page's KEYS section are both written. The keys themselves are read in
// app/ViewerDlgTick.cpp; README and the AppStream description tell of them in their own words.
#pragma once

#include <span>
#include <string>

namespace viewer {

struct KeyBinding {
    const char* keys;  // as the manual names them: "Page Up, Page Down"
    const char* does;  // the manual's words: "move the camera forward, back"
    // The usage's words for this binding and the ones after it that have none of their own.
    const char* inUsage;
};

std::span<const KeyBinding> KeyBindings();

// The usage's sentence: "Keys: arrows turn and tilt the scene, ..., Escape quits."
std::string UsageKeySentence();
// The manual's KEYS entries, each a .TP paragraph with the keys in bold.
std::string ManualKeyEntries();

}  // namespace viewer
