// Reading what the drawing left in a window's pixels (the test screen is 32 bits deep).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace quibtest {

// Paints hWnd and all its children now, parents first, without touching the message queue.
void PaintTree(HWND hWnd);
// The colour at (x, y) of hWnd's client area; CLR_INVALID outside.
COLORREF PixelAt(HWND hWnd, int x, int y);
// The colours of a rectangle of hWnd's client area, row by row.
std::vector<COLORREF> PixelsOf(HWND hWnd, const RECT& area);
// How many pixels of the area differ from color.
int CountNot(HWND hWnd, const RECT& area, COLORREF color);
// The smallest rectangle holding every pixel of the area that differs from color (empty: none);
// pixels outside the window do not count.
RECT InkBounds(HWND hWnd, const RECT& area, COLORREF color);
// The top-level windows of a class, bottom to top.
std::vector<HWND> TopLevelsOfClass(const std::string& className);
RECT ClientRectOf(HWND hWnd);
RECT WindowRectOf(HWND hWnd);

}  // namespace quibtest
