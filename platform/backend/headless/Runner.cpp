// The headless runner: options, the script, the backend and the script runner around the
// framework's entry point.
#include "backend/headless/Runner.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <afxwin.h>

#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptRunner.h"

namespace platform::backend::headless {

namespace {

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "quib-headless: %s\nusage: quib-headless [--screen WxHxBPP] [--script FILE] [--realtime]\n",
        problem.c_str());
    std::exit(2);
}

ScreenConfig ParseScreen(const std::string& text) {
    ScreenConfig screen;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%dx%d%c", &screen.width, &screen.height, &screen.bitsPerPixel,
                    &tail) != 3 ||
        screen.width < 1 || screen.height < 1 || screen.width > 16384 || screen.height > 16384 ||
        (screen.bitsPerPixel != 8 && screen.bitsPerPixel != 16 && screen.bitsPerPixel != 24 &&
         screen.bitsPerPixel != 32))
        Usage("--screen '" + text + "': expected WxHxBPP with a depth of 8, 16, 24 or 32");
    return screen;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    ScreenConfig screen;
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
    ParseResult parsed = ParseScript(text);
    if (parsed.error) {
        std::fprintf(stderr, "quib-headless: %s:%d: %s\n", name.c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return 2;
    }

    // Both live to the very end of the process: static destructors may still touch windows.
    auto* backend = new HeadlessBackend(screen, realtime);
    auto* runner = new ScriptRunner(*backend, std::move(parsed.steps), name);
    runner->Attach();
    platform::backend::SetBackend(backend);
    return AfxWinMain(1, argv);
}

}  // namespace platform::backend::headless
