// SDL's off-screen drivers work without a display; the desktop program must refuse them rather
// than run where nobody sees it.
#include "backend/sdl/DesktopVideo.h"

#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "backend/sdl/Desktop.h"

namespace {

// Checks which SDL video drivers count as a real display, and that starting video on any other
// fails and leaves SDL's video subsystem off.
TEST(DesktopVideoTest, DisplayDriversAreTheRealOnes) {
    EXPECT_TRUE(platform::backend::sdl::IsDisplayDriver("x11"));
    EXPECT_TRUE(platform::backend::sdl::IsDisplayDriver("wayland"));
    for (const char* name : {"offscreen", "dummy", "evdev", "kmsdrm", "", "X11"})
        EXPECT_FALSE(platform::backend::sdl::IsDisplayDriver(name)) << name;
    EXPECT_FALSE(platform::backend::sdl::IsDisplayDriver(nullptr));
}

TEST(DesktopVideoTest, OffScreenDriversAreRefusedAndVideoIsShutAgain) {
    for (const char* driver : {"offscreen", "dummy"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        {
            // The inner scope destroys the object before the driver variable is removed for the
            // next round.
            platform::backend::sdl::DesktopVideo video;
            EXPECT_FALSE(video.Start()) << driver;
            EXPECT_NE(video.Failure().find(driver), std::string::npos) << video.Failure();
            EXPECT_TRUE(video.Driver().empty());
            // This is checked while the object is still alive, so it is the failed Start that has
            // shut video down, not the destructor.
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << driver;
        }
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

// The desktop program's backend opens only where its video does, and leaves nothing running.
TEST(DesktopVideoTest, NoDesktopOpensOnAnOffScreenDriver) {
    for (const char* driver : {"offscreen", "dummy"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_EQ(platform::backend::sdl::OpenDesktop(), nullptr) << driver;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << driver;
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
