// The pictures of dialogs and their controls, drawn with GDI into each window's pixels: the same
// on the desktop and on the headless screen. The window layer calls them from WM_PAINT.
#pragma once

#include <windows.h>

namespace platform::user::draw {

// "#32770": the dialog face behind the controls.
void PaintDialog(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);
// "STATIC": left, centred or right-aligned text in the dialog font, or an SS_ICON's icon.
void PaintStatic(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);
// "BUTTON": push buttons with the raised bevel, the default button's dark frame, the pushed
// look, the focus frame and greyed text when disabled.
void PaintButton(HWND hWnd, HDC hdc, const PAINTSTRUCT& paint);

}  // namespace platform::user::draw
