// Single pixels and filled rectangles.
#include <algorithm>

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"
#include "gdi/PixelFormat.h"

namespace {

bool Inside(const platform::PixelBuffer& b, int x, int y) {
    return x >= 0 && y >= 0 && x < b.width && y < b.height;
}

}  // namespace

extern "C" {

// CLR_INVALID stands unless the lambda reaches a pixel: an invalid DC, a target without pixels or
// a point outside all leave it. The one-pixel rectangle makes DrawOn report the change.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    COLORREF result = CLR_INVALID;
    platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& b) -> RECT {
        if (!Inside(b, x, y)) return {};
        std::uint32_t raw = platform::gdi::RawForColor(b, platform::gdi::RgbFromColorRef(color));
        platform::gdi::WriteRawRow(b.Row(y), x, 1, b.bitsPerPixel, &raw);
        result = platform::gdi::ColorRefFromRgb(
            platform::gdi::ReadPixel(b, x, y));  // the colour the pixel can show
        return {x, y, x + 1, y + 1};
    });
    return result;
}

// Returns an empty rectangle even on success, so DrawOn reports no change for a mere read.
COLORREF GetPixel(HDC hdc, int x, int y) {
    COLORREF result = CLR_INVALID;
    platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& b) -> RECT {
        if (Inside(b, x, y))
            result = platform::gdi::ColorRefFromRgb(platform::gdi::ReadPixel(b, x, y));
        return {};
    });
    return result;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    auto* fill = platform::gdi::Find<platform::gdi::Brush>(brush);
    if (!rc || !fill) return 0;
    // A hollow brush needs only a live DC, not pixels to draw on.
    if (fill->hollow) return platform::gdi::FindDc(hdc) ? 1 : 0;
    bool drawn = platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& b) -> RECT {
        // Clips to the buffer: left -5, right 10 on a width of 8 becomes 0 to 8. A rectangle with
        // nothing left inside still counts as success, because DrawOn returns true for an empty
        // change.
        RECT r{std::max<LONG>(rc->left, 0), std::max<LONG>(rc->top, 0),
               std::min<LONG>(rc->right, b.width), std::min<LONG>(rc->bottom, b.height)};
        if (r.left >= r.right || r.top >= r.bottom) return {};
        platform::gdi::FillWithColor(b, r, platform::gdi::RgbFromColorRef(fill->color));
        return r;
    });
    return drawn ? 1 : 0;
}

}  // extern "C"
