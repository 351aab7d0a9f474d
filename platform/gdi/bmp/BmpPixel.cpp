/*
 * Finds one pixel's colour in a decoded bitmap: after bounds checks it locates the row, then the
 * bit depth decides whether the pixel indexes the colour table, passes through the channel masks
 * or holds the colour directly.
 */
#include "gdi/bmp/BmpMasks.h"
#include "gdi/bmp/BmpReader.h"

namespace platform::gdi::bmp {
namespace {

std::uint32_t TableColor(const DecodedBitmap& bitmap, unsigned index) {
    if (index >= bitmap.colorTable.size()) return 0;
    const ColorEntry& c = bitmap.colorTable[index];
    return (static_cast<std::uint32_t>(c.red) << 16) | (c.green << 8) | c.blue;
}

std::uint32_t MaskedColor(const DecodedBitmap& bitmap, std::uint32_t pixel) {
    const std::uint32_t r = Expand(pixel, bitmap.redMask, ChannelOf(bitmap.redMask));
    const std::uint32_t g = Expand(pixel, bitmap.greenMask, ChannelOf(bitmap.greenMask));
    const std::uint32_t b = Expand(pixel, bitmap.blueMask, ChannelOf(bitmap.blueMask));
    return (r << 16) | (g << 8) | b;
}

}  // namespace

std::uint32_t PixelRgb(const DecodedBitmap& bitmap, int x, int yFromTop) {
    if (x < 0 || yFromTop < 0 || x >= bitmap.width || yFromTop >= bitmap.height) return 0;
    // With a height of 10, yFromTop 0 is stored row 9.
    const std::size_t rowStart = static_cast<std::size_t>(bitmap.height - 1 - yFromTop) *
                                 static_cast<std::size_t>(bitmap.stride);
    // Only the whole row is checked against the buffer, so the column offsets below rely on stride
    // covering width pixels.
    if (rowStart + static_cast<std::size_t>(bitmap.stride) > bitmap.bits.size()) return 0;
    const std::uint8_t* row = bitmap.bits.data() + rowStart;
    switch (bitmap.bitsPerPixel) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: return TableColor(bitmap, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return TableColor(bitmap, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
    case 8: return TableColor(bitmap, row[x]);
    case 16: {
        const std::uint8_t* p = row + 2 * x;
        return MaskedColor(bitmap, p[0] | (p[1] << 8));
    }
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    case 32: {
        const std::uint8_t* p = row + 4 * x;
        // p[3] is widened before its shift, since as an int a byte of 0x80 or more would reach the
        // sign bit.
        return MaskedColor(bitmap, static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16) |
                                       (static_cast<std::uint32_t>(p[3]) << 24));
    }
    default: return 0;
    }
}

}  // namespace platform::gdi::bmp
