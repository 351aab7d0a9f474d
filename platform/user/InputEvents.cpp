// What the backend reports about top-level windows and the mouse, turned into window changes
// and messages.
#include "user/Geometry.h"
#include "user/Queue.h"

namespace platform::user {

namespace {

Window* TopLevel(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && !w->IsChild() ? w : nullptr;
}

// The deepest visible child under a point in w's client area, and the point in its client area.
HWND ChildAt(HWND hWnd, POINT& pt) {
    Window* w = Find(hWnd);
    while (w) {
        HWND hit = nullptr;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = Find(*it);
            if (c && c->visible && PtInRect(&c->rect, pt)) {
                hit = *it;
                pt.x -= c->rect.left;
                pt.y -= c->rect.top;
                break;
            }
        }
        if (!hit) return w->handle;
        w = Find(hit);
    }
    return nullptr;
}

// The window a mouse message at (x, y) in top's client area goes to, and the point in its client
// area: the capture holder if there is one, else the enabled window under the point.
HWND MouseTarget(HWND top, int x, int y, POINT& pt) {
    pt = POINT{x, y};
    if (HWND holder = GetCapture()) {
        ClientToScreen(top, &pt);
        ScreenToClient(holder, &pt);
        return holder;
    }
    HWND target = ChildAt(top, pt);
    return target && IsReallyEnabled(target) ? target : nullptr;
}

}  // namespace

}  // namespace platform::user

namespace platform::backend::events {

using namespace user;

void Moved(HWND hWnd, int clientX, int clientY) {
    Window* w = TopLevel(hWnd);
    if (!w) return;
    if (w->showState == ShowState::Minimized) {
        OffsetRect(&w->restoreRect, clientX - w->restoreRect.left, clientY - w->restoreRect.top);
        return;
    }
    RECT r = w->rect;
    OffsetRect(&r, clientX - r.left, clientY - r.top);
    SetGeometry(hWnd, r, true);
}

void Resized(HWND hWnd, int clientWidth, int clientHeight) {
    Window* w = TopLevel(hWnd);
    if (!w) return;
    RECT r = w->showState == ShowState::Minimized ? w->restoreRect : w->rect;
    r.right = r.left + (clientWidth < 0 ? 0 : clientWidth);
    r.bottom = r.top + (clientHeight < 0 ? 0 : clientHeight);
    if (w->showState == ShowState::Minimized)
        w->restoreRect = r;
    else
        SetGeometry(hWnd, r, true);
}

void ShowStateChanged(HWND hWnd, ShowState state) {
    if (TopLevel(hWnd)) SetShowState(hWnd, state, true);
}

void SysCommand(HWND hWnd, UINT command) {
    // A disabled window (the owner of a modal box) ignores its frame's buttons.
    Window* w = TopLevel(hWnd);
    if (!w || (w->style & WS_DISABLED)) return;
    PostInternal(hWnd, WM_SYSCOMMAND, command, 0);
}

void MouseMove(HWND hWnd, int x, int y) {
    if (!TopLevel(hWnd)) return;
    POINT screen{x, y};
    ClientToScreen(hWnd, &screen);
    State().lastMouse = screen;
    POINT pt;
    if (HWND target = MouseTarget(hWnd, x, y, pt))
        PostInternal(target, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

void MouseButton(HWND hWnd, int button, bool down, int x, int y) {
    if (!TopLevel(hWnd)) return;
    static const UINT downMsgs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT upMsgs[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT keys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    if (button < 0 || button > 2) return;
    Key(keys[button], down);
    POINT pt;
    if (HWND target = MouseTarget(hWnd, x, y, pt))
        PostInternal(target, down ? downMsgs[button] : upMsgs[button], 0, MAKELPARAM(pt.x, pt.y));
}

}  // namespace platform::backend::events
