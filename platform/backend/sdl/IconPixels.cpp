/*
 * Expands a colour-table icon into 32-bit pixels, one table lookup per pixel.
 */
#include "backend/sdl/IconPixels.h"

namespace platform::backend::sdl {

std::vector<std::uint32_t> IconToArgb(const QuibIconImage& image) {
    const int count = image.width * image.height;
    std::vector<std::uint32_t> argb(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
    for (int i = 0; i < count; i++) {
        // A masked pixel keeps the 0 it was filled with; without a mask every pixel is opaque.
        if (image.mask && image.mask[i]) continue;
        const RGBQUAD& c = image.colors[image.indices[i] & 15];
        // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
        argb[static_cast<std::size_t>(i)] = 0xFF000000u | (std::uint32_t{c.rgbRed} << 16) |
                                            (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
    return argb;
}

}  // namespace platform::backend::sdl
