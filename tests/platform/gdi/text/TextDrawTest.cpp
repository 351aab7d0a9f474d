// Drawing lines of text into pixel buffers of every format.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "TextFixtures.h"

namespace {

using platform::gdi::text::DrawUnderline;
using platform::gdi::text::DrawUtf8;
using platform::gdi::text::MeasureUtf8;
using texttest::Canvas;
using texttest::Pixel32;

// The value is in the form that Pixel32 returns, without the fourth byte.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Fits 32-bit canvases only, since Fill32 writes four bytes for each pixel.
Canvas& Blank32(Canvas& c, std::uint32_t rgb = kWhite) {
    texttest::Fill32(c, rgb);
    return c;
}

// The box around the pixels that differ from the background.
RECT InkBounds(const Canvas& c, std::uint32_t background) {
    // The box starts inside out, with left at the width and right at 0. If no pixel differs it
    // stays that way, which is why callers check left < right to see whether anything was drawn.
    RECT r{c.buffer.width, c.buffer.height, 0, 0};
    for (int y = 0; y < c.buffer.height; ++y)
        for (int x = 0; x < c.buffer.width; ++x)
            if (Pixel32(c, x, y) != background) {
                r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                // Right and bottom are exclusive, hence the + 1: ink in columns 5 to 11 gives left
                // 5 and right 12.
                r.right = std::max<LONG>(r.right, x + 1),
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

TEST(MeasureUtf8, IsTheSumOfAdvancesAndTheLineHeight) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    // The half-width kana and its sound mark are two code points, and each brings its own advance.
    const SIZE size = MeasureUtf8(font, "情報ﾊﾞ");
    EXPECT_EQ(size.cx, font->Advance(U'情') + font->Advance(U'報') + font->Advance(U'ﾊ') +
                           font->Advance(U'ﾞ'));
    EXPECT_EQ(size.cy, font->metrics().height);
    EXPECT_EQ(MeasureUtf8(font, "").cx, 0);
    EXPECT_EQ(MeasureUtf8(font, "a\tb").cx, MeasureUtf8(font, "ab").cx);  // controls take no room
    // Without a font the width is zero, and the call must not fail.
    EXPECT_EQ(MeasureUtf8(nullptr, "x").cx, 0);
}

TEST(DrawUtf8, InkStaysInsideTheTextCell) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas c(120, 40, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(c);
    // Latin, hiragana, half-width kana and kanji together cover narrow and wide glyphs in one
    // line.
    const std::string text = "Sorvelのﾊﾞｰｼﾞｮﾝ情報";
    DrawUtf8(c.buffer, c.All(), 10, 12, font, text, RGB(0, 0, 0));
    const SIZE size = MeasureUtf8(font, text);
    const RECT ink = InkBounds(c, kWhite);
    ASSERT_LT(ink.left, ink.right) << "nothing drawn";
    EXPECT_GE(ink.left, 10);
    // One pixel of slack on the right allows for ink that reaches just past the last advance.
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.top, 12);
    EXPECT_LE(ink.bottom, 12 + size.cy);
}

TEST(DrawUtf8, FullCoverageIsExactlyTheTextColour) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    const platform::gdi::text::Glyph& glyph = font->GlyphFor(U'田');
    // Coverage of 255 means the glyph hides the background completely. Those pixels, and no
    // others, must come out in the pure text colour.
    const long full = std::count(glyph.coverage.begin(), glyph.coverage.end(), 255);
    // With no fully covered pixel both counts could be zero and the comparison below would prove
    // nothing.
    ASSERT_GT(full, 0);
    Canvas c(30, 20, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(c, 0x102030);
    // RGB keeps red in the lowest byte while Pixel32 returns it in the highest. With three
    // different channel values a swap of red and blue would show.
    DrawUtf8(c.buffer, c.All(), 4, 3, font, "田", RGB(0xC0, 0x80, 0x40));
    long exact = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) exact += Pixel32(c, x, y) == 0xC08040;
    EXPECT_EQ(exact, full);
}

TEST(DrawUtf8, BlendsCoverageBetweenBackgroundAndText) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas c(60, 20, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(c, 0x0000FF);
    DrawUtf8(c.buffer, c.All(), 2, 2, font, "情報", RGB(255, 0, 0));
    int partial = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t p = Pixel32(c, x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            EXPECT_EQ(g, 0);
            // Red rises by as much as blue falls, so the sum stays at 255 for any coverage, for
            // example 128 and 127 at about half. The tolerance of 1 is for rounding.
            EXPECT_NEAR(r + b, 255, 1) << x << "," << y;  // on the line from blue to red
            // Pixels that are neither pure blue nor pure red are counted, so rendering without
            // grey levels fails below.
            partial += r > 0 && r < 255;
        }
    EXPECT_GT(partial, 0) << "grey levels expected from anti-aliasing";
}

TEST(DrawUtf8, ALineIsItsCharactersDrawnOneAfterAnother) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas whole(80, 20, 32, 0xFF0000, 0xFF00, 0xFF), pieces(80, 20, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(whole), Blank32(pieces);
    DrawUtf8(whole.buffer, whole.All(), 3, 4, font, "Aﾊ情", RGB(0, 0, 0));
    int x = 3;
    for (const char* piece : {"A", "ﾊ", "情"}) {
        DrawUtf8(pieces.buffer, pieces.All(), x, 4, font, piece, RGB(0, 0, 0));
        // The pen moves on by the measured width alone. The bytes can only match if a character's
        // place depends on nothing but the advances before it, so there is no kerning between the
        // pieces.
        x += MeasureUtf8(font, piece).cx;
    }
    EXPECT_EQ(whole.bytes, pieces.bytes);
}

TEST(DrawUtf8, TouchesNothingOutsideTheClip) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas full(60, 20, 32, 0xFF0000, 0xFF00, 0xFF), clipped(60, 20, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(full), Blank32(clipped);
    // The clip cuts through glyphs on each side. Right and bottom are exclusive, so column 20 and
    // row 11 must stay white.
    const RECT clip{8, 5, 20, 11};
    DrawUtf8(full.buffer, full.All(), 2, 2, font, "情報情報", RGB(0, 0, 0));
    DrawUtf8(clipped.buffer, clip, 2, 2, font, "情報情報", RGB(0, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top &&
                                y < clip.bottom;
            // Inside the clip the pixels must equal the unclipped drawing, which shows that
            // clipping cuts the glyphs without shifting or reblending them.
            EXPECT_EQ(Pixel32(clipped, x, y), inside ? Pixel32(full, x, y) : kWhite)
                << x << "," << y;
        }
}

TEST(DrawUtf8, TextPartlyOffTheBufferIsCut) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas c(16, 8, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(c);
    // Starts left of and above the buffer and runs past its right edge; clip wider than the buffer.
    DrawUtf8(c.buffer, RECT{-100, -100, 100, 100}, -5, -4, font, "情報情報", RGB(0, 0, 0));
    // Some ink must be left, so the engine has to cut the text and not skip a line that starts
    // outside the buffer.
    EXPECT_LT(InkBounds(c, kWhite).left, InkBounds(c, kWhite).right);
    DrawUtf8(c.buffer, c.All(), 5000, -3000, font, "情報", RGB(0, 0, 0));  // nowhere near: no-op
}

// The masks apply to the raw pixel value, read with its lowest byte first.
struct FormatCase {
    const char* name;
    int bits;
    std::uint32_t r, g, b;
};

class DrawIntoFormat : public ::testing::TestWithParam<FormatCase> {};

// Reads back a direct-colour canvas pixel as 0xRRGGBB, widening narrow channels.
std::uint32_t ReadDirect(const FormatCase& f, const Canvas& c, int x, int y) {
    const std::uint8_t* p = c.buffer.Row(y) + x * (f.bits / 8);
    std::uint32_t raw = 0;
    // Bytes are put together lowest first, two, three or four of them depending on the format.
    for (int i = 0; i < f.bits / 8; ++i) raw |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    auto channel = [raw](std::uint32_t mask) {
        // The shift is the place of the lowest mask bit. A mask of zero would never end the
        // search, so this works for direct-colour formats only and not for palette ones.
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t max = mask >> shift;
        // The channel is stretched to 0..255. With the 565 green mask 0x07E0 the shift is 5 and
        // the maximum 63, so a stored 32 reads back as 32 * 255 / 63 = 129.
        return ((raw & mask) >> shift) * 255 / max;
    };
    return (channel(f.r) << 16) | (channel(f.g) << 8) | channel(f.b);
}

TEST_P(DrawIntoFormat, FollowsTheThirtyTwoBitRendering) {
    const FormatCase& f = GetParam();
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas reference(50, 16, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(reference);
    Canvas c(50, 16, f.bits, f.r, f.g, f.b);
    std::fill(c.bytes.begin(), c.bytes.end(), 0xFF);  // white in every direct format
    DrawUtf8(reference.buffer, reference.All(), 1, 1, font, "ﾊﾞｰ情", RGB(0, 0, 0));
    DrawUtf8(c.buffer, c.All(), 1, 1, font, "ﾊﾞｰ情", RGB(0, 0, 0));
    // Each channel keeps the top bits of the 32-bit result: allow the step of the narrowest one.
    const int step = f.bits == 16 ? 9 : 1;
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 50; ++x) {
            const std::uint32_t want = Pixel32(reference, x, y), got = ReadDirect(f, c, x, y);
            for (int shift : {16, 8, 0})
                ASSERT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                            static_cast<int>((want >> shift) & 0xFF), step)
                    << f.name << " at " << x << "," << y;
            // Counting the reference's ink makes sure that the loop compared real text and not two
            // blank canvases.
            inked += want != kWhite;
        }
    EXPECT_GT(inked, 10);
}

// The name of each case becomes part of the test name, for which GoogleTest takes letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Formats, DrawIntoFormat,
                         ::testing::Values(FormatCase{"Rgb565", 16, 0xF800, 0x07E0, 0x001F},
                                           FormatCase{"Rgb555", 16, 0x7C00, 0x03E0, 0x001F},
                                           FormatCase{"Rgb24", 24, 0xFF0000, 0xFF00, 0xFF},
                                           FormatCase{"Bgr32", 32, 0xFF, 0xFF00, 0xFF0000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawUtf8, EightBitTargetsStoreTheNearestPaletteEntry) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    // A coarse grey ramp of 5 entries in shuffled order, plus a colour nobody asks for.
    const std::vector<PALETTEENTRY> table = {{255, 255, 255, 0}, {64, 64, 64, 0},
                                             {0, 0, 0, 0},       {192, 192, 192, 0},
                                             {128, 128, 128, 0}, {0, 255, 0, 0}};
    // The masks are zero because each byte is an index into the table, not a colour.
    Canvas c(50, 16, 8, 0, 0, 0, table);
    std::fill(c.bytes.begin(), c.bytes.end(), 0);  // index 0: white
    Canvas reference(50, 16, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(reference);
    DrawUtf8(c.buffer, c.All(), 1, 1, font, "情報ﾊﾞ", RGB(0, 0, 0));
    DrawUtf8(reference.buffer, reference.All(), 1, 1, font, "情報ﾊﾞ", RGB(0, 0, 0));
    int nonWhite = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 50; ++x) {
            // Black on white gives equal red, green and blue, so the lowest byte alone is the grey
            // level.
            const int grey = Pixel32(reference, x, y) & 0xFF;
            int nearest = 0, best = 1 << 30;
            for (int i = 0; i < static_cast<int>(table.size()); ++i) {
                const int dr = table[i].peRed - grey, dg = table[i].peGreen - grey,
                          db = table[i].peBlue - grey;
                // The strict comparison lets the lower index win a tie. Grey 96 is equally far
                // from 64 and 128, and the answer is index 1, not index 4. The engine has to
                // settle ties the same way.
                if (dr * dr + dg * dg + db * db < best)
                    best = dr * dr + dg * dg + db * db, nearest = i;
            }
            EXPECT_EQ(c.buffer.Row(y)[x], nearest) << x << "," << y;
            // Index 0 is white, so this counts the pixels that received ink.
            nonWhite += c.buffer.Row(y)[x] != 0;
        }
    EXPECT_GT(nonWhite, 10);
}

TEST(DrawUnderline, MarksOneRowBelowTheBaselineInsideTheCell) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    Canvas c(40, 30, 32, 0xFF0000, 0xFF00, 0xFF);
    Blank32(c);
    // The arguments are x 5, line top 3 and width 7, so the mark covers columns 5 to 11.
    DrawUnderline(c.buffer, c.All(), 5, 3, 7, font, RGB(0, 0, 0));
    const RECT ink = InkBounds(c, kWhite);
    EXPECT_EQ(ink.left, 5);
    EXPECT_EQ(ink.right, 12);
    // The baseline lies one ascent below the line top. The mark must start there or lower and
    // still end inside the line height, so that it doesn't run into the next line.
    EXPECT_GE(ink.top, 3 + font->metrics().ascent);
    EXPECT_LE(ink.bottom, 3 + font->metrics().height);
    EXPECT_EQ(ink.bottom - ink.top, font->underlineThickness());
}

}  // namespace
