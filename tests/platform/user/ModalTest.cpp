// Modal dialogs: their own loop with the owner disabled and no idle processing, the keys that
// end them, and where the activation goes afterwards.
#include <ostream>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

// A case names a dialog, the input that ends it and the value DoModal must return. The test queues
// the input first, opens the box from the main loop's idle handler, and compares what it collected
// once the program has ended.
struct ModalCase {
    const char* name;
    WORD dialog;
    std::vector<UINT> keys;  // pressed and released in order, one per empty-queue moment
    bool closeBox = false;   // instead of keys: the box's close box
    // The cases are brace-initialised by position, so closeBox must be written out even where it
    // is false.
    INT_PTR result;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class Modal : public HeadlessTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(Modal, EndsWithTheExpectedResult) {
    const ModalCase& c = GetParam();
    TestApp app;
    // No case expects -2, so a box that never ran fails the comparison.
    INT_PTR result = -2;
    bool ownerDisabled = false, ownerIsMain = false;
    std::size_t idleBefore = 0, idleAfter = 0;
    HWND focusInBox = nullptr, boxWindow = nullptr, okButton = nullptr;
    app.onIdle = [&](LONG) {
        // Only the first idle call opens a box; a later one would open another.
        if (app.idleCounts.size() != 1) return TRUE;
        HWND main = app.m_pMainWnd->m_hWnd;
        TestDialog box(c.dialog, &app.log);
        box.destroyOnCancel = false;
        // Queued before DoModal, which returns only when the box has ended. The handle is read
        // inside the action because the window does not exist yet at this point.
        actions.push_back([&] {
            boxWindow = box.m_hWnd;
            ownerDisabled = !IsWindowEnabled(main);
            ownerIsMain = GetWindow(box.m_hWnd, GW_OWNER) == main;
            focusInBox = GetFocus();
            okButton = GetDlgItem(box.m_hWnd, IDOK);
            idleBefore = app.idleCounts.size();
        });
        if (c.closeBox)
            actions.push_back([&] { platform::backend::events::SysCommand(box.m_hWnd, SC_CLOSE); });
        // Each key is an action of its own, so its messages are handled before the next one. With
        // Tab then Enter, the focus has already moved to Cancel when Enter arrives, which gives
        // IDCANCEL.
        for (UINT vk : c.keys)
            actions.push_back([vk] {
                platform::backend::events::Key(vk, true);
                platform::backend::events::Key(vk, false);
            });
        result = box.DoModal();
        idleAfter = app.idleCounts.size();
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(GetActiveWindow(), main) << "the activation returns to the owner";
        EXPECT_EQ(GetFocus(), main);
        PostQuitMessage(0);
        return TRUE;
    };
    ASSERT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(ownerIsMain) << "no parent given: the main window owns the box";
    EXPECT_EQ(idleAfter, idleBefore) << "no idle calls while the box runs";
    // The box without controls has no IDOK child, so okButton is null there and the focus must be
    // on the box.
    EXPECT_EQ(focusInBox, okButton ? okButton : boxWindow)
        << "the first tab stop, else the box itself";
    EXPECT_FALSE(IsWindow(boxWindow));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, Modal,
    ::testing::Values(
        ModalCase{"EscapeCancels", kModalBox, {VK_ESCAPE}, false, IDCANCEL},
        ModalCase{"EnterIsOk", kModalBox, {VK_RETURN}, false, IDOK},
        ModalCase{"EnterOnTheFocusedCancelButton", kModalBox, {VK_TAB, VK_RETURN}, false, IDCANCEL},
        ModalCase{"SpaceClicksTheFocusedButton", kModalBox, {VK_SPACE}, false, IDOK},
        ModalCase{"CloseBoxCancels", kModalBox, {}, true, IDCANCEL},
        ModalCase{"EnterInABoxWithoutControls", kEmptyModal, {VK_RETURN}, false, IDOK},
        ModalCase{"EscapeInABoxWithoutControls", kEmptyModal, {VK_ESCAPE}, false, IDCANCEL}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, ModalBoxOverADisabledOwnerIgnoresTheOwnersCloseBox) {
    TestApp app;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() != 1) return TRUE;
        HWND main = app.m_pMainWnd->m_hWnd;
        TestDialog box(kModalBox, &app.log);
        box.destroyOnCancel = false;
        actions.push_back([main] { platform::backend::events::SysCommand(main, SC_CLOSE); });
        // Runs once the queue is empty again, so the owner's close command has already been dealt
        // with when the window is checked.
        actions.push_back([&] {
            EXPECT_TRUE(IsWindow(main));
            platform::backend::events::Key(VK_RETURN, true);
        });
        EXPECT_EQ(box.DoModal(), IDOK);
        PostQuitMessage(0);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    // The box writes to the same log, so this also shows that Enter ended it without a WM_CLOSE.
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_CLOSE"), 0);
}

}  // namespace
}  // namespace quibtest
