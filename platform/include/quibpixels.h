// A view of pixels somewhere in memory: a window's client area, a DIB section, a DirectDraw
// surface. GDI draws into any of them; it never owns the memory.
#pragma once

#include <cstdint>

#include <wintypes.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

namespace platform {

struct PixelBuffer {
    std::uint8_t* top = nullptr;  // first byte of the top row
    int width = 0;
    int height = 0;
    int pitch = 0;         // bytes from one row to the next one down; negative for bottom-up memory
    int bitsPerPixel = 0;  // 1, 4, 8, 16, 24 or 32
    // Channel masks for 16 and 32 bits per pixel (24 bits is always B, G, R in memory).
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    // Colour table for 8 bits per pixel and below; index values past paletteSize read as black.
    const PALETTEENTRY* palette = nullptr;
    int paletteSize = 0;

    std::uint8_t* Row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * pitch; }
};

}  // namespace platform

#pragma GCC visibility pop
