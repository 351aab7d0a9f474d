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

// A run or absolute block that passes its row's end is cut there: the rest is dropped, and the
// data that follows goes on from the row's end (the next end-of-line starts the next row).
INSTANTIATE_TEST_SUITE_P(
    CutAtTheRowsEnd, BmpRleStreams,
    testing::Values(
        RleCase{"rle8_run", 8, 6, 2, {7, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
        RleCase{"rle8_run_after_a_full_row", 8, 6, 1, {6, 1, 1, 2, 0, 1}, {1, 1, 1, 1, 1, 1}},
        RleCase{"rle8_absolute", 8, 4, 1, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1}, {1, 1, 1, 2}},
        RleCase{"rle8_then_the_next_row",
                8,
                3,
                2,
                {2, 4, 5, 5, 0, 0, 0, 3, 6, 7, 8, 0, 0, 1},
                {6, 7, 8, 4, 4, 5}},
        RleCase{"rle8_only_past_the_end", 8, 2, 1, {2, 3, 2, 9, 0, 3, 1, 2, 3, 0, 0, 1}, {3, 3}},
        RleCase{"rle4_run", 4, 7, 1, {8, 0x12, 0, 1}, {1, 2, 1, 2, 1, 2, 1}},
        RleCase{"rle4_absolute", 4, 3, 1, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {1, 2, 3}},
        RleCase{"rle4_absolute_at_an_odd_pixel",
                4,
                4,
                1,
                {1, 0x90, 0, 4, 0x12, 0x34, 0, 1},
                {9, 1, 2, 3}},
        // Rows without padding (the width a multiple of four bytes): what passes a row's end
        // would land in the next row, or past the last.
        RleCase{"rle8_run_on_an_unpadded_row",
                8,
                4,
                2,
                {6, 5, 0, 0, 1, 7, 0, 1},
                {7, 0, 0, 0, 5, 5, 5, 5}},
        RleCase{"rle8_absolute_on_an_unpadded_row",
                8,
                4,
                2,
                {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 7, 0, 1},
                {7, 0, 0, 0, 1, 2, 3, 4}},
        RleCase{"rle4_run_on_an_unpadded_row",
                4,
                8,
                2,
                {10, 0x12, 0, 0, 1, 0x90, 0, 1},
                {9, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2, 1, 2, 1, 2}},
        RleCase{"rle8_absolute_past_the_last_row_end",
                8,
                4,
                1,
                {0, 6, 1, 2, 3, 4, 5, 6, 0, 1},
                {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a widely used image tool writes: rows encoded 72 pixels wide for a width of 70, their last
// run or block passing the row's end by two. They show the pixels of their uncompressed twins.
TEST(BmpRleEncoders, RowsPaddedPastTheWidthDecodeLikeTheUncompressedTwin) {
    for (int bpp : {8, 4}) {
        const Fixture rle = EncoderStyleRle(bpp);
        const Fixture twin = EncoderStyleTwin(bpp);
        platform::gdi::bmp::DecodedBitmap a, b;
        std::string error;
        ASSERT_TRUE(platform::gdi::bmp::DecodeBmp(rle.file.data(), rle.file.size(), a, &error))
            << bpp << ": " << error;
        ASSERT_TRUE(platform::gdi::bmp::DecodeBmp(twin.file.data(), twin.file.size(), b, &error))
            << bpp << ": " << error;
        EXPECT_EQ(a.width, 70);
        EXPECT_EQ(a.height, 46);
        EXPECT_EQ(a.bitsPerPixel, bpp);
        EXPECT_EQ(a.stride, b.stride);
        EXPECT_EQ(a.bits, b.bits) << bpp << " bits: not the same pixels (or padding)";
        ASSERT_EQ(a.colorTable.size(), b.colorTable.size());
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(platform::gdi::bmp::PixelRgb(a, x, y), rle.expected[y * 70 + x])
                    << bpp << " bits at " << x << ", " << y;
    }
}

// The fixture has the shape that needs the cut: every row's runs and blocks add up to 72 pixels.
TEST(BmpRleEncoders, TheFixturesRowsRunTwoPixelsPastTheirEnd) {
    for (int bpp : {8, 4}) {
        // The padding is index 0: a row of 0 is one run of 72, a row of 1 ends in two runs of 0
        // wholly past its end.
        const std::uint8_t one = bpp == 8 ? 1 : 0x11;
        EXPECT_EQ(EncodeRle(std::vector<std::uint32_t>(70, 0), 70, 1, bpp, 72),
                  (Bytes{72, 0, 0, 0, 0, 1}));
        EXPECT_EQ(EncodeRle(std::vector<std::uint32_t>(70, 1), 70, 1, bpp, 72),
                  (Bytes{70, one, 1, 0, 1, 0, 0, 0, 0, 1}));
        const Fixture rle = EncoderStyleRle(bpp);
        const std::size_t offset = rle.file[10] | rle.file[11] << 8;
        std::vector<int> rowPixels(1, 0);
        int absoluteRows = 0, runRows = 0;
        bool lastWasAbsolute = false;
        for (std::size_t at = offset; at + 1 < rle.file.size(); at += 2) {
            const int count = rle.file[at], value = rle.file[at + 1];
            if (count > 0) {
                rowPixels.back() += count;
                lastWasAbsolute = false;
            } else if (value == 0) {
                (lastWasAbsolute ? absoluteRows : runRows)++;
                rowPixels.push_back(0);
            } else if (value >= 3) {
                rowPixels.back() += value;
                lastWasAbsolute = true;
                const std::size_t bytes = bpp == 8 ? value : (value + 1) / 2;
                at += bytes + (bytes & 1);
            }
        }
        rowPixels.pop_back();  // after the last end-of-line
        EXPECT_EQ(rowPixels, std::vector<int>(46, 72)) << bpp;
        EXPECT_GT(absoluteRows, 0) << bpp << ": some rows end in an absolute block";
        EXPECT_GT(runRows, 0) << bpp << ": some in an encoded run";
    }
}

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
