// BitBlt between DCs and SetDIBitsToDevice from caller-held pixels, both converting formats.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/DeviceContext.h"
#include "gdi/DibSection.h"
#include "gdi/PixelCopy.h"
#include "gdi/PixelFormat.h"

namespace {

RECT ChangedArea(const platform::gdi::CopyRect& r) { return {r.dx, r.dy, r.dx + r.w, r.dy + r.h}; }

}  // namespace

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
    if (rop != SRCCOPY || cx < 0 || cy < 0) return FALSE;
    platform::gdi::DeviceContext* from = platform::gdi::FindDc(src);
    platform::PixelBuffer source;
    if (!from || !from->Target(source) || !platform::gdi::HasPixels(source)) return FALSE;
    bool drawn = platform::gdi::DrawOn(dst, [&](const platform::PixelBuffer& target) -> RECT {
        platform::gdi::CopyRect r;
        if (!platform::gdi::ClipCopy(target, source, x, y, x1, y1, cx, cy, r)) return {};
        platform::gdi::CopyPixels(target, source, r);
        return ChangedArea(r);
    });
    return drawn ? TRUE : FALSE;
}

// The source rectangle's corner (xSrc, ySrc) is its lower-left one, measured from the DIB's
// bottom-left corner whatever its row order. bits holds `lines` scan lines starting at
// startScan, scan lines counted in memory order (from the bottom for bottom-up DIBs, from the
// top for top-down ones). Returns the number of scan lines given, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const VOID* bits, const BITMAPINFO* info,
                      UINT usage) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || !bits || !info) return 0;
    platform::PixelBuffer target;
    if (!dc->Target(target)) return 0;
    platform::gdi::DibShape shape;
    if (!platform::gdi::ShapeFromInfo(info, usage, target.palette,
                                      platform::gdi::UsablePaletteSize(target), shape))
        return 0;
    if (startScan >= static_cast<UINT>(shape.height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(shape.height) - startScan);
    if (lines == 0) return 0;

    // The scan lines given, as a buffer whose row 0 is the topmost of them.
    long long stride = platform::gdi::DibStride(shape.width, shape.bitsPerPixel);
    platform::PixelBuffer band;
    auto* first = static_cast<std::uint8_t*>(const_cast<VOID*>(bits));
    band.width = shape.width;
    band.height = static_cast<int>(lines);
    band.bitsPerPixel = shape.bitsPerPixel;
    band.redMask = shape.redMask;
    band.greenMask = shape.greenMask;
    band.blueMask = shape.blueMask;
    std::vector<PALETTEENTRY> palette(shape.colorTable.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const RGBQUAD& q = shape.colorTable[i];
        palette[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    band.palette = palette.empty() ? nullptr : palette.data();
    band.paletteSize = static_cast<int>(palette.size());

    // Row of the band that holds the source rectangle's top row.
    long long topRow;
    if (shape.topDown) {
        band.top = first;
        band.pitch = static_cast<int>(stride);
        topRow = static_cast<long long>(shape.height) - ySrc - static_cast<long long>(h) -
                 startScan;
    } else {
        band.top = first + (static_cast<long long>(lines) - 1) * stride;
        band.pitch = -static_cast<int>(stride);
        topRow = static_cast<long long>(startScan) + lines - ySrc - static_cast<long long>(h);
    }

    bool drawn = platform::gdi::DrawOn(hdc, [&](const platform::PixelBuffer& dest) -> RECT {
        platform::gdi::CopyRect r;
        if (!platform::gdi::ClipCopy(dest, band, xDest, yDest, xSrc, topRow, w, h, r)) return {};
        platform::gdi::CopyPixels(dest, band, r);
        return ChangedArea(r);
    });
    return drawn ? static_cast<int>(lines) : 0;
}

}  // extern "C"
