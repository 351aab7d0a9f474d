// The desktop through SDL 2: its video on the display (X11 or Wayland) and the backend on it.
#pragma once

#include "backend/Backend.h"

namespace platform::backend::sdl {

// Starts SDL's video and opens the backend at the desktop's scale; null without a display SDL
// shows windows on.
std::unique_ptr<Desktop> OpenDesktop();

}  // namespace platform::backend::sdl
