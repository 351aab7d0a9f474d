// Pixel and texel conversions between the formats a surface can have and the A8R8G8B8 form the
// rasterizer draws with. Channels narrower than 8 bits widen by repeating their bits (5-bit 31
// becomes 255, 4-bit 0xA becomes 0xAA); writing narrows by dropping low bits.
#pragma once

#include <cstdint>

#include "raster/Raster.h"

namespace runtime::raster {

// 0xAARRGGBB -> the raw pixel value in format (for 8-bit formats the palette index, through the
// inverse table when there is one, else by the nearest palette entry).
uint32_t PackPixel(const PixelFormat& format, uint32_t argb);

// Raw pixel value -> 0xAARRGGBB; alpha is 255 where the format has none.
uint32_t UnpackPixel(const PixelFormat& format, uint32_t raw);

// The palette entry nearest to an RGB colour (squared distance, lowest index among equals).
uint8_t NearestIndex(const uint32_t palette[256], uint32_t rgb);

// Builds the 32768-entry table that maps a colour's top five bits of red, green and blue
// (index r5 << 10 | g5 << 5 | b5) to the nearest palette entry.
void BuildInverse(const uint32_t palette[256], uint8_t inverse[32768]);

// Whether a texture of this format carries alpha.
bool FormatHasAlpha(const PixelFormat& format);

// Converts width x height texels at src (rows pitchBytes apart) into A8R8G8B8 at dst (rows
// dstPitchPixels apart). Formats without alpha give alpha 255. Supported: 8-bit palettized,
// 16-bit (5-5-5, 5-6-5, 1-5-5-5, 4-4-4-4 or any masks), 24-bit and 32-bit, with or without
// alpha. Returns false (writing nothing) for anything else.
bool ConvertTexels(const void* src, int pitchBytes, int width, int height,
                   const PixelFormat& format, uint32_t* dst, int dstPitchPixels);

// A Texture record for converted texels, with opaque found by looking at every alpha.
Texture DescribeTexture(const uint32_t* argb, int width, int height, int pitchPixels,
                        bool hasAlpha);

// The 16-bit depth that a z value (clamped to 0..1) is stored as.
uint16_t DepthFromZ(float z);

}  // namespace runtime::raster
