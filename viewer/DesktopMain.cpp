// The desktop program: the viewer in real windows, through SDL. It runs only where there is a
// display; without one it says so and points to the headless runner.
#include <cstdio>
#include <cstdlib>

#include <afxwin.h>

#include "backend/sdl/DesktopVideo.h"
#include "backend/sdl/SdlBackend.h"
#include "res/Resources.h"
#include "viewer/NoDisplayMessage.h"

int main(int argc, char** argv) {
    platform::backend::sdl::DesktopVideo video;
    if (!video.Start()) {
        const std::string line = viewer::NoDisplayMessage(
            argc > 0 ? argv[0] : "quib", std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
            std::getenv("SDL_VIDEODRIVER"));
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    QuibRegisterResources(&g_resources);
    platform::backend::sdl::SdlBackend backend;
    platform::backend::SetBackend(&backend);
    const int code = AfxWinMain(argc, argv);
    platform::backend::SetBackend(nullptr);
    return code;
}
