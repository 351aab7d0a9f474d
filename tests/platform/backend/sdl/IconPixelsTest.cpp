// Icon images as straight alpha colour.
#include "backend/sdl/IconPixels.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Checks that IconToArgb looks up each pixel's index in the colour table and returns 0xAARRGGBB
// values row by row: alpha 0xFF where the mask holds 0, a wholly zero pixel where it holds 1.
TEST(IconPixelsTest, ColoursThroughTheTableAndTransparencyFromTheMask) {
    QuibIconImage image{};
    image.width = 3;
    image.height = 2;
    image.colors[0] = RGBQUAD{0x00, 0x00, 0x00, 0};
    image.colors[4] = RGBQUAD{0x80, 0x00, 0x00, 0};   // blue, green, red: dark blue
    image.colors[12] = RGBQUAD{0x00, 0x00, 0xFF, 0};  // red
    image.colors[15] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    const BYTE indices[6] = {12, 4, 15, 0, 12, 4};
    // The last pixel has index 4, dark blue, yet must come out as 0 and not 0x00000080: a masked
    // pixel keeps no colour.
    const BYTE mask[6] = {0, 0, 0, 1, 0, 1};
    image.indices = indices;
    image.mask = mask;
    const std::vector<std::uint32_t> argb = platform::backend::sdl::IconToArgb(image);
    EXPECT_EQ(argb, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF000080u, 0xFFFFFFFFu, 0u,
                                                0xFFFF0000u, 0u}));
}

TEST(IconPixelsTest, WithoutAMaskEveryPixelIsOpaque) {
    QuibIconImage image{};
    image.width = 2;
    image.height = 1;
    image.colors[0] = RGBQUAD{0x00, 0x00, 0x00, 0};
    const BYTE indices[2] = {0, 0};
    image.indices = indices;
    EXPECT_EQ(platform::backend::sdl::IconToArgb(image),
              (std::vector<std::uint32_t>{0xFF000000u, 0xFF000000u}));
}

}  // namespace
