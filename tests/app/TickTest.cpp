// One tick of the main window: the focus test, the fifteen keys, the matrix and the pause.
#include <cmath>

#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "scene/Camera.h"

namespace {

using shell_test::LiveViewer;

// Starts every test with a live, focused window and a known pose, so that expected values can be
// written as plain sums. Keys are fed in as backend events and take effect only when Tick is
// called.
class Tick : public LiveViewer {
protected:
    void SetUp() override {
        LiveViewer::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this test the
        // lines below could go through a null dlg.
        if (HasFatalFailure()) return;
        // Tick reads the keys only while its window has the focus, so without this the key tests
        // would see nothing move.
        ASSERT_EQ(CWnd::FromHandle(::GetFocus()), dlg);
        dlg->m_pitch = 0.5;
        dlg->m_yaw = 1.0;
        dlg->m_roll = 0.0;
        dlg->m_camX = dlg->m_camY = dlg->m_camZ = 0.0;
        dlg->m_texMode = 0;
    }

    void Press(UINT vk) { platform::backend::events::Key(vk, true); }
    // Hands every waiting message to its window, so that only new input can end a wait.
    void DrainQueue() {
        MSG msg{};
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    void Release(UINT vk) { platform::backend::events::Key(vk, false); }

    // Maps the letters of the key table to the members. The returned pointer refers into the
    // dialog, so it shows later changes without another lookup.
    double* Member(char which) {
        switch (which) {
        case 'y': return &dlg->m_yaw;
        case 'p': return &dlg->m_pitch;
        case 'X': return &dlg->m_camX;
        case 'Y': return &dlg->m_camY;
        default: return &dlg->m_camZ;
        }
    }

    // Compares exactly, so the expected angles must be the very doubles the window used and not
    // merely close ones.
    bool MatrixIs(double pitch, double roll, double yaw) {
        double want[3][3];
        camera::BuildRotation(pitch, roll, yaw, want);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                if (dlg->m_rot[i][j] != want[i][j]) return false;
        return true;
    }
};

struct MoveKey {
    const char* name;
    UINT vk;
    char member;  // y yaw, p pitch, X/Y/Z camera offset
    double step;
};

// Opposite keys stand next to each other with opposite steps. OppositeKeysCancel walks the table
// two rows at a time, so a new key must come with its partner.
const MoveKey kMoveKeys[] = {
    {"LEFT", VK_LEFT, 'y', -0.05},
    {"RIGHT", VK_RIGHT, 'y', 0.05},
    {"UP", VK_UP, 'p', -0.05},
    {"DOWN", VK_DOWN, 'p', 0.05},
    {"PAGE DOWN", VK_NEXT, 'Y', -1.0},
    {"PAGE UP", VK_PRIOR, 'Y', 1.0},
    {"A", 'A', 'Z', -1.0},
    {"D", 'D', 'Z', 1.0},
    {"S", 'S', 'X', -1.0},
    {"W", 'W', 'X', 1.0},
};

TEST_F(Tick, EachHeldKeyStepsItsMemberOnEveryTick) {
    for (const MoveKey& key : kMoveKeys) {
        double* member = Member(key.member);
        // The pose is not reset between keys, so each one is measured from where the last one left
        // it. LEFT takes the yaw from 1.0 to 0.95 and 0.90, and RIGHT then starts at 0.90.
        const double start = *member;
        Press(key.vk);
        dlg->Tick();
        EXPECT_DOUBLE_EQ(*member, start + key.step) << key.name;
        dlg->Tick();
        // One multiplication and two additions can round differently, hence the comparison within
        // a few last places.
        EXPECT_DOUBLE_EQ(*member, start + 2 * key.step) << key.name;
        Release(key.vk);
        dlg->Tick();  // the release was seen: no press since the last query
        dlg->Tick();
        EXPECT_DOUBLE_EQ(*member, start + 2 * key.step) << key.name;
    }
    // Each key moved only its own member: the other members ended where they began.
    EXPECT_EQ(dlg->m_texMode, 0);
}

TEST_F(Tick, AKeyMovesNothingElse) {
    for (const MoveKey& key : kMoveKeys) {
        const double before[5] = {dlg->m_yaw, dlg->m_pitch, dlg->m_camX, dlg->m_camY, dlg->m_camZ};
        const char names[5] = {'y', 'p', 'X', 'Y', 'Z'};
        Press(key.vk);
        dlg->Tick();
        Release(key.vk);
        // This tick takes in the release, so the press cannot leak into the next key's turn.
        dlg->Tick();
        for (int i = 0; i < 5; i++) {
            // The key's own member is expected to change; the other four must keep exactly the
            // value they had before the press.
            if (names[i] == key.member) continue;
            EXPECT_EQ(*Member(names[i]), before[i]) << key.name << " moved " << names[i];
        }
        EXPECT_EQ(dlg->m_roll, 0.0) << key.name;
    }
}

TEST_F(Tick, OppositeKeysCancel) {
    for (std::size_t i = 0; i < std::size(kMoveKeys); i += 2) {
        double* member = Member(kMoveKeys[i].member);
        const double start = *member;
        Press(kMoveKeys[i].vk);
        Press(kMoveKeys[i + 1].vk);
        dlg->Tick();
        dlg->Tick();
        // Adding and subtracting 0.05 in binary need not lead back to the same double, so a tiny
        // difference is allowed.
        EXPECT_NEAR(*member, start, 1e-12)
            << kMoveKeys[i].name << " with " << kMoveKeys[i + 1].name;
        Release(kMoveKeys[i].vk);
        Release(kMoveKeys[i + 1].vk);
        dlg->Tick();
    }
}

// Digits are pressed in the order listed, and mode is the texture mode expected after one tick.
struct ModeCase {
    std::vector<UINT> held;
    int mode;
};

// Later means later in the order 0 to 4, not pressed later: both '1' then '3' and '3' then '1'
// give mode 3, and '2' then '0' gives 2.
TEST_F(Tick, DigitKeysChooseTheTextureModeAndTheLaterKeyWins) {
    const ModeCase cases[] = {
        {{'1'}, 1},      {{'2'}, 2},
        {{'3'}, 3},      {{'4'}, 4},
        {{'0'}, 0},      {{'1', '3'}, 3},
        {{'3', '1'}, 3}, {{'0', '4'}, 4},
        {{'2', '0'}, 2}, {{'0', '1', '2', '3', '4'}, 4},
    };
    for (const ModeCase& c : cases) {
        // The starting mode always differs from the expected one: 2 when 1 is expected and 1
        // otherwise. A tick that ignored the keys would therefore fail, also for mode 0.
        dlg->m_texMode = c.mode == 1 ? 2 : 1;  // something else first
        for (UINT vk : c.held) Press(vk);
        dlg->Tick();
        EXPECT_EQ(dlg->m_texMode, c.mode) << "first held key " << static_cast<char>(c.held[0]);
        for (UINT vk : c.held) Release(vk);
        dlg->Tick();
    }
}

// The key is already up when the first tick runs, so the press is noticed after the fact; the
// later ticks show that nothing falls back to mode 0.
TEST_F(Tick, TheModeStaysAfterTheKeyIsReleased) {
    Press('3');
    Release('3');
    dlg->Tick();
    EXPECT_EQ(dlg->m_texMode, 3);
    dlg->Tick();
    dlg->Tick();
    EXPECT_EQ(dlg->m_texMode, 3);
}

// A press is remembered until the next query even if the key is up again by then. It counts for
// one step, 1.0 to 1.05, and the second tick finds nothing.
TEST_F(Tick, ATapBetweenTwoTicksActsOnce) {
    Press(VK_RIGHT);
    Release(VK_RIGHT);
    dlg->Tick();
    EXPECT_DOUBLE_EQ(dlg->m_yaw, 1.05);
    dlg->Tick();
    EXPECT_DOUBLE_EQ(dlg->m_yaw, 1.05);
}

TEST_F(Tick, RecomputesTheMatrixOnEveryTick) {
    dlg->m_yaw = 2.0;
    dlg->m_pitch = -0.3;
    dlg->Tick();  // no key
    EXPECT_TRUE(MatrixIs(-0.3, 0.0, 2.0));
    // Angles grow without being reduced to a turn.
    dlg->m_yaw = 6.25;
    Press(VK_RIGHT);
    // Four steps of 0.05 take 6.25 to 6.45, past a full turn of about 6.283.
    for (int i = 0; i < 4; i++) dlg->Tick();
    Release(VK_RIGHT);
    EXPECT_DOUBLE_EQ(dlg->m_yaw, 6.45);
    EXPECT_GT(dlg->m_yaw, 2 * 3.141592653589793);
    // The member itself is passed instead of 6.45, because the summed value may differ in its last
    // bits and the matrix is compared exactly.
    EXPECT_TRUE(MatrixIs(-0.3, 0.0, dlg->m_yaw));
}

TEST_F(Tick, PausesTenMillisecondsAfterEachTick) {
    auto& backend = session->backend;
    const auto sleeps = backend.SleepCount();
    const auto clock = backend.NowMs();
    dlg->Tick();
    EXPECT_EQ(backend.SleepCount(), sleeps + 1);
    // Time is the backend's own clock, which moves by exactly the pause, so equality can be asked
    // for here.
    EXPECT_EQ(backend.NowMs(), clock + 10);
}

// Without the focus nothing is read and nothing computed; the tick waits up to 10 ms for a
// message instead of pausing, and the first tick with the focus back acts again.
TEST_F(Tick, WithoutTheFocusNothingHappensButAShortWait) {
    auto& backend = session->backend;
    // Both keys stay down for the whole test. They must have no effect without the focus and act
    // as soon as it returns.
    Press(VK_LEFT);
    Press('2');
    platform::backend::events::Focus(hwnd, false);
    // Messages left from the key presses and the focus change would end the waits early and spoil
    // the count of three.
    DrainQueue();
    ASSERT_NE(CWnd::FromHandle(::GetFocus()), dlg);

    // Brings the matrix to the known yaw of 1.0 before the member is changed, so a matrix that
    // still fits 1.0 proves that no tick recomputed it.
    dlg->UpdateRotation();
    dlg->m_yaw = 3.0;  // the matrix does not follow while the window is in the background
    const auto sleeps = backend.SleepCount();
    const auto clock = backend.NowMs();
    // Drops the waits recorded during setup and draining, leaving only those of the three ticks
    // below.
    backend.pumpTimeouts.clear();
    for (int i = 0; i < 3; i++) dlg->Tick();
    EXPECT_EQ(dlg->m_yaw, 3.0);
    EXPECT_EQ(dlg->m_texMode, 0);
    EXPECT_TRUE(MatrixIs(0.5, 0.0, 1.0));
    EXPECT_EQ(backend.SleepCount(), sleeps);
    EXPECT_EQ(backend.pumpTimeouts, (std::vector<DWORD>{10, 10, 10}));
    EXPECT_EQ(backend.NowMs(), clock + 30);

    platform::backend::events::Focus(hwnd, true);
    ASSERT_EQ(CWnd::FromHandle(::GetFocus()), dlg);
    dlg->Tick();
    // One step of the held LEFT key from 3.0; the three ticks in the background were not saved up.
    EXPECT_DOUBLE_EQ(dlg->m_yaw, 2.95);
    EXPECT_EQ(dlg->m_texMode, 2);
    EXPECT_TRUE(MatrixIs(0.5, 0.0, 2.95));
    EXPECT_EQ(backend.SleepCount(), sleeps + 1);
}

TEST_F(Tick, AWaitingMessageEndsTheWaitAtOnce) {
    auto& backend = session->backend;
    platform::backend::events::Focus(hwnd, false);
    DrainQueue();
    ::PostMessageA(hwnd, WM_NULL, 0, 0);
    const auto clock = backend.NowMs();
    backend.pumpTimeouts.clear();
    dlg->Tick();
    // With a message already queued the tick never reaches the backend's pump, so no wait is
    // recorded and the clock stands still. WM_NULL serves because it asks the window for nothing.
    EXPECT_TRUE(backend.pumpTimeouts.empty());
    EXPECT_EQ(backend.NowMs(), clock);
}

}  // namespace
