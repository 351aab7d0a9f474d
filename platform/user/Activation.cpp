/*
 * Keeps track of which top-level window is active and which window has the focus, in UserState
 * together with the z-order, whether the program has the keyboard, and the window remembered while
 * it has not. Backend reports enter through events::Focus and program requests through SetFocus;
 * both reach ActivateWindow, which deactivates the old window before it records the new one. The
 * messages sent on the way run handlers that can destroy windows or move the activation, so
 * handles are looked up again and the state compared before the next step.
 */
#include "user/Activation.h"

#include <algorithm>

namespace platform::user {

namespace {

// leaving is ruled out even if it still looks fit, since its own state may not show yet that it is
// going; EnabledPopupOf passes nullptr to rule out nobody.
bool CanActivate(HWND hWnd, HWND leaving) {
    Window* w = Find(hWnd);
    return w && hWnd != leaving && !w->destroying && !w->IsChild() && w->visible &&
           !(w->style & WS_DISABLED) && w->showState != ShowState::Minimized;
}

HWND NextToActivate(HWND leaving) {
    Window* w = Find(leaving);
    if (w && CanActivate(w->owner, leaving)) return w->owner;
    // The back of zOrder is the top, so walking it in reverse meets the topmost window first.
    auto& z = State().zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it)
        if (CanActivate(*it, leaving)) return *it;
    return nullptr;
}

// The enabled window that stands in for a disabled one: the topmost visible window owned,
// directly or not, by it.
HWND EnabledPopupOf(HWND hWnd) {
    auto& z = State().zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !CanActivate(*it, nullptr)) continue;
        // Climbs the owner chain: if A owns B and B owns C, with A and B disabled, asking for A
        // finds C.
        for (HWND o = w->owner; o; o = Find(o) ? Find(o)->owner : nullptr)
            if (o == hWnd) return *it;
    }
    return nullptr;
}

void Deactivate(HWND old, HWND next) {
    UserState& s = State();
    Window* w = Find(old);
    if (!w) return;
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    if (Find(old))
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                     reinterpret_cast<LPARAM>(next));
    if (s.focus && (s.focus == old || RootHandle(s.focus) == old)) ChangeFocus(nullptr);
}

}  // namespace

void RaiseInZOrder(HWND top) {
    auto& z = State().zOrder;
    auto it = std::find(z.begin(), z.end(), top);
    if (it == z.end() || it + 1 == z.end()) return;
    z.erase(it);
    z.push_back(top);
}

void ChangeFocus(HWND hWnd) {
    UserState& s = State();
    HWND old = s.focus;
    if (old == hWnd) return;
    // Stored before the messages go out, so a WM_KILLFOCUS handler already sees the new focus, and
    // one that moves it again keeps WM_SETFOCUS from going to hWnd.
    s.focus = hWnd;
    if (old && Find(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && s.focus == hWnd && Find(hWnd))
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

bool ContainsFocus(HWND hWnd) {
    for (HWND h = State().focus; h; h = Find(h) && Find(h)->IsChild() ? Find(h)->parent : nullptr)
        if (h == hWnd) return true;
    return false;
}

void ActivateWindow(HWND top, bool fromBackend) {
    UserState& s = State();
    Window* w = Find(top);
    if (!w || w->IsChild() || w->destroying) return;
    RaiseInZOrder(top);
    if (!s.hasKeyboard) {
        s.activeWhenBack = top;
        return;
    }
    if (s.active == top) return;
    HWND old = s.active;
    if (old) Deactivate(old, top);
    if (!Find(top)) return;
    s.active = top;
    if (!fromBackend)
        if (Backend* b = CurrentBackend()) b->ActivateTopLevel(top);
    SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
    if (Find(top) && s.active == top)
        SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top) ? 1 : 0),
                     reinterpret_cast<LPARAM>(old));
}

void LeaveActivation(HWND top) {
    UserState& s = State();
    if (s.activeWhenBack == top) s.activeWhenBack = NextToActivate(top);
    if (s.active != top) {
        if (ContainsFocus(top)) ChangeFocus(nullptr);
        return;
    }
    // ActivateWindow deactivates top on the way, which also clears a focus inside it.
    if (HWND next = NextToActivate(top)) {
        ActivateWindow(next, false);
        return;
    }
    Deactivate(top, nullptr);
    // A handler run by Deactivate may have activated another window, and that choice must stand.
    if (s.active == top) s.active = nullptr;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" HWND SetFocus(HWND hWnd) {
    UserState& s = State();
    HWND old = s.focus;
    if (!hWnd) {
        ChangeFocus(nullptr);
        return old;
    }
    Window* w = Find(hWnd);
    if (!w || !IsReallyEnabled(hWnd)) return nullptr;
    HWND top = RootHandle(hWnd);
    if (!s.hasKeyboard) {
        // A dialog gives the focus back to this control when it is next activated.
        if (Window* t = Find(top); t && t->dialog) t->dialog->savedFocus = hWnd;
        s.activeWhenBack = top;
        return nullptr;
    }
    if (s.active != top) ActivateWindow(top, false);
    // Activation ran handlers: if hWnd is gone or another window is active, the focus stays as
    // they left it.
    if (!Find(hWnd) || s.active != top) return old;
    ChangeFocus(hWnd);
    return old;
}

extern "C" HWND GetFocus() { return State().focus; }
extern "C" HWND GetActiveWindow() { return State().active; }

namespace platform::backend::events {

void Focus(HWND hWnd, bool gained) {
    UserState& s = State();
    HWND top = RootHandle(hWnd);
    if (gained) {
        // Set first, because ActivateWindow without the keyboard would only remember the target.
        s.hasKeyboard = true;
        if (!top) return;
        HWND target = top;
        if (!IsWindowEnabled(target)) target = EnabledPopupOf(top);
        // A disabled owner passes the activation to its box, which the backend must then raise
        // and give the keyboard.
        if (target) ActivateWindow(target, target == top);
        return;
    }
    if (!s.hasKeyboard) return;
    // When ActivateWindow has gone from A to B, a later loss reported for A finds B active and
    // changes nothing.
    if (s.active && s.active != top) return;  // the keyboard moved between our own windows
    HWND old = s.active;
    if (old) Deactivate(old, nullptr);
    ChangeFocus(nullptr);
    s.active = nullptr;
    s.hasKeyboard = false;
    s.activeWhenBack = old;
}

}  // namespace platform::backend::events
