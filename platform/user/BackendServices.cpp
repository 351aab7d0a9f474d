// What the window layer tells backends about its top-level windows.
#include "user/Queue.h"

namespace platform::backend {

using namespace user;

// Returns a copy, so a caller's loop is not disturbed when windows are raised meanwhile.
std::vector<HWND> TopLevelWindowsBottomToTop() { return State().zOrder; }

bool TopLevelClientRectOnScreen(HWND hWnd, RECT& out) {
    Window* w = Find(hWnd);
    if (!w || w->IsChild()) return false;
    out = w->rect;
    return true;
}

bool IsTopLevelShown(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && !w->IsChild() && w->visible && w->showState != ShowState::Minimized;
}

ShowState TopLevelShowState(HWND hWnd) {
    Window* w = Find(hWnd);
    // An unknown handle reads as Normal, not as an error.
    return w ? w->showState : ShowState::Normal;
}

bool MessagesWaiting() { return QueueHasMessages(); }

HWND InnermostModalWindow() {
    auto& stack = State().modalStack;
    // The newest box is at the back; entries whose window is already gone are skipped.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (Find(*it)) return *it;
    return nullptr;
}

}  // namespace platform::backend
