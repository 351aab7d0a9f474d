// Pixel formats: texel conversion from every surface format into A8R8G8B8, and drawing into
// 8-bit palettized, 16-bit and 24-bit targets.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::PixelFormat;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

// The masks say where each channel lies in the pixel value and bits gives the size of the whole
// pixel. An alpha mask of 0 marks a format without alpha, whose texels are expected to come out
// with alpha 0xFF. The palette pointers keep their defaults.
PixelFormat Masks(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    PixelFormat f;
    f.bitsPerPixel = bits;
    f.rMask = r, f.gMask = g, f.bMask = b, f.aMask = a;
    return f;
}

// Ten entries are written out; the language sets the other 246 to zero, so they are black like
// entry 0. Tests that need an index to be recognisable by its colour must stay within 0 to 9.
const uint32_t kPalette[256] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080, 0x804000};

// The format only points at its tables, so an inverse passed in must outlive every canvas or
// target that uses the format. Without one, packing a colour is still expected to find the nearest
// entry.
PixelFormat Palettized(const uint8_t* inverse = nullptr) {
    PixelFormat f;
    f.bitsPerPixel = 8;
    f.palette = kPalette;
    f.inverse = inverse;
    return f;
}

// The expected values follow from filling a channel's new low bits with its own high bits, so that
// full scale becomes 0xFF. In 0x8410 as 565, red is 16 of 31 and gives 16 * 8 + 16 / 4 = 0x84,
// while green is 32 of 63 and gives 32 * 4 + 32 / 16 = 0x82. A 4-bit channel is simply doubled,
// 0xA to 0xAA.
TEST(ConvertTexels, EveryFormatWidensToArgb) {
    struct Case {
        const char* name;
        PixelFormat format;
        uint32_t raw;
        uint32_t expected;
    } cases[] = {
        {"565 red", Rgb565(), 0xF800, 0xFFFF0000},
        {"565 green", Rgb565(), 0x07E0, 0xFF00FF00},
        {"565 blue", Rgb565(), 0x001F, 0xFF0000FF},
        {"565 mid", Rgb565(), 0x8410, 0xFF848284},
        {"555 red", Rgb555(), 0x7C00, 0xFFFF0000},
        {"555 mid", Rgb555(), 0x4210, 0xFF848484},
        {"555 top bit ignored", Rgb555(), 0x801F, 0xFF0000FF},
        {"1555 opaque", Masks(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 0xFC00, 0xFFFF0000},
        {"1555 transparent", Masks(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 0x7C00, 0x00FF0000},
        {"4444", Masks(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 0xF0A5, 0xFF00AA55},
        {"4444 half", Masks(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 0x8123, 0x88112233},
        {"24", Rgb24(), 0x112233, 0xFF112233},
        {"32 with alpha", Argb32(true), 0x80112233, 0x80112233},
        {"32 without alpha", Argb32(false), 0x80112233, 0xFF112233},
        {"32 bgr order", Masks(32, 0xFF, 0xFF00, 0xFF0000, 0), 0x00112233, 0xFF332211},
        {"8 palettized", Palettized(), 9, 0xFF804000},
    };
    for (const Case& cs : cases) {
        // Two rows of two texels with the value in the second texel of the second row, and rows
        // padded, to see pitches honoured.
        const int bytes = cs.format.bitsPerPixel / 8, pitch = 2 * bytes + 3;
        // The two rows end in three bytes of padding, which makes the pitch differ from the row's
        // width. At 16 bits the pitch is 7, and the value is stored at byte 7 + 2 = 9.
        std::vector<uint8_t> src(2 * pitch, 0);
        // This copies the low bytes of raw, which on a little-endian machine is the order the
        // pixel has in memory: 0x112233 at 24 bits lies as 33 22 11.
        std::memcpy(src.data() + pitch + bytes, &cs.raw, bytes);
        // The destination pitch is 5 texels for a width of 2, so texels 2 to 4 of each row must
        // keep this marker.
        std::vector<uint32_t> dst(2 * 5, 0xDEADBEEF);
        ASSERT_TRUE(
            runtime::raster::ConvertTexels(src.data(), pitch, 2, 2, cs.format, dst.data(), 5))
            << cs.name;
        EXPECT_EQ(dst[5 + 1], cs.expected) << cs.name << ": got " << std::hex << dst[6];
        EXPECT_EQ(dst[2], 0xDEADBEEFu) << cs.name << ": wrote past the row";
        // A palettized format counts as having no alpha, whatever its masks say; of the others,
        // only those with an alpha mask have it.
        EXPECT_EQ(runtime::raster::FormatHasAlpha(cs.format),
                  cs.format.bitsPerPixel > 8 && cs.format.aMask != 0);
    }
}

// Whole rows of varied texels, each converted as UnpackPixel converts it alone: the per-format
// row loops must agree with the one-texel definition in every channel order and width.
TEST(ConvertTexels, RowsAgreeWithUnpackPixel) {
    // The masks go beyond the common layouts on purpose: "24 wide green" has channels of 5, 11 and
    // 8 bits, and 2-10-10-10 has channels both narrower and wider than the 8 bits they are
    // converted to.
    struct Case {
        const char* name;
        PixelFormat format;
    } cases[] = {
        {"565", Rgb565()},
        {"1555", Masks(16, 0x7C00, 0x03E0, 0x001F, 0x8000)},
        {"24 rgb", Rgb24()},
        {"24 bgr", Masks(24, 0xFF, 0xFF00, 0xFF0000, 0)},
        {"24 wide green", Masks(24, 0xF80000, 0x07FF00, 0xFF, 0)},
        {"32 argb", Argb32(true)},
        {"32 xrgb", Argb32(false)},
        {"32 rgba", Masks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF)},
        {"32 xbgr", Masks(32, 0xFF, 0xFF00, 0xFF0000, 0)},
        {"32 bgr alpha on top", Masks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000)},
        {"32 2-10-10-10", Masks(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000)},
        {"8 palettized", Palettized()},
    };
    // 37 is odd, so a row loop that takes texels in groups of 2, 4 or 8 has to finish with a
    // partial group, and the comparison below reaches that tail too.
    constexpr int kWidth = 37, kHeight = 3;
    for (const Case& cs : cases) {
        const int bytes = cs.format.bitsPerPixel / 8;
        const int pitch = kWidth * bytes + 3;
        std::vector<uint8_t> src(static_cast<size_t>(pitch) * kHeight);
        uint32_t seed = 12345;
        // A linear congruential generator with a fixed seed, so every run sees the same bytes.
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after very
        // few steps.
        for (uint8_t& b : src) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        // Indices are kept to the ten entries with colours of their own; most of the 256 values
        // would name black entries, and a wrong index would then go unnoticed.
        if (bytes == 1)
            for (uint8_t& b : src) b %= 10;
        std::vector<uint32_t> dst(static_cast<size_t>(kWidth + 2) * kHeight, 0xDEADBEEF);
        ASSERT_TRUE(runtime::raster::ConvertTexels(src.data(), pitch, kWidth, kHeight, cs.format,
                                                   dst.data(), kWidth + 2))
            << cs.name;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The copy fills only the pixel's own bytes, so the rest of raw has to be zero
                // beforehand for the 8, 16 and 24-bit formats.
                uint32_t raw = 0;
                std::memcpy(&raw, src.data() + y * pitch + x * bytes, bytes);
                ASSERT_EQ(dst[y * (kWidth + 2) + x], runtime::raster::UnpackPixel(cs.format, raw))
                    << cs.name << " at " << x << "," << y;
            }
            EXPECT_EQ(dst[y * (kWidth + 2) + kWidth], 0xDEADBEEFu)
                << cs.name << ": wrote past the row";
        }
    }
}

// Two 4-bit pixels to a byte, the leftmost in the high nibble, each naming one of the first 16
// entries; a row may start inside a byte.
TEST(ConvertTexels, FourBitPixelsReadHighNibbleFirst) {
    PixelFormat f = Palettized();
    f.bitsPerPixel = 4;
    const uint8_t src[4] = {0x12, 0x9F, 0x30, 0x04};  // rows of two bytes: 1 2 9 15 / 3 0 0 4
    uint32_t dst[8] = {};
    ASSERT_TRUE(runtime::raster::ConvertTexels(src, 2, 4, 2, f, dst, 4));
    // Entry 15 is one of the unnamed black ones, hence 0xFF000000 at the end of the first row.
    const uint32_t full[8] = {0xFFFF0000, 0xFF00FF00, 0xFF804000, 0xFF000000,
                              0xFF0000FF, 0xFF000000, 0xFF000000, 0xFFFFFF00};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], full[i]) << i;
    uint32_t row[3] = {};
    // Starting at pixel 1 means the low nibble of 0x12, so the three pixels are entries 2, 9 and
    // 15, the same as the first row above without its first pixel.
    ASSERT_TRUE(runtime::raster::ConvertRow(src, 1, 3, f, row));
    EXPECT_EQ(row[0], full[1]);
    EXPECT_EQ(row[1], full[2]);
    EXPECT_EQ(row[2], full[3]);
    // A single pixel is passed as the index itself, already taken out of its byte.
    EXPECT_EQ(runtime::raster::UnpackPixel(f, 9), 0xFF804000u);
}

// The one nearest-entry search: least squared distance, the lowest index among equals, and a
// 4-bit format looks at its 16 entries only.
TEST(NearestIndex, LowestOfEqualsAndOnlyTheEntriesTheFormatCanName) {
    // Against 0x808080, entries 2 and 6 are each 16 away in three channels, a squared distance of
    // 3 * 256 = 768. Entry 9 is at 3 and entry 20 at 0.
    uint32_t palette[256] = {};
    palette[2] = 0x707070;
    palette[6] = 0x909090;  // as far from 0x808080 as entry 2
    palette[9] = 0x7F7F7F;
    palette[20] = 0x808080;
    EXPECT_EQ(runtime::raster::NearestIndex(palette, 256, 0x808080), 20);
    EXPECT_EQ(runtime::raster::NearestIndex(palette, 16, 0x808080), 9);
    // With entry 9 black, the nearest of the first 16 are the tied entries 2 and 6, and the lower
    // index has to win.
    palette[9] = 0;
    EXPECT_EQ(runtime::raster::NearestIndex(palette, 16, 0x808080), 2);
    PixelFormat four;
    four.bitsPerPixel = 4;
    four.palette = palette;
    // The format's width sets the limit here: the same palette gives entry 2 at 4 bits and entry
    // 20 at 8.
    EXPECT_EQ(runtime::raster::PackPixel(four, 0xFF808080), 2u);
    four.bitsPerPixel = 8;
    EXPECT_EQ(runtime::raster::PackPixel(four, 0xFF808080), 20u);
}

// Pixels as they lie in memory: little-endian, 24 bits as three bytes, 4 bits high nibble first,
// a store leaving the neighbours in its byte as they were.
TEST(RawPixels, StoredWhereEachWidthPutsThem) {
    struct Case {
        int bits;
        int x;
        uint32_t raw;
        std::vector<uint8_t> expected;
    } cases[] = {
        {4, 0, 0xA, {0xA5, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
        {4, 3, 0xA, {0x55, 0x5A, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}},
        {8, 2, 0xC3, {0x55, 0x55, 0xC3, 0x55, 0x55, 0x55, 0x55, 0x55}},
        {16, 1, 0xBEEF, {0x55, 0x55, 0xEF, 0xBE, 0x55, 0x55, 0x55, 0x55}},
        {24, 1, 0x112233, {0x55, 0x55, 0x55, 0x33, 0x22, 0x11, 0x55, 0x55}},
        {32, 1, 0x11223344, {0x55, 0x55, 0x55, 0x55, 0x44, 0x33, 0x22, 0x11}},
    };
    for (const Case& c : cases) {
        // The 0x55 filling shows a store that spills over, down to the other nibble of a 4-bit
        // pixel's byte. The position counts pixels, not bytes: pixel 1 at 24 bits starts at byte
        // 3, and pixel 3 at 4 bits is the low nibble of byte 1.
        std::vector<uint8_t> row(8, 0x55);
        runtime::raster::WriteRawPixel(row.data(), c.x, c.bits, c.raw);
        EXPECT_EQ(row, c.expected) << c.bits << " bits at " << c.x;
        EXPECT_EQ(runtime::raster::ReadRawPixel(row.data(), c.x, c.bits), c.raw) << c.bits;
    }
}

// Four reasons to refuse: 4 bits without a palette, a width of 12 bits, 8 bits without a palette,
// and 16 bits with an alpha mask but no colour masks.
TEST(ConvertTexels, RefusesFormatsItCannotRead) {
    uint32_t dst[4] = {1, 2, 3, 4};
    const uint8_t src[16] = {};
    EXPECT_FALSE(runtime::raster::ConvertTexels(src, 4, 2, 2, Masks(4, 0, 0, 0, 0), dst, 2));
    EXPECT_FALSE(
        runtime::raster::ConvertTexels(src, 4, 2, 2, Masks(12, 0xF00, 0xF0, 0xF, 0), dst, 2));
    PixelFormat noPalette;
    noPalette.bitsPerPixel = 8;
    EXPECT_FALSE(runtime::raster::ConvertTexels(src, 4, 2, 2, noPalette, dst, 2));
    EXPECT_FALSE(runtime::raster::ConvertTexels(src, 4, 2, 2, Masks(16, 0, 0, 0, 0xFFFF), dst, 2));
    // The refusal has to come before the first texel is written, so a caller's buffer still starts
    // with what it held.
    EXPECT_EQ(dst[0], 1u);
}

// The last argument says whether the alpha byte means anything. The only texel below 0xFF is the
// first of the second row, so the texture is opaque when just one row is described, and also when
// its alpha is to be ignored.
TEST(ConvertTexels, DescribeTextureFindsTranslucentTexels) {
    uint32_t texels[4] = {0xFF000000, 0xFF123456, 0xFE000000, 0xFFFFFFFF};
    EXPECT_FALSE(runtime::raster::DescribeTexture(texels, 2, 2, 2, true).opaque);
    EXPECT_TRUE(
        runtime::raster::DescribeTexture(texels, 2, 1, 2, true).opaque);  // only the first row
    EXPECT_TRUE(runtime::raster::DescribeTexture(texels, 2, 2, 2, false).opaque);
}

TEST(PackPixel, NarrowsByDroppingLowBits) {
    // Red 0xFF becomes 31, green 0x80 becomes 0x80 >> 2 = 32 and blue 0x40 becomes 0x40 >> 3 = 8,
    // which gives 0xF800 + 0x0400 + 0x0008 = 0xFC08.
    EXPECT_EQ(runtime::raster::PackPixel(Rgb565(), 0xFFFF8040), 0xFC08u);
    EXPECT_EQ(runtime::raster::PackPixel(Rgb555(), 0xFFFF8040), 0x7E08u);
    // Without an alpha mask the top byte is stored as zero, not as the colour's alpha.
    EXPECT_EQ(runtime::raster::PackPixel(Argb32(false), 0x80123456), 0x123456u);
    EXPECT_EQ(runtime::raster::PackPixel(Argb32(true), 0x80123456), 0x80123456u);
    EXPECT_EQ(runtime::raster::PackPixel(Palettized(), 0xFF00F800), 2u);  // nearest entry
    // Going back does not restore the colour: 0x80 returns as 0x82 and 0x40 as 0x42, because the
    // dropped bits are filled from the high ones.
    EXPECT_EQ(runtime::raster::UnpackPixel(Rgb565(), 0xFC08), 0xFFFF8242u);
}

TEST(BuildInverse, MapsEveryPaletteColourToItself) {
    // One entry for each colour of 5 bits per channel, 2 to the 15th.
    std::vector<uint8_t> inverse(32768);
    runtime::raster::BuildInverse(kPalette, inverse.data());
    for (int i = 0; i < 10; ++i) {
        const uint32_t c = kPalette[i];
        // The key is the top five bits of each channel, packed as 555. For 0x804000 that is 16 <<
        // 10 plus 8 << 5, or 0x4100, which must lead to entry 9. The ten colours have ten
        // different keys, so none hides another.
        const uint32_t key = ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
        EXPECT_EQ(inverse[key], i) << std::hex << c;
    }
    EXPECT_EQ(runtime::raster::NearestIndex(kPalette, 256, 0xF01010), 1);
}

// Each test of this suite runs once per drawing path, which it takes from GetParam().
class Targets : public ::testing::TestWithParam<Path> {};

TEST_P(Targets, SolidColourInEveryTargetFormat) {
    struct Case {
        const char* name;
        PixelFormat format;
        uint32_t expectedRaw;
    } cases[] = {
        {"32", Argb32(false), 0x00FF8040},
        {"32 alpha", Argb32(true), 0xC0FF8040},
        {"565", Rgb565(), 0xFC08},
        {"555", Rgb555(), 0x7E08},
        {"24", Rgb24(), 0xFF8040},
        {"bgr 32", Masks(32, 0xFF, 0xFF00, 0xFF0000, 0), 0x4080FF},
    };
    for (const Case& cs : cases) {
        Canvas c(40, 8, cs.format);
        // Pixel centres lie at whole coordinates, so the left edge at 1 and the right edge at 39
        // pass exactly through centres. A left edge owns its pixels and a right edge does not, so
        // columns 1 to 38 are drawn and column 39 stays 0.
        const TLVertex v[4] = {
            Vertex(1, 1, 0.5f, 1, 0xC0FF8040), Vertex(39, 1, 0.5f, 1, 0xC0FF8040),
            Vertex(39, 7, 0.5f, 1, 0xC0FF8040), Vertex(1, 7, 0.5f, 1, 0xC0FF8040)};
        runtime::raster::Draw(c.target(), Opaque(), Primitive::TriangleFan, v, 4, GetParam());
        for (int x = 1; x < 39; ++x)
            ASSERT_EQ(c.Raw(x, 3), cs.expectedRaw) << cs.name << " x " << x;
        EXPECT_EQ(c.Raw(0, 3), 0u) << cs.name;
        EXPECT_EQ(c.Raw(39, 3), 0u) << cs.name;
        EXPECT_TRUE(c.FenceIntact()) << cs.name;
    }
}

TEST_P(Targets, SixteenBitBlendReadsTheTargetBack) {
    // 565 target of 0x8410 (0x84, 0x82, 0x84) under an additive blend of 0x102030.
    Canvas c(16, 4, Rgb565());
    // The clear colour is what 0x8410 widens to, so the value the blend reads back is known
    // exactly.
    c.Clear(0xFF848284, 1.0f);
    ASSERT_EQ(c.Raw(3, 2), 0x8410u);
    const TLVertex v[3] = {Vertex(0, 0, 0.5f, 1, 0xFF102030), Vertex(32, 0, 0.5f, 1, 0xFF102030),
                           Vertex(0, 8, 0.5f, 1, 0xFF102030)};
    runtime::raster::Draw(c.target(), Additive(), Primitive::TriangleList, v, 3, GetParam());
    // Channel by channel the sum is 0x84 + 0x10 = 0x94, 0x82 + 0x20 = 0xA2 and 0x84 + 0x30 = 0xB4,
    // with no channel reaching its limit. The expected value is then narrowed as the target stores
    // it.
    EXPECT_EQ(c.Raw(3, 2), runtime::raster::PackPixel(Rgb565(), 0xFF94A2B4));
}

TEST_P(Targets, PalettizedTargetAndTexture) {
    // Declared before the canvas, whose format points into it, so that it is destroyed after it.
    std::vector<uint8_t> inverse(32768);
    runtime::raster::BuildInverse(kPalette, inverse.data());
    // An 8-bit texture of palette indices 1..4 in its four quadrants.
    const uint8_t indices[4] = {1, 2, 3, 4};
    uint32_t texels[4];
    ASSERT_TRUE(runtime::raster::ConvertTexels(indices, 2, 2, 2, Palettized(), texels, 2));
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels, 2, 2, 2, false);
    Canvas c(16, 16, Palettized(inverse.data()));
    c.Clear(0xFF808080, 1.0f);
    EXPECT_EQ(c.Raw(0, 0), 8u);
    runtime::raster::RenderState s = Opaque();
    s.texture = &tex;
    // The texture's two texels span 16 pixels each way, 8 pixels per texel: pixel 3 falls at 0.375
    // in texel 0 and pixel 12 at 1.5 in texel 1.
    const TLVertex v[4] = {
        Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0), Vertex(16, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0),
        Vertex(16, 16, 0.5f, 1, 0xFFFFFFFF, 1, 1), Vertex(0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 1)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, v, 4, GetParam());
    EXPECT_EQ(c.Raw(3, 3), 1u);
    EXPECT_EQ(c.Raw(12, 3), 2u);
    EXPECT_EQ(c.Raw(3, 12), 3u);
    EXPECT_EQ(c.Raw(12, 12), 4u);
    // Blending reads the palette colour back: red plus green is yellow, entry 4.
    const TLVertex g[3] = {Vertex(0, 0, 0.5f, 1, 0xFF00FF00), Vertex(8, 0, 0.5f, 1, 0xFF00FF00),
                           Vertex(0, 8, 0.5f, 1, 0xFF00FF00)};
    runtime::raster::Draw(c.target(), Additive(), Primitive::TriangleList, g, 3, GetParam());
    EXPECT_EQ(c.Raw(1, 1), 4u);
    EXPECT_TRUE(c.FenceIntact());
}

// 4-bit pixels hold textures only: neither a draw nor a clear writes into them.
TEST_P(Targets, FourBitTargetsAreLeftAlone) {
    // Eight pixels of 4 bits make a row of 4 bytes. Both the red of the draw and the green of the
    // clear have palette entries of their own, so a write would alter the bytes.
    std::vector<uint8_t> pixels(4 * 4, 0x5A);
    runtime::raster::Target t;
    t.color = pixels.data();
    t.pitch = 4;
    t.width = 8, t.height = 4;
    t.format = Palettized();
    t.format.bitsPerPixel = 4;
    // The clip covers the whole target, so an empty clip cannot be the reason that nothing is
    // drawn.
    t.clipRight = 8, t.clipBottom = 4;
    const TLVertex v[4] = {Vertex(0, 0, 0.5f, 1, 0xFFFF0000), Vertex(8, 0, 0.5f, 1, 0xFFFF0000),
                           Vertex(8, 4, 0.5f, 1, 0xFFFF0000), Vertex(0, 4, 0.5f, 1, 0xFFFF0000)};
    runtime::raster::Draw(t, Opaque(), Primitive::TriangleFan, v, 4, GetParam());
    runtime::raster::Clear(t, {0, 0, 8, 4}, 0xFF00FF00, true, 0.5f, false);
    EXPECT_EQ(pixels, std::vector<uint8_t>(4 * 4, 0x5A));
}

TEST(Clear, FillsTheRectangleOnly) {
    for (const PixelFormat& f : {Argb32(false), Rgb565(), Rgb24(), Palettized()}) {
        Canvas c(12, 10, f);
        // The rectangle reaches past the target on the left and at the bottom, and its right and
        // bottom sides are exclusive: what remains is columns 0 to 6 and rows 2 to 9. Pure blue is
        // used because it survives all four formats unchanged, at full scale in 565 and as entry 3
        // of the palette.
        runtime::raster::Clear(c.target(), {-5, 2, 7, 40}, 0xFF0000FF, true, 0.25f, true);
        EXPECT_EQ(c.Argb(0, 2) & 0xFFFFFF, 0x0000FFu) << f.bitsPerPixel;
        EXPECT_EQ(c.Argb(6, 9) & 0xFFFFFF, 0x0000FFu) << f.bitsPerPixel;
        EXPECT_EQ(c.Raw(7, 5), runtime::raster::PackPixel(f, 0));
        EXPECT_EQ(c.Raw(3, 1), runtime::raster::PackPixel(f, 0));
        EXPECT_EQ(c.Depth(3, 5), runtime::raster::DepthFromZ(0.25f));
        EXPECT_EQ(c.Depth(8, 5), 0xFFFF);
        EXPECT_TRUE(c.FenceIntact());
    }
}

// Googletest makes these strings part of the test names, so every path needs a different one.
INSTANTIATE_TEST_SUITE_P(Paths, Targets, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
