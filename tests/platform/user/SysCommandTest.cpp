// The system menu and WM_SYSCOMMAND's default processing: close, minimise, maximise, restore.
#include <algorithm>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

using SysCommand = HeadlessTest;

// One menu entry as read back from the menu; a separator shows as id 0 with empty text.
struct Item {
    UINT id;
    std::string text;
};

// Reads the entries by position, since separators have no id of their own to look up. The result
// is a snapshot, so it must be taken again after the menu changes.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Cleared for each entry, so one without text yields an empty string and not its
        // predecessor's. Longer texts are cut to 63 bytes.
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
    // Has to stop the test on a mismatch, because the loop below indexes expected by the size of
    // items.
    ASSERT_EQ(items.size(), 7u);
    const Item expected[] = {{SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"},
                             {SC_SIZE, "サイズ変更(&S)"},          {SC_MINIMIZE, "最小化(&N)"},
                             {SC_MAXIMIZE, "最大化(&X)"},          {0, ""},
                             {SC_CLOSE, "閉じる(&C)\tAlt+F4"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
    }
    EXPECT_TRUE(GetMenuState(menu->m_hMenu, 5, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(dlg.GetSystemMenu(FALSE), menu) << "the same menu every time";

    ASSERT_TRUE(menu->AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu->AppendMenu(MF_STRING, 0x10, "About..."));
    items = Items(menu->m_hMenu);
    ASSERT_EQ(items.size(), 9u);
    // The appended separator takes position 7 and the new command position 8, after the seven
    // standard entries.
    EXPECT_EQ(items[8].id, 0x10u);
    EXPECT_EQ(items[8].text, "About...");
    dlg.DestroyWindow();
}

// A dialog with neither a sizing border nor minimise and maximise boxes keeps three entries, Move
// first and Close last.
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

// Each idle call checks the outcome of the previous command and issues the next, so the window has
// handled one command before the other is sent. The number of idle calls so far serves as the
// state.
TEST_F(SysCommand, MinimiseMaximiseAndRestoreReportSizesAndMoveTheFocus) {
    TestApp app;
    std::vector<std::string> afterMinimize, afterRestore, afterMaximize;
    // A non-null start value, so the null expected later can only come from GetFocus while the
    // window was minimised.
    HWND focusWhileMinimized = reinterpret_cast<HWND>(1);
    app.onIdle = [&](LONG) {
        // The main window may already be gone in idle calls that follow the close.
        HWND main = app.m_pMainWnd ? app.m_pMainWnd->m_hWnd : nullptr;
        switch (app.idleCounts.size()) {
        case 1:
            // Drops the start-up messages, so the next step sees only what minimising caused.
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
            // The log is not cleared after this, so the counts of WM_CLOSE and OnCancel at the end
            // cover the closing.
            platform::backend::events::SysCommand(main, SC_CLOSE);
            break;
        default: break;
        }
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0) << "the close box ends the program";
    // The first number is the WM_SIZE type: 1 for minimised, 0 for restored, 2 for maximised. A
    // minimised window reports an empty client area.
    EXPECT_EQ(afterMinimize, (std::vector<std::string>{"WM_SIZE 1 0x0"}));
    EXPECT_EQ(focusWhileMinimized, nullptr);
    EXPECT_EQ(afterRestore, (std::vector<std::string>{"WM_SIZE 0 " + MainClientSize()}));
    EXPECT_EQ(afterMaximize, (std::vector<std::string>{"WM_SIZE 2 640x480"}));
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_CLOSE"), 1);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "OnCancel"), 1) << "close posts Cancel";
}

TEST_F(SysCommand, IconsSetThroughWmSetIconAreKeptBigAndSmall) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIcon)
                             : ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(kIcon));
    ASSERT_NE(icon, nullptr);
    // SetIcon returns the icon it replaces. Null from the second call as well shows that the big
    // and small icons are kept apart.
    EXPECT_EQ(dlg.SetIcon(icon, TRUE), nullptr);
    EXPECT_EQ(dlg.SetIcon(icon, FALSE), nullptr);
    EXPECT_EQ(dlg.GetIcon(TRUE), icon);
    EXPECT_EQ(dlg.GetIcon(FALSE), icon);
    // "#128" is the text form of resource number 128 and must find the same icon as kIcon.
    EXPECT_EQ(::LoadIconA(GetModuleHandleA(nullptr), "#128"), icon) << "one shared handle per icon";
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace quibtest
