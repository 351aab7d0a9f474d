#include "user/draw/Painters.h"

#include "user/draw/GdiTools.h"
#include "user/Paint.h"

namespace platform::user::draw {

void PaintDialog(HWND, HDC hdc, const PAINTSTRUCT& paint) { FillSolid(hdc, paint.rcPaint, kDialogColor); }

}  // namespace platform::user::draw
