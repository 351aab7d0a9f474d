// Menus as item lists. The system menu of a window is made on first request from the standard
// items its styles allow; a popup handler (installed by the drawing code) shows menus.
#include "user/Menus.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "user/draw/MenuPopup.h"

namespace platform::user {

namespace {

// A stored entry of a menu. A separator added here or through AppendMenuA has id 0 and no text, so
// its place in the list is the only thing that tells it from other separators.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
    HWND systemOf = nullptr;  // the window whose system menu this is
};

// The map is allocated once and not deleted, so menu calls made during static destruction at exit
// still find it. Adding a menu leaves pointers to the others valid, because unordered_map does not
// move its elements on a rehash; erasing a menu ends the pointers to it.
std::unordered_map<HMENU, Menu>& Menus() {
    static auto* menus = new std::unordered_map<HMENU, Menu>;
    return *menus;
}

// Handles come from a counter and are not reused, so the handle of a destroyed menu does not turn
// up a newer one. The first is 0x20000 + (1 << 4) = 0x20010, the next 0x20020.
HMENU NewMenuHandle() {
    static std::uintptr_t next = 1;
    return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0x20000) + (next++ << 4));
}

Menu* FindMenu(HMENU hMenu) {
    auto it = Menus().find(hMenu);
    return it == Menus().end() ? nullptr : &it->second;
}

// Without MF_BYPOSITION the number is an id, and the first item that has it wins. Separators are
// passed over there, or a search for id 0 would hit one; by position they count like other items.
MenuItem* FindItem(Menu& menu, UINT idOrPos, UINT flags) {
    if (flags & MF_BYPOSITION) return idOrPos < menu.items.size() ? &menu.items[idOrPos] : nullptr;
    for (MenuItem& item : menu.items)
        if (!(item.flags & MF_SEPARATOR) && item.id == idOrPos) return &item;
    return nullptr;
}

// The order of the pushes is the order that lookups by position see. A window with a minimize box
// but no maximize box and no thick frame gets five entries: restore, move, minimize, separator,
// close.
HMENU MakeSystemMenu(const Window& w) {
    HMENU hMenu = NewMenuHandle();
    Menu& menu = Menus()[hMenu];
    menu.systemOf = w.handle;
    bool sizable = (w.style & WS_THICKFRAME) != 0;
    bool minBox = (w.style & WS_MINIMIZEBOX) != 0, maxBox = (w.style & WS_MAXIMIZEBOX) != 0;
    if (minBox || maxBox) menu.items.push_back({0, SC_RESTORE, "元のサイズに戻す(&R)"});
    menu.items.push_back({0, SC_MOVE, "移動(&M)"});
    if (sizable) menu.items.push_back({0, SC_SIZE, "サイズ変更(&S)"});
    if (minBox) menu.items.push_back({0, SC_MINIMIZE, "最小化(&N)"});
    if (maxBox) menu.items.push_back({0, SC_MAXIMIZE, "最大化(&X)"});
    menu.items.push_back({MF_SEPARATOR, 0, ""});
    menu.items.push_back({0, SC_CLOSE, "閉じる(&C)\tAlt+F4"});
    return hMenu;
}

// Greys what the window's state does not allow, as the menu opens.
void UpdateSystemMenuStates(HWND hWnd, Menu& menu) {
    // The state is read afresh at each opening. For a maximized window, move, size and maximize
    // turn grey, while restore and minimize are usable.
    ShowState state = backend::TopLevelShowState(hWnd);
    for (MenuItem& item : menu.items) {
        if (item.flags & MF_SEPARATOR) continue;
        bool disabled = false;
        switch (item.id) {
        case SC_RESTORE: disabled = state == ShowState::Normal; break;
        case SC_MOVE:
        case SC_SIZE: disabled = state != ShowState::Normal; break;
        case SC_MINIMIZE: disabled = state == ShowState::Minimized; break;
        case SC_MAXIMIZE: disabled = state == ShowState::Maximized; break;
        default: break;
        }
        // Only these five ids are rewritten, so close and items the program appended under other
        // ids keep their flags. Enabling clears MF_DISABLED along with MF_GRAYED, which also
        // undoes a mark the program had set on one of the five.
        if (item.id == SC_RESTORE || item.id == SC_MOVE || item.id == SC_SIZE ||
            item.id == SC_MINIMIZE || item.id == SC_MAXIMIZE)
            item.flags = disabled ? (item.flags | MF_GRAYED)
                                  : (item.flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED));
    }
}

}  // namespace

// Clearing the handle makes the next GetSystemMenu build a new menu. A handle no longer in the map
// is harmless here, as erase then removes nothing.
void DestroyWindowMenus(Window& w) {
    if (w.systemMenu) Menus().erase(w.systemMenu);
    w.systemMenu = nullptr;
}

void ShowSystemMenuPopup(HWND hWnd, int x, int y) {
    HMENU menu = GetSystemMenu(hWnd, FALSE);
    if (!menu) return;
    // TPM_RETURNCMD makes TrackPopupMenu hand back the id instead of posting it, so the command is
    // sent once, from here. The window is looked up again because handlers that run while the
    // popup is up may destroy it.
    UINT id = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, hWnd, nullptr));
    if (id && Find(hWnd)) SendMessageA(hWnd, WM_SYSCOMMAND, id, 0);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" HMENU GetSystemMenu(HWND hWnd, BOOL revert) {
    Window* w = Find(hWnd);
    if (!w || w->IsChild() || !(w->style & WS_SYSMENU)) return nullptr;
    // Reverting only throws the menu away and returns null. The next call without revert builds it
    // from the styles the window has by then.
    if (revert) {
        DestroyWindowMenus(*w);
        return nullptr;
    }
    if (!w->systemMenu) w->systemMenu = MakeSystemMenu(*w);
    return w->systemMenu;
}

extern "C" HMENU CreatePopupMenu() {
    HMENU hMenu = NewMenuHandle();
    // Indexing the map inserts an empty menu, without which FindMenu would reject the new handle.
    Menus()[hMenu];
    return hMenu;
}

extern "C" BOOL DestroyMenu(HMENU hMenu) { return Menus().erase(hMenu) ? TRUE : FALSE; }
extern "C" BOOL IsMenu(HMENU hMenu) { return FindMenu(hMenu) ? TRUE : FALSE; }

extern "C" BOOL AppendMenuA(HMENU hMenu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    Menu* menu = FindMenu(hMenu);
    if (!menu) return FALSE;
    MenuItem item;
    // MF_BYPOSITION says how to look an item up and is no property of it, so it is kept out of the
    // flags GetMenuState reports.
    item.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
    item.id = (flags & MF_SEPARATOR) ? 0 : idNewItem;
    // For bitmap and owner-drawn items newItem is not a string, so reading it as text would follow
    // a meaningless pointer.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && newItem) item.text = newItem;
    menu->items.push_back(std::move(item));
    return TRUE;
}

extern "C" int GetMenuItemCount(HMENU hMenu) {
    Menu* menu = FindMenu(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

extern "C" UINT GetMenuItemID(HMENU hMenu, int pos) {
    Menu* menu = FindMenu(hMenu);
    // The sign is tested before the cast to size_t, which would turn a negative position into a
    // huge index. A separator in range yields its id, 0, not -1.
    if (!menu || pos < 0 || pos >= static_cast<int>(menu->items.size()))
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<std::size_t>(pos)];
    if (item.flags & MF_POPUP) return static_cast<UINT>(-1);
    return static_cast<UINT>(item.id);
}

extern "C" int GetMenuStringA(HMENU hMenu, UINT idItem, LPSTR text, int size, UINT flags) {
    Menu* menu = FindMenu(hMenu);
    MenuItem* item = menu ? FindItem(*menu, idItem, flags) : nullptr;
    if (!item) return 0;
    // With no buffer the result is the full length in bytes, without the terminator.
    if (!text || size <= 0) return static_cast<int>(item->text.size());
    // One byte is held back for the terminator: 8 bytes of text with a size of 5 copy 4, and 4 is
    // returned.
    std::size_t n = std::min<std::size_t>(item->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, item->text.data(), n);
    text[n] = '\0';
    return static_cast<int>(n);
}

extern "C" UINT GetMenuState(HMENU hMenu, UINT idItem, UINT flags) {
    Menu* menu = FindMenu(hMenu);
    MenuItem* item = menu ? FindItem(*menu, idItem, flags) : nullptr;
    // An ordinary item may have flags 0, so a missing one is reported as all bits set.
    return item ? item->flags : static_cast<UINT>(-1);
}

extern "C" BOOL TrackPopupMenu(HMENU hMenu, UINT flags, int x, int y, int, HWND owner,
                               const RECT*) {
    Menu* menu = FindMenu(hMenu);
    if (!menu) return FALSE;
    // Greying comes before the init message, so the owner's handler already reads the current
    // states.
    if (menu->systemOf) UpdateSystemMenuStates(menu->systemOf, *menu);
    SendMessageA(owner, menu->systemOf ? WM_INITMENU : WM_INITMENUPOPUP,
                 reinterpret_cast<WPARAM>(hMenu), 0);
    bool isSystem = menu->systemOf != nullptr;
    UINT id = draw::TrackMenuPopup(hMenu, x, y, owner);
    // An id of 0 counts as no choice. With TPM_RETURNCMD the caller gets the id and nothing is
    // posted; otherwise the command waits in the queue until the owner's message loop takes it.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id && Find(owner)) PostMessageA(owner, isSystem ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
    return id ? TRUE : FALSE;
}
