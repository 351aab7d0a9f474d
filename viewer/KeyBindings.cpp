/*
 * Keeps the key descriptions in one constant table and renders them as a usage sentence and as
 * manual page markup. Both walk the table from top to bottom, so row order is reading order.
 */
#include "viewer/KeyBindings.h"

namespace viewer {

namespace {

// A row with a null last field relies on the row above to cover it: "0 to 4" speaks for "1 ... 4"
// too, so keep such pairs together.
constexpr KeyBinding kBindings[] = {
    {"Left, Right", "turn the scene about its vertical axis", "arrows turn and tilt the scene"},
    {"Up, Down", "tilt the scene about the view's horizontal axis", nullptr},
    {"Page Up, Page Down", "move the camera forward, back",
     "Page Up and Page Down move forward and back"},
    {"W, S", "move the camera right, left", "W and S right and left"},
    {"A, D", "move the camera up, down", "A and D up and down"},
    {"0", "each part of the scene dressed by the photograph taken from its side",
     "0 to 4 choose the photographs"},
    {"1 ... 4", "one photograph on everything", nullptr},
    {"Escape", "quit", "Escape quits"},
};

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

std::string UsageKeySentence() {
    std::string sentence = "Keys:";
    const char* separator = " ";
    for (const KeyBinding& b : kBindings) {
        // Appending a null pointer to a std::string is undefined, so these rows are skipped before
        // the separator is added.
        if (!b.inUsage) continue;
        sentence += separator;
        sentence += b.inUsage;
        separator = ", ";
    }
    return sentence + ".";
}

std::string ManualKeyEntries() {
    std::string entries;
    for (const KeyBinding& b : kBindings) {
        // .TP takes the next line as its tag and what follows as the indented body, so keys must
        // stay on one line and does must not start with a dot or apostrophe, which troff reads as
        // a request.
        entries += ".TP\n.B ";
        entries += b.keys;
        entries += "\n";
        entries += b.does;
        entries += "\n";
    }
    return entries;
}

}  // namespace viewer
