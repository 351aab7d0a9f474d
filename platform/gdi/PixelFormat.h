// Reading and writing pixels of any PixelBuffer layout: 1, 4 and 8 bits through a colour table,
// 16 and 32 bits through channel masks, 24 bits as blue, green, red bytes. Colours travel as
// 0xRRGGBB. Narrow channels widen by repeating their bits (5 bits: v << 3 | v >> 2), so full
// intensity stays full; writing keeps a channel's top bits.
#pragma once

#include <cstdint>

#include <quibpixels.h>

#include "gdi/ChannelMasks.h"

namespace platform::gdi {

using Rgb = std::uint32_t;  // 0xRRGGBB

constexpr Rgb MakeRgb(int r, int g, int b) {
    return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}
constexpr Rgb RgbFromColorRef(COLORREF c) {
    return MakeRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
constexpr COLORREF ColorRefFromRgb(Rgb c) {
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
}
inline Rgb RgbFromEntry(const PALETTEENTRY& e) { return MakeRgb(e.peRed, e.peGreen, e.peBlue); }

// A buffer's masks with the defaults filled in (16 bits: 5-5-5; 24 and 32 bits: 8-8-8), so that
// formats compare equal however their masks were given.
struct Masks {
    std::uint32_t red = 0, green = 0, blue = 0;
    bool operator==(const Masks&) const = default;
};
Masks EffectiveMasks(const platform::PixelBuffer& buffer);

bool IsIndexed(const platform::PixelBuffer& buffer);
// Entries of an indexed buffer's table that its pixels can name (at most 2^bitsPerPixel).
int UsablePaletteSize(const platform::PixelBuffer& buffer);
bool IsSupportedDepth(int bitsPerPixel);

// Same bit depth and masks, and for indexed formats colour tables of the same colours: bytes
// can then be copied unchanged.
bool SameFormat(const platform::PixelBuffer& a, const platform::PixelBuffer& b);

// Raw pixel values (indices or packed words) of n pixels starting at column x of a row.
void ReadRawRow(const std::uint8_t* row, int x, int n, int bitsPerPixel, std::uint32_t* out);
void WriteRawRow(std::uint8_t* row, int x, int n, int bitsPerPixel, const std::uint32_t* values);

// Converts between raw values and colours for one direct (16/24/32-bit) format.
class DirectCodec {
public:
    explicit DirectCodec(const platform::PixelBuffer& buffer);
    Rgb ToRgb(std::uint32_t raw) const {
        return (static_cast<Rgb>(in_[0][(raw >> inShift_[0]) & inMax_[0]]) << 16) |
               (static_cast<Rgb>(in_[1][(raw >> inShift_[1]) & inMax_[1]]) << 8) |
               in_[2][(raw >> inShift_[2]) & inMax_[2]];
    }
    std::uint32_t FromRgb(Rgb c) const {
        return out_[0][(c >> 16) & 0xFF] | out_[1][(c >> 8) & 0xFF] | out_[2][c & 0xFF];
    }

private:
    // Per channel (red, green, blue): shift and mask bringing the channel's top 8 (or fewer)
    // bits down, their widened 8-bit value, and each 8-bit value's bits in place.
    int inShift_[3] = {};
    std::uint32_t inMax_[3] = {};
    std::uint8_t in_[3][256] = {};
    std::uint32_t out_[3][256] = {};
};

// The colour an index of an indexed buffer shows (black past the end of its table).
Rgb IndexedColor(const platform::PixelBuffer& buffer, std::uint32_t index);

// A colour at (x, y) and the nearest raw value for a colour, for single-pixel work (SetPixel,
// GetPixel, FillRect); coordinates must be inside the buffer.
Rgb ReadPixel(const platform::PixelBuffer& buffer, int x, int y);
std::uint32_t RawForColor(const platform::PixelBuffer& buffer, Rgb color);
// Fills r, which must lie inside the buffer, with the nearest raw value for a colour.
void FillWithColor(const platform::PixelBuffer& buffer, const RECT& r, Rgb color);

}  // namespace platform::gdi
