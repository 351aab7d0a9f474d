// Decoding Windows BMP files into the shape a DIB section takes: the pixel rows bottom-up in the
// file's own bit depth, the colour table as RGBQUAD entries and the channel masks of 16- and 32-bit
// pixels. LoadImage builds its DIB sections from this; bmp2ppm and the tests read pixels back
// through PixelRgb. The reader treats its input as hostile: any malformed file fails with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi::bmp {

// Size limits, checked before anything is allocated.
inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::int64_t kMaxBmpPixels = 64LL * 1024 * 1024;

// One colour-table entry, laid out byte for byte as an RGBQUAD (blue, green, red, reserved).
struct ColorEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};
static_assert(sizeof(ColorEntry) == 4);

struct DecodedBitmap {
    int width = 0;
    int height = 0;  // always positive: the rows below are bottom-up whatever the file's order
    int bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32; RLE8 gives 8 and RLE4 gives 4
    // Channel masks of 16- and 32-bit pixels (from BI_BITFIELDS, else 0x7C00/0x3E0/0x1F and
    // 0xFF0000/0xFF00/0xFF); 0 for the other depths.
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    // Only for 8 bits per pixel or fewer, at most 2^bitsPerPixel entries, possibly fewer (even
    // none): a pixel whose index lies beyond the table shows black. Core-header files' RGBTRIPLEs
    // come with reserved = 0; other files keep the reserved byte they hold.
    std::vector<ColorEntry> colorTable;
    int stride = 0;                  // bytes per row, a multiple of 4
    std::vector<std::uint8_t> bits;  // stride * height bytes; row 0 is the bottom row
};

// Decodes a whole BMP file (file header included), as held on disk or in a bitmap resource.
// Reads core (12-byte), info (40), V2/V3 (52/56), V4 (108) and V5 (124) headers; BI_RGB at 1, 4,
// 8, 16, 24 and 32 bits, BI_RLE8 at 8, BI_RLE4 at 4 and BI_BITFIELDS at 16 and 32. Returns false
// with out cleared and, if error is given, a one-line reason when the data is not such a file.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedBitmap& out, std::string* error);

// The colour of a pixel as 0xRRGGBB; y counts from the top row. Channels narrower than 8 bits
// are widened by repeating their bits, so a full 5-bit channel gives 0xFF; wider ones keep their
// top 8 bits. Coordinates outside the bitmap give 0.
std::uint32_t PixelRgb(const DecodedBitmap& bitmap, int x, int yFromTop);

}  // namespace platform::gdi::bmp
