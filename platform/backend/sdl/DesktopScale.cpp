/*
 * Works out by what whole number windows are enlarged, in two stages. DesktopScale gathers the raw
 * strings from the environment and, under X11, from the X server; ChooseScale ranks them using its
 * arguments alone. SDL's video has to be running before DesktopScale is called, because without a
 * current driver the X server is not asked.
 */
#include "backend/sdl/DesktopScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <X11/Xlib.h>

namespace platform::backend::sdl {

namespace {

bool IsSet(const char* value) { return value && *value; }

// A whole number from 1 to kMaxScale, or 0.
int WholeScale(const char* text) {
    if (!IsSet(text)) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text left after the digits rejects the value, so "2x" and "1.5" give 0; an overflowing
    // number saturates and fails the range test.
    if (*end != '\0' || value < 1 || value > kMaxScale) return 0;
    return static_cast<int>(value);
}

}  // namespace

ScaleChoice ChooseScale(const char* quibScale, const char* gdkScale, const char* xftDpi) {
    ScaleChoice choice;
    if (IsSet(quibScale)) {
        if (const int s = WholeScale(quibScale)) {
            choice.scale = s;
            return choice;
        }
        choice.warning = std::string("quib: QUIB_SCALE=") + quibScale +
                         " is not a whole number from 1 to " + std::to_string(kMaxScale) +
                         "; it is ignored";
    }
    // An unusable QUIB_SCALE falls through to here with its warning kept; an unusable GDK_SCALE is
    // passed over silently.
    if (const int s = WholeScale(gdkScale)) {
        choice.scale = s;
        return choice;
    }
    if (IsSet(xftDpi)) {
        char* end = nullptr;
        const double dpi = std::strtod(xftDpi, &end);
        if (end != xftDpi && std::isfinite(dpi) && dpi > 0) {
            // Nearest, halves down: 144 dpi (1.5) stays 1, 192 becomes 2, 240 (2.5) 2.
            const double s = std::ceil(dpi / 96.0 - 0.5);
            // Clamping comes before the cast because a double beyond int's range has no defined
            // conversion; 48 dpi gives 0 and is raised to 1.
            choice.scale = static_cast<int>(std::clamp(s, 1.0, static_cast<double>(kMaxScale)));
        }
    }
    return choice;
}

std::string XftDpiOf(const char* resources) {
    if (!resources) return {};
    constexpr const char kName[] = "Xft.dpi:";
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        // sizeof counts the terminator, hence the - 1. The first matching line ends the search,
        // even if its value is blank.
        if (length >= sizeof kName - 1 && std::strncmp(line, kName, sizeof kName - 1) == 0) {
            std::string value(line + sizeof kName - 1, length - (sizeof kName - 1));
            const std::size_t first = value.find_first_not_of(" \t");
            const std::size_t last = value.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string()
                                              : value.substr(first, last - first + 1);
        }
        if (!end) break;
        line = end + 1;
    }
    return {};
}

ScaleChoice DesktopScale() {
    std::string dpi;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        // The resources as the X server holds them now; SDL keeps no copy.
        if (Display* display = XOpenDisplay(nullptr)) {
            // The string belongs to the display connection, so the value is copied out before the
            // close.
            dpi = XftDpiOf(XResourceManagerString(display));
            XCloseDisplay(display);
        }
    }
    return ChooseScale(std::getenv("QUIB_SCALE"), std::getenv("GDK_SCALE"), dpi.c_str());
}

}  // namespace platform::backend::sdl
