// The GDI text calls on a device context over test-owned pixels.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <quibddi.h>
#include <windows.h>
#include <wingdi_text.h>

#include "TextFixtures.h"

namespace {

using texttest::Canvas;
using texttest::Pixel32;

// Mid grey differs from both the black text and the white cell fill used below, so either one
// shows up against it.
constexpr std::uint32_t kBackground = 0x808080;

// The caller owns the returned handle and has to pass it to DeleteObject. The zeroed LOGFONTA
// leaves weight, width and style at their defaults.
HFONT DialogTemplateFont() {
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading: 9 * 96 / 72 = 12.
    lf.lfHeight = -12;  // 9 pt at 96 dpi, as the dialog manager asks for it
    lf.lfCharSet = DEFAULT_CHARSET;
    // lfFaceName holds 32 bytes. The name takes 22 bytes in UTF-8 plus the terminator, so it fits;
    // a longer name would overrun the array.
    std::strcpy(lf.lfFaceName, texttest::kDialogFace);
    return CreateFontIndirectA(&lf);
}

// A 32-bit canvas with a DC on it, the dialog font selected, black text, transparent background.
class TextDc : public ::testing::Test {
protected:
    // The canvas has to exist before the DC, which is made from its buffer. The DC is therefore
    // created in the body, after the members have been set up.
    TextDc() : canvas(160, 60, 32, 0xFF0000, 0xFF00, 0xFF), font(DialogTemplateFont()) {
        texttest::Fill32(canvas, kBackground);
        dc = QuibCreateBufferDC(&canvas.buffer);
        SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextDc() override {
        // The DC goes before the font that is selected into it, and before the canvas it draws on,
        // which is destroyed after this body.
        QuibDeleteBufferDC(dc);
        DeleteObject(font);
    }

    // The same text drawn by the text engine directly, for comparison.
    void Expect(std::uint32_t background, auto&& drawDirect) {
        // Size and masks must match the fixture's canvas, because the two byte arrays are compared
        // as a whole.
        Canvas direct(160, 60, 32, 0xFF0000, 0xFF00, 0xFF);
        texttest::Fill32(direct, background);
        drawDirect(direct);
        // Every byte counts, including the fourth one of each pixel, so a stray write outside the
        // text fails as surely as a misplaced glyph.
        EXPECT_EQ(canvas.bytes, direct.bytes);
    }

    Canvas canvas;
    HFONT font;
    HDC dc = nullptr;
};

// Without a LOGFONT to read, the call has to return a null handle.
TEST_F(TextDc, FontObjectIsAGdiFont) {
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(TextDc, MetricsAreTheDialogFontsAndGiveTheDialogBaseUnits) {
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    // 9 points is the size that the height of -12 stands for, so the DC's metrics and the dialog
    // base units must come out equal.
    const SIZE units = platform::gdi::text::DialogBaseUnitsFor(texttest::kDialogFace, 9);
    EXPECT_EQ(tm.tmAveCharWidth, units.cx);
    EXPECT_EQ(tm.tmHeight, units.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // Internal leading is what the cell height has beyond the 12 pixels asked for.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 12);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // The flag reads the wrong way round in GDI: the bit set means variable pitch.
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "proportional";
    EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
}

// This compares pointers, so a height of -12 and a size of 9 points must lead to the very same
// Font, not to two equal ones.
TEST_F(TextDc, TemplateFontAndPointSizeShareOneFont) {
    platform::gdi::text::FontKey byHeight;
    byHeight.face = texttest::kDialogFace;
    byHeight.logicalHeight = -12;
    EXPECT_EQ(platform::gdi::text::GetFont(byHeight), texttest::DialogFont(9));
}

TEST_F(TextDc, ExtentCountsBytes) {
    SIZE size{};
    // The count of 4 stops after "Quib"; the rest of the string must not add to the width.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Quib Version 1.0", 4, &size));
    EXPECT_EQ(size.cx, platform::gdi::text::MeasureUtf8(texttest::DialogFont(), "Quib").cx);
    EXPECT_EQ(size.cy, texttest::DialogFont()->metrics().height);
    // Each kanji takes three bytes in UTF-8, so 6 bytes are two characters of 12 pixels each.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "情報", 6, &size));
    EXPECT_EQ(size.cx, 24);
    // A non-null pointer that was never a DC must be turned down too, not just null.
    EXPECT_FALSE(GetTextExtentPoint32A(reinterpret_cast<HDC>(canvas.bytes.data()), "x", 1, &size));
}

TEST_F(TextDc, CalcRectMeasuresWithoutDrawing) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    // Top and bottom start equal, so the height found afterwards can only come from the call.
    RECT r{10, 5, 200, 5};
    const int height = DrawTextA(dc, "Quib Version 1.0", -1, &r,
                                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(height, f->metrics().height);
    EXPECT_EQ(r.right, 10 + platform::gdi::text::MeasureUtf8(f, "Quib Version 1.0").cx);
    EXPECT_EQ(r.bottom, 5 + f->metrics().height);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(Pixel32(canvas, x, y), kBackground);

    // Word-wrapped: the width given is the limit, the rectangle comes back as wide as the widest
    // line.
    const char* message = "DirectDraw Error DDERR_SURFACELOST";
    const int longest = platform::gdi::text::MeasureUtf8(f, "DDERR_SURFACELOST").cx;
    // The limit has room for "DDERR_SURFACELOST" with 20 pixels to spare, but not for "Error" in
    // front of it on the same line. The text takes two lines, and the right edge shrinks from
    // longest + 20 to longest.
    RECT wrapped{0, 0, longest + 20, 0};
    EXPECT_EQ(DrawTextA(dc, message, -1, &wrapped, DT_WORDBREAK | DT_CALCRECT),
              2 * f->metrics().height);
    EXPECT_EQ(wrapped.right, longest);
    EXPECT_EQ(wrapped.bottom, 2 * f->metrics().height);
}

TEST_F(TextDc, LeftAlignedTextIsTheEnginesLineAtTheRectangleCorner) {
    // The rectangle is 144 pixels wide, enough for the whole text, so DT_WORDBREAK leaves one line
    // and the result is one line height.
    RECT r{6, 4, 150, 30};
    EXPECT_EQ(DrawTextA(dc, "Quib Version 1.0", -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK),
              texttest::DialogFont()->metrics().height);
    Expect(kBackground, [](Canvas& c) {
        platform::gdi::text::DrawUtf8(c.buffer, RECT{6, 4, 150, 30}, 6, 4, texttest::DialogFont(),
                                      "Quib Version 1.0", RGB(0, 0, 0));
    });
}

TEST_F(TextDc, MnemonicIsUnderlinedAndItsPrefixHidden) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    RECT r{2, 2, 158, 40};
    DrawTextA(dc, "情報(&A)...", -1, &r, DT_LEFT | DT_SINGLELINE);
    Expect(kBackground, [f](Canvas& c) {
        const RECT clip{2, 2, 158, 40};
        platform::gdi::text::DrawUtf8(c.buffer, clip, 2, 2, f, "情報(A)...", RGB(0, 0, 0));
        // The underline starts where "A" does: the left edge plus the width of the characters
        // before it, with the hidden ampersand not counted.
        const int x = 2 + platform::gdi::text::MeasureUtf8(f, "情報(").cx;
        // The call takes the top of the line, 2, and finds the row below the baseline from the
        // font.
        platform::gdi::text::DrawUnderline(c.buffer, clip, x, 2, f->Advance(U'A'), f, RGB(0, 0, 0));
    });
}

TEST_F(TextDc, NoPrefixDrawsTheAmpersand) {
    RECT r{2, 2, 158, 40};
    // With DT_NOPREFIX both the single and the doubled ampersand stay as written. Without it "&A"
    // would underline the letter and "&&" would show as one ampersand.
    DrawTextA(dc, "(&A) &&", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    Expect(kBackground, [](Canvas& c) {
        platform::gdi::text::DrawUtf8(c.buffer, RECT{2, 2, 158, 40}, 2, 2, texttest::DialogFont(),
                                      "(&A) &&", RGB(0, 0, 0));
    });
}

TEST_F(TextDc, ButtonTextIsCentredBothWays) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    // An OK button of 50 x 14 dialog units with 7 x 13 base units would be 88 x 23 pixels.
    RECT r{20, 10, 108, 33};
    const int result = DrawTextA(dc, "OK", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int width = platform::gdi::text::MeasureUtf8(f, "OK").cx;
    // Half of the free space goes before the text in each direction, rounded down by the integer
    // division. The direct drawing must round the same way to match byte for byte.
    const int x = 20 + (88 - width) / 2, y = 10 + (23 - f->metrics().height) / 2;
    // With DT_VCENTER the result is the distance from the top of the rectangle, 10, to the bottom
    // of the text, so it includes the gap above the line.
    EXPECT_EQ(result, y + f->metrics().height - 10);
    Expect(kBackground, [&](Canvas& c) {
        platform::gdi::text::DrawUtf8(c.buffer, RECT{20, 10, 108, 33}, x, y, f, "OK", RGB(0, 0, 0));
    });
}

TEST_F(TextDc, WordBreakDrawsEachLineBelowTheLast) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    // Room for the first phrase but not for the ideographic space after it.
    const int limit = platform::gdi::text::MeasureUtf8(f, "足りません").cx + 2;
    RECT r{0, 0, limit, 60};
    EXPECT_EQ(DrawTextA(dc, "足りません　スクリーン", -1, &r, DT_WORDBREAK | DT_NOPREFIX),
              2 * f->metrics().height);
    // The ideographic space at the break is drawn on neither line: the second one starts at x 0
    // with its first kana.
    Expect(kBackground, [&](Canvas& c) {
        platform::gdi::text::DrawUtf8(c.buffer, RECT{0, 0, limit, 60}, 0, 0, f, "足りません",
                                      RGB(0, 0, 0));
        platform::gdi::text::DrawUtf8(c.buffer, RECT{0, 0, limit, 60}, 0, f->metrics().height, f,
                                      "スクリーン", RGB(0, 0, 0));
    });
}

TEST_F(TextDc, ClipsToTheRectangleUnlessNoClip) {
    // The clip is 20 by 10 pixels, far smaller than the six kanji, so the text would spill out to
    // the right and below.
    RECT r{10, 10, 30, 20};
    DrawTextA(dc, "情報情報情報", -1, &r, DT_LEFT | DT_SINGLELINE);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
            if (x < 10 || x >= 30 || y < 10 || y >= 20) {
                ASSERT_EQ(Pixel32(canvas, x, y), kBackground) << x << "," << y;
            }
    DrawTextA(dc, "情報情報情報", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    // The fifth kanji starts at 10 + 4 * 12 = 58. The pixel sampled is 5 further in, well past the
    // right edge at 30, so only the unclipped call can have coloured it.
    EXPECT_NE(Pixel32(canvas, 10 + 4 * 12 + 5, 16), kBackground) << "the fifth kanji drawn";
}

TEST_F(TextDc, OpaqueModeFillsTheTextCellsInTheBackgroundColour) {
    platform::gdi::text::Font* f = texttest::DialogFont();
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 128));
    // A length of -1 means up to the terminator.
    ASSERT_TRUE(TextOutA(dc, 7, 9, "ﾊﾞｰｼﾞｮﾝ", -1));
    const int width = platform::gdi::text::MeasureUtf8(f, "ﾊﾞｰｼﾞｮﾝ").cx;
    Expect(kBackground, [&](Canvas& c) {
        const RECT all{0, 0, 160, 60};
        // The cell is filled before the text is drawn, because partly covered pixels blend with
        // what lies beneath them. In the other order the fill would wipe out the text.
        platform::gdi::text::FillSolid(
            c.buffer, all, RECT{7, 9, 7 + width, 9 + f->metrics().height}, RGB(255, 255, 255));
        platform::gdi::text::DrawUtf8(c.buffer, all, 7, 9, f, "ﾊﾞｰｼﾞｮﾝ", RGB(0, 0, 128));
    });
}

TEST_F(TextDc, DefaultFontIsTheJapaneseInterfaceFont) {
    // No font is selected into this DC, so the calls have to use the default one.
    HDC plain = QuibCreateBufferDC(&canvas.buffer);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(plain, &tm));
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(plain, "情報", 6, &size));
    // Height less internal leading is the character size, and a kanji is exactly that wide.
    EXPECT_EQ(size.cx, 2 * (tm.tmHeight - tm.tmInternalLeading));
    QuibDeleteBufferDC(plain);
}

TEST_F(TextDc, ADeletedFontFallsBackToTheDefault) {
    HFONT bold = [] {
        LOGFONTA lf{};
        lf.lfHeight = -16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS PGothic");
        return CreateFontIndirectA(&lf);
    }();
    SelectObject(dc, bold);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    // The font is deleted while still selected, so the DC is left holding a dead handle. The calls
    // below must then work with the default font, whose character height is 12 and not 16.
    DeleteObject(bold);
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    RECT r{0, 0, 100, 20};
    // Drawing has to survive the dead handle as well, not only measuring.
    EXPECT_GT(DrawTextA(dc, "OK", -1, &r, DT_SINGLELINE), 0);
}

// Without a DC each call reports failure through its return value, 0 or FALSE.
TEST(TextCalls, RejectBadArguments) {
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &size));
}

}  // namespace
