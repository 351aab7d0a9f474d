/*
 * Paints a dialog's background, filling only the rectangle that needs repainting.
 */
#include "user/Paint.h"
#include "user/draw/GdiTools.h"
#include "user/draw/Painters.h"

namespace platform::user::draw {

void PaintDialog(HWND, HDC hdc, const PAINTSTRUCT& paint) {
    FillSolid(hdc, paint.rcPaint, kDialogColor);
}

}  // namespace platform::user::draw
