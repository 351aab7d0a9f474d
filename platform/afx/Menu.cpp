// Menu objects.
#include "afx/AfxState.h"

CMenu::~CMenu() {
    // Objects the framework hands out for existing menus never own them; an object the program
    // made with CreatePopupMenu destroys its menu.
    auto& map = platform::afx::State().menus;
    auto it = map.find(m_hMenu);
    bool shared = it != map.end() && it->second == this;
    if (m_hMenu && !shared) ::DestroyMenu(m_hMenu);
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu || !::IsMenu(hMenu)) return nullptr;
    auto& map = platform::afx::State().menus;
    auto it = map.find(hMenu);
    if (it != map.end()) return it->second;
    CMenu* menu = new CMenu;
    menu->m_hMenu = hMenu;
    map[hMenu] = menu;
    return menu;
}

BOOL CMenu::AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
