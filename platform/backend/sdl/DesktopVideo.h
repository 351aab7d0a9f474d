// SDL's video on a real display. Without a display SDL quietly picks an off-screen driver; that
// is refused here, so the desktop program never runs where nobody can see it.
#pragma once

#include <string>

#include "backend/DesktopScale.h"

namespace platform::backend::sdl {

// Whether an SDL video driver shows windows on a desktop.
bool IsDisplayDriver(const char* driverName);

class DesktopVideo {
public:
    DesktopVideo() = default;
    ~DesktopVideo();
    DesktopVideo(const DesktopVideo&) = delete;
    DesktopVideo& operator=(const DesktopVideo&) = delete;

    // Starts SDL's video with the program's settings. False when there is no usable display;
    // Failure() then says why in a few words.
    bool Start();
    const std::string& Driver() const { return driver_; }
    const std::string& Failure() const { return failure_; }

private:
    bool started_ = false;
    std::string driver_;
    std::string failure_;
};

// The scale for the desktop SDL's video runs on: the environment, then the X server's Xft.dpi
// (X11 only).
ScaleChoice DesktopScale();

}  // namespace platform::backend::sdl
