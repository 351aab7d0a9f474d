/*
 * Hands each call of the port straight to the window layer with its arguments unchanged: the two
 * queries go to the TopLevel functions, the input calls to those in events. The object keeps no
 * state of its own, so one instance serves every caller.
 */
#include "backend/WindowLayerPort.h"

namespace platform::backend {

namespace {

class Platform final : public WindowLayerPort {
public:
    bool ClientRect(HWND hWnd, RECT& out) override { return TopLevelClientRectOnScreen(hWnd, out); }
    ShowState StateOf(HWND hWnd) override { return TopLevelShowState(hWnd); }

    void Key(UINT vk, bool down) override { events::Key(vk, down); }
    void Focus(HWND hWnd, bool gained) override { events::Focus(hWnd, gained); }
    void Moved(HWND hWnd, int x, int y) override { events::Moved(hWnd, x, y); }
    void Resized(HWND hWnd, int w, int h) override { events::Resized(hWnd, w, h); }
    void ShowStateChanged(HWND hWnd, ShowState s) override { events::ShowStateChanged(hWnd, s); }
    void SysCommand(HWND hWnd, UINT command) override { events::SysCommand(hWnd, command); }
    void MouseMove(HWND hWnd, int x, int y) override { events::MouseMove(hWnd, x, y); }
    void MouseButton(HWND hWnd, int button, bool down, int x, int y) override {
        events::MouseButton(hWnd, button, down, x, y);
    }
};

}  // namespace

WindowLayerPort& PlatformWindowLayer() {
    // Built on the first call and kept until the process ends; callers get a reference and must
    // not delete it.
    static Platform platform;
    return platform;
}

}  // namespace platform::backend
