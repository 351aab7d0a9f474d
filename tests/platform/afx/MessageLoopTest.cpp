// The framework's message loop: idle calls while the queue is empty, their count, what restarts
// them, how the loop ends and with which exit code.
#include <cctype>
#include <ostream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "TestApp.h"
#include "backend/Backend.h"

namespace quibtest {
namespace {

using MessageLoop = HeadlessTest;

// Null when the application has no main window, as after the framework has cleared m_pMainWnd.
HWND MainHwnd(TestApp& app) { return app.m_pMainWnd ? app.m_pMainWnd->m_hWnd : nullptr; }

// TestApp::OnIdle records each count before it calls onIdle, so size() is the number of the
// current call. The fourth call, with count 3, posts the message and the next count is 0; the
// seventh, with count 2, ends the loop.
TEST_F(MessageLoop, IdleCountRisesUntilAMessageThenStartsAgainAtZero) {
    TestApp app;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() == 4) PostMessageA(MainHwnd(app), WM_USER, 0, 0);
        if (app.idleCounts.size() == 7) PostQuitMessage(0);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2, 3, 0, 1, 2}));
}

// Which messages turn idle processing back on with count 0. The probe runs at the third idle
// call; the next call shows whether the count went on or started again.
struct IdleCase {
    const char* name;
    std::function<void(HWND)> before;  // run at the first idle call (may be empty)
    std::function<void(HWND)> probe;
    // True when the call after the probe must get count 0, false when it must get the previous
    // count plus one.
    bool restarts;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleRestart : public HeadlessTest, public ::testing::WithParamInterface<IdleCase> {};

// Call 1 runs the optional preparation, call 3 the probe, and call 4 (index 3) gives the verdict;
// call 5 ends the loop. Without a preparation the counts are 0, 1, 2 and then 0 or 3.
TEST_P(IdleRestart, AfterMessage) {
    const IdleCase& c = GetParam();
    TestApp app;
    app.onIdle = [&](LONG) {
        std::size_t calls = app.idleCounts.size();
        HWND main = MainHwnd(app);
        if (calls == 1 && c.before) c.before(main);
        if (calls == 3) c.probe(main);
        if (calls == 5) PostQuitMessage(0);
        return TRUE;
    };
    ASSERT_EQ(AfxWinMain(0, nullptr), 0);
    ASSERT_GE(app.idleCounts.size(), 4u);
    // Compared with the previous count and not with a fixed 3, because the preparation may itself
    // restart the count: 0, 0, 1 must then go on to 2.
    EXPECT_EQ(app.idleCounts[3], c.restarts ? 0 : app.idleCounts[2] + 1) << c.name;
}

void MouseTo(HWND main, int x, int y) { platform::backend::events::MouseMove(main, x, y); }

INSTANTIATE_TEST_SUITE_P(
    Messages, IdleRestart,
    ::testing::Values(
        IdleCase{
            "posted user message", {}, [](HWND h) { PostMessageA(h, WM_USER + 5, 0, 0); }, true},
        IdleCase{"key press", {}, [](HWND) { platform::backend::events::Key('Q', true); }, true},
        IdleCase{"paint", {}, [](HWND h) { InvalidateRect(h, nullptr, TRUE); }, false},
        IdleCase{"system timer", {}, [](HWND h) { PostMessageA(h, WM_SYSTIMER, 0, 0); }, false},
        IdleCase{"mouse move to a new place", [](HWND h) { MouseTo(h, 5, 5); },
                 [](HWND h) { MouseTo(h, 6, 5); }, true},
        IdleCase{"mouse move to the same place", [](HWND h) { MouseTo(h, 5, 5); },
                 [](HWND h) { MouseTo(h, 5, 5); }, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "key press"
        // becomes key_press.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(MessageLoop, FalseFromOnIdleStopsIdleCallsUntilTheNextMessage) {
    // The framework's own OnIdle wants more only at count 0, so each message gives two calls.
    TestApp app;
    int waits = 0;
    // The first wait posts a message, which brings counts 0 and 1 once more; the second quits with
    // 3. As idle calls have stopped by then, the quit has to come from here and not from onIdle.
    onEndlessWait = [&] {
        ++waits;
        if (waits == 1) PostMessageA(MainHwnd(app), WM_USER, 0, 0);
        if (waits == 2) PostQuitMessage(3);
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 3);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 0, 1}));
    EXPECT_EQ(waits, 2);
}

TEST_F(MessageLoop, QuitCodeIsExitInstancesResult) {
    TestApp app;
    app.onIdle = [](LONG) {
        PostQuitMessage(5);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 5);
    EXPECT_EQ(app.exitInstanceCalls, 1);

    QuibResetWindowState();
    TestApp overriding;
    // Anything but -1 replaces the framework's result, so the quit code 5 must not show through.
    overriding.exitInstanceResult = 42;
    overriding.onIdle = [](LONG) {
        PostQuitMessage(5);
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 42);
}

TEST_F(MessageLoop, FailedInitInstanceEndsWithCodeOneAfterExitInstance) {
    TestApp app;
    // onInit returns before TestApp makes its dialog, so no main window exists, yet ExitInstance
    // must still run once.
    app.onInit = [] { return FALSE; };
    EXPECT_EQ(AfxWinMain(0, nullptr), 1);
    EXPECT_EQ(app.exitInstanceCalls, 1);
    EXPECT_TRUE(app.idleCounts.empty());
}

TEST_F(MessageLoop, DestroyingTheMainWindowEndsTheLoopWithZeroAndNoFurtherIdle) {
    TestApp app;
    std::size_t callsAtDestroy = 0;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() == 3) {
            callsAtDestroy = app.idleCounts.size();
            // The dialog has deleteOnNcDestroy set and deletes itself within this call, so
            // afterwards only m_pMainWnd, which the framework clears, may be looked at. No quit is
            // posted here: the destruction alone must end the loop.
            app.m_pMainWnd->DestroyWindow();
            EXPECT_EQ(app.m_pMainWnd, nullptr) << "the framework forgets its main window";
        }
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(app.idleCounts.size(), callsAtDestroy);
    // The log belongs to the application, so it can still be read after the dialog is gone.
    ASSERT_GE(app.log.size(), 2u);
    EXPECT_EQ(app.log.back(), "PostNcDestroy");
    EXPECT_EQ(app.log[app.log.size() - 2], "WM_DESTROY");
}

TEST_F(MessageLoop, ApplicationIsNamedAfterTheExecutable) {
    TestApp app;
    app.onIdle = [](LONG) {
        PostQuitMessage(0);
        return TRUE;
    };
    AfxWinMain(0, nullptr);
    char path[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the one byte held back provide it.
    ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
    std::string base = path;
    base = base.substr(base.rfind('/') + 1);
    EXPECT_STREQ(AfxGetAppName(), base.c_str());
    EXPECT_STREQ(app.m_pszAppName, base.c_str());
}

TEST_F(MessageLoop, NoIdleCallsWhileAModalBoxRuns) {
    TestApp app;
    std::size_t idleDuringBox = 0;
    bool ownerDisabled = false;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() == 2) {
            // The actions must be queued before AfxMessageBox, which returns only when the box has
            // closed. The first stores the number of idle calls so far (2), the third turns it
            // into a difference, here 2 - 2 = 0, and the last presses Return to close the box.
            actions.push_back([&] {
                idleDuringBox = app.idleCounts.size();
                ownerDisabled = !IsWindowEnabled(MainHwnd(app));
            });
            actions.push_back([] {});
            actions.push_back([&] { idleDuringBox = app.idleCounts.size() - idleDuringBox; });
            actions.push_back([] { platform::backend::events::Key(VK_RETURN, true); });
            EXPECT_EQ(AfxMessageBox("stop"), IDOK);
            PostQuitMessage(0);
        }
        return TRUE;
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(idleDuringBox, 0u);
    EXPECT_TRUE(IsWindowEnabled(MainHwnd(app)));
}

}  // namespace
}  // namespace quibtest
