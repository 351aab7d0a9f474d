// The system menu's Move and Size from the keyboard: the window layer's own loop, and a desktop
// that runs them itself.
#include "user/MoveSize.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

// Sends WM_SYSCOMMAND to a dialog at a known position while queued strokes play the user, then
// compares the window's rectangle before and after. Strokes have to be queued first, because the
// send returns only when the move or size loop has ended. The fixture's log shows which messages
// the program heard, and its pump count shows whether a loop waited at all. Expected changes are
// multiples of this step, but the log test spells out pixels, such as 100 + 8 = 108, and so
// depends on a step of 8.
constexpr int kStep = platform::user::kMoveSizeStep;

// One step of the user: a tap of a key (with Ctrl held around it), or a click.
struct Stroke {
    UINT vk;
    bool ctrl = false;
};
// Lies above the one-byte range of virtual-key codes, so no real key can be mistaken for a click.
constexpr UINT kClick = 0x1FF;

struct MoveSizeCase {
    const char* name;
    UINT command;  // SC_MOVE or SC_SIZE
    std::vector<Stroke> strokes;
    // A move changes opposite edges alike, while sizing changes only the chosen edge: one step to
    // the right is {kStep, 0, kStep, 0} as a move and {0, 0, kStep, 0} as a size.
    RECT change;  // added to the client rectangle: left, top, right, bottom
};

void PrintTo(const MoveSizeCase& c, std::ostream* os) { *os << c.name; }

class MoveSize : public HeadlessTest, public ::testing::WithParamInterface<MoveSizeCase> {
protected:
    // The base class sets up first, since creating the dialog needs its backend. The log is
    // cleared last, after the queue is drained, so a test sees only the messages it causes itself.
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(dlg.Create(kMainDialog));
        hWnd = dlg.m_hWnd;
        // The literal positions and sizes in the tests below are worked out from this rectangle.
        MoveWindow(hWnd, 100, 80, 300, 200, TRUE);
        Drain();
        log.clear();
    }
    void TearDown() override {
        if (IsWindow(hWnd)) dlg.DestroyWindow();
        HeadlessTest::TearDown();
    }
    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Only queues the strokes; they play one by one while a loop waits for input. Each action
    // copies its stroke, because the vector is often a temporary that is gone by then.
    void Feed(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes)
            actions.push_back([this, s] {
                if (s.vk == kClick) {
                    platform::backend::events::MouseButton(hWnd, 0, true, 5, 5);
                    platform::backend::events::MouseButton(hWnd, 0, false, 5, 5);
                    return;
                }
                if (s.ctrl) platform::backend::events::Key(VK_CONTROL, true);
                platform::backend::events::Key(s.vk, true);
                platform::backend::events::Key(s.vk, false);
                if (s.ctrl) platform::backend::events::Key(VK_CONTROL, false);
            });
    }
    // The window rectangle can stand for the client area here: a window placed at 300 x 200
    // reports a client height of 200.
    RECT ClientOnScreen() {
        RECT r{};
        GetWindowRect(hWnd, &r);
        return r;
    }

    std::vector<std::string> log;
    // Declared after log, whose address it keeps, so the dialog is destroyed before the log.
    TestDialog dlg{kMainDialog, &log};
    HWND hWnd = nullptr;
};

TEST_P(MoveSize, ArrowsStepAndEnterOrEscapeEnd) {
    const MoveSizeCase& c = GetParam();
    const RECT before = ClientOnScreen();
    Feed(c.strokes);
    SendMessageA(hWnd, WM_SYSCOMMAND, c.command, 0);
    EXPECT_TRUE(actions.empty()) << "the loop ended before its keys were used up";
    const RECT after = ClientOnScreen();
    EXPECT_EQ(after.left - before.left, c.change.left);
    EXPECT_EQ(after.top - before.top, c.change.top);
    EXPECT_EQ(after.right - before.right, c.change.right);
    EXPECT_EQ(after.bottom - before.bottom, c.change.bottom);
    // Zero also rules out the bit that GetAsyncKeyState sets for a press since the last call, so a
    // key that was tapped and released would still show up.
    for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE})
        EXPECT_EQ(GetAsyncKeyState(static_cast<int>(vk)), 0)
            << "key " << vk << ": the loop's keys are not the program's";
    EXPECT_EQ(GetActiveWindow(), hWnd);
}

// In SizeLeftEdgeOutAndBackIn the first Left picks the left edge, the next two move it out by two
// steps and Right brings it back by one, leaving -kStep. Each axis picks its edge separately, so
// Right, Right, Down, Down, Down gives one step across and two down.
INSTANTIATE_TEST_SUITE_P(
    Keys, MoveSize,
    ::testing::Values(
        MoveSizeCase{"MoveRightRightDown",
                     SC_MOVE,
                     {{VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}, {VK_RETURN}},
                     {2 * kStep, kStep, 2 * kStep, kStep}},
        MoveSizeCase{"MoveLeftUpWithCtrlOnePixel",
                     SC_MOVE,
                     {{VK_LEFT, true}, {VK_UP}, {VK_RETURN}},
                     {-1, -kStep, -1, -kStep}},
        MoveSizeCase{"MoveThenEscapeReturns",
                     SC_MOVE,
                     {{VK_RIGHT}, {VK_DOWN}, {VK_DOWN}, {VK_ESCAPE}},
                     {0, 0, 0, 0}},
        MoveSizeCase{"MoveKeptByAClick", SC_MOVE, {{VK_LEFT}, {kClick}}, {-kStep, 0, -kStep, 0}},
        MoveSizeCase{"MoveIgnoresOtherKeys",
                     SC_MOVE,
                     {{'2'}, {VK_PRIOR}, {VK_RIGHT}, {VK_RETURN}},
                     {kStep, 0, kStep, 0}},
        // The first arrow of an axis chooses the edge, the next ones move it.
        MoveSizeCase{"SizeRightAndBottomEdges",
                     SC_SIZE,
                     {{VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}},
                     {0, 0, kStep, 2 * kStep}},
        MoveSizeCase{"SizeLeftEdgeOutAndBackIn",
                     SC_SIZE,
                     {{VK_LEFT}, {VK_LEFT}, {VK_LEFT}, {VK_RIGHT}, {VK_RETURN}},
                     {-kStep, 0, 0, 0}},
        MoveSizeCase{"SizeTopEdge", SC_SIZE, {{VK_UP}, {VK_UP}, {VK_RETURN}}, {0, -kStep, 0, 0}},
        MoveSizeCase{"SizeThenEscapeReturns",
                     SC_SIZE,
                     {{VK_RIGHT}, {VK_RIGHT}, {VK_UP}, {VK_UP}, {VK_ESCAPE}},
                     {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveSize, EachStepIsAMoveOrSizeTheProgramHears) {
    Feed({{VK_RIGHT}, {VK_RIGHT}, {VK_RETURN}});
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"WM_MOVE 108,80", "WM_MOVE 116,80"}));
    log.clear();
    Feed({{VK_DOWN}, {VK_DOWN}, {VK_ESCAPE}});
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_SIZE, 0);
    // The first Down only picks the bottom edge and sends nothing. The second grows 200 to 208,
    // and Escape restores the old size with a WM_SIZE of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"WM_SIZE 0 300x208", "WM_SIZE 0 300x200"}));
}

// Each edge stops where the client area is smallest, the opposite edge staying where it was.
TEST_F(MoveSize, SizeStopsAtTheSmallestClientAreaAtEveryEdge) {
    const struct {
        const char* edge;
        UINT choose, shrink;
        RECT expected;  // on the screen, from 100, 80, 400, 280
    } cases[] = {
        {"right", VK_RIGHT, VK_LEFT, {100, 80, 100 + kStep, 280}},
        {"left", VK_LEFT, VK_RIGHT, {400 - kStep, 80, 400, 280}},
        {"bottom", VK_DOWN, VK_UP, {100, 80, 400, 80 + kStep}},
        {"top", VK_UP, VK_DOWN, {100, 280 - kStep, 400, 280}},
    };
    for (const auto& c : cases) {
        MoveWindow(hWnd, 100, 80, 300, 200, TRUE);
        Drain();
        std::vector<Stroke> strokes{{c.choose}};
        for (int i = 0; i < 300 / kStep + 5; ++i) strokes.push_back({c.shrink});
        strokes.push_back({VK_RETURN});
        Feed(strokes);
        SendMessageA(hWnd, WM_SYSCOMMAND, SC_SIZE, 0);
        const RECT after = ClientOnScreen();
        EXPECT_TRUE(EqualRect(&after, &c.expected))
            << c.edge << ": " << after.left << "," << after.top << "," << after.right << ","
            << after.bottom;
    }
}

// The keys belong to the loop while it runs: the window hears none of them.
std::vector<UINT> g_keyMessages;
WNDPROC g_dialogProc = nullptr;
LRESULT CALLBACK KeyRecorder(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) g_keyMessages.push_back(msg);
    return CallWindowProcA(g_dialogProc, hWnd, msg, wParam, lParam);
}

TEST_F(MoveSize, TheWindowHearsNoKeyOfTheLoop) {
    g_dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyRecorder)));
    ASSERT_NE(g_dialogProc, nullptr);
    for (UINT command : {SC_MOVE, SC_SIZE}) {
        g_keyMessages.clear();
        Feed({{VK_RIGHT}, {VK_DOWN, true}, {'2'}, {VK_RIGHT}, {VK_RETURN}});
        SendMessageA(hWnd, WM_SYSCOMMAND, command, 0);
        EXPECT_TRUE(actions.empty());
        EXPECT_EQ(g_keyMessages, std::vector<UINT>{}) << (command == SC_MOVE ? "move" : "size");
        Drain();  // the release of the last key comes after the loop: the program's
    }
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_dialogProc));
}

// The keyboard going elsewhere ends the loop, the window staying where the loop left it.
TEST_F(MoveSize, LosingTheKeyboardEndsTheLoopWhereTheWindowIs) {
    const struct {
        UINT command;
        std::vector<Stroke> strokes;
        RECT change;
    } cases[] = {
        {SC_MOVE, {{VK_RIGHT}}, {kStep, 0, kStep, 0}},
        {SC_SIZE, {{VK_DOWN}, {VK_DOWN}}, {0, 0, 0, kStep}},
    };
    for (const auto& c : cases) {
        platform::backend::events::Focus(hWnd, true);
        MoveWindow(hWnd, 100, 80, 300, 200, TRUE);
        Drain();
        ASSERT_EQ(GetActiveWindow(), hWnd);
        const RECT before = ClientOnScreen();
        Feed(c.strokes);
        actions.push_back([this] {
            platform::backend::events::Focus(hWnd, false);
            PostMessageA(hWnd, WM_NULL, 0, 0);  // whatever the desktop sends next
        });
        SendMessageA(hWnd, WM_SYSCOMMAND, c.command, 0);
        EXPECT_TRUE(actions.empty());
        const RECT after = ClientOnScreen();
        EXPECT_EQ(after.left - before.left, c.change.left);
        EXPECT_EQ(after.top - before.top, c.change.top);
        EXPECT_EQ(after.right - before.right, c.change.right);
        EXPECT_EQ(after.bottom - before.bottom, c.change.bottom);
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }
}

TEST_F(MoveSize, NotForAMaximisedWindowNorSizeForAFixedOne) {
    ShowWindow(hWnd, SW_MAXIMIZE);
    Drain();
    // The pump count rises when something waits for input, so an unchanged count means the command
    // returned without entering a loop.
    const int before = pumps;
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(pumps, before) << "no loop ran";
    HWND box = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kModalBox), nullptr, nullptr, 0);
    ASSERT_NE(box, nullptr);
    ShowWindow(box, SW_SHOW);
    SendMessageA(box, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(pumps, before) << "a box without a sizing border is not sized";
    DestroyWindow(box);
}

// A desktop whose window manager moves and sizes windows from the keyboard itself.
class TakingOver final : public platform::backend::headless::HeadlessBackend {
public:
    TakingOver() : HeadlessBackend({640, 480, 32}) {}
    // Returning true tells the window layer that the desktop has taken the job. Nothing is moved
    // here; the request is only recorded, with size false for SC_MOVE and true for SC_SIZE.
    bool BeginKeyboardMoveSize(HWND hWnd, bool size) override {
        asked.push_back({hWnd, size});
        return true;
    }
    std::vector<std::pair<HWND, bool>> asked;
};

TEST_F(MoveSize, ADesktopThatRunsItItselfGetsItAndTheLayerWaitsForNothing) {
    TakingOver desktop;
    desktop.SetDriver([this](DWORD timeout) { Pump(timeout); });  // a loop would wait here
    platform::backend::SetBackend(&desktop);
    const RECT before = ClientOnScreen();
    const int pumpsBefore = pumps;
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
    // 0xF000 | 8 is 0xF008, which must still be recognised as SC_SIZE.
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_SIZE | 8, 0);  // the low four bits do not count
    // The fixture's backend goes back in before the checks, because desktop is a local and
    // TearDown still has a window to destroy.
    platform::backend::SetBackend(&backend);
    EXPECT_EQ(desktop.asked, (std::vector<std::pair<HWND, bool>>{{hWnd, false}, {hWnd, true}}));
    EXPECT_EQ(pumps, pumpsBefore);
    const RECT after = ClientOnScreen();
    EXPECT_TRUE(EqualRect(&before, &after));
}

// The mnemonic that picks Size is still held when the sizing begins; its release may go to the
// window manager that runs it. Whoever runs it, the program never finds the key held, repeats
// included, until it is let go and pressed again.
TEST_F(MoveSize, TheKeyThatPickedItNeverCountsAsHeld) {
    for (const bool desktopRunsIt : {true, false}) {
        TakingOver desktop;
        desktop.SetDriver([this](DWORD timeout) { Pump(timeout); });
        if (desktopRunsIt) platform::backend::SetBackend(&desktop);
        actions.push_back([] { platform::backend::events::Key('S', true); });  // サイズ変更(&S)
        if (!desktopRunsIt) Feed({{VK_RETURN}});
        SendMessageA(hWnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        platform::backend::SetBackend(&backend);
        EXPECT_EQ(desktop.asked.size(), desktopRunsIt ? 1u : 0u);
        EXPECT_TRUE(actions.empty()) << "the menu took the key";
        EXPECT_EQ(GetAsyncKeyState('S'), 0) << (desktopRunsIt ? "desktop" : "own loop");
        platform::backend::events::Key('S', true);  // the key repeats
        EXPECT_EQ(GetAsyncKeyState('S'), 0) << (desktopRunsIt ? "desktop" : "own loop");
        platform::backend::events::Key('S', false);
        platform::backend::events::Key('S', true);
        EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('S')), 0x8001)
            << "pressed again, it counts";
        platform::backend::events::Key('S', false);
        Drain();
    }
}

// A key held as the move begins (sent by other means than the menu) is the move's as well.
TEST_F(MoveSize, KeysHeldAsItBeginsAreItsOwn) {
    for (const bool desktopRunsIt : {true, false}) {
        TakingOver desktop;
        desktop.SetDriver([this](DWORD timeout) { Pump(timeout); });
        if (desktopRunsIt) platform::backend::SetBackend(&desktop);
        platform::backend::events::Key(VK_PRIOR, true);
        Drain();
        if (!desktopRunsIt) Feed({{VK_RETURN}});
        SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
        platform::backend::SetBackend(&backend);
        EXPECT_EQ(GetAsyncKeyState(VK_PRIOR), 0) << (desktopRunsIt ? "desktop" : "own loop");
        platform::backend::events::Key(VK_PRIOR, false);
        Drain();
    }
}

}  // namespace
}  // namespace quibtest
