// An 8-bit RGB picture, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace photo {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, R G B per pixel

    const uint8_t* Pixel(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

}  // namespace photo
