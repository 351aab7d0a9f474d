// RLE8 and RLE4: the decoded indices as GDI plays the streams back.
#include <gtest/gtest.h>

#include "BmpFixtures.h"
#include "gdi/bmp/BmpReader.h"

namespace {

using namespace bmptest;

platform::gdi::bmp::DecodedBitmap DecodeRle(int bpp, int width, int height, const Bytes& stream) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    layout.compression = bpp == 8 ? 1 : 2;
    layout.palette = kPalette16;
    layout.pixels = stream;
    const Bytes file = WriteBmp(layout);
    platform::gdi::bmp::DecodedBitmap b;
    std::string error;
    EXPECT_TRUE(platform::gdi::bmp::DecodeBmp(file.data(), file.size(), b, &error)) << error;
    return b;
}

// The index at (x, y from the top), read straight from the DIB bytes.
int IndexAt(const platform::gdi::bmp::DecodedBitmap& b, int x, int y) {
    const std::uint8_t* row = b.bits.data() + (b.height - 1 - y) * b.stride;
    if (b.bitsPerPixel == 8) return row[x];
    return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
}

void ExpectIndices(const platform::gdi::bmp::DecodedBitmap& b,
                   const std::vector<std::uint32_t>& indices) {
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(b.width * b.height));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            EXPECT_EQ(IndexAt(b, x, y), static_cast<int>(indices[y * b.width + x]))
                << "at " << x << ", " << y;
}

TEST(BmpRle8, RunsAbsoluteRunsDeltaAndEarlyEnd) {
    const platform::gdi::bmp::DecodedBitmap b = DecodeRle(8, 6, 4, Rle8Stream());
    EXPECT_EQ(b.bitsPerPixel, 8);
    EXPECT_EQ(b.stride, 8);
    ExpectIndices(b, kRle8Indices);
    // Bottom row as bytes, padding untouched.
    const Bytes bottom(b.bits.begin(), b.bits.begin() + 8);
    EXPECT_EQ(bottom, (Bytes{1, 1, 1, 2, 3, 1, 0, 0}));
}

TEST(BmpRle4, AlternatingRunsOddAbsoluteRunsAndPadding) {
    const platform::gdi::bmp::DecodedBitmap b = DecodeRle(4, 7, 3, Rle4Stream());
    EXPECT_EQ(b.bitsPerPixel, 4);
    EXPECT_EQ(b.stride, 4);
    ExpectIndices(b, kRle4Indices);
    const Bytes bottom(b.bits.begin(), b.bits.begin() + 4);
    EXPECT_EQ(bottom, (Bytes{0x12, 0x12, 0x34, 0x50}));
}

struct RleCase {
    const char* name;
    int bpp, width, height;
    Bytes stream;
    std::vector<std::uint32_t> indices;  // rows from the top
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

class BmpRleStreams : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRleStreams, DecodesToTheIndices) {
    const RleCase& c = GetParam();
    ExpectIndices(DecodeRle(c.bpp, c.width, c.height, c.stream), c.indices);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, BmpRleStreams,
    testing::Values(
        // End of bitmap at once: everything stays index 0.
        RleCase{"only_end", 8, 3, 2, {0, 1}, {0, 0, 0, 0, 0, 0}},
        // A row filled exactly needs no end-of-line before end of bitmap.
        RleCase{"full_row_then_end", 8, 3, 2, {3, 5, 0, 1}, {0, 0, 0, 5, 5, 5}},
        // Delta to the far corner, then a pixel there.
        RleCase{"delta_to_top_right", 8, 3, 2, {0, 2, 2, 1, 1, 7, 0, 1}, {0, 0, 7, 0, 0, 0}},
        // Delta that stops at the row's end, then an end-of-line.
        RleCase{"delta_to_row_end", 8, 2, 2, {0, 2, 2, 0, 0, 0, 1, 4, 0, 1}, {4, 0, 0, 0}},
        // End of line after the last row is allowed.
        RleCase{"eol_after_last_row", 8, 1, 2, {1, 1, 0, 0, 1, 2, 0, 0, 0, 1}, {2, 1}},
        // Absolute run of exactly three (the shortest), even length: no pad.
        RleCase{"absolute_three_rle4", 4, 3, 1, {0, 3, 0xAB, 0xC0, 0, 1}, {10, 11, 12}},
        // RLE4 run of one takes the high nibble only.
        RleCase{"rle4_single", 4, 3, 1, {1, 0x9F, 1, 0xE2, 0, 1}, {9, 14, 0}},
        // RLE4 absolute run of four: two bytes, no pad.
        RleCase{"rle4_absolute_four", 4, 4, 1, {0, 4, 0x12, 0x34, 0, 1}, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pixel cap is a count, not a side: a 16384 x 4096 RLE bitmap is allowed.
TEST(BmpRleLimits, ExactlyThePixelCapDecodes) {
    const platform::gdi::bmp::DecodedBitmap b = DecodeRle(4, 16384, 4096, {2, 0x70, 0, 1});
    EXPECT_EQ(b.width, 16384);
    EXPECT_EQ(b.height, 4096);
    EXPECT_EQ(IndexAt(b, 0, 4095), 7);
    EXPECT_EQ(IndexAt(b, 1, 4095), 0);
    EXPECT_EQ(IndexAt(b, 16383, 0), 0);
}

}  // namespace
