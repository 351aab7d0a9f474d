// A top-level window keeps what it shows: a size change paints only what it uncovers, a
// minimised window comes back with its picture, and an update region of separate parts is
// painted part by part, so the dialog face never lands on pixels nobody invalidated.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"
#include "backend/Backend.h"
#include "user/Surface.h"

namespace quibtest {
namespace {

constexpr COLORREF kPicture = RGB(10, 120, 200);  // what a frame left in the window
constexpr COLORREF kFace = RGB(212, 208, 200);

class PictureKept : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(dlg.Create(kMainDialog));
        hWnd = dlg.m_hWnd;
        Drain();
        RECT client{};
        GetClientRect(hWnd, &client);
        size = SIZE{client.right, client.bottom};
        platform::user::FillClientRect(hWnd, client, kPicture);
    }
    void TearDown() override {
        if (IsWindow(hWnd)) dlg.DestroyWindow();
        HeadlessTest::TearDown();
    }

    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    // A 100 x 80 top-level window of its own class, showing the picture.
    HWND PictureWindow(const char* className, WNDPROC proc, UINT style) {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = className;
        if (!RegisterClassA(&wc)) return nullptr;
        HWND w = CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!w) return nullptr;
        Drain();
        platform::user::FillClientRect(w, RECT{0, 0, 100, 80}, kPicture);
        return w;
    }

    COLORREF Pixel(int x, int y) {
        HDC dc = GetDC(hWnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hWnd, dc);
        return c;
    }

    TestDialog dlg{kMainDialog, nullptr};
    HWND hWnd = nullptr;
    SIZE size{};
};

std::string Name(COLORREF c) {
    if (c == kPicture) return "picture";
    if (c == kFace) return "face";
    char text[16];
    std::snprintf(text, sizeof text, "#%06lX", static_cast<unsigned long>(c));
    return text;
}

struct SizeCase {
    const char* name;
    int dw, dh;                  // the new client size, relative to the old one
    bool fromWindowManager;      // as the window manager reports it, or SetWindowPos
    std::vector<POINT> picture;  // points (relative to the new size's corner when negative)
    std::vector<POINT> face;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SizeChange : public PictureKept, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeChange, PaintsOnlyWhatItUncovers) {
    const SizeCase& c = GetParam();
    const int w = size.cx + c.dw, h = size.cy + c.dh;
    if (c.fromWindowManager) {
        platform::backend::events::Resized(hWnd, w, h);
    } else {
        RECT r{};
        GetWindowRect(hWnd, &r);
        SetWindowPos(hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    }
    auto at = [&](POINT p) { return POINT{p.x < 0 ? w + p.x : p.x, p.y < 0 ? h + p.y : p.y}; };
    auto check = [&](const char* when) {
        for (POINT p : c.picture)
            EXPECT_EQ(Name(Pixel(at(p).x, at(p).y)), "picture")
                << when << " at " << at(p).x << "," << at(p).y;
        for (POINT p : c.face)
            EXPECT_EQ(Name(Pixel(at(p).x, at(p).y)), "face")
                << when << " at " << at(p).x << "," << at(p).y;
    };
    check("before painting");  // what a backend would show at once
    Drain();
    check("after painting");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeChange,
    ::testing::Values(
        // Old size W x H: (W - 1, H - 1) is the old corner, (-1, -1) the new one.
        SizeCase{
            "WiderAndTaller", 40, 30, true, {{0, 0}, {100, 100}}, {{-1, -1}, {-1, 0}, {0, -1}}},
        SizeCase{"Wider", 40, 0, true, {{0, 0}, {0, -1}}, {{-1, 0}, {-1, -1}}},
        SizeCase{"Taller", 0, 30, false, {{0, 0}, {-1, 0}}, {{0, -1}, {-1, -1}}},
        SizeCase{"Smaller", -100, -50, true, {{0, 0}, {-1, -1}}, {}},
        SizeCase{"NarrowerAndTaller", -100, 30, false, {{0, 0}, {-1, 0}}, {{0, -1}, {-1, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureKept, TheOldCornerKeepsThePictureAfterGrowing) {
    platform::backend::events::Resized(hWnd, size.cx + 40, size.cy + 30);
    Drain();
    EXPECT_EQ(Name(Pixel(size.cx - 1, size.cy - 1)), "picture");
    EXPECT_EQ(Name(Pixel(size.cx, size.cy - 1)), "face");
    EXPECT_EQ(Name(Pixel(size.cx - 1, size.cy)), "face");
}

TEST_F(PictureKept, AMinimisedWindowComesBackWithItsPicture) {
    ShowWindow(hWnd, SW_MINIMIZE);
    Drain();
    ShowWindow(hWnd, SW_RESTORE);
    Drain();
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, size.cx);
    EXPECT_EQ(Name(Pixel(0, 0)), "picture");
    EXPECT_EQ(Name(Pixel(size.cx - 1, size.cy - 1)), "picture");
}

// A class that asks for a full redraw on a change of width (height) gets it for that change, and
// only for that one.
TEST_F(PictureKept, RedrawClassesRepaintEverythingWhenTheirSideChanges) {
    const struct {
        const char* name;
        UINT style;
        int width, height;  // from 100 x 80
        const char* atOrigin;
    } cases[] = {
        {"PictureKeptH", CS_HREDRAW, 120, 80, "face"},
        {"PictureKeptHTaller", CS_HREDRAW, 100, 95, "picture"},
        {"PictureKeptV", CS_VREDRAW, 100, 95, "face"},
        {"PictureKeptVShorter", CS_VREDRAW, 100, 60, "face"},
        {"PictureKeptVWider", CS_VREDRAW, 120, 80, "picture"},
        {"PictureKeptHV", CS_HREDRAW | CS_VREDRAW, 100, 95, "face"},
        {"PictureKeptNone", 0, 120, 95, "picture"},
    };
    for (const auto& c : cases) {
        HWND other = PictureWindow(c.name, DefWindowProcA, c.style);
        ASSERT_NE(other, nullptr) << c.name;
        SetWindowPos(other, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
        Drain();
        HDC dc = GetDC(other);
        EXPECT_EQ(Name(GetPixel(dc, 0, 0)), c.atOrigin) << c.name;
        ReleaseDC(other, dc);
        DestroyWindow(other);
    }
}

// The update region: each separate part gets a WM_PAINT of its own, and its erase covers that
// part alone.
std::vector<RECT> g_painted;
LRESULT CALLBACK PaintRecorder(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        BeginPaint(hWnd, &ps);
        g_painted.push_back(ps.rcPaint);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST_F(PictureKept, SeparatePartsArePaintedAndErasedOneByOne) {
    HWND other = PictureWindow("PictureKeptParts", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    g_painted.clear();

    const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{5, 5, 20, 20};
    InvalidateRect(other, &a, TRUE);
    InvalidateRect(other, &b, TRUE);
    InvalidateRect(other, &c, TRUE);  // overlaps a: the two become one part
    RECT bounds{};
    EXPECT_TRUE(GetUpdateRect(other, &bounds, FALSE));
    const RECT both{0, 0, 60, 60}, merged{0, 0, 20, 20};
    EXPECT_TRUE(EqualRect(&bounds, &both));
    Drain();
    ASSERT_EQ(g_painted.size(), 2u);
    EXPECT_TRUE(EqualRect(&g_painted[0], &b));
    EXPECT_TRUE(EqualRect(&g_painted[1], &merged));
    HDC dc = GetDC(other);
    EXPECT_EQ(Name(GetPixel(dc, 19, 19)), "face");
    EXPECT_EQ(Name(GetPixel(dc, 55, 55)), "face");
    EXPECT_EQ(Name(GetPixel(dc, 30, 30)), "picture") << "between the parts: not erased";
    EXPECT_EQ(Name(GetPixel(dc, 30, 5)), "picture");
    ReleaseDC(other, dc);

    // A procedure that ignores WM_PAINT gets one for each part, then no more.
    InvalidateRect(other, &a, FALSE);
    InvalidateRect(other, &b, FALSE);
    SetWindowLongPtrA(
        other, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; }));
    int paints = 0;
    MSG msg;
    while (paints < 10 && PeekMessageA(&msg, other, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ++paints;
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(paints, 2);
    DestroyWindow(other);
}

// Parts that overlap become one, erased if either asked for it, whichever came first; more
// parts than the region keeps separately become their bounding box, erased if any was.
TEST_F(PictureKept, MergedPartsKeepTheirErase) {
    HWND other = PictureWindow("PictureKeptMerge", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(other);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(other, dc);
        return Name(c);
    };
    // Overlapping, the second inside the first, the first inside the second: one part of
    // 0, 0, 30, 30 each time.
    const struct {
        const char* what;
        RECT first, second;
    } pairs[] = {
        {"overlapping", {0, 0, 20, 20}, {10, 10, 30, 30}},
        {"the second inside the first", {0, 0, 30, 30}, {10, 10, 20, 20}},
        {"the first inside the second", {10, 10, 20, 20}, {0, 0, 30, 30}},
    };
    for (const auto& p : pairs) {
        for (bool erasedFirst : {true, false}) {
            SCOPED_TRACE(std::string(p.what) +
                         (erasedFirst ? ", the erased part first" : ", the erased part second"));
            platform::user::FillClientRect(other, RECT{0, 0, 100, 80}, kPicture);
            g_painted.clear();
            InvalidateRect(other, &p.first, erasedFirst ? TRUE : FALSE);
            InvalidateRect(other, &p.second, erasedFirst ? FALSE : TRUE);
            Drain();
            ASSERT_EQ(g_painted.size(), 1u);
            const RECT merged{0, 0, 30, 30};
            EXPECT_TRUE(EqualRect(&g_painted[0], &merged));
            EXPECT_EQ(pixel(2, 2), "face");
            EXPECT_EQ(pixel(28, 28), "face");
            EXPECT_EQ(pixel(40, 40), "picture");
        }
    }

    // Four separate parts are painted one by one; a fifth makes them one box.
    for (int parts : {4, 5}) {
        SCOPED_TRACE(std::to_string(parts) + " parts");
        platform::user::FillClientRect(other, RECT{0, 0, 100, 80}, kPicture);
        g_painted.clear();
        for (int i = 0; i < parts; ++i) {
            const RECT r{i * 20, 0, i * 20 + 10, 10};
            InvalidateRect(other, &r, i == 1 ? TRUE : FALSE);
        }
        Drain();
        if (parts == 4) {
            EXPECT_EQ(g_painted.size(), 4u);
            EXPECT_EQ(pixel(25, 5), "face") << "the part that asked for it is erased";
            EXPECT_EQ(pixel(5, 5), "picture");
            EXPECT_EQ(pixel(15, 5), "picture") << "between the parts";
        } else {
            ASSERT_EQ(g_painted.size(), 1u);
            const RECT box{0, 0, 90, 10};
            EXPECT_TRUE(EqualRect(&g_painted[0], &box));
            EXPECT_EQ(pixel(5, 5), "face");
            EXPECT_EQ(pixel(15, 5), "face") << "the box is erased whole";
            EXPECT_EQ(pixel(85, 5), "face");
            EXPECT_EQ(pixel(5, 15), "picture");
        }
    }
    DestroyWindow(other);
}

// What BeginPaint says of the erase: still to do when the procedure's WM_ERASEBKGND did not
// erase, done when it did, none asked when the part was invalidated without it.
std::vector<BOOL> g_erases;
LRESULT g_eraseAnswer = 0;
int g_eraseMessages = 0;
LRESULT CALLBACK EraseRecorder(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        ++g_eraseMessages;
        return g_eraseAnswer;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        BeginPaint(hWnd, &ps);
        g_erases.push_back(ps.fErase);
        g_painted.push_back(ps.rcPaint);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST_F(PictureKept, UpdateWindowPaintsEveryPartAndBeginPaintSaysWhatTheEraseLeft) {
    HWND other = PictureWindow("PictureKeptErase", EraseRecorder, 0);
    ASSERT_NE(other, nullptr);
    // As many parts as the region keeps apart.
    const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{70, 0, 80, 10}, d{0, 60, 10, 70};
    for (LRESULT answer : {LRESULT{0}, LRESULT{1}}) {
        g_eraseAnswer = answer;
        g_erases.clear();
        g_painted.clear();
        InvalidateRect(other, &a, TRUE);
        InvalidateRect(other, &b, FALSE);
        InvalidateRect(other, &c, TRUE);
        InvalidateRect(other, &d, FALSE);
        UpdateWindow(other);
        ASSERT_EQ(g_painted.size(), 4u) << "one WM_PAINT a part, all of them at once";
        const std::vector<BOOL> expected{answer ? FALSE : TRUE, FALSE, answer ? FALSE : TRUE,
                                         FALSE};
        EXPECT_EQ(g_erases, expected) << "WM_ERASEBKGND answered " << answer;
        RECT bounds{};
        EXPECT_FALSE(GetUpdateRect(other, &bounds, FALSE));
    }
    DestroyWindow(other);
}

// GetUpdateRect asked to erase erases each part that asked for it, there and then, and once:
// the WM_PAINT that follows has nothing left to erase.
TEST_F(PictureKept, GetUpdateRectErasesNowAndBeginPaintNotAgain) {
    HWND other = PictureWindow("PictureKeptEraseNow", EraseRecorder, 0);
    ASSERT_NE(other, nullptr);
    g_eraseAnswer = 1;
    g_erases.clear();
    g_painted.clear();
    g_eraseMessages = 0;
    const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{70, 0, 80, 10};
    InvalidateRect(other, &a, TRUE);
    InvalidateRect(other, &b, FALSE);
    InvalidateRect(other, &c, TRUE);
    RECT bounds{};
    EXPECT_TRUE(GetUpdateRect(other, &bounds, TRUE));
    EXPECT_EQ(g_eraseMessages, 2) << "one for each part that asked for it";
    Drain();
    EXPECT_EQ(g_eraseMessages, 2) << "nothing erased twice";
    EXPECT_EQ(g_erases, (std::vector<BOOL>{FALSE, FALSE, FALSE}));
    DestroyWindow(other);
}

// A window without a client area, or inside a minimised one, gets no WM_PAINT: the part waits
// until there is something to paint.
TEST_F(PictureKept, NothingIsPaintedWithoutAClientAreaOrInsideAMinimisedWindow) {
    HWND other = PictureWindow("PictureKeptNoArea", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintRecorder;
    wc.lpszClassName = "PictureKeptNoAreaChild";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND child = CreateWindowExA(0, "PictureKeptNoAreaChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 40,
                                 30, other, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Drain();
    MSG msg;
    const struct {
        const char* what;
        int width, height;
    } sizes[] = {{"no height", 40, 0}, {"no width", 0, 30}};
    for (const auto& c : sizes) {
        InvalidateRect(child, nullptr, FALSE);
        SetWindowPos(child, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_FALSE(PeekMessageA(&msg, child, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << c.what;
        SetWindowPos(child, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
        g_painted.clear();
        Drain();
        EXPECT_FALSE(g_painted.empty()) << c.what << ": painted once it has an area";
    }
    ShowWindow(other, SW_MINIMIZE);
    Drain();
    InvalidateRect(child, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "minimised";
    ShowWindow(other, SW_RESTORE);
    g_painted.clear();
    Drain();
    EXPECT_FALSE(g_painted.empty()) << "painted once restored";
    DestroyWindow(other);
}

// A filter on a window finds its children's WM_PAINT as it finds their other messages; a filter
// on another window does not.
TEST_F(PictureKept, AWindowFilterFindsTheWMPaintOfItsChildren) {
    HWND other = PictureWindow("PictureKeptFilter", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintRecorder;
    wc.lpszClassName = "PictureKeptFilterChild";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND child = CreateWindowExA(0, "PictureKeptFilterChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 40,
                                 30, other, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Drain();
    InvalidateRect(child, nullptr, FALSE);
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, hWnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, other, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, child);
    DestroyWindow(other);
}

// A child moved, sized or hidden leaves its parent to paint where it was as well as where it is.
TEST_F(PictureKept, AChildMovedSizedOrHiddenHasItsParentRepaintWhereItWas) {
    HWND other = PictureWindow("PictureKeptMovedParent", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintRecorder;
    wc.lpszClassName = "PictureKeptMovedChild";
    ASSERT_TRUE(RegisterClassA(&wc));
    const struct {
        const char* what;
        std::function<void(HWND)> change;
        RECT parentBounds;  // the child was at 30, 20, 70, 50
    } cases[] = {
        {"moved", [](HWND c) { MoveWindow(c, 50, 40, 40, 30, TRUE); }, {30, 20, 90, 70}},
        {"shrunk", [](HWND c) { MoveWindow(c, 30, 20, 10, 5, TRUE); }, {30, 20, 70, 50}},
        {"hidden", [](HWND c) { ShowWindow(c, SW_HIDE); }, {30, 20, 70, 50}},
    };
    for (const auto& c : cases) {
        HWND child = CreateWindowExA(0, "PictureKeptMovedChild", "", WS_CHILD | WS_VISIBLE, 30, 20,
                                     40, 30, other, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        Drain();
        c.change(child);
        RECT bounds{};
        EXPECT_TRUE(GetUpdateRect(other, &bounds, FALSE)) << c.what;
        EXPECT_TRUE(EqualRect(&bounds, &c.parentBounds))
            << c.what << ": " << bounds.left << "," << bounds.top << "," << bounds.right << ","
            << bounds.bottom;
        DestroyWindow(child);
        Drain();
    }
    DestroyWindow(other);
}

// What a larger size uncovers is erased, part by part, before it is painted; what it kept is not.
TEST_F(PictureKept, WhatAGrowingWindowUncoversIsErasedBeforeItIsPainted) {
    HWND other = PictureWindow("PictureKeptGrowErase", EraseRecorder, 0);
    ASSERT_NE(other, nullptr);
    g_eraseAnswer = 1;
    g_erases.clear();
    g_painted.clear();
    g_eraseMessages = 0;
    SetWindowPos(other, nullptr, 0, 0, 130, 95, SWP_NOMOVE | SWP_NOZORDER);
    Drain();
    EXPECT_EQ(g_eraseMessages, 2) << "the strip on the right and the one below";
    ASSERT_EQ(g_painted.size(), 2u);
    const RECT right{100, 0, 130, 95}, below{0, 80, 100, 95};
    EXPECT_TRUE(EqualRect(&g_painted[0], &right));
    EXPECT_TRUE(EqualRect(&g_painted[1], &below));
    DestroyWindow(other);
}

// A window's update region reaches its children in their own coordinates.
TEST_F(PictureKept, InvalidatingAWindowInvalidatesItsChildrenWhereTheyLie) {
    HWND other = PictureWindow("PictureKeptParent", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintRecorder;
    wc.lpszClassName = "PictureKeptChild";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND child = CreateWindowExA(0, "PictureKeptChild", "", WS_CHILD | WS_VISIBLE, 30, 20, 40, 30,
                                 other, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Drain();
    const RECT inParent{35, 25, 45, 35}, inChild{5, 5, 15, 15};
    InvalidateRect(other, &inParent, FALSE);
    RECT bounds{};
    EXPECT_TRUE(GetUpdateRect(child, &bounds, FALSE));
    EXPECT_TRUE(EqualRect(&bounds, &inChild));
    const RECT away{0, 0, 10, 10};
    Drain();
    InvalidateRect(other, &away, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, &bounds, FALSE)) << "a part beside the child";
    DestroyWindow(other);
}

// ValidateRect takes away only what it covers whole: a part it covers in part is still painted
// (whole, as the region keeps whole rectangles), and a part it covers whole is not.
TEST_F(PictureKept, ValidatingPartOfAPartLeavesItToPaint) {
    HWND other = PictureWindow("PictureKeptValidate", PaintRecorder, 0);
    ASSERT_NE(other, nullptr);
    g_painted.clear();
    const RECT a{0, 0, 40, 30}, b{60, 50, 90, 70};
    InvalidateRect(other, &a, FALSE);
    InvalidateRect(other, &b, FALSE);
    const RECT leftOfA{0, 0, 20, 30}, aboveA{-5, -5, 50, 10}, overB{55, 45, 95, 75};
    ValidateRect(other, &leftOfA);
    ValidateRect(other, &aboveA);
    RECT bounds{};
    EXPECT_TRUE(GetUpdateRect(other, &bounds, FALSE));
    const RECT both{0, 0, 90, 70};
    EXPECT_TRUE(EqualRect(&bounds, &both));
    ValidateRect(other, &overB);
    EXPECT_TRUE(GetUpdateRect(other, &bounds, FALSE));
    EXPECT_TRUE(EqualRect(&bounds, &a));
    Drain();
    ASSERT_EQ(g_painted.size(), 1u);
    EXPECT_TRUE(EqualRect(&g_painted[0], &a));
    EXPECT_FALSE(GetUpdateRect(other, &bounds, FALSE));
    DestroyWindow(other);
}

}  // namespace
}  // namespace quibtest
