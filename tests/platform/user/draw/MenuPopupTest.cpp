// The system menu as a popup window: opened by Alt+Space, Shift+F10 and the right button,
// drawn, driven by keys and the mouse, and ending in WM_SYSCOMMAND.
#include "user/draw/MenuPopup.h"

#include <vector>

#include <gtest/gtest.h>

#include "ScriptedBackend.h"
#include "WindowPixels.h"
#include "user/Paint.h"

using namespace quibtest;
namespace draw = platform::user::draw;

namespace {

constexpr UINT kAbout = 16;
constexpr COLORREF kFace = platform::user::kDialogColor;
// Written out here, not taken from a header as kFace is, so a new highlight colour in the drawing
// has to be repeated here.
constexpr COLORREF kHighlight = RGB(10, 36, 106);

// What the owner window has heard during one test. OwnerProc fills it in, and stop tells the loop
// in Run to end.
struct Record {
    std::vector<WPARAM> sysCommands;
    std::vector<WPARAM> commands;
    int leftPresses = 0;
    bool stop = false;
};
// Global because a window procedure has no access to the fixture; SetUp clears it so that nothing
// carries over between tests.
Record g_record;

// Notes the commands and swallows them, so that choosing Move or Close doesn't really move or
// close the owner. The first command that isn't a request to open the menu also ends the loop.
LRESULT CALLBACK OwnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SYSCOMMAND:
        g_record.sysCommands.push_back(wParam);
        // SC_KEYMENU and SC_MOUSEMENU ask for the menu itself, so they go on to DefWindowProcA
        // without setting stop. The mask drops the low four bits, which the system may have set.
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU) break;
        g_record.stop = true;
        return 0;
    case WM_COMMAND:
        g_record.commands.push_back(wParam);
        g_record.stop = true;
        return 0;
    case WM_LBUTTONDOWN: ++g_record.leftPresses; return 0;
    // The message Finish posts to end a script in which no command is chosen.
    case WM_APP: g_record.stop = true; return 0;
    default: break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Each test queues its input and checks on the backend first and then starts the message loop,
// because the menu exists only while messages are being handled. Checks on the open menu therefore
// sit inside Then steps.
class SystemMenuPopup : public ::testing::Test {
protected:
    void SetUp() override {
        g_record = Record{};
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "QuibMenuTestOwner";
        // A system colour used as a class brush is passed as its index plus one, so that index 0
        // isn't taken for no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        WNDCLASSA existing{};
        // The class outlives each test, and registering the same name again would fail.
        if (!GetClassInfoA(nullptr, wc.lpszClassName, &existing)) RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "Quib", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        // With FALSE this returns the window's own copy of the system menu, so the two added items
        // affect this owner alone. They become rows 7 and 8.
        HMENU menu = GetSystemMenu(owner, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kAbout, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...");
        ShowWindow(owner, SW_SHOW);
        // Scripted keys are meant for the active window, so no test makes sense unless the owner
        // is active.
        ASSERT_EQ(GetActiveWindow(), owner);
    }

    // The program's loop, until the owner hears a command or the steps run out.
    void Run() {
        MSG msg;
        // The flag is tested before the next message is fetched; the other way round, the loop
        // would wait for another message after the command had already arrived.
        while (!g_record.stop && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_FALSE(backend.ranDry()) << "the script ran out before the menu ended";
    }

    // Needed when the menu is dismissed without a command, as nothing else would set stop and Run
    // would use up the script and report a failure.
    void Finish() {
        backend.Then([this] { PostMessageA(owner, WM_APP, 0, 0); });
    }

    // Gives null for no menu and for several, so a window returned here is the only one open.
    HWND Popup() {
        std::vector<HWND> popups = TopLevelsOfClass(draw::kMenuClass);
        return popups.size() == 1 ? popups[0] : nullptr;
    }

    // Alt is let go only after the space has been tapped, so its release arrives with the menu
    // already opened and must not close it.
    void OpenWithAltSpace() {
        backend.Key(VK_MENU, true);
        backend.Tap(VK_SPACE);
        backend.Key(VK_MENU, false);
    }

    // The rows of the open menu.
    draw::MenuGeometry Geometry() {
        // Measured afresh from the menu's items, not asked of the popup; the picture test checks
        // that both sizes agree.
        return draw::MeasureMenu(draw::ReadMenu(GetSystemMenu(owner, FALSE)));
    }

    // The owner's client corner in screen coordinates, where a menu opened from the keyboard
    // appears.
    POINT ClientOrigin() {
        POINT p{0, 0};
        ClientToScreen(owner, &p);
        return p;
    }

    ScriptedBackend backend;
    HWND owner = nullptr;
};

// The step runs while the menu is open. The seen flag is set there and checked after the loop,
// since a step that was never reached would otherwise pass unnoticed.
TEST_F(SystemMenuPopup, AltSpaceOpensItAtTheTopLeftAndAMnemonicSendsTheCommand) {
    OpenWithAltSpace();
    bool seen = false;
    backend.Then([&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        seen = true;
        RECT r = WindowRectOf(popup);
        POINT origin = ClientOrigin();
        EXPECT_EQ(r.left, origin.x);
        EXPECT_EQ(r.top, origin.y);
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_EQ(platform::backend::TopLevelWindowsBottomToTop().back(), popup);
        EXPECT_EQ(GetActiveWindow(), owner) << "the popup must not take the activation";
        EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    });
    backend.Tap('A');
    Run();
    EXPECT_TRUE(seen);
    ASSERT_FALSE(g_record.sysCommands.empty());
    // The last entry is compared because the request to open the menu was recorded before it.
    EXPECT_EQ(g_record.sysCommands.back(), kAbout);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(SystemMenuPopup, AltReleasedAfterOpeningKeepsItOpenAndEscapeClosesIt) {
    OpenWithAltSpace();
    bool open = false;
    backend.Then([&] { open = Popup() != nullptr; });
    backend.Tap(VK_ESCAPE);
    backend.Then([&] { EXPECT_EQ(Popup(), nullptr); });
    Finish();
    Run();
    EXPECT_TRUE(open);
    ASSERT_EQ(g_record.sysCommands.size(), 1u);  // SC_KEYMENU only
    EXPECT_EQ(g_record.sysCommands[0] & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
}

// The first Down lands on row 0 and the second on row 1, which is Move.
TEST_F(SystemMenuPopup, ArrowsAndEnterChooseMove) {
    OpenWithAltSpace();
    backend.Tap(VK_DOWN);  // Restore: greyed in a normal window, but highlighted
    backend.Tap(VK_DOWN);
    backend.Tap(VK_RETURN);
    Run();
    ASSERT_FALSE(g_record.sysCommands.empty());
    EXPECT_EQ(g_record.sysCommands.back(), static_cast<WPARAM>(SC_MOVE));
    // The keys were the menu's: a program polling the keyboard does not find them pressed.
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
}

// Button 1 is the right one. The click is given in client coordinates, so the popup is expected at
// the client corner plus 50 and 60. Opening it this way sends the owner no WM_SYSCOMMAND.
TEST_F(SystemMenuPopup, RightButtonOpensItAtThePointer) {
    backend.Mouse(owner, 1, true, 50, 60);
    backend.Mouse(owner, 1, false, 50, 60);
    backend.Then([&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        RECT r = WindowRectOf(popup);
        POINT origin = ClientOrigin();
        EXPECT_EQ(r.left, origin.x + 50);
        EXPECT_EQ(r.top, origin.y + 60);
    });
    backend.Tap(VK_ESCAPE);
    Finish();
    Run();
    EXPECT_TRUE(g_record.sysCommands.empty());
}

TEST_F(SystemMenuPopup, ShiftF10OpensItAndAClickOnAnItemChoosesIt) {
    backend.Key(VK_SHIFT, true);
    backend.Tap(VK_F10);
    backend.Key(VK_SHIFT, false);
    backend.Then([&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        RECT r = WindowRectOf(popup);
        POINT origin = ClientOrigin();
        EXPECT_EQ(r.left, origin.x);
        EXPECT_EQ(r.top, origin.y);
        draw::MenuGeometry g = Geometry();
        const RECT& about = g.rows.back();
        const int x = (about.left + about.right) / 2, y = (about.top + about.bottom) / 2;
        // Sent from inside the step because the popup's handle isn't known before it opens. The
        // point is the middle of the last row, in the popup's client coordinates.
        platform::backend::events::MouseMove(popup, x, y);
        platform::backend::events::MouseButton(popup, 0, true, x, y);
        platform::backend::events::MouseButton(popup, 0, false, x, y);
    });
    Run();
    ASSERT_FALSE(g_record.sysCommands.empty());
    EXPECT_EQ(g_record.sysCommands.back(), kAbout);
}

// The press on the owner closes the menu but must not reach the owner as a click, hence no left
// presses. The one system command is the request that opened the menu.
TEST_F(SystemMenuPopup, ClickOutsideDismissesAndIsEaten) {
    OpenWithAltSpace();
    backend.Mouse(owner, 0, true, 300, 250);
    backend.Mouse(owner, 0, false, 300, 250);
    backend.Then([&] { EXPECT_EQ(Popup(), nullptr); });
    Finish();
    Run();
    EXPECT_EQ(g_record.leftPresses, 0);
    EXPECT_EQ(g_record.sysCommands.size(), 1u);
}

TEST_F(SystemMenuPopup, LosingTheKeyboardDismisses) {
    OpenWithAltSpace();
    // The loss of focus and the check are separate steps, so the menu gets to handle the event in
    // between.
    backend.Then([&] { platform::backend::events::Focus(owner, false); });
    backend.Then([&] { EXPECT_EQ(Popup(), nullptr); });
    Finish();
    Run();
    EXPECT_EQ(g_record.sysCommands.size(), 1u);
}

// WM_CLOSE falls through OwnerProc to the default handling, which destroys the owner. Finish would
// then have no window to post to, so the second step sets stop itself and posts a quit message to
// release a waiting GetMessageA.
TEST_F(SystemMenuPopup, DestroyingTheOwnerEndsTheMenu) {
    OpenWithAltSpace();
    backend.Then([&] { PostMessageA(owner, WM_CLOSE, 0, 0); });
    backend.Then([&] {
        g_record.stop = true;
        PostQuitMessage(0);
    });
    Run();
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(SystemMenuPopup, PictureShowsHighlightSeparatorsGreyedItemAndAccelerator) {
    OpenWithAltSpace();
    backend.Tap(VK_DOWN);
    backend.Tap(VK_DOWN);
    backend.Then([&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        draw::MenuGeometry g = Geometry();
        RECT client = ClientRectOf(popup);
        ASSERT_EQ(client.right, g.size.cx);
        ASSERT_EQ(client.bottom, g.size.cy);
        // Seven standard rows plus the separator and About added in SetUp.
        ASSERT_EQ(g.rows.size(), 9u);
        // Paints before any pixel is read, so the checks see the highlight after the second Down.
        PaintTree(popup);
        // Frame: face and white along the top-left, dark along the bottom-right.
        EXPECT_EQ(PixelAt(popup, 5, 0), kFace);
        EXPECT_EQ(PixelAt(popup, 5, 1), RGB(255, 255, 255));
        EXPECT_EQ(PixelAt(popup, 5, client.bottom - 1), RGB(64, 64, 64));
        EXPECT_EQ(PixelAt(popup, 5, client.bottom - 2), RGB(128, 128, 128));
        // The second row (Move) is highlighted, its neighbours are not.
        const int x = g.rows[1].left + 2;
        auto mid = [&](int row) {
            return static_cast<int>((g.rows[row].top + g.rows[row].bottom) / 2);
        };
        // Two pixels in from the row's left edge lies in the check column, clear of the label, so
        // the plain background colour is read.
        EXPECT_EQ(PixelAt(popup, x, mid(1)), kHighlight);
        EXPECT_EQ(PixelAt(popup, x, mid(0)), kFace);
        EXPECT_EQ(PixelAt(popup, x, mid(2)), kFace);
        int white = 0;
        for (COLORREF c : PixelsOf(popup, g.rows[1])) white += c == RGB(255, 255, 255);
        EXPECT_GT(white, 20) << "the highlighted label is white";
        // Separators: a shadow line over a white one.
        const int y = g.rows[5].top + (g.rows[5].bottom - g.rows[5].top) / 2 - 1;
        EXPECT_EQ(PixelAt(popup, 30, y), RGB(128, 128, 128));
        EXPECT_EQ(PixelAt(popup, 30, y + 1), RGB(255, 255, 255));
        // Restore is greyed: etched grey and white, no black.
        int grey = 0, black = 0;
        for (COLORREF c : PixelsOf(popup, g.rows[0]))
            grey += c == RGB(128, 128, 128), black += c == RGB(0, 0, 0);
        EXPECT_GT(grey, 10);
        EXPECT_EQ(black, 0);
        // "Alt+F4" ends at the accelerator column's right edge.
        const RECT& close = g.rows[6];
        // The strip starts 20 pixels past the middle between the label's left and the
        // accelerator's right, to leave out the label, and stops 3 pixels short of the popup's
        // edge, so the frame isn't taken for ink.
        RECT right{(g.labelLeft + g.acceleratorRight) / 2 + 20, close.top, g.size.cx - 3,
                   close.bottom};
        RECT ink = InkBounds(popup, right, kFace);
        ASSERT_LT(ink.left, ink.right) << "no accelerator drawn";
        // A few pixels of play, since a glyph's ink needn't end exactly where its advance width
        // does.
        EXPECT_GE(ink.right, g.acceleratorRight - 2);
        EXPECT_LE(ink.right, g.acceleratorRight + 1);
    });
    backend.Tap(VK_ESCAPE);
    Finish();
    Run();
}

// The S is queued first because TrackPopupMenu returns only when the menu has ended. Without
// TPM_RETURNCMD the choice is posted as WM_COMMAND, so Run is needed afterwards to deliver it.
TEST_F(SystemMenuPopup, OrdinaryPopupMenusPostTheirCommand) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 200, "&First");
    AppendMenuA(menu, MF_STRING, 201, "&Second");
    backend.Tap('S');
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 120, 100, 0, owner, nullptr));
    Run();
    ASSERT_EQ(g_record.commands.size(), 1u);
    EXPECT_EQ(g_record.commands[0], 201u);
    // This menu belongs to no window, so nothing else would free it.
    DestroyMenu(menu);
}

// The menu is asked for at 1000, 760 and has no room to the right or below, so its bottom-right
// corner lands on that point. With TPM_RETURNCMD the call returns the chosen command, 0 after
// Escape. It handles the messages itself, so Run isn't used and the script is checked here.
TEST_F(SystemMenuPopup, MenusNearTheScreenEdgeOpenInwards) {
    HMENU menu = GetSystemMenu(owner, FALSE);
    backend.Then([&] {
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr);
        RECT r = WindowRectOf(popup);
        EXPECT_EQ(r.right, 1000);
        EXPECT_EQ(r.bottom, 760);
    });
    backend.Tap(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 1000, 760, 0, owner, nullptr), 0);
    EXPECT_FALSE(backend.ranDry());
}

}  // namespace
