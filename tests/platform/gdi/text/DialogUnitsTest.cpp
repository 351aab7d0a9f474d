// The dialog font's metrics and the dialog base units taken from them, checked against the
// font file read directly with FreeType.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>

#include "TextFixtures.h"
#include "gdi/text/FontMatch.h"
#include "user/Dialogs.h"

namespace {

// MulDiv as the dialog manager converts with it: rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // 275 * 7 / 4 = 481.25 gives 481, and 203 * 13 / 8 = 329.875 gives 330.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Reads the font with a FreeType library and face of its own, so the expected numbers do not come
// from the code under test. Check ok() first: the measuring methods use face_ without looking
// whether it was opened.
class DirectFace {
public:
    explicit DirectFace(const std::string& path) {
        // The face is tried only once the library has started.
        ok_ = FT_Init_FreeType(&library_) == 0 &&
              FT_New_Face(library_, path.c_str(), 0, &face_) == 0;
        // A width of 0 means the same as the height, so the em is 12 pixels, which is 9 pt at 96
        // dots per inch.
        if (ok_) FT_Set_Pixel_Sizes(face_, 0, 12);
    }
    ~DirectFace() {
        // The face goes first, because closing the library also destroys the faces still open in
        // it.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    int Advance(char c) const {
        FT_Load_Char(face_, static_cast<FT_ULong>(c), FT_LOAD_TARGET_NORMAL);
        // Advances are in 64ths of a pixel, and adding 32 before the shift rounds to the nearest:
        // 448 gives 7, 480 gives 8.
        return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    }
    // Null when the font has no such table. The table belongs to the face, so the pointer is good
    // only as long as this object.
    const TT_OS2* Os2() const {
        return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    }
    int UnitsPerEm() const { return face_->units_per_EM; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

TEST(DialogFontMetrics, MatchTheFontFile) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    DirectFace direct(font->path());
    ASSERT_TRUE(direct.ok());
    const TT_OS2* os2 = direct.Os2();
    ASSERT_NE(os2, nullptr);
    // Turns font units into pixels. With 2048 units to the em, an ascent of 1802 units is 10.56
    // pixels and rounds to 11.
    const double scale = 12.0 / direct.UnitsPerEm();
    const auto& m = font->metrics();
    EXPECT_EQ(m.ascent, std::lround(os2->usWinAscent * scale));
    EXPECT_EQ(m.descent, std::lround(os2->usWinDescent * scale));
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The leading is what the cell has beyond the 12 pixel em: a 13 pixel cell leaves 1.
    EXPECT_EQ(m.internalLeading, m.height - 12);

    int sum = 0;
    for (char c = 'A'; c <= 'Z'; ++c) sum += direct.Advance(c);
    for (char c = 'a'; c <= 'z'; ++c) sum += direct.Advance(c);
    // Adding 26, half of 52, rounds the average to the nearest pixel: a sum of 368 gives 394 / 52
    // = 7.
    EXPECT_EQ(m.averageCharWidth, (sum + 26) / 52) << "52 letters measure " << sum;
    // The whole string must be as wide as its letters one by one, so nothing such as kerning may
    // change the total.
    EXPECT_EQ(platform::gdi::text::MeasureUtf8(
                  font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                  .cx,
              sum);
    std::printf("dialog font %s: 52 letters %d px, ascent %d, descent %d, height %d\n",
                font->family().c_str(), sum, m.ascent, m.descent, m.height);
}

// Where the twin is missing, a stand-in is shaped by the design recorded for it: it must be the
// installed twin's own.
TEST(DialogFontMetrics, RecordedTwinDesignsAreTheFontFiles) {
    for (const char* family : {"ＭＳ Ｐゴシック", "MS Gothic", "MS UI Gothic"}) {
        platform::gdi::text::FontKey key;
        key.face = family;
        key.pointSize = 9;
        platform::gdi::text::Font* font = platform::gdi::text::GetFont(key);
        ASSERT_NE(font, nullptr);
        // The skip leaves the whole test, so the families after this one are not looked at either.
        if (!font->coversJapanese()) GTEST_SKIP() << "no IPA font: " << font->family();
        const auto design = platform::gdi::text::TwinDesignOf(family);
        ASSERT_TRUE(design) << family;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, font->path().c_str(), 0, &face), 0);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        ASSERT_NE(os2, nullptr);
        long advances = 0;
        for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; *c; ++c) {
            // Unscaled advances are in font units, free of hinting and pixel rounding, so the
            // recorded sum can be compared exactly.
            FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_NO_SCALE);
            advances += face->glyph->advance.x;
        }
        EXPECT_EQ(design->unitsPerEm, face->units_per_EM) << font->family();
        EXPECT_EQ(design->winAscent, os2->usWinAscent) << font->family();
        EXPECT_EQ(design->winDescent, os2->usWinDescent) << font->family();
        EXPECT_EQ(design->sampleAdvances, advances) << font->family();
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // A family without a recorded design gives an empty result, not a default one.
    EXPECT_FALSE(platform::gdi::text::TwinDesignOf("DejaVu Sans"));
}

TEST(DialogBaseUnits, AreTheAverageWidthAndLineHeight) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    const SIZE units = platform::gdi::text::DialogBaseUnitsFor(texttest::kDialogFace, 9);
    EXPECT_EQ(units.cx, font->metrics().averageCharWidth);
    EXPECT_EQ(units.cy, font->metrics().height);
    const SIZE larger = platform::gdi::text::DialogBaseUnitsFor(texttest::kDialogFace, 12);
    EXPECT_GT(larger.cx, units.cx);
    EXPECT_GT(larger.cy, units.cy);
}

// Both routes must agree for the same face and size, or dialogs would be laid out for a text size
// other than the one the font gives.
TEST(DialogBaseUnits, TheWindowLayerAsksTheFont) {
    // The provider is installed when the library loads, before any dialog is made.
    const SIZE viaHook = platform::user::DialogBaseUnits(texttest::kDialogFace, 9);
    const SIZE direct = platform::gdi::text::DialogBaseUnitsFor(texttest::kDialogFace, 9);
    EXPECT_EQ(viaHook.cx, direct.cx);
    EXPECT_EQ(viaHook.cy, direct.cy);
}

TEST(DialogBaseUnits, MainWindowClientSizeWithIpaPGothic) {
    platform::gdi::text::Font* font = texttest::DialogFont();
    ASSERT_NE(font, nullptr);
    // The numbers below hold for this font alone, so another dialog font skips the test.
    if (font->family() != "IPAPGothic") GTEST_SKIP() << "dialog font is " << font->family();
    const SIZE units = platform::gdi::text::DialogBaseUnitsFor(texttest::kDialogFace, 9);
    // IPAPGothic at 12 px: the 52 letters take 368 px, the cell is 11 + 2 px.
    EXPECT_EQ(units.cx, 7);
    EXPECT_EQ(units.cy, 13);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height.
    const int width = MulDiv(275, units.cx, 4), height = MulDiv(203, units.cy, 8);
    EXPECT_EQ(width, 481);
    EXPECT_EQ(height, 330);
    std::printf("base units %ld x %ld; 275 x 203 du = %d x %d px; 235 x 55 du = %d x %d px\n",
                static_cast<long>(units.cx), static_cast<long>(units.cy), width, height,
                MulDiv(235, units.cx, 4), MulDiv(55, units.cy, 8));
}

}  // namespace
