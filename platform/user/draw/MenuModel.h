// A menu's items as the popup shows them: the label with its mnemonic, the accelerator text
// after the tab, and whether the item can be chosen.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace platform::user::draw {

struct MenuEntry {
    UINT id = 0;
    bool separator = false;
    bool grayed = false;
    std::string label;        // the text before the tab, "&" prefixes kept for drawing
    std::string accelerator;  // the text after the tab, or empty
    char32_t mnemonic = 0;    // the marked character, upper case for Latin letters; 0 for none

    bool Selectable() const { return !separator; }
    bool Choosable() const { return !separator && !grayed; }
};

MenuEntry MakeMenuEntry(UINT id, UINT flags, const std::string& text);
// The items of hMenu in order; empty for a bad handle.
std::vector<MenuEntry> ReadMenu(HMENU hMenu);
// The upper-case form of an ASCII letter; every other character as it is.
char32_t FoldMnemonic(char32_t c);

}  // namespace platform::user::draw
