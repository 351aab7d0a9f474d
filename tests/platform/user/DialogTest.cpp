// Modeless dialogs from templates: the order of creation, focus, sizes in dialog units, the
// default close processing, and the dialog manager's keys in the application's loop.
#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"
#include "user/Dialogs.h"

namespace quibtest {
namespace {

using Modeless = HeadlessTest;

// Dialogs note their messages and handler calls in a list of strings, and the tests compare that
// list whole, by position or by count; the helper here gives the first position, or -1 for an
// absent entry. Some tests create a TestDialog directly and call it step by step. The others run
// the whole application through AfxWinMain, with an idle hook that injects keys or closes windows
// at a chosen pass, and examine the list after the loop has ended.
std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& what) {
    auto it = std::find(log.begin(), log.end(), what);
    return it == log.end() ? -1 : it - log.begin();
}

TEST_F(Modeless, InitDialogRunsInsideCreateAndTheFirstSizeAndMoveFollowAtTheEnd) {
    std::vector<std::string> log;
    TestDialog dlg(kMainDialog, &log);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    EXPECT_EQ(log, (std::vector<std::string>{"WM_INITDIALOG", "WM_SIZE 0 " + MainClientSize(),
                                             "WM_MOVE 0,0"}));
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.destroyOnCancel = false;
    dlg.DestroyWindow();
}

TEST_F(Modeless, WithoutWsVisibleNothingIsSizedUntilShown) {
    std::vector<std::string> log;
    TestDialog dlg(kHiddenDialog, &log);
    ASSERT_TRUE(dlg.Create(kHiddenDialog));
    EXPECT_EQ(log, (std::vector<std::string>{"WM_INITDIALOG"}));
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.ShowWindow(SW_SHOW);
    // The hidden template measures 100 by 80 dialog units, converted here to the pixels the log
    // shows.
    std::string size = std::to_string(DialogPixelsX(100)) + "x" + std::to_string(DialogPixelsY(80));
    // Positions 1 and 2 follow WM_INITDIALOG at 0, so nothing else was logged before the size and
    // the move.
    EXPECT_EQ(IndexOf(log, "WM_SIZE 0 " + size), 1);
    EXPECT_EQ(IndexOf(log, "WM_MOVE 0,0"), 2);
    dlg.DestroyWindow();
}

TEST_F(Modeless, ADialogWithoutControlsKeepsTheFocusItself) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    EXPECT_EQ(GetFocus(), dlg.m_hWnd);
    // The lookup has to return the C++ object that created the window, not a temporary wrapper
    // around the same handle.
    EXPECT_EQ(CWnd::FromHandle(GetFocus()), &dlg) << "the framework's permanent object";
    EXPECT_EQ(CWnd::GetFocus(), &dlg);
    dlg.DestroyWindow();
}

TEST_F(Modeless, ClientRectAndScreenPositionOfTheMainWindow) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, DialogPixelsX(275), DialogPixelsY(203)));
    CRect mapped(0, 0, 275, 203);
    // MapDialogRect converts in place, with 4 horizontal and 8 vertical units to one base unit. At
    // a base of 6 by 12 pixels, 275 by 203 would become 413 by 305.
    ASSERT_TRUE(MapDialogRect(dlg.m_hWnd, &mapped));
    EXPECT_EQ(mapped, client) << "the template's size in the dialog's own units";
    CPoint origin(0, 0);
    dlg.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(0, 0)) << "the client area sits at the window's position";
    // Reports a new position as the window system would, without a call from the program.
    platform::backend::events::Moved(dlg.m_hWnd, 30, 40);
    // Set back to zero because ClientToScreen has overwritten the point.
    origin = CPoint(0, 0);
    dlg.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(30, 40));
    dlg.DestroyWindow();
}

TEST_F(Modeless, DefaultCloseProcessingPostsCancel) {
    std::vector<std::string> log;
    TestDialog dlg(kMainDialog, &log);
    // The window has to outlive its cancel here, since the test still asks whether it is visible
    // and then destroys it itself.
    dlg.destroyOnCancel = false;
    ASSERT_TRUE(dlg.Create(kMainDialog));
    dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(dlg.cancelCount, 0) << "not at once: the command is posted";
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), IDCANCEL);
    // The handler runs from this dispatch; until then the command was merely waiting in the queue.
    DispatchMessageA(&msg);
    EXPECT_EQ(dlg.cancelCount, 1);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "EndDialog hides a modeless dialog";
    dlg.DestroyWindow();
}

TEST_F(Modeless, CancelPostedByCloseIsDroppedWhenTheWindowIsDestroyedAtOnce) {
    TestApp app;
    app.onIdle = [&](LONG) {
        // The hook acts in one pass, while idleCounts has a single entry; the later passes leave
        // the application alone.
        if (app.idleCounts.size() == 1) {
            // As the viewer's OnClose: default processing, then destroy.
            HWND main = app.m_pMainWnd->m_hWnd;
            app.dialog->SendMessage(WM_CLOSE);
            // The cancel command is already queued for the dialog. Destroying the window before
            // the loop gets to it throws the command away, which is why OnCancel is counted zero
            // times.
            DestroyWindow(main);
        }
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "OnCancel"), 0);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_DESTROY"), 1);
}

struct KeyCase {
    UINT vk;
    // The log entry the key must cause, and also the text printed for the case.
    const char* handler;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.handler; }

class ModelessKeys : public HeadlessTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ModelessKeys, GoThroughTheDialogManagerInTheApplicationsLoop) {
    TestApp app;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() == 1) {
            // Without this the cancel could destroy the dialog and end the loop by itself; the
            // test ends it with its own quit message.
            app.dialog->destroyOnCancel = false;
            platform::backend::events::Key(GetParam().vk, true);
            platform::backend::events::Key(GetParam().vk, false);
        }
        // Waiting until the third pass leaves the loop time to take the key messages before it is
        // told to quit.
        if (app.idleCounts.size() == 3) PostQuitMessage(0);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    // Exactly one entry: the press triggers the handler and the release adds no second call.
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), GetParam().handler), 1);
}

INSTANTIATE_TEST_SUITE_P(EscapeAndEnter, ModelessKeys,
                         ::testing::Values(KeyCase{VK_ESCAPE, "OnCancel"},
                                           KeyCase{VK_RETURN, "OnOK"}));

TEST_F(Modeless, EscapeInTheMainWindowEndsTheProgramWithZero) {
    TestApp app;
    app.onIdle = [&](LONG) {
        // Nothing here posts a quit message, so AfxWinMain can return only because Escape closed
        // the main window.
        if (app.idleCounts.size() == 1) platform::backend::events::Key(VK_ESCAPE, true);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(app.log.back(), "PostNcDestroy");
}

TEST_F(Modeless, FromHandleGivesTemporaryObjectsForForeignWindows) {
    // A window made without the framework, so no permanent object belongs to it.
    HWND plain = CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    CWnd* first = CWnd::FromHandle(plain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), first) << "one object per window";
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(plain);
    // The temporary object goes with its window; the dead handle no longer leads to it.
    EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
}

TEST_F(Modeless, DialogUnitsRoundToTheNearestPixel) {
    // Without font metrics: 6 x 12 pixel base units for 9 points; half pixels round up.
    EXPECT_EQ(MulDiv(275, 6, 4), 413);
    // 203 * 12 / 8 is 304.5 and gives 305; -5 * 6 / 4 is -7.5 and gives -8.
    EXPECT_EQ(MulDiv(203, 12, 8), 305);
    EXPECT_EQ(MulDiv(-5, 6, 4), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    SIZE base = platform::user::DialogBaseUnits("ＭＳ Ｐゴシック", 9);
    // The exact size depends on the font found, so the test asks just for a positive width and a
    // greater height.
    EXPECT_GT(base.cx, 0);
    EXPECT_GT(base.cy, base.cx);
}

TEST_F(Modeless, MissingTemplateFailsCreate) {
    // No template has this number. The handle stays null, so there is no window to destroy at the
    // end.
    TestDialog dlg(999, nullptr);
    EXPECT_FALSE(dlg.Create(999));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
}  // namespace quibtest
