// Update regions (kept as a few rectangles per window) and the default painting.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Adds rect (client coordinates; null: the whole client area) to the window's update region and
// to its children's.
void Invalidate(Window& w, const RECT* rect, bool erase);
// The bounding box of the update region (empty when there is none).
RECT UpdateBounds(const Window& w);
// A WM_PAINT was dispatched or sent: when the procedure neither began painting nor validated,
// the part it was for is dropped, so that a procedure ignoring WM_PAINT gets it once per
// invalidation, not forever. paintsTakenBefore: Window::paintsTaken before the call.
void NotePaintHandled(HWND hWnd, unsigned paintsTakenBefore);
// What an erase fills: the part being painted while WM_ERASEBKGND runs, else the whole client
// area.
RECT EraseArea(const Window& w);
// The first visible window, parents before children, that needs painting and passes the filter;
// null for none.
HWND FindWindowToPaint(HWND filter);
// The dialog colour behind dialogs and controls (RGB(212, 208, 200)).
constexpr COLORREF kDialogColor = RGB(212, 208, 200);

// Paints the window between BeginPaint and EndPaint with one of the painters of user/draw.
using WindowPainter = void (*)(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);
void PaintWith(HWND hWnd, WindowPainter painter);

}  // namespace platform::user
