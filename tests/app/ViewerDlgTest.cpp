// The main window: its construction, what OnInitDialog adds, the size and icon handlers.
#include <vector>

#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "app/IconPlacement.h"
#include "res/resource.h"

namespace {

using shell_test::LiveViewer;

// The dialog object is built without creating a window, so m_hWnd stays null, and the application
// does not learn of it either: m_pViewer is still null afterwards. The constructor does load the
// icon, which is compared with the handle that the application gives for IDR_MAINFRAME.
TEST(ViewerDlgConstruction, StartsWithNothingLoadedAndNoClientSize) {
    CViewerApp app;
    CViewerDlg dlg(nullptr);
    EXPECT_EQ(dlg.m_width, 0);
    EXPECT_EQ(dlg.m_height, 0);
    EXPECT_EQ(dlg.m_pScene, nullptr);
    EXPECT_EQ(dlg.m_pCamera, nullptr);
    for (const Texture& tex : dlg.m_tex) {
        EXPECT_EQ(tex.pSrcSurface, nullptr);
        EXPECT_EQ(tex.pTexSurface, nullptr);
        EXPECT_EQ(tex.pPalette, nullptr);
        EXPECT_EQ(tex.hTexture, 0u);
        EXPECT_EQ(tex.hMaterial, 0u);
        EXPECT_EQ(tex.pMaterial, nullptr);
    }
    EXPECT_NE(dlg.m_hIcon, nullptr);
    EXPECT_EQ(dlg.m_hIcon, app.LoadIcon(IDR_MAINFRAME));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(app.m_pViewer, nullptr);
}

// The members follow one another in the order the rendering code and the tables rely on.
TEST(ViewerDlgConstruction, MembersAreLaidOutInOrder) {
    CViewerApp app;
    CViewerDlg dlg(nullptr);
    // Members of unrelated types are compared by address, so each one is taken as const void*. A
    // member that is added or moved has to keep its place in this list.
    const void* order[] = {
        &dlg.m_bNeedSetup, &dlg.m_rot,         &dlg.m_pitch,       &dlg.m_roll,   &dlg.m_yaw,
        &dlg.m_camX,       &dlg.m_camY,        &dlg.m_camZ,        &dlg.m_width,  &dlg.m_height,
        &dlg.m_texMode,    &dlg.m_capU,        &dlg.m_capV,        &dlg.m_cylU,   &dlg.m_cylV,
        &dlg.m_floorU,     &dlg.m_floorV,      &dlg.m_tex,         &dlg.m_pScene, &dlg.m_pCamera,
        &dlg.m_bgMaterial, &dlg.m_hBgMaterial, &dlg.m_pBgMaterial, &dlg.m_hIcon,
    };
    // Starts at 1 because each entry is compared with the one before it. The test asks for rising
    // addresses, not exact offsets, so padding between members is accepted.
    for (std::size_t i = 1; i < std::size(order); i++)
        EXPECT_LT(static_cast<const char*>(order[i - 1]), static_cast<const char*>(order[i]))
            << "member " << i;
    // Adding 1 to the CDialog pointer gives the address just past the base part, so the first
    // member has to begin at or after that point.
    EXPECT_GE(static_cast<const void*>(&dlg.m_bNeedSetup),
              static_cast<const void*>(static_cast<CDialog*>(&dlg) + 1));
}

TEST_F(LiveViewer, InitialisationRegistersTheWindowBeforeItsFirstSize) {
    EXPECT_EQ(app->m_pMainWnd, dlg);
    EXPECT_EQ(dlg->m_bNeedSetup, 1);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(CWnd::FromHandle(::GetFocus()), dlg);
    // The size handler has run since, with the client size.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // Without this check the two comparisons below could hold with a client size of 0, the value
    // the constructor leaves.
    EXPECT_GT(client.right, 0);
    EXPECT_EQ(dlg->m_width, client.right);
    EXPECT_EQ(dlg->m_height, client.bottom);
    // The tables were made before it, while the size was still 0.
    EXPECT_EQ(dlg->m_cylU[0][0][0], 0.419921875);
    EXPECT_EQ(dlg->m_capV[0], 0.2421875);
}

TEST_F(LiveViewer, SystemMenuEndsWithTheAboutItem) {
    // FALSE asks for the window's own copy of the system menu, the one that carries the added
    // items; TRUE would reset it to the default menu.
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = ::GetMenuItemCount(menu);
    // The checks below address the last two positions, count - 2 and count - 1, so both must
    // exist.
    ASSERT_GE(count, 2);
    EXPECT_TRUE(::GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    char text[128] = {};
    ::GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Sorvel のﾊﾞｰｼﾞｮﾝ情報(&A)...");
}

TEST_F(LiveViewer, BothIconsAndTheDragIconAreTheApplicationIcon) {
    // The icons are read back by message, so the test sees what the window answers and not merely
    // what the member holds.
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0)), dlg->m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0)),
              dlg->m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(hwnd, WM_QUERYDRAGICON, 0, 0)), dlg->m_hIcon);
}

struct SizeCase {
    // The size message's kind and client size, and whether the handler is expected to store that
    // size and ask for a setup.
    UINT type;
    int cx, cy;
    bool acts;
};

// Only the sizes count: the kind of change is not looked at.
TEST_F(LiveViewer, SizeMessagesWithAZeroSideChangeNothing) {
    // The 320 x 240 row comes twice: the same size again still asks for a setup. The minimised 1 x
    // 1 row acts as well, although its kind is the same as in the first row.
    const SizeCase cases[] = {
        {SIZE_MINIMIZED, 0, 0, false},   {SIZE_RESTORED, 0, 0, false},
        {SIZE_RESTORED, 0, 240, false},  {SIZE_RESTORED, 320, 0, false},
        {SIZE_RESTORED, 320, 240, true}, {SIZE_RESTORED, 320, 240, true},
        {SIZE_MINIMIZED, 1, 1, true},    {SIZE_MAXIMIZED, 640, 480, true},
    };
    for (const SizeCase& c : cases) {
        // The window is shared by all rows, so the size a row must keep is whatever the previous
        // one left. That is why it is read here and not once before the loop.
        const int width = dlg->m_width, height = dlg->m_height;
        // Cleared before each message, so that a 1 afterwards can come from this message alone.
        dlg->m_bNeedSetup = 0;
        ::SendMessageA(hwnd, WM_SIZE, c.type, MAKELPARAM(c.cx, c.cy));
        EXPECT_EQ(dlg->m_bNeedSetup, c.acts ? 1 : 0) << c.cx << " x " << c.cy;
        EXPECT_EQ(dlg->m_width, c.acts ? c.cx : width) << c.cx << " x " << c.cy;
        EXPECT_EQ(dlg->m_height, c.acts ? c.cy : height) << c.cx << " x " << c.cy;
    }
}

TEST_F(LiveViewer, MinimisingKeepsTheSizeAndRestoringAsksForASetup) {
    const int width = dlg->m_width, height = dlg->m_height;
    dlg->m_bNeedSetup = 0;
    ::ShowWindow(hwnd, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(hwnd));
    EXPECT_EQ(dlg->m_bNeedSetup, 0);
    EXPECT_EQ(dlg->m_width, width);
    EXPECT_EQ(dlg->m_height, height);
    ::ShowWindow(hwnd, SW_RESTORE);
    // The setup is requested even though the window returns to the width it had before.
    EXPECT_EQ(dlg->m_bNeedSetup, 1);
    EXPECT_EQ(dlg->m_width, width);
}

TEST_F(LiveViewer, WindowManagerResizeReachesTheCamera) {
    // Enters through the backend's resize event instead of a hand-made WM_SIZE. No messages are
    // pumped in between, so the new size must have arrived by the time this call returns.
    platform::backend::events::Resized(hwnd, 200, 100);
    EXPECT_EQ(dlg->m_width, 200);
    EXPECT_EQ(dlg->m_height, 100);
}

// IDOK is the command a dialog gets for Enter, and the stock CDialog handler would end the dialog.
// Here the window has to survive, stay visible and keep the focus.
TEST_F(LiveViewer, EnterLeavesTheWindowAsItIs) {
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(CWnd::FromHandle(::GetFocus()), dlg);
}

// WM_CLOSE destroys the window at once. The IDCANCEL that the dialog's close processing posts
// finds no window: the queue then delivers nothing but the quit message.
TEST_F(LiveViewer, CloseDestroysOnceAndTheCancelIsDropped) {
    ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(session->backend.DestroyedCount(hwnd), 1);
    EXPECT_EQ(app->m_pMainWnd, nullptr);

    // Collects the messages left after the close, in order. The exact comparison below fails if a
    // WM_COMMAND or a second quit message comes through.
    std::vector<UINT> delivered;
    MSG msg{};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        delivered.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 0u);
        }
        ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(delivered, std::vector<UINT>{WM_QUIT});
    // Counted again after the queue is drained: nothing delivered there destroyed the window a
    // second time.
    EXPECT_EQ(session->backend.DestroyedCount(hwnd), 1);
}

TEST_F(LiveViewer, CancelDestroysTheWindowAndEndsTheLoop) {
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(session->backend.DestroyedCount(hwnd), 1);
    MSG msg{};
    // Unlike the close test, this one accepts other messages in the queue as long as a quit
    // message is among them.
    bool sawQuit = false;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) sawQuit |= msg.message == WM_QUIT;
    EXPECT_TRUE(sawQuit);
}

// A client rectangle, the icon's size and the expected top left corner of the icon.
struct IconCase {
    CRect client;
    int cxIcon, cyIcon;
    int x, y;
};

TEST(CentredIconOrigin, CentresWithTruncatingDivision) {
    // The expected values follow (side - icon + 1) / 2: 100 gives 69 / 2 = 34 and 101 gives 70 / 2
    // = 35. The rectangle starting at 10, 20 gives the same 34, 34 as the one at 0, 0, because
    // only its width and height count.
    const IconCase cases[] = {
        {CRect(0, 0, 100, 100), 32, 32, 34, 34},
        {CRect(0, 0, 101, 101), 32, 32, 35, 35},
        {CRect(0, 0, 99, 98), 32, 32, 34, 33},
        {CRect(10, 20, 110, 120), 32, 32, 34, 34},
        {CRect(0, 0, 100, 50), 32, 16, 34, 17},
        {CRect(0, 0, 0, 0), 32, 32, -15, -15},  // -31 / 2 truncates toward zero
        {CRect(0, 0, 1, 2), 32, 32, -15, -14},
    };
    for (const IconCase& c : cases) {
        const CPoint at = CentredIconOrigin(c.client, c.cxIcon, c.cyIcon);
        EXPECT_EQ(at.x, c.x) << c.client.Width() << " x " << c.client.Height();
        EXPECT_EQ(at.y, c.y) << c.client.Width() << " x " << c.client.Height();
    }
}

}  // namespace
