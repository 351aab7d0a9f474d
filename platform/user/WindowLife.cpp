// Creating and destroying windows.
#include <algorithm>

#include "user/Activation.h"
#include "user/Geometry.h"
#include "user/Menus.h"
#include "user/Paint.h"
#include "user/Queue.h"
#include "user/Surface.h"
#include "user/WindowClasses.h"

namespace platform::user {

namespace {

// These bits are tracked in the window's visible and showState fields, so they are kept out of the
// stored style.
constexpr DWORD kStateStyles = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;

// Removes the handle from the parent's list or the top-level order, from the queued messages and
// from the focus, capture and activation fields, so these no longer name a dead window. Erasing
// the map entry comes last, because it destroys the Window that w points to.
void FreeWindow(HWND hWnd) {
    UserState& s = State();
    Window* w = Find(hWnd);
    if (!w) return;
    if (w->IsChild()) {
        if (Window* parent = Find(w->parent)) std::erase(parent->children, hWnd);
    } else {
        FinishWindowWrite(*w);  // a driver still writing into the pixels is waited for
        std::erase(s.zOrder, hWnd);
        if (Backend* b = CurrentBackend()) b->DestroyTopLevel(hWnd);
    }
    DropMessagesFor(hWnd);
    if (s.focus == hWnd) s.focus = nullptr;
    if (s.capture == hWnd) s.capture = nullptr;
    if (s.active == hWnd) s.active = nullptr;
    if (s.activeWhenBack == hWnd) s.activeWhenBack = nullptr;
    DestroyWindowMenus(*w);
    s.windows.erase(hWnd);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after theirs.
void DestroyTree(HWND hWnd) {
    // The mark makes a DestroyWindow call from inside the handlers return FALSE instead of
    // starting a second teardown.
    if (Window* w = Find(hWnd)) w->destroying = true;
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    // The handler may have changed the window table, so the window is looked up again.
    Window* w = Find(hWnd);
    if (!w) return;
    // A copy is walked because FreeWindow erases each child from the parent's own list.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (Find(child)) DestroyTree(child);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hWnd);
}

}  // namespace

}  // namespace platform::user

using namespace platform::user;

extern "C" HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                                HINSTANCE hInstance, LPVOID param) {
    const WindowClass* cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if (child && !Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The default marker in x also replaces y, and in width also height, whatever the caller
    // passed there.
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = 640, height = 480;
    width = std::max(0, width);
    height = std::max(0, height);

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = NewHandle();
    w.cls = cls;
    w.proc = cls->proc;
    w.style = style & ~kStateStyles;
    w.exStyle = exStyle;
    w.text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w.instance = hInstance;
    w.rect = RECT{x, y, x + width, y + height};
    w.restoreRect = w.rect;
    if (cls->isDialog) w.dialog = std::make_unique<DialogState>();
    HWND hWnd = w.handle;
    UserState& s = State();
    if (child) {
        w.parent = parent;
        w.id = reinterpret_cast<LONG_PTR>(menuOrId);
        Find(parent)->children.push_back(hWnd);
    } else {
        w.owner = RootHandle(parent);
        ResizeBuffer(w);
        s.zOrder.push_back(hWnd);
    }
    // The window must be in the table before the backend, the hook or a message handler gets its
    // handle, since they may look it up.
    s.windows.emplace(hWnd, std::move(record));
    if (!child)
        if (platform::backend::Backend* b = platform::backend::CurrentBackend()) {
            platform::backend::TopLevelInfo info;
            info.style = style;
            info.exStyle = exStyle;
            info.owner = Find(hWnd)->owner;
            info.client = Find(hWnd)->rect;
            info.title = Find(hWnd)->text.c_str();
            b->CreateTopLevel(hWnd, info);
        }
    if (CreationHook hook = GetCreationHook()) hook(hWnd);

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Each message can run code that destroys the window, so the handle is checked before further
    // use. A zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation, and the caller gets
    // null.
    if (!SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Find(hWnd)) DestroyWindow(hWnd);
        return nullptr;
    }
    if (!Find(hWnd) || SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(hWnd)) DestroyWindow(hWnd);
        return nullptr;
    }
    Window* created = Find(hWnd);
    if (!created) return nullptr;
    if (child) {
        created->geometrySent = true;
        // Width goes in the low word and height in the high one: 640 by 480 is sent as 0x01E00280.
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
        if (Find(hWnd)) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    // Visibility was left out of the stored style, so a window asked to be visible is shown only
    // now, after WM_CREATE has succeeded. Maximize wins when both state bits are set.
    if ((style & WS_VISIBLE) && Find(hWnd)) {
        if (child)
            MakeVisible(hWnd);
        else
            ShowWindow(hWnd, (style & WS_MAXIMIZE)   ? SW_MAXIMIZE
                             : (style & WS_MINIMIZE) ? SW_MINIMIZE
                                                     : SW_SHOW);
    }
    return Find(hWnd) ? hWnd : nullptr;
}

extern "C" BOOL DestroyWindow(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) return FALSE;
    if (!w->IsChild()) {
        // Owned windows go first.
        std::vector<HWND> owned;
        // Handles are gathered first, because destroying a window erases it from zOrder.
        for (HWND top : State().zOrder)
            if (Window* o = Find(top); o && o->owner == hWnd) owned.push_back(top);
        for (HWND o : owned)
            if (Find(o)) DestroyWindow(o);
        // Destroying the owned windows runs their handlers, which may have destroyed this window
        // or begun to, so its state is read afresh.
        w = Find(hWnd);
        if (!w || w->destroying) return FALSE;
        w->destroying = true;
        if (w->visible) {
            w->visible = false;
            if (platform::backend::Backend* b = platform::backend::CurrentBackend())
                b->ShowTopLevel(hWnd, false);
        }
        LeaveActivation(hWnd);
    } else {
        w->destroying = true;
        if (ContainsFocus(hWnd)) ChangeFocus(nullptr);
        // The area the child covered is invalidated in the parent while the child's rectangle can
        // still be read.
        if (Window* parent = Find(w->parent); parent && w->visible)
            Invalidate(*parent, &w->rect, true);
    }
    DestroyTree(hWnd);
    return TRUE;
}
