// Kernel services: debugger output and integer scaling.
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/DebugOutput.h"

namespace {

// Debug strings go to standard error byte for byte, and a process-wide switch can silence them;
// the tests capture that stream around the calls and compare all of it. MulDiv is checked on its
// own, by plain values.
TEST(DebugOutput, GoesToStandardErrorUnchanged) {
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("D3Z:Created Direct3DDevice with RGB(HEL)\n");
    OutputDebugString("ruzo: 日本語 no newline");
    OutputDebugStringA(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "D3Z:Created Direct3DDevice with RGB(HEL)\nruzo: 日本語 no newline");
}

TEST(DebugOutput, WritesNothingWhileSwitchedOff) {
    ASSERT_TRUE(platform::kernel::DebugOutputToStandardError()) << "on unless a program says";
    ::testing::internal::CaptureStderr();
    platform::kernel::SetDebugOutputToStandardError(false);
    OutputDebugStringA("D3Z:Resize Window\n");
    // Switched on again before anything is checked, since the setting outlives this test and
    // others rely on it.
    platform::kernel::SetDebugOutputToStandardError(true);
    OutputDebugStringA("D3Z:D3ZViewport\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "D3Z:D3ZViewport\n");
}

TEST(MulDivision, RoundsHalfAwayFromZeroAndRefusesOverflow) {
    // 275 * 6 / 4 is 412.5 and goes to 413, while 274 * 6 / 4 is exactly 411. A negative half goes
    // to -413, away from zero.
    EXPECT_EQ(MulDiv(275, 6, 4), 413);
    EXPECT_EQ(MulDiv(274, 6, 4), 411);
    EXPECT_EQ(MulDiv(-275, 6, 4), -413);
    EXPECT_EQ(MulDiv(275, -6, 4), -413);
    // The result 4294967294 does not fit 32 bits, which gives -1, the same answer as for a zero
    // divisor.
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 2, 1), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 2, 2), 0x7FFFFFFF) << "the product is 64 bits wide";
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

}  // namespace
