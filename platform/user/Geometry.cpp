/*
 * Applies each change of a window's place, size, visibility, show state or enabled state, then
 * tells the backend, the painting code and the window itself. ShowWindow goes through MakeVisible
 * and SetShowState, and SetWindowPos and SetShowState both end in SetGeometry, which stores the
 * rectangle and sends WM_SIZE and WM_MOVE. A fromBackend flag marks changes the backend made or
 * must not hear about. Handlers may destroy the window during a message, so a Window pointer is
 * fetched again by handle before it is used after one.
 */
#include "user/Geometry.h"

#include "user/Activation.h"
#include "user/Paint.h"
#include "user/Surface.h"

namespace platform::user {

UINT SizeType(const Window& w) {
    switch (w.showState) {
    case ShowState::Minimized: return SIZE_MINIMIZED;
    case ShowState::Maximized: return SIZE_MAXIMIZED;
    default: return SIZE_RESTORED;
    }
}

namespace {

// Looks the window up itself, so a call after another message is harmless when that message
// destroyed it. WM_SIZE carries the width in the low word and the height in the high word.
void SendSize(HWND hWnd) {
    Window* w = Find(hWnd);
    if (w) SendMessageA(hWnd, WM_SIZE, SizeType(*w), MAKELPARAM(w->Width(), w->Height()));
}

void SendMove(HWND hWnd) {
    Window* w = Find(hWnd);
    if (w) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
}

}  // namespace

void SetGeometry(HWND hWnd, const RECT& rect, bool fromBackend, bool forceSize) {
    Window* w = Find(hWnd);
    if (!w) return;
    RECT old = w->rect;
    w->rect = rect;
    // w->rect already holds the new rectangle here, so Width() and Height() are the new size,
    // compared with the old one.
    bool sized = (old.right - old.left) != w->Width() || (old.bottom - old.top) != w->Height();
    bool moved = old.left != rect.left || old.top != rect.top;
    if (!w->IsChild()) {
        // Only what a larger size uncovers needs painting: the rest keeps its picture, as the
        // class asks no full redraw (CS_HREDRAW, CS_VREDRAW) and the window manager leaves the
        // frame to us.
        if (sized) {
            const bool redrawAll =
                ((w->cls->style & CS_HREDRAW) && old.right - old.left != w->Width()) ||
                ((w->cls->style & CS_VREDRAW) && old.bottom - old.top != w->Height());
            for (const RECT& fresh : ResizeBuffer(*w)) Invalidate(*w, &fresh, true);
            if (redrawAll) Invalidate(*w, nullptr, true);
        }
        if (!fromBackend && (sized || moved))
            if (Backend* b = CurrentBackend()) b->SetTopLevelClientRect(hWnd, rect);
    } else if (sized || moved) {
        if (Window* parent = Find(w->parent)) {
            // The parent must repaint both what the child left and what it now covers: moving from
            // {10, 10, 50, 30} to {30, 10, 70, 30} invalidates {10, 10, 70, 30}.
            RECT both;
            UnionRect(&both, &old, &rect);
            Invalidate(*parent, &both, true);
        }
        if (sized) Invalidate(*w, nullptr, true);
    }
    // Until MakeVisible has sent a top-level window its first size and position, changes are only
    // stored; that first pair then reports the latest rectangle.
    if (!w->geometrySent) return;
    if (sized || forceSize) SendSize(hWnd);
    if (moved) SendMove(hWnd);
}

void MakeVisible(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w || w->visible) return;
    SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the earlier pointer can't be
    // used.
    w = Find(hWnd);
    if (!w) return;
    w->visible = true;
    if (!w->IsChild())
        if (Backend* b = CurrentBackend()) b->ShowTopLevel(hWnd, true);
    Invalidate(*w, nullptr, true);
    if (w->IsChild()) {
        if (Window* parent = Find(w->parent)) Invalidate(*parent, &w->rect, true);
    } else if (!w->geometrySent) {
        // Set before sending, so that a WM_SIZE handler that resizes the window gets the messages
        // for its own change.
        w->geometrySent = true;
        SendSize(hWnd);
        SendMove(hWnd);
    }
}

void SetShowState(HWND hWnd, ShowState state, bool fromBackend) {
    Window* w = Find(hWnd);
    if (!w || w->IsChild() || w->showState == state) return;
    // Saved only on leaving Normal. A window at {100, 100, 500, 400} that is maximised and then
    // minimised keeps that rectangle, and a return to Normal goes back to it.
    if (w->showState == ShowState::Normal) w->restoreRect = w->rect;
    // Changed before any message, so WM_SIZE carries the new type and the WM_ACTIVATE sent through
    // LeaveActivation reports the window as minimised.
    w->showState = state;
    if (!fromBackend)
        if (Backend* b = CurrentBackend()) b->SetTopLevelShowState(hWnd, state);
    RECT r = w->restoreRect;
    if (state == ShowState::Minimized)
        r = RECT{r.left, r.top, r.left, r.top};  // a minimised window has no client area
    else if (state == ShowState::Maximized)
        r = RECT{0, 0, ScreenWidth(), ScreenHeight()};
    if (state == ShowState::Minimized) LeaveActivation(hWnd);
    // The desktop keeps a minimised window's place and size for its return, and gives a
    // maximised one what it has room for: only the way back is ours to say, and it is exactly
    // the place the window left.
    const bool tellBackend = !fromBackend && state == ShowState::Normal;
    // The size is forced because WM_SIZE also reports the new state, which must arrive even when
    // the dimensions happen to be equal.
    SetGeometry(hWnd, r, !tellBackend, true);
    w = Find(hWnd);
    if (w && state != ShowState::Minimized && w->visible && !fromBackend)
        ActivateWindow(hWnd, false);
}

}  // namespace platform::user

using namespace platform::user;

// Returns whether the window was visible before the call, not whether the call worked.
extern "C" BOOL ShowWindow(HWND hWnd, int cmdShow) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    // Read now, because the handlers run below may leave w pointing at a destroyed window.
    bool top = !w->IsChild();
    switch (cmdShow) {
    case SW_HIDE:
        if (!w->visible) return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        w = Find(hWnd);
        if (!w) return TRUE;
        // Cleared before LeaveActivation, so handlers run by the handover already find the window
        // hidden.
        w->visible = false;
        if (top) {
            if (platform::backend::Backend* b = platform::backend::CurrentBackend())
                b->ShowTopLevel(hWnd, false);
            LeaveActivation(hWnd);
        } else {
            if (ContainsFocus(hWnd)) ChangeFocus(nullptr);
            if (Window* parent = Find(w->parent)) Invalidate(*parent, &w->rect, true);
        }
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // A hidden window is shown first, so it gets its WM_SHOWWINDOW, and on a first showing its
        // first size, before it is minimised.
        MakeVisible(hWnd);
        SetShowState(hWnd, ShowState::Minimized, false);
        return wasVisible;
    case SW_MAXIMIZE:
        MakeVisible(hWnd);
        SetShowState(hWnd, ShowState::Maximized, false);
        if (top) ActivateWindow(hWnd, false);
        return wasVisible;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: MakeVisible(hWnd); return wasVisible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        MakeVisible(hWnd);
        if (Window* again = Find(hWnd); again && again->showState != ShowState::Normal)
            SetShowState(hWnd, ShowState::Normal, false);
        // After a restore the window is usually active already, and this only raises it; a window
        // that was Normal all along is activated here.
        if (top) ActivateWindow(hWnd, false);
        return wasVisible;
    case SW_SHOW:
    default:
        MakeVisible(hWnd);
        if (top) ActivateWindow(hWnd, false);
        return wasVisible;
    }
}

extern "C" BOOL IsIconic(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->showState == ShowState::Minimized ? TRUE : FALSE;
}

extern "C" BOOL IsZoomed(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->showState == ShowState::Maximized ? TRUE : FALSE;
}

// Returns whether the window was disabled before: disabling an enabled one gives FALSE. WM_ENABLE
// goes out only on a real change, after the style bit is set.
extern "C" BOOL EnableWindow(HWND hWnd, BOOL enable) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (ContainsFocus(hWnd)) ChangeFocus(nullptr);
        SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

extern "C" BOOL GetClientRect(HWND hWnd, LPRECT rect) {
    Window* w = Find(hWnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

extern "C" BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
    Window* w = Find(hWnd);
    if (!w || !point) return FALSE;
    // Adds each offset up to and including the first window that is not a child: (1, 2) in a child
    // at (10, 20) of a window at (100, 50) becomes (111, 72).
    for (; w; w = w->IsChild() ? Find(w->parent) : nullptr) {
        point->x += w->rect.left;
        point->y += w->rect.top;
        if (!w->IsChild()) break;
    }
    return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
    if (!Find(hWnd) || !point) return FALSE;
    // Maps the client origin to the screen and subtracts it: with an origin of (110, 70), (111,
    // 72) becomes (1, 2).
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// The rectangle is the client area in screen coordinates; no frame is added.
extern "C" BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
    Window* w = Find(hWnd);
    if (!w || !rect) return FALSE;
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

extern "C" BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy,
                             UINT flags) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    // A minimised or maximised window is edited through the rectangle it will return to, so its
    // present size stays until it is restored.
    RECT r = w->showState == ShowState::Normal ? w->rect : w->restoreRect;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the moved corner, so the order matters: {10, 10, 110, 60} moved to (30,
        // 40) with cx 200 ends at right 230. A negative size counts as zero.
        r.right = r.left + (cx < 0 ? 0 : cx);
        r.bottom = r.top + (cy < 0 ? 0 : cy);
    }
    if (w->showState == ShowState::Normal || w->IsChild())
        SetGeometry(hWnd, r, false);
    else
        w->restoreRect = r;
    // HWND_TOP on a top-level window is the one reordering done; other insertAfter values leave
    // the z-order alone.
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP && Find(hWnd) && !Find(hWnd)->IsChild())
        RaiseInZOrder(hWnd);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hWnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

extern "C" BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
    (void)repaint;
    // repaint has no effect, as SetGeometry invalidates whatever the change requires.
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
