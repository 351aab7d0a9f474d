// Every format the reader takes, decoded against known pixels.
#include <cstring>

#include <gtest/gtest.h>

#include "BmpFixtures.h"
#include "gdi/bmp/BmpReader.h"

namespace {

using namespace bmptest;

// Uses EXPECT because the ASSERT macros need a function returning void. A failed decode is
// therefore reported with its error text, but the test goes on with whatever the bitmap then
// holds.
platform::gdi::bmp::DecodedBitmap MustDecode(const Bytes& file) {
    platform::gdi::bmp::DecodedBitmap bitmap;
    std::string error;
    EXPECT_TRUE(platform::gdi::bmp::DecodeBmp(file.data(), file.size(), bitmap, &error)) << error;
    return bitmap;
}

class BmpFormats : public testing::TestWithParam<Fixture> {};

// Size and buffer length are asserted, not just expected, because the pixel loop indexes by them
// and would be meaningless after a mismatch.
TEST_P(BmpFormats, DecodesShapeAndEveryPixel) {
    const Fixture& f = GetParam();
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(f.file);
    ASSERT_EQ(b.width, f.width);
    ASSERT_EQ(b.height, f.height);
    EXPECT_EQ(b.bitsPerPixel, f.bitsPerPixel);
    EXPECT_EQ(b.redMask, f.masks[0]);
    EXPECT_EQ(b.greenMask, f.masks[1]);
    EXPECT_EQ(b.blueMask, f.masks[2]);
    EXPECT_EQ(b.colorTable.size(), f.tableSize);
    // Together these three pin the stride to the smallest multiple of four bytes that holds a row.
    // Five 24-bit pixels need 120 bits: 16 bytes give 128, which is enough, and 12 bytes give 96,
    // which is not.
    EXPECT_EQ(b.stride % 4, 0);
    EXPECT_GE(b.stride * 8, b.width * b.bitsPerPixel);
    EXPECT_LT((b.stride - 4) * 8, b.width * b.bitsPerPixel);
    ASSERT_EQ(b.bits.size(), static_cast<std::size_t>(b.stride) * b.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            ASSERT_EQ(platform::gdi::bmp::PixelRgb(b, x, y), f.expected[y * f.width + x])
                << std::hex << "at x " << std::dec << x << ", y " << y;
}

// GoogleTest evaluates the fixture list while it registers tests from InitGoogleTest, not during
// static initialisation, so the palettes defined in the other file are ready by then.
INSTANTIATE_TEST_SUITE_P(AllKinds, BmpFormats, testing::ValuesIn(ValidFixtures()),
                         [](const auto& info) { return info.param.name; });

// A file written byte by byte, independent of the test writer: 1 bit, 10 x 2, bottom-up.
TEST(BmpLiteral, OneBitRowsAndBitOrder) {
    // The pixel offset 62 is 14 bytes of file header, 40 of info header and two 4-byte colours;
    // two rows of 4 bytes bring the size to 70. Colours are stored blue, green, red, so 00 00 FF
    // is red.
    const Bytes file = {
        'B',  'M',  70,   0,    0,    0,    0,    0,    0, 0, 62, 0, 0, 0,  // file header
        40,   0,    0,    0,    10,   0,    0,    0,    2, 0, 0,  0, 1, 0,
        1,    0,  // size, 10 x 2, 1 plane, 1 bpp
        0,    0,    0,    0,    8,    0,    0,    0,    0, 0, 0,  0, 0, 0,
        0,    0,                                         // BI_RGB, image size
        0,    0,    0,    0,    0,    0,    0,    0,     // colours used, important
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,  // red, blue
        0xC1, 0x40, 0x00, 0x00,                          // bottom row 11000001 01
        0x01, 0x80, 0x00, 0x00};                         // top row    00000001 10
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(file);
    // One letter per pixel, starting from the high bit of the first byte, with index 0 red and 1
    // blue. The bottom row 0xC1 0x40 begins 11000001 01, which reads bbrrrrrbrb.
    const char* top = "rrrrrrrbbr";
    const char* bottom = "bbrrrrrbrb";
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, x, 0), top[x] == 'r' ? 0xFF0000u : 0x0000FFu)
            << x;
        EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, x, 1), bottom[x] == 'r' ? 0xFF0000u : 0x0000FFu)
            << x;
    }
    // Row 0 of the decoded bits is the bottom row, as in the file.
    EXPECT_EQ(b.bits[0], 0xC1);
    // Ten bits are padded to a 4-byte row, so the second row, the top of the picture, starts at
    // byte 4.
    EXPECT_EQ(b.bits[4], 0x01);
}

// Top-down, 4 bits, 3 x 2: high nibble first; the decoded bits come out bottom-up.
TEST(BmpLiteral, FourBitTopDownNibbleOrder) {
    // The height is -2 in two's complement, 0xFFFFFFFE. Three colours take 12 bytes, so the pixels
    // start at 14 + 40 + 12 = 66, which is only right if the reader honours the colour count
    // instead of assuming 16 entries.
    const Bytes file = {'B',  'M',  74,   0,   0,    0,    0,    0, 0,    0,    66,   0,    0,
                        0,    40,   0,    0,   0,    3,    0,    0, 0,    0xFE, 0xFF, 0xFF, 0xFF,
                        1,    0,    4,    0,  // 3 x -2
                        0,    0,    0,    0,   8,    0,    0,    0, 0,    0,    0,    0,    0,
                        0,    0,    0,    3,   0,    0,    0,    0, 0,    0,    0,  // three colours
                        0x10, 0x20, 0x30, 0,   0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0,    0x01,
                        0x20, 0x00, 0x00,         // top: 0 1 2
                        0x21, 0x00, 0x00, 0x00};  // bottom: 2 1 0
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(file);
    // The table bytes run blue, green, red, so 0x10 0x20 0x30 reads as 0x302010.
    const std::uint32_t c0 = 0x302010, c1 = 0x605040, c2 = 0x908070;
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 0, 0), c0);
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 1, 0), c1);
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 2, 0), c2);
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 0, 1), c2);
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 1, 1), c1);
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 2, 1), c0);
    // The file stores the top row first, so the rows have changed places here: 0x21 opens the
    // bottom row and 0x01 the top one.
    EXPECT_EQ(b.bits[0], 0x21);
    EXPECT_EQ(b.bits[4], 0x01);
}

// The same picture stored bottom-up and top-down gives the same DIB bytes.
TEST(BmpRowOrder, TopDownFilesComeOutBottomUp) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        const int width = 7, height = 5;
        std::vector<std::uint32_t> values;
        // The unsigned product wraps, and the mask keeps the low bpp bits so that each value fits
        // its pixel. 32 bits has its own case because shifting a 32-bit one by 32 is undefined.
        for (int i = 0; i < width * height; ++i)
            values.push_back(static_cast<std::uint32_t>(i * 2654435761u) &
                             (bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1));
        BmpLayout layout;
        layout.width = width;
        layout.bitsPerPixel = static_cast<std::uint16_t>(bpp);
        // Every entry is the same grey because this test compares stored bits, not colours; the
        // table only has to be present at its full length.
        if (bpp <= 8) layout.palette.assign(1u << bpp, 0x808080);
        layout.height = height;
        layout.pixels = PackRows(values, width, height, bpp, false);
        const platform::gdi::bmp::DecodedBitmap up = MustDecode(WriteBmp(layout));
        layout.height = -height;
        layout.pixels = PackRows(values, width, height, bpp, true);
        const platform::gdi::bmp::DecodedBitmap down = MustDecode(WriteBmp(layout));
        EXPECT_EQ(down.height, height);
        // Compares the whole buffers, so the padding at the end of each row has to match as well.
        EXPECT_EQ(up.bits, down.bits) << bpp << " bits per pixel";
        // And the bottom row of the picture is row 0.
        EXPECT_EQ(0, std::memcmp(up.bits.data(), PackRows(values, width, height, bpp, false).data(),
                                 up.stride));
    }
}

// Core tables hold three bytes per colour, so the reader has to step by three and supply the
// fourth byte itself. The name is asserted first because the fixture is picked by position.
TEST(BmpColorTable, CoreTriplesBecomeQuadsWithZeroReserved) {
    const Fixture f = ValidFixtures()[1];  // core_4bpp
    ASSERT_EQ(f.name, "core_4bpp");
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(f.file);
    ASSERT_EQ(b.colorTable.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        const platform::gdi::bmp::ColorEntry& e = b.colorTable[i];
        EXPECT_EQ(e.red, (kPalette16[i] >> 16) & 0xFF);
        EXPECT_EQ(e.green, (kPalette16[i] >> 8) & 0xFF);
        EXPECT_EQ(e.blue, kPalette16[i] & 0xFF);
        EXPECT_EQ(e.reserved, 0);
    }
}

TEST(BmpColorTable, InfoTablesKeepTheReservedByte) {
    BmpLayout layout;
    layout.bitsPerPixel = 1;
    layout.palette = {0xAB123456, 0x00FFFFFF};
    layout.pixels = PackRows({1}, 1, 1, 1, false);
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(WriteBmp(layout));
    ASSERT_EQ(b.colorTable.size(), 2u);
    EXPECT_EQ(b.colorTable[0].reserved, 0xAB);
    EXPECT_EQ(b.colorTable[0].red, 0x12);
    EXPECT_EQ(b.colorTable[0].blue, 0x56);
    // The table is laid out as RGBQUADs: blue, green, red, reserved.
    std::uint8_t raw[4];
    // Copies the entry as raw bytes, since the field checks above would still pass if the struct's
    // members were in another order.
    std::memcpy(raw, &b.colorTable[0], 4);
    EXPECT_EQ(raw[0], 0x56);
    EXPECT_EQ(raw[1], 0x34);
    EXPECT_EQ(raw[2], 0x12);
    EXPECT_EQ(raw[3], 0xAB);
    // The single pixel has index 1, so it shows the second entry.
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 0, 0), 0xFFFFFFu);
}

// The picture is all white, so black can only come from the bounds check. The four points lie one
// step past the left, top, right and bottom edges.
TEST(BmpPixelRgb, OutsideTheBitmapIsBlack) {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.pixels = PackRows({0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 2, 2, 24, false);
    const platform::gdi::bmp::DecodedBitmap b = MustDecode(WriteBmp(layout));
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, 1, 1), 0xFFFFFFu);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(platform::gdi::bmp::PixelRgb(b, x, y), 0u) << x << "," << y;
    // A default-constructed bitmap has no pixel at all, so even (0, 0) counts as outside.
    EXPECT_EQ(platform::gdi::bmp::PixelRgb(platform::gdi::bmp::DecodedBitmap{}, 0, 0), 0u);
}

}  // namespace
