// Message boxes sized to their text: the exclamation icon at the left, the text wrapped to a
// readable width, the OK button centred below, the box centred over its owner.
#include <string>

#include <gtest/gtest.h>

#include "ScriptedBackend.h"
#include "WindowPixels.h"
#include "user/Paint.h"
#include "user/draw/MessageBoxLayout.h"

using namespace quibtest;
namespace draw = platform::user::draw;

namespace {

// The control ID of the box's text, used to fetch it and to leave it out of the search for the
// icon.
constexpr int kTextId = 0xFFFF;
constexpr COLORREF kFace = platform::user::kDialogColor;

// A copy of everything measured while the box is open, as its windows are gone once MessageBoxA
// returns. box and owner are in screen coordinates, the other rectangles relative to the box's
// client area.
struct BoxParts {
    RECT box{}, owner{}, client{}, icon{}, text{}, ok{};
    int textLines = 0;
    bool iconIsYellow = false;
};

RECT InBox(HWND box, HWND control) {
    RECT r = WindowRectOf(control);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(box, &a);
    ScreenToClient(box, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        // The odd width of 481 means exact centring can be impossible, one reason the centring
        // checks allow a difference of 1.
        owner = CreateWindowExA(0, "#32770", "Quib", WS_OVERLAPPEDWINDOW, 200, 150, 481, 330,
                                nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
    }

    // The measuring step and the Return key are queued before MessageBoxA, which blocks until the
    // box closes. The step runs inside that call, so its references to the locals are still valid.
    // Return presses the default button and gives IDOK.
    BoxParts Show(const char* text) {
        BoxParts parts;
        backend.Then([&] {
            HWND box = platform::backend::InnermostModalWindow();
            ASSERT_NE(box, nullptr);
            PaintTree(box);
            parts.box = WindowRectOf(box);
            parts.owner = WindowRectOf(owner);
            parts.client = ClientRectOf(box);
            // Button and static styles share the same low bits, so the type test alone could match
            // a button; the two known IDs are ruled out as well.
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                    GetDlgCtrlID(c) != kTextId && GetDlgCtrlID(c) != IDOK) {
                    parts.icon = InBox(box, c);
                    for (COLORREF px : PixelsOf(c, ClientRectOf(c)))
                        parts.iconIsYellow |= GetRValue(px) > 200 && GetGValue(px) > 200 &&
                                              GetBValue(px) < 80;
                }
            HWND t = GetDlgItem(box, kTextId);
            parts.text = InBox(box, t);
            RECT ink = InkBounds(t, ClientRectOf(t), kFace);
            // Turns the height of the ink into lines of 13 pixels. Ink is a little shorter than
            // its line, so 8 is added first: 11 gives 19 / 13 = 1, and two lines with 24 give 32 /
            // 13 = 2.
            parts.textLines = (ink.bottom - ink.top + 8) / 13;
            parts.ok = InBox(box, GetDlgItem(box, IDOK));
        });
        backend.Tap(VK_RETURN);
        EXPECT_EQ(MessageBoxA(owner, text, "quib-headless", MB_OK | MB_ICONEXCLAMATION), IDOK);
        EXPECT_FALSE(backend.ranDry());
        return parts;
    }

    ScriptedBackend backend;
    HWND owner = nullptr;
};

TEST_F(MessageBoxes, LongTextWrapsAndTheBoxFitsIt) {
    BoxParts p = Show(
        "DirectDraw Error "
        "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください");
    EXPECT_EQ(p.icon.left, draw::kBoxMargin);
    EXPECT_EQ(p.icon.top, draw::kBoxMargin);
    EXPECT_TRUE(p.iconIsYellow) << "the exclamation icon";
    EXPECT_EQ(p.text.left, p.icon.right + draw::kBoxIconGap);
    EXPECT_LE(p.text.right - p.text.left, draw::kBoxMaxTextWidth);
    EXPECT_EQ(p.textLines, 2);
    EXPECT_EQ(p.client.right, p.text.right + draw::kBoxTextTrail);
    // Left plus right is twice the centre, which avoids rounding by a division; the client area
    // starts at 0, so its right edge alone is its doubled centre.
    EXPECT_LE(std::abs((p.ok.left + p.ok.right) - p.client.right), 1) << "OK is centred";
    // The button goes below whichever of the icon and the text reaches further down.
    EXPECT_EQ(p.ok.top, std::max(p.icon.bottom, p.text.bottom) + draw::kBoxButtonGap);
    EXPECT_EQ(p.client.bottom, p.ok.bottom + draw::kBoxMargin);
    EXPECT_LE(std::abs((p.box.left + p.box.right) - (p.owner.left + p.owner.right)), 1)
        << "centred over the owner";
    EXPECT_LE(std::abs((p.box.top + p.box.bottom) - (p.owner.top + p.owner.bottom)), 1);
}

// One line is lower than the icon, so the icon alone decides where the button goes, and the box
// stays narrow.
TEST_F(MessageBoxes, ShortTextStaysOnOneLineBesideTheIcon) {
    BoxParts p = Show("DirectXの初期化に失敗しました");
    EXPECT_EQ(p.textLines, 1);
    // One line sits at the icon's middle.
    EXPECT_LE(std::abs((p.text.top + p.text.bottom) - (p.icon.top + p.icon.bottom)), 1);
    EXPECT_LT(p.client.right, 400);
    EXPECT_EQ(p.ok.top, p.icon.bottom + draw::kBoxButtonGap);
}

}  // namespace
