// What SDL cannot tell an X11 window manager and the X server about a window: that it is a
// dialog, which frame buttons it has, and how its contents behave when it grows. Must run before
// the window is first shown; does nothing elsewhere than on X11.
#pragma once

#include <SDL.h>

#include "backend/Backend.h"

namespace platform::backend::sdl {

void DescribeFrameToX11(SDL_Window* window, const TopLevelInfo& info);

}  // namespace platform::backend::sdl
