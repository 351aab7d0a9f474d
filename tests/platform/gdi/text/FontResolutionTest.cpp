// Which face the Windows family names of the dialog templates come out as.
#include <string>

#include <gtest/gtest.h>

#include "TextFixtures.h"

namespace {

using platform::gdi::text::FontKey;
using platform::gdi::text::GetFont;

// name becomes the end of the test's name, so it must be unique and made of letters and digits;
// the other two are the face asked for and the family that must come back.
struct FamilyCase {
    const char* name;
    const char* requested;
    const char* expectedFamily;
};

class WindowsJapaneseFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(WindowsJapaneseFamilies, ResolveToTheirIpaMetricTwin) {
    FontKey key;
    key.face = GetParam().requested;
    key.pointSize = 9;
    platform::gdi::text::Font* font = GetFont(key);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->coversJapanese());
    EXPECT_EQ(font->family(), GetParam().expectedFamily) << "file " << font->path();
}

// The Japanese and the Latin spelling of a family must lead to the same font. The names with P or
// UI go to the proportional face, the plain Gothic ones to the fixed-width face.
INSTANTIATE_TEST_SUITE_P(
    Aliases, WindowsJapaneseFamilies,
    ::testing::Values(FamilyCase{"PGothicJapaneseName", "ＭＳ Ｐゴシック", "IPAPGothic"},
                      FamilyCase{"PGothic", "MS PGothic", "IPAPGothic"},
                      FamilyCase{"UiGothic", "MS UI Gothic", "IPAPGothic"},
                      FamilyCase{"GothicJapaneseName", "ＭＳ ゴシック", "IPAGothic"},
                      FamilyCase{"Gothic", "MS Gothic", "IPAGothic"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontResolution, LatinOnlyFamilyIsReplacedByAJapaneseFace) {
    // fontconfig's own answer for this family has no kana; the program's texts need them.
    FontKey key;
    key.face = "DejaVu Sans";
    key.pointSize = 9;
    platform::gdi::text::Font* font = GetFont(key);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->coversJapanese()) << font->family();
    // Index 0 is the missing-glyph box, so any other value shows that the font has this character
    // itself.
    EXPECT_NE(font->GlyphIndex(U'バ'), 0u);
}

TEST(FontResolution, EmptyFaceIsTheJapaneseInterfaceFont) {
    FontKey key;
    key.pointSize = 9;
    platform::gdi::text::Font* font = GetFont(key);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), "IPAPGothic");
}

TEST(FontResolution, SameKeyGivesTheSameFontAndSizesDiffer) {
    platform::gdi::text::Font* nine = texttest::DialogFont(9);
    // Compares pointers: an equal key must give the very same object, not an equal copy.
    EXPECT_EQ(texttest::DialogFont(9), nine);
    platform::gdi::text::Font* twelve = texttest::DialogFont(12);
    ASSERT_NE(nine, nullptr);
    ASSERT_NE(twelve, nullptr);
    EXPECT_NE(twelve, nine);
    // At 96 dots per inch 9 pt is 9 * 96 / 72 = 12 pixels, and 12 pt is 16.
    EXPECT_EQ(nine->emPixels(), 12);
    EXPECT_EQ(twelve->emPixels(), 16);
}

// A negative height gives the em size, so -12 must match the 9 pt font. The point size is left
// unset in both keys here.
TEST(FontResolution, LogicalHeightsFollowTheSignRule) {
    FontKey em;
    em.face = texttest::kDialogFace;
    em.logicalHeight = -12;
    ASSERT_NE(GetFont(em), nullptr);
    EXPECT_EQ(GetFont(em)->emPixels(), 12);
    EXPECT_EQ(GetFont(em)->metrics().height, texttest::DialogFont(9)->metrics().height);

    // A positive height is the whole cell: asking for the 9 pt cell gives the 9 pt font back.
    FontKey cell = em;
    // The leading has to come off again to find the em: a 13 pixel cell with 1 pixel of leading
    // gives 12.
    cell.logicalHeight = texttest::DialogFont(9)->metrics().height;
    ASSERT_NE(GetFont(cell), nullptr);
    EXPECT_EQ(GetFont(cell)->emPixels(), 12);
}

TEST(FontResolution, BoldIsSynthesisedWhenTheFamilyHasNoBoldFace) {
    // A weight of 0 asks for the default and is reported as 400.
    platform::gdi::text::Font* regular = texttest::DialogFont(9, 0);
    platform::gdi::text::Font* bold = texttest::DialogFont(9, 700);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->metrics().weight, 700);
    EXPECT_EQ(regular->metrics().weight, 400);
    auto ink = [](const platform::gdi::text::Glyph& g) {
        long sum = 0;
        for (auto v : g.coverage) sum += v;
        return sum;
    };
    // The reported weight alone would not show that the strokes got thicker, so the summed
    // coverage of one character is compared too.
    EXPECT_GT(ink(bold->GlyphFor(U'情')), ink(regular->GlyphFor(U'情')));
}

}  // namespace
