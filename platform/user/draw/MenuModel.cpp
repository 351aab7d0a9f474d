/*
 * Turns a menu handle into plain entries that layout, navigation and painting can use without
 * asking the menu again. ReadMenu fetches flags and text by position, and MakeMenuEntry splits the
 * text.
 */
#include "user/draw/MenuModel.h"

#include "gdi/text/Mnemonic.h"

namespace platform::user::draw {

char32_t FoldMnemonic(char32_t c) { return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c; }

MenuEntry MakeMenuEntry(UINT id, UINT flags, const std::string& text) {
    MenuEntry entry;
    entry.id = id;
    entry.separator = (flags & MF_SEPARATOR) != 0;
    entry.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (entry.separator) return entry;
    std::size_t tab = text.find('\t');
    // Without a tab the position is npos and the whole text becomes the label. "&Save\tCtrl+S"
    // gives "&Save", "Ctrl+S" and the mnemonic S.
    entry.label = text.substr(0, tab);
    if (tab != std::string::npos) entry.accelerator = text.substr(tab + 1);
    entry.mnemonic = FoldMnemonic(gdi::text::ParseMnemonic(entry.label).key);
    return entry;
}

std::vector<MenuEntry> ReadMenu(HMENU hMenu) {
    std::vector<MenuEntry> entries;
    int count = GetMenuItemCount(hMenu);
    for (int pos = 0; pos < count; ++pos) {
        UINT at = static_cast<UINT>(pos);
        UINT flags = GetMenuState(hMenu, at, MF_BYPOSITION);
        std::string text;
        if (!(flags & MF_SEPARATOR)) {
            // The first call only asks for the length, which leaves out the terminator, hence the
            // + 1 on the buffer.
            int length = GetMenuStringA(hMenu, at, nullptr, 0, MF_BYPOSITION);
            text.resize(static_cast<std::size_t>(length) + 1);
            int got = GetMenuStringA(hMenu, at, text.data(), length + 1, MF_BYPOSITION);
            text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        }
        entries.push_back(MakeMenuEntry(GetMenuItemID(hMenu, pos), flags, text));
    }
    return entries;
}

}  // namespace platform::user::draw
