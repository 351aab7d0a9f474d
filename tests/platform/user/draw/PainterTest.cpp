// The pictures of dialogs, static controls and push buttons, read back from the window pixels.
#include "user/Paint.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <wingdi_text.h>

#include "ScriptedBackend.h"
#include "TestDialogs.h"
#include "WindowPixels.h"

using namespace quibtest;

namespace {

// These are compared with window pixels for exact equality, which works because the test backend
// reports a 32-bit screen and colours are not rounded.
constexpr COLORREF kFace = platform::user::kDialogColor;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDarkShadow = RGB(64, 64, 64);

// The smallest green value: how dark the darkest pixel is.
int Darkest(const std::vector<COLORREF>& pixels) {
    // Starting at 255 means an empty list counts as white. Green alone is enough because the
    // colours judged here are greys, black and white. CLR_INVALID also has green 255, so a pixel
    // outside the window cannot pass for dark ink.
    int darkest = 255;
    for (COLORREF c : pixels) darkest = std::min<int>(darkest, GetGValue(c));
    return darkest;
}

// TRUE for WM_INITDIALOG lets the dialog manager place the first focus itself, which the focus
// tests rely on. FALSE for the rest leaves the default handling in place.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

class Painters : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestResources(); }

    // ShowWindow is needed because the About-like template has no WS_VISIBLE. No message loop runs
    // in these tests, so PaintTree does the painting before the first pixel is read.
    HWND Open(const QuibDialogTemplate& t) {
        HWND dlg = CreateDialogIndirectParamA(TestInstance(), &t, nullptr, PlainDialogProc, 0);
        EXPECT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        PaintTree(dlg);
        return dlg;
    }

    // The static controls in creation order.
    std::vector<HWND> Statics(HWND dlg) {
        std::vector<HWND> out;
        // Tests pick statics by position, so this order must follow the template: in the
        // About-like box at(0) is the icon and at(1) the version text.
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char name[16] = {};
            GetClassNameA(c, name, sizeof(name));
            if (std::string(name) == "STATIC") out.push_back(c);
        }
        return out;
    }

    // Being a member, the backend is installed before SetUp registers the resources and stays
    // until after TearDown. Its destructor resets the window state, so the tests do not destroy
    // their dialogs.
    ScriptedBackend backend;
};

TEST_F(Painters, DialogFaceBehindTheControls) {
    HWND dlg = Open(AboutLikeTemplate());
    RECT client = ClientRectOf(dlg);
    EXPECT_EQ(PixelAt(dlg, 2, 2), kFace);
    EXPECT_EQ(PixelAt(dlg, client.right - 2, client.bottom - 2), kFace);
}

// The samples walk inwards from the corners. The black frame is at 0, so the bevel starts at 1:
// white at the top left, dark shadow and then shadow at the bottom right, with the face from 2 on.
TEST_F(Painters, DefaultButtonWithFocusHasTheDarkFrameBevelAndDottedFocus) {
    HWND dlg = Open(AboutLikeTemplate());
    HWND ok = GetDlgItem(dlg, IDOK);
    ASSERT_EQ(GetFocus(), ok);
    RECT r = ClientRectOf(ok);
    const int w = r.right, h = r.bottom;
    EXPECT_EQ(PixelAt(ok, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(ok, w - 1, h - 1), kBlack);
    EXPECT_EQ(PixelAt(ok, w / 2, 0), kBlack);
    EXPECT_EQ(PixelAt(ok, 1, 1), kWhite);
    EXPECT_EQ(PixelAt(ok, w - 2, h - 2), kDarkShadow);
    EXPECT_EQ(PixelAt(ok, w - 3, h - 3), kShadow);
    EXPECT_EQ(PixelAt(ok, 2, 2), kFace);
    // The focus frame: every other pixel, four in from the edge.
    EXPECT_EQ(PixelAt(ok, 4, 4), kBlack);
    // In these samples a pixel is black when x + y is even: (4,4), (6,4) and (4,6) are dots, (5,4)
    // and (4,5) are gaps.
    EXPECT_EQ(PixelAt(ok, 5, 4), kFace);
    EXPECT_EQ(PixelAt(ok, 6, 4), kBlack);
    EXPECT_EQ(PixelAt(ok, 4, 5), kFace);
    EXPECT_EQ(PixelAt(ok, 4, 6), kBlack);
}

TEST_F(Painters, ButtonLabelIsCentred) {
    HWND dlg = Open(AboutLikeTemplate());
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r = ClientRectOf(ok);
    // Six pixels in from each side leaves out the frame, the bevel and the focus dots at 4, so
    // whatever differs from the face is the label.
    RECT ink = InkBounds(ok, RECT{6, 6, r.right - 6, r.bottom - 6}, kFace);
    ASSERT_LT(ink.left, ink.right) << "no label drawn";
    // For a centred label left + right equals the full width. With a width of 100, ink from 41 to
    // 60 sums to 101 and passes; a limit of 3 allows the middle to be 1.5 pixels off.
    EXPECT_LE(std::abs((ink.left + ink.right) - r.right), 3);
    EXPECT_LE(std::abs((ink.top + ink.bottom) - r.bottom), 3);
}

TEST_F(Painters, PlainButtonUnfocusedHasNoDarkFrameAndNoFocus) {
    HWND dlg = Open(TwoButtonTemplate());
    HWND plain = GetDlgItem(dlg, kPlainButtonId);
    ASSERT_NE(GetFocus(), plain);
    RECT r = ClientRectOf(plain);
    // Without the black frame the bevel sits on the very edge, one pixel further out than on the
    // focused default button.
    EXPECT_EQ(PixelAt(plain, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(plain, r.right - 1, r.bottom - 1), kDarkShadow);
    EXPECT_EQ(PixelAt(plain, r.right - 2, r.bottom - 2), kShadow);
    EXPECT_EQ(PixelAt(plain, 4, 4), kFace);
    EXPECT_EQ(PixelAt(plain, 6, 4), kFace);
}

TEST_F(Painters, FocusOnAnotherPushButtonTakesTheDarkFrameFromTheDefault) {
    HWND dlg = Open(TwoButtonTemplate());
    HWND ok = GetDlgItem(dlg, IDOK), plain = GetDlgItem(dlg, kPlainButtonId);
    SetFocus(plain);
    // PaintTree goes through UpdateWindow, which paints just what is invalid. The checks below
    // therefore also need the focus change to have invalidated both buttons.
    PaintTree(dlg);
    EXPECT_EQ(PixelAt(plain, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(plain, 4, 4), kBlack);
    EXPECT_EQ(PixelAt(ok, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(ok, 4, 4), kFace);
    SetFocus(ok);
    PaintTree(dlg);
    EXPECT_EQ(PixelAt(ok, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(ok, 4, 4), kBlack);
    EXPECT_EQ(PixelAt(plain, 0, 0), kWhite);
}

TEST_F(Painters, PushedButtonIsFlatWithTheLabelMovedByOne) {
    HWND dlg = Open(AboutLikeTemplate());
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r = ClientRectOf(ok);
    RECT inside{6, 6, r.right - 6, r.bottom - 6};
    // The raised label must be measured first, since the next paint overwrites the same pixels.
    RECT up = InkBounds(ok, inside, kFace);
    // BM_SETSTATE changes the pushed look without a click, so no mouse input or command is
    // involved.
    SendMessageA(ok, BM_SETSTATE, TRUE, 0);
    PaintTree(dlg);
    EXPECT_EQ(PixelAt(ok, 0, 0), kBlack);
    // Opposite corners share one grey here; on the raised button they are white and dark shadow.
    EXPECT_EQ(PixelAt(ok, 1, 1), kShadow);
    EXPECT_EQ(PixelAt(ok, r.right - 2, r.bottom - 2), kShadow);
    EXPECT_EQ(PixelAt(ok, 2, 2), kFace);
    RECT down = InkBounds(ok, inside, kFace);
    // Both edges must move by exactly one: a label starting at x 20 when up has to start at 21
    // when down.
    EXPECT_EQ(down.left, up.left + 1);
    EXPECT_EQ(down.top, up.top + 1);
    SendMessageA(ok, BM_SETSTATE, FALSE, 0);
    PaintTree(dlg);
    EXPECT_EQ(PixelAt(ok, 1, 1), kWhite);
}

TEST_F(Painters, DisabledButtonLabelIsEtchedGrey) {
    HWND dlg = Open(TwoButtonTemplate());
    HWND plain = GetDlgItem(dlg, kPlainButtonId);
    RECT r = ClientRectOf(plain);
    // The plain button has a bevel two pixels wide and no focus frame, so three pixels in leaves
    // just the face and the label.
    const RECT label{3, 3, r.right - 3, r.bottom - 3};
    EXPECT_LT(Darkest(PixelsOf(plain, label)), 60) << "enabled text is black";
    EnableWindow(plain, FALSE);
    PaintTree(dlg);
    std::vector<COLORREF> pixels = PixelsOf(plain, label);
    int greyish = 0, lighter = 0;
    for (COLORREF c : pixels) {
        // Each comparison adds 0 or 1. The margin of 10 above the face's green keeps the face
        // itself out of the lighter count.
        greyish += GetGValue(c) <= 170;
        lighter += GetGValue(c) > GetGValue(kFace) + 10;
    }
    // Grey text of 128 passes this limit, while any black left from the enabled label would fail
    // it. The two counts must exceed 5 so that a few stray pixels do not pass for text and
    // etching.
    EXPECT_GE(Darkest(pixels), 120) << "nothing darker than the grey text";
    EXPECT_GT(greyish, 5);
    EXPECT_GT(lighter, 5) << "the white etching";
}

TEST_F(Painters, IconStaticShowsTheIconOverTheFace) {
    HWND dlg = Open(AboutLikeTemplate());
    HWND icon = Statics(dlg).at(0);
    RECT r = ClientRectOf(icon);
    // The comparison below is pixel for pixel, so the control must have the size of the icon,
    // whatever 20 by 20 dialog units would come to.
    ASSERT_EQ(r.right, 32);
    ASSERT_EQ(r.bottom, 32);
    const QuibIconImage& image = TestIconImage32();
    // Counting the mismatches gives one failure for the whole icon instead of up to 1024.
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * 32 + x;
            const RGBQUAD& c = image.colors[image.indices[i]];
            // A mask of 1 is transparent and lets the face through, as for x 0 to 2. At (5, 2) the
            // mask is 0 and the index is 1, whose colour has red 128, so RGB(128, 0, 0) is wanted.
            COLORREF want = image.mask[i] ? kFace : RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
            wrong += PixelAt(icon, x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Painters, StaticTextIsLeftAlignedInTheDialogFontAndBlack) {
    HWND dlg = Open(AboutLikeTemplate());
    HWND version = Statics(dlg).at(1);
    RECT r = ClientRectOf(version);
    RECT ink = InkBounds(version, r, kFace);
    ASSERT_LT(ink.left, ink.right) << "no text drawn";
    EXPECT_LE(ink.left, 1);
    // As wide as the text measures in the dialog font.
    HDC dc = GetDC(version);
    // The text has to be measured in the font the control draws with, or the widths cannot be
    // compared. The old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32A(dc, "Quib Version 1.0", 16, &extent);
    SelectObject(dc, old);
    ReleaseDC(version, dc);
    // The text starts at the left edge, so the right end of its ink is nearly its width. Two
    // pixels allow for the blank space around the last glyph.
    EXPECT_NEAR(ink.right, extent.cx, 2);
    EXPECT_LT(Darkest(PixelsOf(version, ink)), 40) << "black text";
}

TEST_F(Painters, PrefixesUnderlineUnlessNoPrefix) {
    HWND dlg = Open(TwoButtonTemplate());
    // Makes a static, paints it and measures it in its own client coordinates, so x does not
    // affect the result. It just keeps the two controls apart: 10 to 110 and 120 to 220.
    auto make = [&](DWORD extra, int x) {
        HWND s = CreateWindowExA(0, "STATIC", "&ABC", WS_CHILD | WS_VISIBLE | SS_LEFT | extra, x,
                                 40, 100, 16, dlg, nullptr, TestInstance(), nullptr);
        PaintTree(dlg);
        return InkBounds(s, RECT{0, 0, 100, 16}, kFace);
    };
    RECT prefixed = make(0, 10);
    RECT literal = make(SS_NOPREFIX, 120);
    // "&" drawn as a character makes the line wider; the underline goes below the capitals.
    EXPECT_GT(literal.right, prefixed.right);
    EXPECT_GT(prefixed.bottom, literal.bottom);
}

TEST_F(Painters, CentredAndWrappedStatics) {
    HWND dlg = Open(TwoButtonTemplate());
    HWND centred = CreateWindowExA(0, "STATIC", "OK", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 40, 120,
                                   16, dlg, nullptr, TestInstance(), nullptr);
    HWND wrapped = CreateWindowExA(0, "STATIC", "one two three four five six seven",
                                   WS_CHILD | WS_VISIBLE | SS_LEFT, 130, 0, 60, 60, dlg, nullptr,
                                   TestInstance(), nullptr);
    PaintTree(dlg);
    RECT c = InkBounds(centred, RECT{0, 0, 120, 16}, kFace);
    // The control is 120 wide, so centred ink has left + right near 120.
    EXPECT_LE(std::abs((c.left + c.right) - 120), 3);
    RECT w = InkBounds(wrapped, RECT{0, 0, 60, 60}, kFace);
    EXPECT_LE(w.right, 60);
    EXPECT_GT(w.bottom - w.top, 30);  // several lines
}

}  // namespace
