// The pixel buffers of top-level windows.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Gives a top-level window a buffer of its current client size, keeping the overlapping part
// and filling the rest with the window's face, so that no part ever shows black. An empty client
// area (a minimised window) keeps the buffer and its picture for when the window comes back.
// Returns the parts that held nothing before (client coordinates): at most two strips, along the
// right and the bottom edge.
std::vector<RECT> ResizeBuffer(Window& w);

// A driver's write into the top-level window's pixels that is not over yet (see
// QuibBeginWindowWrite) is waited for, and the window shows it. FinishWindowWrites: every
// window's.
void FinishWindowWrite(Window& top);
void FinishWindowWrites();
// Fills rect (client coordinates) of hWnd's pixels with a colour, clipped.
void FillClientRect(HWND hWnd, const RECT& rect, COLORREF color);
// The screen's size when no backend is installed (tests of the window layer alone).
int ScreenWidth();
int ScreenHeight();

}  // namespace platform::user
