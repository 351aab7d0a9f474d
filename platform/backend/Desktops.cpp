#include "backend/Desktops.h"

// Written by CMake from the list of desktop backends: their Desktop.h includes and
// QUIB_DESKTOP_OPENERS, each backend's OpenDesktop.
#include "DesktopList.h"

namespace platform::backend {

namespace {

constexpr OpenDesktopFunction kOpeners[] = {QUIB_DESKTOP_OPENERS};

}  // namespace

std::unique_ptr<Desktop> OpenDesktop() {
    for (OpenDesktopFunction open : kOpeners)
        if (std::unique_ptr<Desktop> desktop = open()) return desktop;
    return nullptr;
}

}  // namespace platform::backend
