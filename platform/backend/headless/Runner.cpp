// The headless runner: options, the script, the backend and the script runner around the
// framework's entry point.
#include "backend/headless/Runner.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <afxwin.h>

#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptRunner.h"
#include "kernel/InputFile.h"

namespace platform::backend::headless {

namespace {

std::string UsageText(const ProgramInfo& program) {
    const std::string name = program.name;
    return "usage: " + name + " [--screen WxHxBPP] [--script FILE] [--realtime]\n" + "       " +
           name + " --help | --version\n";
}

// The script limit is printed from kMaxScriptBytes and so follows it, but the default screen and
// default script are plain text here and must be changed together with ScreenConfig and
// RunHeadless.
void PrintHelp(const ProgramInfo& program) {
    std::printf(
        "%s"
        "Runs %s on a virtual screen, driven by a script of steps, one a line.\n"
        "  --screen WxHxBPP  the virtual screen's size and depth (8, 16, 24 or 32 bits);\n"
        "                    default 1280x1024x32\n"
        "  --script FILE     the steps to run, from a regular file of at most %zu bytes;\n"
        "                    default: frames 1\n"
        "  --realtime        pauses really pause (by default the clock is virtual)\n"
        "  -h, --help        this text\n"
        "  --version         the version\n"
        "Values are taken as given: blanks around a value are part of it.\n"
        "Exit code: the program's; 2 for a bad option, script or step.\n",
        UsageText(program).c_str(), program.name, kMaxScriptBytes);
}

// Never returns, so callers go on as if the check had passed: RunHeadless dereferences the parsed
// screen right after it. std::exit does not run the destructors of the callers' locals.
[[noreturn]] void Refuse(const ProgramInfo& program, const std::string& problem, bool withUsage) {
    std::fprintf(stderr, "%s: %s\n%s", program.name, problem.c_str(),
                 withUsage ? UsageText(program).c_str() : "");
    std::exit(2);
}

// WxHxBPP: three whole numbers and nothing else, no blanks or signs.
std::optional<ScreenConfig> ParseScreen(std::string_view text) {
    // One cursor walks all three fields: for "800x600x16" it reads 800, steps over the x, reads
    // 600, steps over the next x and reads 16.
    ScreenConfig screen;
    int* fields[] = {&screen.width, &screen.height, &screen.bitsPerPixel};
    const char* at = text.data();
    const char* end = at + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != 'x') return std::nullopt;
            ++at;
        }
        // from_chars would accept a minus sign, so this check is what refuses one. It also refuses
        // an empty field, as in "800xx16".
        if (at == end || !std::isdigit(static_cast<unsigned char>(*at))) return std::nullopt;
        auto [next, ec] = std::from_chars(at, end, *fields[i]);
        if (ec != std::errc()) return std::nullopt;
        at = next;
    }
    // The cursor must have reached the end, so "800x600x32x" fails here; so does "800x600x15", for
    // its depth. A number too large for int has already failed in from_chars.
    if (at != end || screen.width < 1 || screen.height < 1 || screen.width > 16384 ||
        screen.height > 16384 ||
        (screen.bitsPerPixel != 8 && screen.bitsPerPixel != 16 && screen.bitsPerPixel != 24 &&
         screen.bitsPerPixel != 32))
        return std::nullopt;
    return screen;
}

// The script's steps, parsed as the file is read: never more of it in memory than a line.
ParseResult LoadScript(const std::string& path, const ProgramInfo& program) {
    std::string why;
    std::optional<platform::kernel::InputFile> file = platform::kernel::InputFile::Open(
        path, kMaxScriptBytes, why);
    if (!file)
        Refuse(program, "cannot read the script '" + FileNameExcerpt(path) + "': " + why, false);
    ScriptReader reader;
    char buffer[64 * 1024];
    for (;;) {
        std::optional<std::size_t> got = file->Read(buffer, sizeof buffer, why);
        if (!got)
            Refuse(program, "cannot read the script '" + FileNameExcerpt(path) + "': " + why,
                   false);
        // Ends at the end of the file or at the first script error. That error is kept in the
        // reader and comes out of Finish, so a bad script returns to the caller, while a failed
        // read ends the process in Refuse.
        if (*got == 0 || !reader.Feed(std::string_view(buffer, *got))) break;
    }
    return reader.Finish();
}

}  // namespace

int RunHeadless(int argc, char** argv, const ProgramInfo& program) {
    ScreenConfig screen;
    std::optional<std::string> scriptPath;
    bool realtime = false;
    // Options act from left to right: a later --screen replaces an earlier one, and --help or
    // --version returns at once, so a bad option is refused only if it stands before them.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first = only, and only after a leading "--": "--script=a=b" gives the
        // value "a=b", while "-h=x" stays whole and is refused as unknown.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.erase(eq);
            hasValue = true;
        }
        // A value after = is used even when empty; otherwise the following argument is taken,
        // whatever it looks like, and i moves past it. Call this at most once per option, or a
        // second argument would be swallowed.
        auto next = [&]() -> std::string {
            if (hasValue) return value;
            if (i + 1 >= argc) Refuse(program, arg + " needs a value", true);
            return argv[++i];
        };
        const bool known = arg == "--screen" || arg == "--script" || arg == "--realtime" ||
                           arg == "--help" || arg == "-h" || arg == "--version";
        // Quotes argv[i] rather than arg, which may have lost its = part by now.
        if (!known) Refuse(program, "unknown option '" + Excerpt(argv[i]) + "'", true);
        if (hasValue && (arg == "--realtime" || arg == "--help" || arg == "--version"))
            Refuse(program, arg + " takes no value", true);
        if (arg == "--help" || arg == "-h") {
            PrintHelp(program);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", program.name, program.version);
            return 0;
        }
        if (arg == "--realtime") {
            realtime = true;
        } else if (arg == "--screen") {
            const std::string text = next();
            std::optional<ScreenConfig> parsed = ParseScreen(text);
            if (!parsed)
                Refuse(program,
                       "--screen '" + Excerpt(text) +
                           "': expected WxHxBPP with a depth of 8, 16, 24 or 32",
                       true);
            screen = *parsed;
        } else {
            scriptPath = next();
            // Reached by "--script=" or by an empty argument after --script.
            if (scriptPath->empty()) Refuse(program, "--script needs a file name", true);
        }
    }

    ParseResult parsed;
    std::string name = "<default script>";
    if (scriptPath) {
        parsed = LoadScript(*scriptPath, program);
        name = FileNameExcerpt(*scriptPath);
    } else {
        parsed = ParseScript("frames 1\n");
    }
    // A script error is reported before any backend exists, as NAME: SCRIPT:LINE: MESSAGE, so the
    // program never starts on a script that is only partly valid.
    if (parsed.error) {
        std::fprintf(stderr, "%s: %s:%d: %s\n", program.name, name.c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return 2;
    }

    // Both live to the very end of the process: static destructors may still touch windows.
    auto* backend = new HeadlessBackend(screen, realtime);
    // Takes the steps out of parsed, which must not be used for them afterwards. The runner works
    // on the same backend that SetBackend installs below.
    auto* runner = new ScriptRunner(*backend, std::move(parsed.steps), name, program.name);
    runner->Attach();
    platform::backend::SetBackend(backend);
    // The backend and the runner must be in place before this call. The count of 1 leaves the
    // runner's own options out of what the framework is told of, though argv is passed as it is.
    const int exitCode = AfxWinMain(1, argv);
    runner->ProgramEnded();
    return exitCode;
}

}  // namespace platform::backend::headless
