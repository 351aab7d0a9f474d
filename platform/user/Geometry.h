// Moving, sizing, showing and minimising windows, with the messages that report it.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Sets the window's rectangle (see Window::rect). Sends WM_SIZE when the size changed (or
// forceSize) and WM_MOVE when the position changed, once the window has had its first ones.
void SetGeometry(HWND hWnd, const RECT& rect, bool fromBackend, bool forceSize = false);
void SetShowState(HWND hWnd, ShowState state, bool fromBackend);
// Shows a hidden window; a top-level window's first showing sends its first WM_SIZE and WM_MOVE.
void MakeVisible(HWND hWnd);
UINT SizeType(const Window& w);

}  // namespace platform::user
