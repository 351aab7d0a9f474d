#include "afx/AfxState.h"

#include "user/UserState.h"

namespace platform::afx {

AfxState& State() {
    // Never destroyed: windows and their objects may outlive static destruction.
    static AfxState* state = new AfxState;
    return *state;
}

namespace {

void AttachOnCreate(HWND hWnd) {
    CWnd* wnd = State().windowBeingCreated;
    if (!wnd) return;
    State().windowBeingCreated = nullptr;
    user::SetCreationHook(nullptr);
    wnd->Attach(hWnd);
    // Subclass: the class's procedure becomes the object's default handling.
    LONG_PTR super = SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    CWnd_Internals::SetSuper(wnd, reinterpret_cast<WNDPROC>(super));
}

}  // namespace

void HookWindowCreate(CWnd* wnd) {
    State().windowBeingCreated = wnd;
    user::SetCreationHook(&AttachOnCreate);
}

void UnhookWindowCreate() {
    State().windowBeingCreated = nullptr;
    user::SetCreationHook(nullptr);
}

void DeleteTemporaryObjects() {
    auto wnds = std::move(State().temporaryWnds);
    State().temporaryWnds.clear();
    for (auto& [hWnd, wnd] : wnds) {
        wnd->m_hWnd = nullptr;
        delete wnd;
    }
}

}  // namespace platform::afx
