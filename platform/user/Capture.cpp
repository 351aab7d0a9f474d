// Mouse capture: while a window holds it, every mouse message goes to that window, wherever the
// pointer is. A push button takes it on a press so that a release away from it still reaches it.
#include "user/UserState.h"

using namespace platform::user;

namespace {

void Lose(HWND loser, HWND winner) {
    if (loser && loser != winner && Find(loser))
        SendMessageA(loser, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(winner));
}

}  // namespace

extern "C" HWND SetCapture(HWND hWnd) {
    UserState& s = State();
    HWND old = s.capture;
    if (!Find(hWnd)) return old;
    s.capture = hWnd;
    Lose(old, hWnd);
    return old;
}

extern "C" HWND GetCapture() {
    UserState& s = State();
    if (s.capture && !Find(s.capture)) s.capture = nullptr;
    return s.capture;
}

extern "C" BOOL ReleaseCapture() {
    UserState& s = State();
    HWND old = s.capture;
    s.capture = nullptr;
    Lose(old, nullptr);
    return TRUE;
}
