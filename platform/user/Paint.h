// Update regions (kept as one rectangle per window) and the default painting.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Adds rect (client coordinates; null: the whole client area) to the window's update region and
// to its children's.
void Invalidate(Window& w, const RECT* rect, bool erase);
// The dialog colour behind dialogs and controls (RGB(212, 208, 200)).
constexpr COLORREF kDialogColor = RGB(212, 208, 200);

// Paints the window between BeginPaint and EndPaint with one of the painters of user/draw.
using WindowPainter = void (*)(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);
void PaintWith(HWND hWnd, WindowPainter painter);

}  // namespace platform::user
