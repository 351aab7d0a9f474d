// Pixel and texel conversions between the formats a surface can have and the A8R8G8B8 form the
// rasterizer draws with. Channels narrower than 8 bits widen by repeating their bits (5-bit 31
// becomes 255, 4-bit 0xA becomes 0xAA); writing narrows by dropping low bits. Palettized pixels
// name an entry (16 for 4 bits, 256 for 8); a colour is written as its nearest entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/Raster.h"

namespace runtime::raster {

// How pixels lie in memory. Pixels of 2, 3 or 4 bytes are little-endian (24-bit: blue, green,
// red); two 4-bit pixels share a byte, the leftmost in the high nibble.
inline uint32_t LoadRaw(const uint8_t* p, int bytes) {
    switch (bytes) {
    case 1: return p[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

inline void StoreRaw(uint8_t* p, int bytes, uint32_t v) {
    switch (bytes) {
    case 1: p[0] = static_cast<uint8_t>(v); break;
    case 2: {
        const uint16_t s = static_cast<uint16_t>(v);
        std::memcpy(p, &s, 2);
        break;
    }
    case 3:
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        break;
    default: std::memcpy(p, &v, 4); break;
    }
}

// The raw value of pixel x in a row of bitsPerPixel-bit pixels (4, 8, 16, 24 or 32), and its store.
inline uint32_t ReadRawPixel(const uint8_t* row, int x, int bitsPerPixel) {
    if (bitsPerPixel == 4) return (x & 1) ? (row[x / 2] & 0x0Fu) : (row[x / 2] >> 4);
    const int bytes = bitsPerPixel / 8;
    return LoadRaw(row + static_cast<std::ptrdiff_t>(x) * bytes, bytes);
}

inline void WriteRawPixel(uint8_t* row, int x, int bitsPerPixel, uint32_t raw) {
    if (bitsPerPixel == 4) {
        uint8_t& b = row[x / 2];
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (raw & 0x0F))
                    : static_cast<uint8_t>((b & 0x0F) | ((raw & 0x0F) << 4));
        return;
    }
    const int bytes = bitsPerPixel / 8;
    StoreRaw(row + static_cast<std::ptrdiff_t>(x) * bytes, bytes, raw);
}

// 0xAARRGGBB -> the raw pixel value in format (for palettized formats the entry's index, through
// the inverse table of an 8-bit format when there is one, else by NearestIndex).
uint32_t PackPixel(const PixelFormat& format, uint32_t argb);

// Raw pixel value -> 0xAARRGGBB; alpha is 255 where the format has none.
uint32_t UnpackPixel(const PixelFormat& format, uint32_t raw);

// The entry of the first count (16 or 256) of a palette nearest to an RGB colour (squared
// distance, lowest index among equals): the one search for a colour's palette index.
uint8_t NearestIndex(const uint32_t* palette, int count, uint32_t rgb);

// Builds the 32768-entry table that maps a colour's top five bits of red, green and blue
// (index r5 << 10 | g5 << 5 | b5) to the nearest palette entry.
void BuildInverse(const uint32_t palette[256], uint8_t inverse[32768]);

// Whether a texture of this format carries alpha.
bool FormatHasAlpha(const PixelFormat& format);

// Converts width x height texels at src (rows pitchBytes apart) into A8R8G8B8 at dst (rows
// dstPitchPixels apart). Formats without alpha give alpha 255. Supported: 4- and 8-bit
// palettized, 16-bit (5-5-5, 5-6-5, 1-5-5-5, 4-4-4-4 or any masks), 24-bit and 32-bit, with or
// without alpha. Returns false (writing nothing) for anything else.
bool ConvertTexels(const void* src, int pitchBytes, int width, int height,
                   const PixelFormat& format, uint32_t* dst, int dstPitchPixels);

// n pixels of a row from column x (which for 4-bit pixels may fall inside a byte), as
// ConvertTexels converts them.
bool ConvertRow(const void* row, int x, int n, const PixelFormat& format, uint32_t* dst);

// A Texture record for converted texels, with opaque found by looking at every alpha.
Texture DescribeTexture(const uint32_t* argb, int width, int height, int pitchPixels,
                        bool hasAlpha);

// The 16-bit depth that a z value (clamped to 0..1) is stored as.
uint16_t DepthFromZ(float z);

}  // namespace runtime::raster
