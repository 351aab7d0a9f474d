// The one line the desktop program prints when it finds no display to open its window on.
#pragma once

#include <string>

namespace viewer {

// argv0 names the program as it was started; the headless runner sits beside it. display,
// waylandDisplay and videoDriver are the environment's DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER (null when unset).
std::string NoDisplayMessage(const char* argv0, const char* display, const char* waylandDisplay,
                             const char* videoDriver);

}  // namespace viewer
