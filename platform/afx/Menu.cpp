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

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu || !hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

int CMenu::GetMenuStringA(UINT nIDItem, CString& rString, UINT nFlags) const {
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    LPTSTR buffer = rString.GetBuffer(length + 1);
    int n = ::GetMenuStringA(m_hMenu, nIDItem, buffer, length + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
