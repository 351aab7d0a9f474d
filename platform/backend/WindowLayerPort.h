// The window layer as an object, for a backend's event code that its tests drive without the
// window layer: what the layer already knows of a window, and the input calls of Backend.h.
// PlatformWindowLayer() forwards to platform::backend::events; a test puts a recorder here.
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
