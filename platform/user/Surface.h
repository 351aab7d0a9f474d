// The pixel buffers of top-level windows.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Gives a top-level window a buffer of its current client size, keeping the overlapping part.
void ResizeBuffer(Window& w);
// Fills rect (client coordinates) of hWnd's pixels with a colour, clipped.
void FillClientRect(HWND hWnd, const RECT& rect, COLORREF color);
// The screen's size when no backend is installed (tests of the window layer alone).
int ScreenWidth();
int ScreenHeight();

}  // namespace platform::user
