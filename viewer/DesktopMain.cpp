// The desktop program: the viewer in real windows, on the first desktop backend that opens. It runs
// only where there is a display; without one it says so and points to the headless runner. Its
// usage and version need no display at all.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <afxwin.h>

#include "backend/DesktopSetting.h"
#include "backend/Desktops.h"
#include "kernel/DebugOutput.h"
#include "res/Resources.h"
#include "viewer/DesktopOptions.h"
#include "viewer/NoDisplayMessage.h"

namespace {

constexpr platform::backend::Setting kDebugOutput{"QUIB_DEBUG_OUTPUT", 0, 1};

[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();  // what the sanitizer's own exit would have checked
#endif
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    const viewer::DesktopCommand command = viewer::ReadDesktopCommand(argc, argv);
    switch (command.action) {
    case viewer::DesktopCommand::Action::Help:
    case viewer::DesktopCommand::Action::Version:
        std::fputs(command.text.c_str(), stdout);
        return 0;
    case viewer::DesktopCommand::Action::Refuse: std::fputs(command.text.c_str(), stderr); return 2;
    case viewer::DesktopCommand::Action::Run: break;
    }
    // The diagnostic lines are for whoever debugs the program, not for the terminal it was
    // started from.
    const char* debugOutput = std::getenv(kDebugOutput.name);
    const std::optional<int> debug = platform::backend::ReadSetting(kDebugOutput, debugOutput);
    if (platform::backend::IsSet(debugOutput) && !debug)
        std::fprintf(stderr, "%s\n",
                     platform::backend::IgnoredSettingLine(kDebugOutput, debugOutput, 0).c_str());
    platform::kernel::SetDebugOutputToStandardError(debug == 1);

    std::unique_ptr<platform::backend::Desktop> desktop = platform::backend::OpenDesktop();
    if (!desktop) {
        const std::string line = viewer::NoDisplayMessage(
            argc > 0 ? argv[0] : "quib", std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
            std::getenv("SDL_VIDEODRIVER"));
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    QuibRegisterResources(&g_resources);
    platform::backend::SetBackend(&desktop->GetBackend());
    const int code = AfxWinMain(argc, argv);
    platform::backend::SetBackend(nullptr);
    // The windows are gone: the process ends now. Taking SDL and the display connection down
    // request by request would keep it waiting for the display server, on a busy machine for
    // long; the server frees all of it when the connection closes.
    EndProcess(code);
}
