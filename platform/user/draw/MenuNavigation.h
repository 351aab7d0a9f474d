// What keys and the mouse do to an open popup menu: which row is highlighted, and when the menu
// ends with a choice or with none. No windows here, so it is tested alone.
#pragma once

#include <vector>

#include "user/draw/MenuModel.h"

namespace platform::user::draw {

struct MenuOutcome {
    bool finished = false;  // the menu closes
    UINT chosen = 0;        // the chosen item's id; 0 when dismissed
    bool redraw = false;    // the highlight moved
};

class MenuNavigator {
public:
    explicit MenuNavigator(std::vector<MenuEntry> entries) : entries_(std::move(entries)) {}

    // A key went down. Up and Down move the highlight over the items (not the separators),
    // wrapping; Home and End jump; Enter chooses the highlighted item if it is enabled; Escape,
    // Alt and F10 dismiss; a letter or digit picks the item it is the mnemonic of, or, when
    // several share it, moves the highlight on to the next of them. Repeats of Alt are ignored.
    MenuOutcome KeyDown(UINT vk, bool repeat);
    // The pointer moved over row (-1: outside the rows).
    MenuOutcome PointerAt(int row);
    // A button went down: outside the menu it dismisses, inside it highlights.
    MenuOutcome ButtonDown(bool inside, int row);
    // A button came up over row: an enabled item is chosen.
    MenuOutcome ButtonUp(bool inside, int row);

    int selected() const { return selected_; }
    const std::vector<MenuEntry>& entries() const { return entries_; }

private:
    const MenuEntry* At(int row) const;  // null outside the menu
    MenuOutcome Select(int row);
    MenuOutcome Step(int direction);
    // The next item after row (-1: from the start or the end) in direction.
    MenuOutcome StepFrom(int row, int direction);
    MenuOutcome Mnemonic(char32_t key);
    MenuOutcome Choose(int row) const;

    std::vector<MenuEntry> entries_;
    int selected_ = -1;
};

}  // namespace platform::user::draw
