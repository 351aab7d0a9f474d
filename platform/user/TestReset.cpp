// A clean window layer between tests.
#include <quibtest.h>

#include "user/KeyState.h"
#include "user/UserState.h"

extern "C" void QuibResetWindowState() {
    using namespace platform::user;
    UserState& s = State();
    for (int guard = 0; guard < 1000 && !s.zOrder.empty(); ++guard) {
        HWND top = s.zOrder.back();
        if (!DestroyWindow(top)) {
            // A window stuck in its own destruction: take it out of the order at least.
            s.zOrder.pop_back();
        }
    }
    s.posted.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.active = nullptr;
    s.focus = nullptr;
    s.capture = nullptr;
    s.hasKeyboard = true;
    s.activeWhenBack = nullptr;
    s.modalStack.clear();
    s.lastMouse = POINT{0, 0};
    ResetKeyState();
}
