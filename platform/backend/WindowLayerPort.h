// What the SDL event router needs of the window layer: what it already knows of a window, and
// the input calls. The backend forwards to platform::events; tests put a recorder here.
#pragma once

#include "backend/Backend.h"

namespace platform::backend {

class WindowLayerPort {
public:
    virtual ~WindowLayerPort() = default;

    virtual bool ClientRect(HWND hWnd, RECT& out) = 0;
    virtual ShowState StateOf(HWND hWnd) = 0;

    virtual void Key(UINT vk, bool down) = 0;
    virtual void Focus(HWND hWnd, bool gained) = 0;
    virtual void Moved(HWND hWnd, int clientX, int clientY) = 0;
    virtual void Resized(HWND hWnd, int clientWidth, int clientHeight) = 0;
    virtual void ShowStateChanged(HWND hWnd, ShowState state) = 0;
    virtual void SysCommand(HWND hWnd, UINT command) = 0;
    virtual void MouseMove(HWND hWnd, int x, int y) = 0;
    virtual void MouseButton(HWND hWnd, int button, bool down, int x, int y) = 0;
};

// The real window layer.
WindowLayerPort& PlatformWindowLayer();

}  // namespace platform::backend
