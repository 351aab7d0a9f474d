// SetPixel, GetPixel and FillRect in several formats, and the DC's text state.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;
using gditest::Surface;

// Five bits of red, six of green and five of blue. RGB(0x12, 0x34, 0x56) shrinks to 2, 13 and 10,
// packed as 0x1000 + 0x01A0 + 0x000A = 0x11AA, the raw value the tests below expect.
const Layout k565{16, 0xF800, 0x07E0, 0x001F};
// Colours are written 0xRRGGBB, so index 2 is pure blue, while a COLORREF would hold that blue as
// 0xFF0000.
const Layout k8{8, 0, 0, 0, {0x000000, 0xFFFFFF, 0x0000FF, 0x808080}};

TEST(SetPixel, StoresTheFormatsValueAndReturnsTheColourShown) {
    Surface wide(k565, 3, 3);
    // The return value is the stored colour widened back to eight bits, not the colour asked for:
    // 2 of 31 becomes 0x10, 13 of 63 becomes 0x34 and 10 of 31 becomes 0x52.
    EXPECT_EQ(SetPixel(wide.dc(), 1, 2, RGB(0x12, 0x34, 0x56)), RGB(0x10, 0x34, 0x52));
    EXPECT_EQ(wide.Get(1, 2), 0x11AAu);
    EXPECT_EQ(GetPixel(wide.dc(), 1, 2), RGB(0x10, 0x34, 0x52));

    Surface indexed(k8, 3, 3);
    // No entry matches, so the closest one is used: grey 0x808080 is off by 16, 0 and 16, which
    // gives index 3.
    EXPECT_EQ(SetPixel(indexed.dc(), 0, 0, RGB(0x70, 0x80, 0x90)), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(indexed.Get(0, 0), 3u);
    EXPECT_EQ(SetPixel(indexed.dc(), 2, 1, RGB(0, 0, 0xF0)), RGB(0, 0, 0xFF));
    EXPECT_EQ(indexed.Get(2, 1), 2u);
}

TEST(SetPixel, OutsideTheBitmapChangesNothing) {
    Surface s(Layout{24}, 2, 2);
    s.Fill(0x010203);
    // One step past each edge, then extreme values that would catch a bounds check whose
    // arithmetic wraps.
    for (auto [x, y] :
         {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, INT_MAX}, {INT_MIN, 0}}) {
        EXPECT_EQ(SetPixel(s.dc(), x, y, RGB(255, 255, 255)), CLR_INVALID) << x << "," << y;
        EXPECT_EQ(GetPixel(s.dc(), x, y), CLR_INVALID) << x << "," << y;
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(s.Get(x, y), 0x010203u);
}

TEST(FillRect, FillsTheClippedRectangleWithTheBrushColour) {
    struct Case {
        Layout layout;
        COLORREF color;
        std::uint32_t raw;
    };
    const Case cases[] = {
        {Layout{24}, RGB(0x12, 0x34, 0x56), 0x123456},
        {k565, RGB(0x12, 0x34, 0x56), 0x11AA},
        {Layout{32}, RGB(1, 2, 3), 0x010203},
        {k8, RGB(0, 0, 200), 2},
        {Layout{4, 0, 0, 0, {0, 0xFFFFFF}}, RGB(250, 250, 250), 1},
        {Layout{1, 0, 0, 0, {0, 0xFFFFFF}}, RGB(200, 200, 200), 1},
    };
    for (const Case& c : cases) {
        Surface s(c.layout, 11, 4);
        s.Fill(0);
        HBRUSH brush = CreateSolidBrush(c.color);
        // Sticks out at the left and the bottom, so clipping leaves columns 0 to 8 of rows 1 to 3.
        // The right edge falls inside a byte at 1 and 4 bits per pixel, where column 9 shares its
        // byte with column 8 and must stay 0.
        RECT rc{-5, 1, 9, 100};
        EXPECT_EQ(FillRect(s.dc(), &rc, brush), 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(s.Get(x, y), (y >= 1 && x < 9) ? c.raw : 0u)
                    << c.layout.bpp << " bpp at " << x << "," << y;
        DeleteObject(brush);
    }
}

TEST(FillRect, StockAndHollowBrushes) {
    Surface s(Layout{24}, 2, 1);
    s.Fill(0x123456);
    RECT all{0, 0, 2, 1};
    EXPECT_EQ(FillRect(s.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    EXPECT_EQ(s.Get(0, 0), 0x123456u);
    EXPECT_EQ(FillRect(s.dc(), &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))), 1);
    EXPECT_EQ(s.Get(1, 0), 0xC0C0C0u);
    // Both count as success but paint nothing. The inverted rectangle would cover the whole
    // surface if its corners were swapped, and the pixel check after it rules that out.
    RECT empty{1, 0, 1, 1}, inverted{2, 1, 0, 0};
    EXPECT_EQ(FillRect(s.dc(), &empty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(FillRect(s.dc(), &inverted, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(s.Get(0, 0), 0xC0C0C0u);
    EXPECT_EQ(FillRect(s.dc(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
}

TEST(DcState, SettersReturnThePreviousValue) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, 0), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The refused value must also leave the mode alone, which the next call shows by returning
    // TRANSPARENT.
    EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    DeleteDC(dc);
}

}  // namespace
