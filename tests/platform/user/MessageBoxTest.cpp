// Message boxes: modal over a disabled owner, one OK button, the exclamation icon, the
// application's name as the framework's caption.
#include <ostream>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"
#include "gdi/WindowLayer.h"

namespace quibtest {
namespace {

using MessageBoxes = HeadlessTest;

// A message box runs its own loop and does not return until it is answered, so the tests put steps
// into the actions list first and then open the box. The steps run while the box waits: one
// inspects the innermost modal window and stores what it finds in this struct, the next presses a
// key that closes the box. The checks on the look, the result and the recorded text follow after
// the call has returned.
struct BoxLook {
    bool ownerDisabled = false;
    int buttons = 0;
    bool okIsDefault = false;
    bool hasIcon = false;
    std::string caption;
};

BoxLook Inspect(HWND owner) {
    BoxLook look;
    // Without an owner this stays false, as there is no window to disable.
    look.ownerDisabled = owner && !IsWindowEnabled(owner);
    HWND box = platform::backend::InnermostModalWindow();
    char caption[128] = {};
    GetWindowTextA(box, caption, sizeof caption);
    look.caption = caption;
    // GW_CHILD gives the first child and GW_HWNDNEXT its next sibling, so the loop sees the direct
    // children of the box.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(child, cls, sizeof cls);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (std::string(cls) == "BUTTON") {
            ++look.buttons;
            // The type is a number in the low bits of the style, not a flag, so it is masked out
            // and compared whole. With several buttons the last one would decide, which is why the
            // test also checks for a count of one.
            look.okIsDefault = GetDlgCtrlID(child) == IDOK &&
                               (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        }
        // The icon is compared by handle, which works because loading the stock icon again gives
        // the same handle.
        if (std::string(cls) == "STATIC" && (style & SS_TYPEMASK) == SS_ICON)
            look.hasIcon = SendMessageA(child, STM_GETICON, 0, 0) ==
                           reinterpret_cast<LRESULT>(LoadIconA(nullptr, IDI_EXCLAMATION));
    }
    return look;
}

struct BoxCase {
    const char* name;
    // Each of these keys has to close the box with the same answer, IDOK.
    UINT key;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeys : public HeadlessTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxKeys, AfxMessageBoxAnswersOk) {
    TestApp app;
    BoxLook look;
    int result = 0;
    app.onIdle = [&](LONG) {
        // One box in one idle pass is enough; later passes must not open another.
        if (app.idleCounts.size() != 1) return TRUE;
        HWND main = app.m_pMainWnd->m_hWnd;
        // Queued before the box opens, in the order needed: a look while it is up, then the key
        // that ends it.
        actions.push_back([&, main] { look = Inspect(main); });
        UINT key = GetParam().key;
        actions.push_back([key] {
            platform::backend::events::Key(key, true);
            platform::backend::events::Key(key, false);
        });
        result = AfxMessageBox("DirectXの初期化に失敗しました", MB_OK);
        // The owner has to be usable again as soon as the call returns, not at some later message.
        EXPECT_TRUE(IsWindowEnabled(main));
        PostQuitMessage(0);
        return TRUE;
    };
    ASSERT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(look.ownerDisabled);
    EXPECT_EQ(look.buttons, 1);
    EXPECT_TRUE(look.okIsDefault);
    EXPECT_TRUE(look.hasIcon) << "the exclamation icon";
    EXPECT_EQ(look.caption, AfxGetAppName());
    ASSERT_EQ(boxes.size(), 1u);
    // The recorded text is the caption, a colon and the message, so this checks the caption a
    // second way.
    EXPECT_EQ(boxes[0], std::string(AfxGetAppName()) + ": DirectXの初期化に失敗しました");
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxKeys,
                         ::testing::Values(BoxCase{"Enter", VK_RETURN},
                                           BoxCase{"Escape", VK_ESCAPE},
                                           BoxCase{"Space", VK_SPACE}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MessageBoxes, WithoutOwnerOrCaption) {
    // A press without a release is enough to answer the box.
    actions.push_back([] { platform::backend::events::Key(VK_RETURN, true); });
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_OK), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    // A null caption is shown as "Error".
    EXPECT_EQ(boxes[0], "Error: text");
}

TEST_F(MessageBoxes, ExclamationIconIsAStockIconOfBothSizes) {
    HICON icon = LoadIconA(nullptr, IDI_EXCLAMATION);
    ASSERT_NE(icon, nullptr);
    // One icon handle holds several images, and the size asked for selects among them.
    const QuibIconImage* big = platform::gdi::IconImageForSize(icon, 32);
    const QuibIconImage* small = platform::gdi::IconImageForSize(icon, 16);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(big->width, 32);
    EXPECT_EQ(small->width, 16);
    // Opaque in the middle of the triangle, transparent in the top corners.
    EXPECT_EQ(big->mask[20 * 32 + 16], 0);
    // The mask has one entry per pixel, row after row, with 1 for transparent. Index 0 is the top
    // left corner and 31 the top right; 20 * 32 + 16 = 656 is column 16 of row 20.
    EXPECT_EQ(big->mask[0], 1);
    EXPECT_EQ(big->mask[31], 1);
    EXPECT_EQ(platform::gdi::LoadIconImage(nullptr, IDI_EXCLAMATION, 32, 32, 0), icon);
}

}  // namespace
}  // namespace quibtest
