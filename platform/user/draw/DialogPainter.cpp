#include "user/draw/Painters.h"

#include "user/draw/GdiTools.h"
#include "common/UserHooks.h"

namespace platform::draw {

void PaintDialog(HWND, HDC hdc, const PAINTSTRUCT& paint) { FillSolid(hdc, paint.rcPaint, kDialogColor); }

}  // namespace platform::draw
