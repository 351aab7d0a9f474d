// The handle table: stale, foreign and mistyped handles get the failure value, never a crash;
// selection rules for bitmaps; stock objects; nothing leaks.
#include "gdi/GdiHandles.h"

#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;

// Makes a bottom-up 24-bit section that is in no DC. The caller owns it and has to delete it.
HBITMAP MakeBitmap(int w = 2, int h = 2) {
    gditest::Info info = gditest::MakeInfo(Layout{24}, w, h, false);
    return CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Every call given a dead handle answers with its failure value.
void ExpectAllCallsFail(HDC dc, HBITMAP bitmap) {
    BITMAP bm{};
    RGBQUAD colors[4];
    // The rectangle is valid, as are the stock objects used below, so a failure can only come from
    // the handle under test.
    RECT rc{0, 0, 1, 1};
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, colors), 0u);
    EXPECT_EQ(SetDIBColorTable(dc, 0, 4, colors), 0u);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    // A live surface on the other side of each blit tests the bad DC first as destination, then as
    // source. The last check turns it round: a good DC is offered the bad bitmap.
    gditest::Surface live(Layout{24}, 2, 2);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, live.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(live.dc(), 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(live.dc(), bitmap), nullptr);
}

TEST(GdiHandles, StaleHandlesFailEverywhere) {
    HBITMAP bitmap = MakeBitmap();
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(dc, nullptr);
    // Both handles were valid a moment ago. The deletions are asserted because the checks that
    // follow mean nothing if either object is still alive.
    ASSERT_TRUE(DeleteObject(bitmap));
    ASSERT_TRUE(DeleteDC(dc));
    ExpectAllCallsFail(dc, bitmap);
}

TEST(GdiHandles, ForeignValuesFailEverywhere) {
    int local = 0;
    // The address of a local variable is readable memory but no GDI object, so code that simply
    // followed the pointer would read the wrong thing instead of failing. Small integers and null
    // come next.
    ExpectAllCallsFail(reinterpret_cast<HDC>(&local), reinterpret_cast<HBITMAP>(&local));
    ExpectAllCallsFail(reinterpret_cast<HDC>(std::uintptr_t{0x10001}),
                       reinterpret_cast<HBITMAP>(std::uintptr_t{1}));
    ExpectAllCallsFail(nullptr, nullptr);
}

TEST(GdiHandles, NoDcForAWindowThatDoesNotExist) {
    int local = 0;
    // Null asks for the screen's DC, but an unknown window must not fall back to it.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&local)), nullptr);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(std::uintptr_t{0x5150})), nullptr);
}

// A slot freed and reused by a new object must not revive the old handle.
TEST(GdiHandles, AReusedSlotDoesNotReviveTheOldHandle) {
    HBITMAP first = MakeBitmap();
    ASSERT_TRUE(DeleteObject(first));
    // Made straight after the deletion so that it can take the freed slot. Its width of 3 differs
    // from the default 2, so the size read below shows which bitmap answered.
    HBITMAP second = MakeBitmap(3, 1);
    ASSERT_NE(second, first);
    BITMAP bm{};
    EXPECT_EQ(GetObject(first, sizeof bm, &bm), 0);
    EXPECT_EQ(GetObject(second, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_TRUE(DeleteObject(second));
}

TEST(GdiHandles, MistypedHandlesAreRefused) {
    HBITMAP bitmap = MakeBitmap();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT rc{0, 0, 1, 1};
    // Each refusal must leave the object as it was. The three deletions at the end prove it, since
    // they succeed only if the brush, the DC and the bitmap are all still alive.
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap)));
    EXPECT_FALSE(DeleteObject(dc));  // a DC goes with DeleteDC
    EXPECT_EQ(FillRect(dc, &rc, reinterpret_cast<HBRUSH>(bitmap)), 0);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(brush), bitmap), nullptr);
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_EQ(GetObject(brush, sizeof(BITMAP), nullptr), 0);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiHandles, ObjectTypes) {
    HBITMAP bitmap = MakeBitmap();
    HDC mem = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(mem), static_cast<DWORD>(OBJ_MEMDC));
    // A DC from GetDC reports OBJ_DC and one from CreateCompatibleDC reports OBJ_MEMDC. The
    // selection rules for bitmaps depend on this difference.
    EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetStockObject(9), nullptr);  // no stock object there
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    DeleteObject(brush);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

TEST(GdiHandles, StockObjectsSurviveDeletion) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but does nothing: the handle keeps its type, and
    // asking for the stock object again gives the same handle.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
}

TEST(GdiSelection, ASelectedBitmapCannotBeDeletedNorSelectedTwice) {
    HBITMAP bitmap = MakeBitmap();
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    // Keep the bitmap the DC started with. Selecting it again is how the DC lets go of the new
    // bitmap without being deleted.
    HGDIOBJ original = SelectObject(dc, bitmap);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(GetObjectType(original), static_cast<DWORD>(OBJ_BITMAP));
    BITMAP bm{};
    ASSERT_EQ(GetObject(original, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);  // a new memory DC holds a 1x1 monochrome bitmap
    EXPECT_EQ(bm.bmBitsPixel, 1);

    // While dc holds the bitmap, it can be neither deleted nor selected into a second DC. Both
    // refusals leave the selection in place, as the next lines show.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_EQ(SelectObject(dc, bitmap), bitmap);  // already there: stays

    EXPECT_EQ(SelectObject(dc, original), bitmap);
    // The returned handle is what other held until now, and it equals the one dc started with. So
    // memory DCs share a single default bitmap, which is exempt from the rule of one DC per
    // bitmap: dc holds it at this moment too.
    EXPECT_EQ(SelectObject(other, bitmap), original);  // free again
    ASSERT_TRUE(DeleteDC(other));                      // deleting the DC lets go of it
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiSelection, OnlyMemoryDcsTakeBitmaps) {
    HBITMAP bitmap = MakeBitmap();
    HDC screen = GetDC(nullptr);
    // The refusal must not mark the bitmap as selected, or the deletion below would fail.
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));  // never selected
    EXPECT_FALSE(DeleteDC(screen));     // a DC from GetDC is released, not deleted
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The first release ended the handle, so a second one fails like any other stale handle.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST(GdiSelection, SelectObjectReturnsThePreviousBrushPenAndFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ firstBrush = SelectObject(dc, red);
    // A new DC starts with the white brush, the black pen and the default GUI font. Each first
    // selection below returns one of these.
    EXPECT_EQ(firstBrush, GetStockObject(WHITE_BRUSH));
    // Putting the first brush back returns red and frees it from the DC before it is deleted.
    EXPECT_EQ(SelectObject(dc, firstBrush), red);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(GdiHandles, CreatingAndDeletingLeavesNothingBehind) {
    // Stock objects come into being on first use; take them first.
    HDC warm = CreateCompatibleDC(nullptr);
    DeleteDC(warm);
    // The baseline is taken after the warm-up, because stock objects created later would be
    // counted as leaks.
    int before = platform::gdi::LiveObjectCount();
    // Each round makes a bitmap, two DCs and a brush and gives them all back, so an object lost
    // per round would leave the count 50 too high.
    for (int i = 0; i < 50; ++i) {
        HBITMAP bitmap = MakeBitmap();
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(i, 0, 0));
        HDC screen = GetDC(nullptr);
        ReleaseDC(nullptr, screen);
        DeleteObject(brush);
        // The DC takes its first bitmap back before it is deleted, which leaves the new bitmap
        // free for DeleteObject.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before);
}

}  // namespace
