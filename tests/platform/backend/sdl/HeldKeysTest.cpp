// Matching releases to presses by physical key.
#include "backend/sdl/HeldKeys.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::backend::sdl::HeldKeys;

// Release takes only the physical key and returns the virtual key stored by Press, so the caller
// need not work it out again.
TEST(HeldKeysTest, ReleaseGivesTheKeyItsPressGave) {
    HeldKeys keys;
    keys.Press(SDL_SCANCODE_A, 'A');
    EXPECT_TRUE(keys.IsDown('A'));
    EXPECT_TRUE(keys.IsHeld(SDL_SCANCODE_A));
    EXPECT_FALSE(keys.IsHeld(SDL_SCANCODE_B));
    EXPECT_EQ(keys.Release(SDL_SCANCODE_A), UINT{'A'});
    EXPECT_FALSE(keys.IsDown('A'));
    EXPECT_FALSE(keys.IsHeld(SDL_SCANCODE_A));
}

// Zero means there is no key to send up, both for a key never pressed and for a second release.
TEST(HeldKeysTest, ReleaseOfAKeyNotHeldGivesNothing) {
    HeldKeys keys;
    EXPECT_EQ(keys.Release(SDL_SCANCODE_A), 0u);
    keys.Press(SDL_SCANCODE_A, 'A');
    EXPECT_EQ(keys.Release(SDL_SCANCODE_A), UINT{'A'});
    EXPECT_EQ(keys.Release(SDL_SCANCODE_A), 0u);
}

// A key is held or not, with no count of its presses: five presses end with one release.
TEST(HeldKeysTest, RepeatsDoNotNeedMoreReleases) {
    HeldKeys keys;
    for (int i = 0; i < 5; i++) keys.Press(SDL_SCANCODE_LEFT, VK_LEFT);
    EXPECT_EQ(keys.Release(SDL_SCANCODE_LEFT), UINT{VK_LEFT});
    EXPECT_FALSE(keys.IsDown(VK_LEFT));
}

// The first Shift released gives 0 because the other still holds VK_SHIFT down; only the last
// release reports it.
TEST(HeldKeysTest, SharedVirtualKeyGoesUpWithTheLastPhysicalKey) {
    HeldKeys keys;
    keys.Press(SDL_SCANCODE_LSHIFT, VK_SHIFT);
    keys.Press(SDL_SCANCODE_RSHIFT, VK_SHIFT);
    EXPECT_EQ(keys.Release(SDL_SCANCODE_LSHIFT), 0u);
    EXPECT_TRUE(keys.IsDown(VK_SHIFT));
    EXPECT_EQ(keys.Release(SDL_SCANCODE_RSHIFT), UINT{VK_SHIFT});
}

TEST(HeldKeysTest, ALayoutChangeWhileHeldDoesNotStrandTheOldKey) {
    HeldKeys keys;
    keys.Press(SDL_SCANCODE_Q, 'Q');
    // A second press of the same physical key replaces its virtual key, so Q is down no longer and
    // the release gives A.
    keys.Press(SDL_SCANCODE_Q, 'A');  // a repeat after switching to AZERTY
    EXPECT_FALSE(keys.IsDown('Q'));
    EXPECT_EQ(keys.Release(SDL_SCANCODE_Q), UINT{'A'});
}

TEST(HeldKeysTest, ReleaseAllGivesEachVirtualKeyOnceInPressOrder) {
    HeldKeys keys;
    keys.Press(SDL_SCANCODE_UP, VK_UP);
    keys.Press(SDL_SCANCODE_LSHIFT, VK_SHIFT);
    keys.Press(SDL_SCANCODE_RSHIFT, VK_SHIFT);
    keys.Press(SDL_SCANCODE_1, '1');
    // VK_SHIFT appears once, at the place of its first press, though two keys hold it. The outer
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(keys.ReleaseAll(), (std::vector<UINT>{VK_UP, VK_SHIFT, '1'}));
    EXPECT_TRUE(keys.ReleaseAll().empty());
    EXPECT_EQ(keys.Release(SDL_SCANCODE_UP), 0u);
}

}  // namespace
