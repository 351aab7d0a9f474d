// Colour and depth buffers for a benchmark target, and a 512 x 512 texture.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Raster.h"

namespace rasterbench {

// The target points into the two vectors, so it is valid only as long as this object lives and
// neither vector reallocates.
struct Buffers {
    Buffers(int width, int height)
        : color(static_cast<size_t>(width) * height), depth(color.size()) {
        target.color = reinterpret_cast<uint8_t*>(color.data());
        // Pitches count bytes: a width of 640 gives 2560 for colour and 1280 for depth.
        target.pitch = width * 4;
        target.width = width;
        target.height = height;
        target.format.bitsPerPixel = 32;
        target.format.rMask = 0xFF0000, target.format.gMask = 0xFF00, target.format.bMask = 0xFF;
        target.format.aMask = 0;
        target.z = depth.data();
        target.zPitch = width * 2;
        target.clipLeft = 0, target.clipTop = 0, target.clipRight = width,
        target.clipBottom = height;
    }
    // Must stay declared before depth, whose initialiser reads color.size().
    std::vector<uint32_t> color;
    std::vector<uint16_t> depth;
    runtime::raster::Target target;
};

struct BenchTexture {
    BenchTexture() : texels(512 * 512) {
        uint32_t x = 12345;
        for (uint32_t& t : texels) {
            x = x * 1664525u + 1013904223u;
            // Alpha is forced to 255, so every texel is opaque; the colour takes the upper 24 bits
            // of x.
            t = 0xFF000000u | (x >> 8);
        }
        tex = runtime::raster::Texture{texels.data(), 512, 512, 512, false, true};
    }
    std::vector<uint32_t> texels;
    runtime::raster::Texture tex;
};

}  // namespace rasterbench
