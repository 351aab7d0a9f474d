#include "backend/sdl/DesktopVideo.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <X11/Xlib.h>

namespace platform::backend::sdl {

namespace {

void SetProgramHints() {
    // Ctrl+C in the terminal ends the program at once, as for any other program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window layer decides when the program ends, not the last window closing.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates the window also counts (openbox swallows it otherwise).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A windowed viewer: let the compositor and the screensaver be.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

}  // namespace

bool IsDisplayDriver(const char* driverName) {
    return driverName &&
           (std::strcmp(driverName, "x11") == 0 || std::strcmp(driverName, "wayland") == 0);
}

bool DesktopVideo::Start() {
    if (started_) return true;
    SetProgramHints();
    // Only the drivers whose display the environment names: probing others is slow and noisy
    // (a Wayland probe without a session prints to stderr). SDL_VIDEODRIVER, if set, wins.
    std::vector<std::string> candidates;
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced) {
        candidates.emplace_back(forced);
    } else {
        if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11) candidates.emplace_back("x11");
        if (const char* wl = std::getenv("WAYLAND_DISPLAY"); wl && *wl)
            candidates.emplace_back("wayland");
    }
    if (candidates.empty()) {
        failure_ = "no display is named in the environment";
        return false;
    }
    for (const std::string& candidate : candidates) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure_ = candidate + ": " + SDL_GetError();
            continue;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (IsDisplayDriver(driver)) {
            driver_ = driver;
            break;
        }
        failure_ = std::string("SDL found only its \"") + (driver ? driver : "?") +
                   "\" video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (driver_.empty()) {
        SDL_Quit();
        return false;
    }
    started_ = true;
    if (driver_ == "x11") {
        // Otherwise the first SDL_GetWindowSurface replaces the X window by a GL-backed one,
        // behind the window manager's and our backs. (Wayland has no surface without it.)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Keys only: no input method, no text events.
    SDL_StopTextInput();
    return true;
}

DesktopVideo::~DesktopVideo() {
    if (!started_) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

ScaleChoice DesktopScale() {
    std::string dpi;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        // The resources as the X server holds them now; SDL keeps no copy.
        if (Display* display = XOpenDisplay(nullptr)) {
            dpi = XftDpiOf(XResourceManagerString(display));
            XCloseDisplay(display);
        }
    }
    return ChooseScale(std::getenv("QUIB_SCALE"), std::getenv("GDK_SCALE"), dpi.c_str());
}

}  // namespace platform::backend::sdl
