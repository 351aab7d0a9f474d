// Shared helpers of the text tests: the dialog font and small canvases of every pixel format.
#pragma once

#include <cstdint>
#include <vector>

#include <quibpixels.h>

#include "gdi/text/Text.h"

namespace texttest {

// The name uses full-width letters, and its bytes are UTF-8 like the other texts here.
inline constexpr const char* kDialogFace = "ＭＳ Ｐゴシック";

// The font comes from GetFont, so tests can compare the pointer with other lookups; they never
// free it.
inline platform::gdi::text::Font* DialogFont(int pointSize = 9, int weight = 0) {
    platform::gdi::text::FontKey key;
    key.face = kDialogFace;
    key.pointSize = pointSize;
    key.weight = weight;
    return platform::gdi::text::GetFont(key);
}

// Pixels owned by the test, described by a PixelBuffer.
struct Canvas {
    Canvas(int width, int height, int bitsPerPixel, std::uint32_t r = 0, std::uint32_t g = 0,
           std::uint32_t b = 0, std::vector<PALETTEENTRY> table = {})
        : palette(std::move(table)) {
        // Rows are rounded up to whole 32-bit units: 50 pixels of 24 bits need 150 bytes and get
        // 152.
        const int pitch = ((width * bitsPerPixel + 31) / 32) * 4;
        bytes.assign(static_cast<std::size_t>(pitch) * height, 0);
        buffer.top = bytes.data();
        buffer.width = width;
        buffer.height = height;
        buffer.pitch = pitch;
        buffer.bitsPerPixel = bitsPerPixel;
        buffer.redMask = r;
        buffer.greenMask = g;
        buffer.blueMask = b;
        buffer.palette = palette.empty() ? nullptr : palette.data();
        buffer.paletteSize = static_cast<int>(palette.size());
    }
    // The buffer points into this object's own vectors, so a copy would still point at the pixels
    // and palette of the first canvas.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    RECT All() const { return {0, 0, buffer.width, buffer.height}; }

    std::vector<std::uint8_t> bytes;
    std::vector<PALETTEENTRY> palette;
    platform::PixelBuffer buffer;
};

// 32-bit canvas pixel as 0xRRGGBB (the canvas uses 8-8-8 masks).
inline std::uint32_t Pixel32(const Canvas& c, int x, int y) {
    // Blue comes first in memory, then green and red; the fourth byte is left out.
    const std::uint8_t* p = c.buffer.Row(y) + 4 * x;
    return (p[2] << 16) | (p[1] << 8) | p[0];
}

inline void Fill32(Canvas& c, std::uint32_t rgb) {
    for (int y = 0; y < c.buffer.height; ++y)
        for (int x = 0; x < c.buffer.width; ++x) {
            std::uint8_t* p = c.buffer.Row(y) + 4 * x;
            // The unused fourth byte gets a fixed value, because tests compare whole byte arrays.
            p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF, p[3] = 0;
        }
}

}  // namespace texttest
