// Update regions (kept as one rectangle per window) and the default painting.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Adds rect (client coordinates; null: the whole client area) to the window's update region and
// to its children's.
void Invalidate(Window& w, const RECT* rect, bool erase);
// Paints with the class's painter hook if one is installed, else fills the client area.
void PaintWithHook(HWND hWnd, const char* className, COLORREF fallback);

}  // namespace platform::user
