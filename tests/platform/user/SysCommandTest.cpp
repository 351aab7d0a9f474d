// The system menu and WM_SYSCOMMAND's default processing: close, minimise, maximise, restore.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

using SysCommand = HeadlessTest;

// One menu entry as read back from a menu. A separator reads back as identifier 0 with an empty
// text, which is how the expected table below spells it.
struct Item {
    UINT id;
    std::string text;
};

// Walks the menu by position, since a separator has no identifier to look it up by. The buffer is
// zeroed for each entry, so an entry without text yields an empty string; a text longer than 63
// bytes would be cut.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text});
    }
    return items;
}

TEST_F(SysCommand, SystemMenuOfAnOverlappedWindowHasTheStandardItems) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    CMenu* menu = dlg.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<Item> items = Items(menu->m_hMenu);
    // Must stop the test on a mismatch: the loop below indexes the seven expected entries by
    // items.size(), so a longer menu would read past them.
    ASSERT_EQ(items.size(), 7u);
    const Item expected[] = {{SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"},
                             {SC_SIZE, "サイズ変更(&S)"},          {SC_MINIMIZE, "最小化(&N)"},
                             {SC_MAXIMIZE, "最大化(&X)"},          {0, ""},
                             {SC_CLOSE, "閉じる(&C)\tAlt+F4"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
    }
    // Position 5, counted from 0, lies between Maximise and Close. The flag is checked as well
    // because identifier 0 and an empty text do not prove that the entry is a separator.
    EXPECT_TRUE(GetMenuState(menu->m_hMenu, 5, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(dlg.GetSystemMenu(FALSE), menu) << "the same menu every time";

    ASSERT_TRUE(menu->AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu->AppendMenu(MF_STRING, 0x10, "About..."));
    items = Items(menu->m_hMenu);
    // Seven standard entries plus the two appended: the separator lands at index 7 and About at
    // index 8.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[8].id, 0x10u);
    EXPECT_EQ(items[8].text, "About...");
    dlg.DestroyWindow();
}

TEST_F(SysCommand, PopupWithoutBoxesHasMoveAndCloseOnly) {
    HWND box = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kModalBox), nullptr, nullptr, 0);
    ASSERT_NE(box, nullptr);
    std::vector<Item> items = Items(GetSystemMenu(box, FALSE));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, static_cast<UINT>(SC_MOVE));
    EXPECT_EQ(items[2].id, static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(GetSystemMenu(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                            nullptr, nullptr),
                            FALSE),
              nullptr)
        << "no WS_SYSMENU, no system menu";
}

TEST_F(SysCommand, MinimiseMaximiseAndRestoreReportSizesAndMoveTheFocus) {
    TestApp app;
    std::vector<std::string> afterMinimize, afterRestore, afterMaximize;
    // A non-null marker that is no real window, so the null expected at the end can only come from
    // step 2 having stored GetFocus().
    HWND focusWhileMinimized = reinterpret_cast<HWND>(1);
    app.onIdle = [&](LONG) {
        HWND main = app.m_pMainWnd ? app.m_pMainWnd->m_hWnd : nullptr;
        // The number of idle calls so far serves as the step number. Each step reads what the
        // previous step's command caused, then issues the next command, so the order of the cases
        // is the order of the scenario.
        switch (app.idleCounts.size()) {
        case 1:
            // Drops what was logged while the window came up, leaving step 2 with the effects of
            // the minimise alone.
            app.log.clear();
            platform::backend::events::SysCommand(main, SC_MINIMIZE);
            break;
        case 2:
            afterMinimize = app.log;
            focusWhileMinimized = GetFocus();
            EXPECT_TRUE(IsIconic(main));
            app.log.clear();
            platform::backend::events::SysCommand(main, SC_RESTORE);
            break;
        case 3:
            afterRestore = app.log;
            EXPECT_EQ(GetFocus(), main);
            app.log.clear();
            platform::backend::events::SysCommand(main, SC_MAXIMIZE);
            break;
        case 4:
            afterMaximize = app.log;
            EXPECT_TRUE(IsZoomed(main));
            platform::backend::events::SysCommand(main, SC_CLOSE);
            break;
        default: break;
        }
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0) << "the close box ends the program";
    // Compared after the loop has ended. A step that never ran leaves its list empty and fails
    // here.
    EXPECT_EQ(afterMinimize, (std::vector<std::string>{"WM_SIZE 1 0x0"}));
    EXPECT_EQ(focusWhileMinimized, nullptr);
    EXPECT_EQ(afterRestore, (std::vector<std::string>{"WM_SIZE 0 " + MainClientSize()}));
    EXPECT_EQ(afterMaximize, (std::vector<std::string>{"WM_SIZE 2 640x480"}));
    // Counted rather than compared whole, because step 4 does not clear the log and it still holds
    // the maximise entry.
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_CLOSE"), 1);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "OnCancel"), 1) << "close posts Cancel";
}

// A desktop that notes what the window layer asks of it: where a window goes, and its state.
class NotingDesktop final : public platform::backend::headless::HeadlessBackend {
public:
    NotingDesktop() : HeadlessBackend({640, 480, 32}) {}
    // Turns the edges into a size: left 100, top 80, right 400, bottom 280 is noted as "place
    // 100,80 300x200". The request is only noted, not passed on to the base class.
    void SetTopLevelClientRect(HWND, const RECT& r) override {
        asked.push_back("place " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                        std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
    }
    // The names are indexed by the enumerator's value, so they must stay in the order of ShowState
    // and cover each of its values.
    void SetTopLevelShowState(HWND, platform::backend::ShowState state) override {
        const char* names[] = {"normal", "minimized", "maximized"};
        asked.push_back(std::string("state ") + names[static_cast<int>(state)]);
    }
    std::vector<std::string> asked;
};

// The main window at 100, 80 with a 300 x 200 client area, on a desktop that notes what it is
// asked.
class ShowStates : public SysCommand {
protected:
    // The noting desktop has to be installed before the dialog is created, so that the window's
    // requests reach it from the start.
    void SetUp() override {
        SysCommand::SetUp();
        desktop.SetDriver([this](DWORD timeout) { Pump(timeout); });
        platform::backend::SetBackend(&desktop);
        ASSERT_TRUE(dlg.Create(kMainDialog));
        hWnd = dlg.m_hWnd;
        MoveWindow(hWnd, 100, 80, 300, 200, TRUE);
        // Forgets the requests made by creating and moving the window; each test then sees only
        // those its own commands cause.
        desktop.asked.clear();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped at its assertion, in which case hWnd is
        // still null and there is nothing to destroy.
        if (IsWindow(hWnd)) dlg.DestroyWindow();
        SysCommand::TearDown();
    }
    // Sent, not posted: the command has been handled on return, so expectations can follow
    // directly.
    void Command(UINT command) { SendMessageA(hWnd, WM_SYSCOMMAND, command, 0); }
    std::string Place() {
        RECT r{};
        GetWindowRect(hWnd, &r);
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    }

    // Declared before dlg and therefore destroyed after it.
    NotingDesktop desktop;
    TestDialog dlg{kMainDialog, nullptr};
    HWND hWnd = nullptr;
};

TEST_F(ShowStates, MinimisedFromTheMenuTheDesktopKeepsTheSizeForTheWayBack) {
    Command(SC_MINIMIZE);
    EXPECT_EQ(desktop.asked, (std::vector<std::string>{"state minimized"}))
        << "no empty client area for the desktop";
    // The desktop brings it back (its taskbar), then the menu minimises and restores it.
    platform::backend::events::ShowStateChanged(hWnd, platform::backend::ShowState::Normal);
    EXPECT_EQ(Place(), "100,80 300x200");
    Command(SC_MINIMIZE);
    Command(SC_RESTORE);
    // The log runs on from the first minimise. The desktop's own restore adds no entry, since the
    // window layer must not ask for a state the desktop has just reported.
    EXPECT_EQ(desktop.asked, (std::vector<std::string>{"state minimized", "state minimized",
                                                       "state normal", "place 100,80 300x200"}));
    EXPECT_EQ(Place(), "100,80 300x200");
    EXPECT_FALSE(IsIconic(hWnd));
}

TEST_F(ShowStates, MaximiseThenRestoreReturnsToExactlyThePlaceLeft) {
    // Repeated so that a restore place overwritten by the maximised 1,20 638x455 would show up, at
    // the latest in the following cycle.
    for (int cycle = 0; cycle < 3; ++cycle) {
        desktop.asked.clear();
        Command(SC_MAXIMIZE);
        EXPECT_EQ(desktop.asked, (std::vector<std::string>{"state maximized"}))
            << "the desktop decides a maximised window's room";
        // Its window manager keeps a title bar and a frame on the screen.
        platform::backend::events::Moved(hWnd, 1, 20);
        platform::backend::events::Resized(hWnd, 638, 455);
        EXPECT_EQ(Place(), "1,20 638x455");
        Command(SC_RESTORE);
        EXPECT_EQ(desktop.asked, (std::vector<std::string>{"state maximized", "state normal",
                                                           "place 100,80 300x200"}))
            << "cycle " << cycle;
        EXPECT_EQ(Place(), "100,80 300x200") << "cycle " << cycle;
    }
}

TEST_F(SysCommand, IconsSetThroughWmSetIconAreKeptBigAndSmall) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIcon)
                             : ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(kIcon));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(dlg.SetIcon(icon, TRUE), nullptr);
    // SetIcon returns the icon it replaces. Null here, after the big icon was set, shows that the
    // two sizes are kept apart.
    EXPECT_EQ(dlg.SetIcon(icon, FALSE), nullptr);
    EXPECT_EQ(dlg.GetIcon(TRUE), icon);
    EXPECT_EQ(dlg.GetIcon(FALSE), icon);
    // "#128" is the string form of integer resource 128, so this comparison relies on kIcon being
    // 128.
    EXPECT_EQ(::LoadIconA(GetModuleHandleA(nullptr), "#128"), icon) << "one shared handle per icon";
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace quibtest
