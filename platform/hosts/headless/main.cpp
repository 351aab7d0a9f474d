// quib-headless: the program on the headless backend, driven by a script.
//
//   quib-headless [--screen WxHxBPP] [--script FILE] [--realtime]
//
// --screen: the virtual screen (default 1280x1024x32; depth 8, 16, 24 or 32).
// --script: the steps to run (see Script.h); without one the script is "frames 1".
// --realtime: pauses really pause; by default the clock is virtual and pauses cost nothing.
// The exit code is the program's; 2 for a bad option or script line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include <afxwin.h>
#include "hosts/headless/ScriptRunner.h"

namespace {

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "quib-headless: %s\nusage: quib-headless [--screen WxHxBPP] [--script FILE] [--realtime]\n",
                 problem.c_str());
    std::exit(2);
}

platform::headless::ScreenConfig ParseScreen(const std::string& text) {
    platform::headless::ScreenConfig screen;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%dx%d%c", &screen.width, &screen.height, &screen.bitsPerPixel, &tail) != 3 ||
        screen.width < 1 || screen.height < 1 || screen.width > 16384 || screen.height > 16384 ||
        (screen.bitsPerPixel != 8 && screen.bitsPerPixel != 16 && screen.bitsPerPixel != 24 &&
         screen.bitsPerPixel != 32))
        Usage("--screen '" + text + "': expected WxHxBPP with a depth of 8, 16, 24 or 32");
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    platform::headless::ScreenConfig screen;
    std::string scriptPath;
    bool realtime = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.erase(eq);
            hasValue = true;
        }
        auto next = [&]() -> std::string {
            if (hasValue) return value;
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--screen")
            screen = ParseScreen(next());
        else if (arg == "--script")
            scriptPath = next();
        else if (arg == "--realtime" && !hasValue)
            realtime = true;
        else
            Usage("unknown option '" + std::string(argv[i]) + "'");
    }

    std::string text = "frames 1\n";
    std::string name = "<default script>";
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) Usage("cannot read the script " + scriptPath);
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
        name = scriptPath;
    }
    quib::headless::ParseResult parsed = quib::headless::ParseScript(text);
    if (parsed.error) {
        std::fprintf(stderr, "quib-headless: %s:%d: %s\n", name.c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return 2;
    }

    // Both live to the very end of the process: static destructors may still touch windows.
    auto* backend = new platform::headless::HeadlessBackend(screen, realtime);
    auto* runner = new quib::headless::ScriptRunner(*backend, std::move(parsed.steps), name);
    runner->Attach();
    platform::SetBackend(backend);
    return AfxWinMain(1, argv);
}
