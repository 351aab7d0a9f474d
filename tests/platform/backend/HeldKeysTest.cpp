// Matching releases to presses by physical key.
#include "backend/HeldKeys.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::backend::HeldKeys;
using platform::backend::PhysicalKey;

// Places on the keyboard, numbered as USB HID usages (as SDL's scancodes are).
constexpr PhysicalKey kA = 4, kB = 5, kQ = 20, k1 = 30, kLeft = 80, kUp = 82, kLeftShift = 225,
                      kRightShift = 229;

TEST(HeldKeysTest, ReleaseGivesTheKeyItsPressGave) {
    HeldKeys keys;
    keys.Press(kA, 'A');
    EXPECT_TRUE(keys.IsDown('A'));
    EXPECT_TRUE(keys.IsHeld(kA));
    EXPECT_FALSE(keys.IsHeld(kB));
    // Release is told only the physical key; the virtual key it gives is the one recorded by
    // Press.
    EXPECT_EQ(keys.Release(kA), UINT{'A'});
    EXPECT_FALSE(keys.IsDown('A'));
    EXPECT_FALSE(keys.IsHeld(kA));
}

TEST(HeldKeysTest, ReleaseOfAKeyNotHeldGivesNothing) {
    HeldKeys keys;
    // A result of 0 means that no virtual key goes up, whether the key was never pressed or, as
    // below, was already released.
    EXPECT_EQ(keys.Release(kA), 0u);
    keys.Press(kA, 'A');
    EXPECT_EQ(keys.Release(kA), UINT{'A'});
    EXPECT_EQ(keys.Release(kA), 0u);
}

TEST(HeldKeysTest, RepeatsDoNotNeedMoreReleases) {
    HeldKeys keys;
    // Five presses of one physical key count as a single hold, so the first release ends it.
    for (int i = 0; i < 5; i++) keys.Press(kLeft, VK_LEFT);
    EXPECT_EQ(keys.Release(kLeft), UINT{VK_LEFT});
    EXPECT_FALSE(keys.IsDown(VK_LEFT));
}

TEST(HeldKeysTest, SharedVirtualKeyGoesUpWithTheLastPhysicalKey) {
    HeldKeys keys;
    keys.Press(kLeftShift, VK_SHIFT);
    keys.Press(kRightShift, VK_SHIFT);
    // Here 0 has another cause: the key was held, but the right Shift still keeps VK_SHIFT down.
    // Only the last release reports it.
    EXPECT_EQ(keys.Release(kLeftShift), 0u);
    EXPECT_TRUE(keys.IsDown(VK_SHIFT));
    EXPECT_EQ(keys.Release(kRightShift), UINT{VK_SHIFT});
}

TEST(HeldKeysTest, ALayoutChangeWhileHeldDoesNotStrandTheOldKey) {
    HeldKeys keys;
    keys.Press(kQ, 'Q');
    // The newer press replaces the virtual key recorded for this place, so 'Q' is no longer down
    // and the one release gives 'A'.
    keys.Press(kQ, 'A');  // a repeat after switching to AZERTY
    EXPECT_FALSE(keys.IsDown('Q'));
    EXPECT_EQ(keys.Release(kQ), UINT{'A'});
}

TEST(HeldKeysTest, ReleaseAllGivesEachVirtualKeyOnceInPressOrder) {
    HeldKeys keys;
    keys.Press(kUp, VK_UP);
    keys.Press(kLeftShift, VK_SHIFT);
    keys.Press(kRightShift, VK_SHIFT);
    keys.Press(k1, '1');
    // Four physical keys give three virtual ones, as both Shifts share VK_SHIFT.
    EXPECT_EQ(keys.ReleaseAll(), (std::vector<UINT>{VK_UP, VK_SHIFT, '1'}));
    EXPECT_TRUE(keys.ReleaseAll().empty());
    // ReleaseAll forgets the physical keys too, so a release arriving late does not report VK_UP a
    // second time.
    EXPECT_EQ(keys.Release(kUp), 0u);
}

}  // namespace
