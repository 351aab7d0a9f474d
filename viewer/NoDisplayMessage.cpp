/*
 * Builds the message from its arguments alone: the first cause that fits the three environment
 * values, then the headless command to run instead.
 */
#include "viewer/NoDisplayMessage.h"

#include "backend/sdl/DesktopVideo.h"

namespace viewer {

namespace {

// An empty value counts as unset, just like null.
bool IsSet(const char* value) { return value && *value; }

std::string HeadlessBeside(const char* argv0) {
    const std::string self = argv0 ? argv0 : "";
    const std::size_t slash = self.rfind('/');
    // "quib", started without a slash, gives the bare name; "/opt/bin/quib" keeps "/opt/bin/" and
    // gives "/opt/bin/quib-headless".
    if (slash == std::string::npos) return "quib-headless";
    return self.substr(0, slash + 1) + "quib-headless";
}

std::string Reason(const char* display, const char* waylandDisplay, const char* videoDriver) {
    // Tested first, so a driver that cannot display is reported even when DISPLAY is set.
    if (IsSet(videoDriver) && !platform::backend::sdl::IsDisplayDriver(videoDriver))
        return std::string("SDL_VIDEODRIVER=") + videoDriver + " is not a display driver";
    const bool x11 = IsSet(display);
    const bool wayland = IsSet(waylandDisplay);
    if (!x11 && !wayland) return "DISPLAY and WAYLAND_DISPLAY are unset";
    if (x11 && wayland)
        return std::string("DISPLAY=") + display + " and WAYLAND_DISPLAY=" + waylandDisplay +
               " are unreachable";
    // Exactly one of the two is set here, so the chosen branch never appends a null pointer.
    return x11 ? std::string("DISPLAY=") + display + " is unreachable"
               : std::string("WAYLAND_DISPLAY=") + waylandDisplay + " is unreachable";
}

}  // namespace

std::string NoDisplayMessage(const char* argv0, const char* display, const char* waylandDisplay,
                             const char* videoDriver) {
    return "quib: no display found (" + Reason(display, waylandDisplay, videoDriver) + "); " +
           HeadlessBeside(argv0) + " runs without one";
}

}  // namespace viewer
