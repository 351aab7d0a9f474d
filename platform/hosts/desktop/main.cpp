// The desktop program: the viewer in real windows, through SDL. It runs only where there is a
// display; without one it says so and points to the headless runner.
#include <cstdio>
#include <cstdlib>

#include "backend/sdl/DesktopVideo.h"
#include "hosts/desktop/NoDisplayMessage.h"
#include "backend/sdl/SdlBackend.h"
#include <afxwin.h>

int main(int argc, char** argv) {
    platform::sdl::DesktopVideo video;
    if (!video.Start()) {
        const std::string line = platform::desktop::NoDisplayMessage(
            argc > 0 ? argv[0] : "quib", std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
            std::getenv("SDL_VIDEODRIVER"));
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    platform::sdl::SdlBackend backend;
    platform::SetBackend(&backend);
    const int code = AfxWinMain(argc, argv);
    platform::SetBackend(nullptr);
    return code;
}
