#include "raster/PixelMath.h"

#include <bit>

namespace runtime::raster::detail {

bool DecodeFormat(const PixelFormat& format, FormatInfo& f) {
    f = FormatInfo{};
    if (format.bitsPerPixel == 8) {
        if (!format.palette) return false;
        f.kind = FormatKind::Palette8;
        f.bytes = 1;
        f.palette = format.palette;
        f.inverse = format.inverse;
        return true;
    }
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
        return false;
    f.bytes = format.bitsPerPixel / 8;
    const uint32_t masks[4] = {format.bMask, format.gMask, format.rMask, format.aMask};
    const uint64_t limit = (uint64_t{1} << format.bitsPerPixel) - 1;
    if ((format.rMask | format.gMask | format.bMask) == 0) return false;
    for (int i = 0; i < 4; ++i) {
        if (masks[i] > limit) return false;
        f.mask[i] = masks[i];
        f.shift[i] = masks[i] ? std::countr_zero(masks[i]) : 0;
        f.bits[i] = std::popcount(masks[i]);
    }
    f.hasAlpha = format.aMask != 0;
    if (format.bitsPerPixel == 32 && format.rMask == 0xFF0000 && format.gMask == 0xFF00 &&
        format.bMask == 0xFF && (format.aMask == 0 || format.aMask == 0xFF000000))
        f.kind = FormatKind::Argb8888;
    return true;
}

uint8_t NearestPaletteIndex(const uint32_t* palette, uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = static_cast<int>((palette[i] >> 16) & 0xFF) - r;
        const int dg = static_cast<int>((palette[i] >> 8) & 0xFF) - g;
        const int db = static_cast<int>(palette[i] & 0xFF) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace runtime::raster::detail
