// GetAsyncKeyState: bit 15 while the key is down, bit 0 when it went down since that key's
// previous query.
#include <ostream>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

// A sequence of events and queries: 'd' down, 'u' up, 'q' query (expecting the next result).
struct KeyCase {
    const char* name;
    const char* steps;
    // One entry for each 'q' in steps, in order. The whole vectors are compared, so a missing or
    // extra entry fails as well as a wrong value.
    std::vector<int> results;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AsyncKeyState : public HeadlessTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AsyncKeyState, Sequence) {
    const KeyCase& c = GetParam();
    std::vector<int> results;
    // Tracing "dquq": the press sets both bits, the first query reads 0x8001 and uses up bit 0,
    // the release clears bit 15, and the second query reads 0.
    for (const char* s = c.steps; *s; ++s) {
        if (*s == 'd') platform::backend::events::Key(VK_LEFT, true);
        if (*s == 'u') platform::backend::events::Key(VK_LEFT, false);
        // GetAsyncKeyState returns a signed SHORT. Without the cast, 0x8001 would widen to -32767
        // and never equal the 32769 in the table.
        if (*s == 'q') results.push_back(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)));
    }
    EXPECT_EQ(results, c.results);
}

// Bit 0 is a flag, not a count: "duduq" has two presses and still reads 0x0001. A second 'd' with
// no 'u' between, as in "dqdq", sets it again.
INSTANTIATE_TEST_SUITE_P(
    Table, AsyncKeyState,
    ::testing::Values(KeyCase{"NeverPressed", "qq", {0, 0}},
                      KeyCase{"HeldDown", "dqq", {0x8001, 0x8000}},
                      KeyCase{"TappedBetweenQueries", "duqq", {0x0001, 0}},
                      KeyCase{"ReleasedAfterAQuery", "dquq", {0x8001, 0}},
                      KeyCase{"TappedTwiceBetweenQueries", "duduq", {0x0001}},
                      KeyCase{"PressedAgainWhileHeld", "dqdq", {0x8001, 0x8001}},
                      KeyCase{"UpWithoutDown", "uq", {0}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, KeysAreIndependent) {
    platform::backend::events::Key('A', true);
    platform::backend::events::Key('D', true);
    // D is up again before any query, so only bit 0 is left for it, while A stays down.
    platform::backend::events::Key('D', false);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('A')), 0x8001);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('D')), 0x0001);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('D')), 0);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('A')), 0x8000)
        << "A's query did not clear D's bit";
    // Virtual-key codes fit in 0 to 255, so these are the nearest values outside on either side.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST_F(HeadlessTest, KeyMessagesGoToTheFocusWindowAndUpdateGetKeyState) {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_EQ(GetFocus(), w);
    // Messages left from creating the window must go first, or the unfiltered PeekMessageA below
    // could return one of them instead of the key.
    MSG drain;
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drain);
    platform::backend::events::Key(VK_RIGHT, true);
    // The mask keeps the down bit alone, since the low bit of GetKeyState is the toggle state.
    EXPECT_EQ(GetKeyState(VK_RIGHT) & 0x8000, 0) << "not before the message is taken";
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_RIGHT));
    // Taking the message with PM_REMOVE is enough to update the state; it is never dispatched
    // here.
    EXPECT_NE(GetKeyState(VK_RIGHT) & 0x8000, 0);
}

TEST_F(HeadlessTest, WithoutTheKeyboardOnlyTheAsyncStateChanges) {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    MSG drain;
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drain);
    platform::backend::events::Focus(w, false);
    EXPECT_EQ(GetFocus(), nullptr);
    platform::backend::events::Key(VK_UP, true);
    MSG msg{};
    // The filter is limited to key messages, so anything else the focus change may have queued
    // does not matter.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_UP)), 0x8001);
    platform::backend::events::Focus(w, true);
    EXPECT_EQ(GetFocus(), w);
}

// A key held as a menu opens is the menu's: after it the program does not find it held, until
// it is let go and pressed again.
TEST_F(HeadlessTest, KeysHeldWhenAMenuOpensAreTheMenus) {
    TestDialog dlg(kMainDialog, nullptr);
    ASSERT_TRUE(dlg.Create(kMainDialog));
    MSG drain;
    platform::backend::events::Key(VK_LEFT, true);
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drain);
    // Queued beforehand because SendMessageA returns only once the menu has closed.
    actions.push_back([] {
        platform::backend::events::Key(VK_ESCAPE, true);
        platform::backend::events::Key(VK_ESCAPE, false);
    });
    SendMessageA(dlg.m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    EXPECT_TRUE(actions.empty()) << "Escape closed the menu";
    // Both bits must be clear: no query came after the press, so bit 0 would otherwise still show.
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    platform::backend::events::Key(VK_LEFT, true);  // a repeat
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
    // This release ends the menu's claim on the key, so the next press reads as a fresh one,
    // 0x8001.
    platform::backend::events::Key(VK_LEFT, false);
    platform::backend::events::Key(VK_LEFT, true);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState(VK_LEFT)), 0x8001);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace quibtest
