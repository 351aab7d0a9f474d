/*
 * Turns keys and pointer rows into outcomes that tell the caller to close the menu or redraw it.
 * Highlight changes go through Select, the one place that writes selected_, while Choose changes
 * nothing and just reports the pick.
 */
#include "user/draw/MenuNavigation.h"

namespace platform::user::draw {

const MenuEntry* MenuNavigator::At(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

// A separator or a row outside the menu clears the highlight. Selecting the same row again asks
// for no redraw.
MenuOutcome MenuNavigator::Select(int row) {
    if (const MenuEntry* e = At(row); !e || !e->Selectable()) row = -1;
    MenuOutcome outcome;
    outcome.redraw = row != selected_;
    selected_ = row;
    return outcome;
}

MenuOutcome MenuNavigator::Step(int direction) { return StepFrom(selected_, direction); }

MenuOutcome MenuNavigator::StepFrom(int row, int direction) {
    const int n = static_cast<int>(entries_.size());
    // Limiting the tries to n ends the search in a menu made only of separators.
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: up from row 0 of 5 gives (0 - 1 + 5) %
        // 5 = 4.
        if (row < 0)
            row = direction > 0 ? 0 : n - 1;
        else
            row = (row + direction + n) % n;
        if (At(row)->Selectable()) return Select(row);
    }
    return {};
}

MenuOutcome MenuNavigator::Choose(int row) const {
    const MenuEntry* e = At(row);
    if (!e || !e->Choosable()) return {};
    return MenuOutcome{true, e->id, false};
}

MenuOutcome MenuNavigator::Mnemonic(char32_t key) {
    const int n = static_cast<int>(entries_.size());
    int matches = 0, first = -1, next = -1;
    for (int i = 0; i < n; ++i) {
        if (!At(i)->Selectable() || At(i)->mnemonic != key) continue;
        ++matches;
        if (first < 0) first = i;
        if (next < 0 && i > selected_) next = i;
    }
    if (matches == 0) return {};
    if (matches == 1) {
        // A lone match that is grayed cannot be chosen, so it is highlighted instead.
        MenuOutcome chosen = Choose(first);
        return chosen.finished ? chosen : Select(first);
    }
    // With matches on rows 1 and 4, repeated presses go 1, 4, then back to 1.
    return Select(next >= 0 ? next : first);
}

MenuOutcome MenuNavigator::KeyDown(UINT vk, bool repeat) {
    switch (vk) {
    case VK_UP: return Step(-1);
    case VK_DOWN: return Step(+1);
    case VK_HOME: return StepFrom(-1, +1);
    case VK_END: return StepFrom(-1, -1);
    case VK_RETURN: return Choose(selected_);
    case VK_ESCAPE:
    case VK_F10: return MenuOutcome{true, 0, false};
    case VK_MENU:
        if (repeat) return {};
        return MenuOutcome{true, 0, false};
    default: break;
    }
    // These key codes equal the upper-case ASCII characters, which is why entries store their
    // mnemonics folded.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return Mnemonic(static_cast<char32_t>(vk));
    return {};
}

MenuOutcome MenuNavigator::PointerAt(int row) { return Select(row); }

MenuOutcome MenuNavigator::ButtonDown(bool inside, int row) {
    if (!inside) return MenuOutcome{true, 0, false};
    return Select(row);
}

// A release outside is ignored; only a press there dismisses. On a grayed item the menu stays open
// with that row highlighted.
MenuOutcome MenuNavigator::ButtonUp(bool inside, int row) {
    if (!inside) return {};
    MenuOutcome chosen = Choose(row);
    if (chosen.finished) return chosen;
    return Select(row);
}

}  // namespace platform::user::draw
