// Valid BMP files of every kind the reader takes, each with the pixels it must decode to. The
// format tests check them, the broken-file tests cut and corrupt them, and they seed the fuzzer.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace bmptest {

struct Fixture {
    std::string name;
    Bytes file;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue as decoded
    std::size_t tableSize = 0;
    std::vector<std::uint32_t> expected;  // 0xRRGGBB, rows from the top
};

std::vector<Fixture> ValidFixtures();

// Test output names a fixture instead of dumping its bytes.
inline void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

// Indices written by the two hand-made RLE streams, rows from the top.
extern const std::vector<std::uint32_t> kRle8Indices;  // 6 x 4
extern const std::vector<std::uint32_t> kRle4Indices;  // 7 x 3
extern const std::vector<std::uint32_t> kPalette16;    // 0x00RRGGBB

Bytes Rle8Stream();
Bytes Rle4Stream();

// A 70 x 46 picture as a widely used image tool writes it in RLE8 or RLE4 (bpp 8 or 4): each row
// encoded as 72 pixels (padded to whole 32-bit words of 8-bit pixels), so that its last run or
// absolute block passes the row's end by two pixels. Its twin holds the same pixels, uncompressed.
Fixture EncoderStyleRle(int bpp);
Fixture EncoderStyleTwin(int bpp);

}  // namespace bmptest
