// The whole program under the framework's message loop: idle passes, frames, the About box and
// the ways the program ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quibtest.h>

#include "ShellHarness.h"
#include "res/resource.h"

namespace {

using shell_test::HeadlessSession;
using shell_test::IdlePass;
using shell_test::RunProgram;
using shell_test::RunResult;
using shell_test::TestApp;

const char kAboutTitle[] = "Sorvelのﾊﾞｰｼﾞｮﾝ情報";

// A tick that drew a frame paused once; one without the focus did not.
bool Ticked(const IdlePass& pass) { return pass.sleepsAfter == pass.sleepsBefore + 1; }

TEST(ViewerAppIdle, BeforeTheWindowIsRegisteredOnlyTheBaseAnswers) {
    HeadlessSession session;
    CViewerApp app;
    ASSERT_EQ(app.m_pViewer, nullptr);
    const auto sleeps = session.backend.SleepCount();
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_FALSE(app.OnIdle(7));
    EXPECT_EQ(session.backend.SleepCount(), sleeps);  // no tick ran
}

TEST(ViewerAppIdle, OnceTheWindowIsRegisteredEveryCountAsksForMore) {
    HeadlessSession session;
    CViewerApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pViewer, nullptr);
    for (LONG count : {0, 1, 2, 50, 100000}) {
        const auto sleeps = session.backend.SleepCount();
        EXPECT_TRUE(app.OnIdle(count)) << count;
        EXPECT_EQ(session.backend.SleepCount(), sleeps + 1) << count;
    }
    platform::backend::events::Focus(app.m_pViewer->m_hWnd, false);
    for (LONG count : {0, 1, 2, 50}) {
        const auto sleeps = session.backend.SleepCount();
        EXPECT_TRUE(app.OnIdle(count)) << "without the focus, " << count;
        EXPECT_EQ(session.backend.SleepCount(), sleeps) << count;
    }
    QuibResetWindowState();
}

TEST(ViewerAppLoop, TheRequiredScriptsEndWithExitCodeZero) {
    for (const char* ending : {"key ESCAPE tap\n", "close\n"}) {
        HeadlessSession session;
        const RunResult run = RunProgram(
            session, std::string("frames 3\nkey RIGHT down\nframes 5\n") + ending);
        EXPECT_EQ(run.exitCode, 0) << ending;
        EXPECT_EQ(session.backend.DestroyedCount(run.mainWindow), 1) << ending;
        EXPECT_FALSE(::IsWindow(run.mainWindow)) << ending;

        // Three ticks without a key, then five turning right, each by one step.
        int still = 0, turning = 0;
        for (const IdlePass& pass : run.passes) {
            ASSERT_TRUE(pass.windowAlive) << "an idle pass ran after the window was gone";
            if (!Ticked(pass)) continue;
            if (pass.yawAfter == pass.yawBefore) {
                EXPECT_EQ(turning, 0) << "the camera stopped while the key was held";
                still++;
            } else {
                EXPECT_NEAR(pass.yawAfter - pass.yawBefore, 0.05, 1e-12);
                turning++;
            }
        }
        EXPECT_GE(still, 3) << ending;
        EXPECT_GE(turning, 5) << ending;
    }
}

// The count starts at 0 and grows while the queue stays empty. A key message and a mouse move
// to a new place start it again; a paint message and a move to the same place do not; and
// OnIdle never turns idle processing off.
TEST(ViewerAppLoop, IdleCountGrowsAndRestartsAfterInput) {
    HeadlessSession session;
    std::size_t paintAt = 0, moveAt = 0, sameMoveAt = 0;
    const RunResult run = RunProgram(
        session, "frames 12\nkey 0x41 tap\nframes 4\n", [&](TestApp& app) {
            app.hooks[2] = [&app, &paintAt] {
                paintAt = app.passes.size();
                ::InvalidateRect(app.mainWindow, nullptr, TRUE);
            };
            app.hooks[5] = [&app, &moveAt] {
                moveAt = app.passes.size();
                platform::backend::events::MouseMove(app.mainWindow, 40, 30);
            };
            app.hooks[8] = [&app, &sameMoveAt] {
                sameMoveAt = app.passes.size();
                platform::backend::events::MouseMove(app.mainWindow, 40, 30);
            };
        });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.passes.size(), 16u);
    EXPECT_EQ(run.passes[0].count, 0);
    std::vector<std::size_t> restarts;
    for (std::size_t i = 1; i < run.passes.size(); i++) {
        const LONG count = run.passes[i].count;
        EXPECT_TRUE(count == run.passes[i - 1].count + 1 || count == 0) << "pass " << i;
        if (count == 0) restarts.push_back(i);
    }
    EXPECT_EQ(run.passes[paintAt].count, run.passes[paintAt - 1].count + 1);
    EXPECT_EQ(run.passes[moveAt].count, 0);
    EXPECT_EQ(run.passes[sameMoveAt].count, run.passes[sameMoveAt - 1].count + 1);
    // The move and the key: nothing else started the count again.
    EXPECT_EQ(restarts.size(), 2u);
    for (const IdlePass& pass : run.passes) {
        EXPECT_TRUE(pass.viewerSet);
        EXPECT_TRUE(pass.result);
    }
}

TEST(ViewerAppLoop, WithoutTheFocusIdlePassesWaitInsteadOfSpinning) {
    HeadlessSession session;
    const RunResult run = RunProgram(
        session, "key RIGHT down\nframes 2\nfocus off\nwait 100\nfocus on\nframes 3\n");
    ASSERT_EQ(run.exitCode, 0);
    // Phases: focused, in the background, focused again.
    int phase = 0, background = 0, framesAfter = 0;
    for (const IdlePass& pass : run.passes) {
        EXPECT_TRUE(pass.result);
        if (!pass.focused) {
            EXPECT_LE(phase, 1) << "the focus went away twice";
            phase = 1;
            background++;
            EXPECT_EQ(pass.yawAfter, pass.yawBefore);
            EXPECT_EQ(pass.sleepsAfter, pass.sleepsBefore);
            EXPECT_GT(pass.clockAfter, pass.clockBefore);
            EXPECT_LE(pass.clockAfter - pass.clockBefore, 10u);
        } else {
            if (phase == 1) phase = 2;
            EXPECT_TRUE(Ticked(pass));
            EXPECT_NEAR(pass.yawAfter - pass.yawBefore, 0.05, 1e-12);
            if (phase == 2) framesAfter++;
        }
    }
    // 100 ms in waits of 10: a handful of passes, not one per millisecond.
    EXPECT_GE(background, 10);
    EXPECT_LE(background, 12);
    EXPECT_EQ(phase, 2);
    EXPECT_GE(framesAfter, 3);
}

struct SysCommandCase {
    UINT id;
    bool opensAbout;
};

TEST(ViewerAppLoop, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    const SysCommandCase cases[] = {
        {15, false}, {16, true},    {17, true},           {24, true},        {31, true},
        {32, false}, {0x30, false}, {SC_MINIMIZE, false}, {SC_CLOSE, false},
    };
    for (const SysCommandCase& c : cases) {
        HeadlessSession session;
        const RunResult run = RunProgram(session,
                                         "frames 1\nsyscommand " + std::to_string(c.id) + "\n");
        EXPECT_EQ(run.exitCode, 0) << c.id;
        EXPECT_EQ(session.backend.CreatedWithTitle(kAboutTitle), c.opensAbout ? 1 : 0) << c.id;
        EXPECT_EQ(session.backend.DestroyedCount(run.mainWindow), 1) << c.id;
    }
}

TEST(ViewerAppLoop, CloseFromTheSystemMenuEndsTheProgramAtOnce) {
    HeadlessSession session;
    const RunResult run = RunProgram(session, "frames 2\nsyscommand 0xF060\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(session.backend.DestroyedCount(run.mainWindow), 1);
    for (const IdlePass& pass : run.passes) EXPECT_TRUE(pass.windowAlive);
}

TEST(ViewerAppLoop, NoFrameWhileTheAboutBoxIsOpen) {
    HeadlessSession session;
    const RunResult run = RunProgram(
        session, "key RIGHT down\nframes 2\nsyscommand 16\nwait 200\nkey ESCAPE tap\nframes 3\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(session.backend.CreatedWithTitle(kAboutTitle), 1);
    std::size_t gap = 0;
    for (std::size_t i = 0; i < run.passes.size(); i++) {
        EXPECT_FALSE(run.passes[i].modalOpen) << "pass " << i << " ran inside the About box";
        if (i > 0 && run.passes[i].clockBefore - run.passes[i - 1].clockAfter >= 200) gap = i;
    }
    // The 200 ms passed inside the box's own loop, and frames went on after it.
    ASSERT_GT(gap, 0u);
    int framesAfter = 0;
    for (std::size_t i = gap; i < run.passes.size(); i++)
        if (Ticked(run.passes[i]) && run.passes[i].yawAfter > run.passes[i].yawBefore)
            framesAfter++;
    EXPECT_GE(framesAfter, 3);
}

TEST(ViewerAppLoop, EnterKeepsTheProgramRunning) {
    HeadlessSession session;
    bool visibleAfterEnter = false;
    const RunResult run = RunProgram(
        session, "frames 1\nkey RETURN tap\nframes 3\n", [&](TestApp& app) {
            // Pass 0 runs before the key; passes 1 to 3 after it.
            app.hooks[2] = [&] { visibleAfterEnter = ::IsWindowVisible(app.mainWindow) != FALSE; };
        });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(visibleAfterEnter);
    int frames = 0;
    for (const IdlePass& pass : run.passes) frames += Ticked(pass);
    EXPECT_GE(frames, 4);
}

// Without template 102 the main window cannot be made: the program ends with exit code 1 and
// leaves no window behind.
TEST(ViewerAppLoop, WithoutItsWindowTheProgramEndsWithOne) {
    HeadlessSession session;
    const QuibResourceTable* real = QuibGetResources();
    ASSERT_NE(real, nullptr);
    QuibResourceTable withoutMain = *real;
    std::vector<QuibDialogTemplate> dialogs;
    for (int i = 0; i < real->dialogCount; i++)
        if (real->dialogs[i].id != IDD_VIEWER_DIALOG) dialogs.push_back(real->dialogs[i]);
    withoutMain.dialogs = dialogs.data();
    withoutMain.dialogCount = static_cast<int>(dialogs.size());
    QuibRegisterResources(&withoutMain);

    const RunResult run = RunProgram(session, "frames 1\n");
    QuibRegisterResources(real);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.passes.empty());
    EXPECT_TRUE(platform::backend::TopLevelWindowsBottomToTop().empty());
}

// The dialog manager can fail after it has made the window and sent WM_INITDIALOG: here the
// window is destroyed as the dialog manager activates it to show it. Its destruction must not
// delete the object that InitInstance still holds, which deletes it once (ASan sees a second
// delete), and nothing may point at the object afterwards.
TEST(ViewerAppStart, AWindowDestroyedWhileItIsMadeLeavesTheObjectToInitInstance) {
    for (bool wholeProgram : {false, true}) {
        SCOPED_TRACE(wholeProgram ? "the whole program" : "InitInstance");
        HeadlessSession session;
        int destroyed = 0;
        session.backend.onActivate = [&destroyed](HWND hWnd) {
            if (destroyed++ == 0) ::DestroyWindow(hWnd);
        };
        if (wholeProgram) {
            const RunResult run = RunProgram(session, "frames 1\n");
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.passes.empty());
        } else {
            CViewerApp app;
            EXPECT_FALSE(app.InitInstance());
            EXPECT_EQ(app.m_pMainWnd, nullptr);
            EXPECT_EQ(app.m_pViewer, nullptr) << "the set-up registered the window it had";
        }
        EXPECT_EQ(destroyed, 1);
        ASSERT_EQ(session.backend.created.size(), 1u);
        EXPECT_EQ(session.backend.DestroyedCount(session.backend.created[0].hWnd), 1);
        EXPECT_TRUE(platform::backend::TopLevelWindowsBottomToTop().empty());
    }
}

}  // namespace
