// What a DC's device is like: depth, size, palette, and the system palette of an 8-bit screen.
#include <algorithm>

#include "gdi/DeviceContext.h"
#include "gdi/WindowLayer.h"

namespace {

constexpr int kRcBitBlt = 0x0001;
constexpr int kRcDiBitmap = 0x0080;
constexpr int kRcDibToDev = 0x0200;
constexpr int kSystemPaletteSize = 256;

// Depth and size of the device a DC stands for: a driver's buffer is its own device; memory
// DCs, like windows, belong to the screen.
struct Device {
    int bitsPerPixel;
    int width;
    int height;
};

Device DeviceOf(const platform::gdi::DeviceContext& dc) {
    if (dc.Kind() == platform::gdi::DcKind::Buffer) {
        platform::PixelBuffer b;
        dc.Target(b);
        return {b.bitsPerPixel, b.width, b.height};
    }
    platform::PixelBuffer screen = platform::gdi::ScreenFormat();
    return {platform::gdi::ScreenBitsPerPixel(), screen.width, screen.height};
}

}  // namespace

extern "C" {

int GetDeviceCaps(HDC hdc, int index) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc) return 0;
    Device device = DeviceOf(*dc);
    bool palettized = device.bitsPerPixel > 0 && device.bitsPerPixel <= 8;
    switch (index) {
    case BITSPIXEL: return device.bitsPerPixel;
    case PLANES: return 1;
    case HORZRES: return device.width;
    case VERTRES: return device.height;
    case NUMCOLORS:
        // A palettized display reserves its 20 static colours; deeper ones have no count.
        if (!palettized) return -1;
        return device.bitsPerPixel == 8 ? 20 : 1 << device.bitsPerPixel;
    case SIZEPALETTE: return palettized ? 1 << device.bitsPerPixel : 0;
    case RASTERCAPS: return kRcBitBlt | kRcDiBitmap | kRcDibToDev | (palettized ? RC_PALETTE : 0);
    default: return 0;
    }
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
    if (!platform::gdi::FindDc(hdc)) return 0;
    int bpp = platform::gdi::ScreenBitsPerPixel();
    if (bpp <= 0 || bpp > 8) return 0;  // only a palettized screen has a system palette
    if (!entries) return kSystemPaletteSize;
    const PALETTEENTRY* system = platform::gdi::SystemPalette();
    if (!system || start >= kSystemPaletteSize) return 0;
    UINT n = std::min<UINT>(count, kSystemPaletteSize - start);
    std::copy_n(system + start, n, entries);
    return n;
}

}  // extern "C"
