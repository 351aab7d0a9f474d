// The program's Japanese texts render as real glyphs, not as the font's missing-glyph box.
#include <string>

#include <gtest/gtest.h>

#include "TextFixtures.h"

namespace {

using platform::gdi::text::DecodeUtf8;
using platform::gdi::text::Glyph;

// Compares the placement as well as the pixels, so one shape at two offsets counts as different.
// The index and the advance are left out.
bool SameImage(const Glyph& a, const Glyph& b) {
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top &&
           a.coverage == b.coverage;
}

long Ink(const Glyph& g) {
    long sum = 0;
    for (auto v : g.coverage) sum += v;
    return sum;
}

class ProgramTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramTexts, EveryCharacterHasItsOwnGlyph) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    // This reference is held across the GlyphFor calls below, so the font must not move or drop a
    // glyph it has handed out.
    const Glyph& box = font->GlyphByIndex(0);
    const std::string text = GetParam();
    // The loop has no step of its own: DecodeUtf8 moves pos past the character it reads.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeUtf8(text, pos);
        if (c == U' ' || c == U'　') continue;  // spaces have no ink
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        const Glyph& glyph = font->GlyphFor(c);
        EXPECT_NE(glyph.index, 0u);
        EXPECT_FALSE(SameImage(glyph, box));
        EXPECT_GT(Ink(glyph), 0);
        EXPECT_GT(glyph.advance, 0);
    }
}

// In the half-width texts a voiced sound is two characters, the kana and its mark, and each needs
// a glyph with ink and an advance.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgramTexts,
    ::testing::Values("情報", "ﾊﾞｰｼﾞｮﾝ", "Sorvelのﾊﾞｰｼﾞｮﾝ情報", "Quib Version 1.0",
                      "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください"));

TEST(Glyphs, MissingCharacterFallsToTheBoxWhichHasInk) {
    // The comparison above means something only if the box is a visible, distinct image.
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    const Glyph& missing = font->GlyphFor(0x10FFFD);  // a private-use character no font has
    EXPECT_EQ(missing.index, 0u);
    EXPECT_TRUE(SameImage(missing, font->GlyphByIndex(0)));
    EXPECT_GT(Ink(missing), 0);
}

TEST(Glyphs, HalfWidthKatakanaIsNarrowerThanFullWidth) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    EXPECT_LT(font->Advance(U'ﾊ'), font->Advance(U'ハ'));
    // An ideograph is exactly one em wide.
    EXPECT_EQ(font->Advance(U'情'), font->emPixels());
}

}  // namespace
