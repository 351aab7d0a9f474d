// The line the desktop program prints without a display.
#include "viewer/NoDisplayMessage.h"

#include <gtest/gtest.h>

namespace {

// Checks the whole no-display message for combinations of program path, display variables and
// video driver. Each row goes straight to the message function as arguments, so the test neither
// reads nor changes the real environment.
struct MessageCase {
    const char* argv0;
    const char* display;
    const char* wayland;
    const char* driver;
    const char* expected;
};

// The runner's name is argv0 with "-headless" appended, so a folder in front is kept and a bare
// "quib" stays bare. One unreachable variable takes "is", two take "are". A driver of offscreen or
// dummy is named as the cause even when DISPLAY is set, whereas x11 leaves the blame on the
// display variables.
const MessageCase kCases[] = {
    {"build/quib", nullptr, nullptr, nullptr,
     "quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); build/quib-headless runs "
     "without one"},
    {"build/quib", "", "", nullptr,
     "quib: no display found (DISPLAY and WAYLAND_DISPLAY are unset); build/quib-headless runs "
     "without one"},
    {"quib", ":9", nullptr, nullptr,
     "quib: no display found (DISPLAY=:9 is unreachable); quib-headless runs without one"},
    {"/opt/quib/lib/quib/quib", nullptr, "wayland-1", nullptr,
     "quib: no display found (WAYLAND_DISPLAY=wayland-1 is unreachable); "
     "/opt/quib/lib/quib/quib-headless runs without one"},
    {"./quib", ":0", "wayland-0", "x11",
     "quib: no display found (DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 are unreachable); "
     "./quib-headless runs without one"},
    {"build/quib", ":0", nullptr, "offscreen",
     "quib: no display found (SDL_VIDEODRIVER=offscreen is not a display driver); "
     "build/quib-headless runs without one"},
    {"build/quib", nullptr, nullptr, "dummy",
     "quib: no display found (SDL_VIDEODRIVER=dummy is not a display driver); "
     "build/quib-headless runs without one"},
};

TEST(NoDisplayMessageTest, NamesTheCauseAndTheHeadlessRunnerBesideTheProgram) {
    for (const MessageCase& c : kCases) {
        EXPECT_EQ(viewer::NoDisplayMessage(c.argv0, c.display, c.wayland, c.driver), c.expected);
    }
}

}  // namespace
