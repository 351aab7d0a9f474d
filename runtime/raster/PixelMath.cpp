/*
 * Turns a surface's pixel format into the masks, shifts and bit counts that per-pixel conversion
 * works from. DecodeFormat refuses 4-bit formats and leaves the rest to DecodePixelFormat, which
 * may leave the result partly filled on failure.
 */
#include "raster/PixelMath.h"

#include <bit>

namespace runtime::raster::detail {

bool DecodePixelFormat(const PixelFormat& format, FormatInfo& f) {
    f = FormatInfo{};
    f.bitsPerPixel = format.bitsPerPixel;
    if (format.bitsPerPixel == 4 || format.bitsPerPixel == 8) {
        if (!format.palette) return false;
        f.kind = FormatKind::Palette;
        f.bytes = format.bitsPerPixel / 8;
        f.palette = format.palette;
        f.paletteSize = 1 << format.bitsPerPixel;
        // The inverse table names 256 entries: 8-bit formats only.
        f.inverse = format.bitsPerPixel == 8 ? format.inverse : nullptr;
        return true;
    }
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 24 && format.bitsPerPixel != 32)
        return false;
    f.bytes = format.bitsPerPixel / 8;
    const uint32_t masks[4] = {format.bMask, format.gMask, format.rMask, format.aMask};
    // Computed in 64 bits because shifting a 32-bit one by 32 is undefined; 16-bit pixels give
    // 0xFFFF, and a mask above that is rejected.
    const uint64_t limit = (uint64_t{1} << format.bitsPerPixel) - 1;
    if ((format.rMask | format.gMask | format.bMask) == 0) return false;
    for (int i = 0; i < 4; ++i) {
        if (masks[i] > limit) return false;
        f.mask[i] = masks[i];
        // An absent channel gets shift 0, since countr_zero(0) is 32, too far to shift a 32-bit
        // value. A mask of 0xF800 gives shift 11 and 5 bits.
        f.shift[i] = masks[i] ? std::countr_zero(masks[i]) : 0;
        f.bits[i] = std::popcount(masks[i]);
    }
    f.hasAlpha = format.aMask != 0;
    if (format.bitsPerPixel == 32 && format.rMask == 0xFF0000 && format.gMask == 0xFF00 &&
        format.bMask == 0xFF && (format.aMask == 0 || format.aMask == 0xFF000000))
        f.kind = FormatKind::Argb8888;
    return true;
}

bool DecodeFormat(const PixelFormat& format, FormatInfo& f) {
    if (format.bitsPerPixel == 4) {
        f = FormatInfo{};
        return false;
    }
    return DecodePixelFormat(format, f);
}

}  // namespace runtime::raster::detail
