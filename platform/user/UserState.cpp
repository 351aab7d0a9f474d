/*
 * Holds the one shared state of the window layer and answers questions about window handles from
 * it. Lookups go through Find, which gives the live record or null, and the functions for roots,
 * visibility and enabling climb the parent links with it one step at a time. The creation hook
 * kept here is run by CreateWindowExA.
 */
#include "user/UserState.h"

namespace platform::user {

namespace {
CreationHook g_creationHook = nullptr;
}

UserState& State() {
    // Never destroyed: windows may outlive static destruction when the program calls exit().
    static UserState* state = new UserState;
    return *state;
}

Window* Find(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& windows = State().windows;
    auto it = windows.find(hWnd);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND NewHandle() {
    // Handles are never reused, so a stale handle can never name a newer window.
    std::uintptr_t n = State().nextHandle++;
    // Counter 1 gives 0x10010 and 2 gives 0x10020, so a handle is never null and never falls in
    // the 16-bit range of integer ids.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10000) + (n << 4));
}

Window* Root(Window* w) {
    while (w && w->IsChild()) {
        Window* parent = Find(w->parent);
        // With its parent gone, the last window reached is returned, so the result can still be a
        // child.
        if (!parent) break;
        w = parent;
    }
    return w;
}

HWND RootHandle(HWND hWnd) {
    Window* w = Root(Find(hWnd));
    return w ? w->handle : nullptr;
}

bool IsReallyVisible(HWND hWnd) {
    // Only a visible top-level window ends the climb with true; an unknown handle or a missing
    // parent gives false.
    for (Window* w = Find(hWnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
        if (!w->visible) return false;
        if (!w->IsChild()) return true;
    }
    return false;
}

bool IsReallyEnabled(HWND hWnd) {
    for (Window* w = Find(hWnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
        if (w->style & WS_DISABLED) return false;
        if (!w->IsChild()) return true;
    }
    return false;
}

void SetCreationHook(CreationHook hook) { g_creationHook = hook; }
CreationHook GetCreationHook() { return g_creationHook; }

}  // namespace platform::user
