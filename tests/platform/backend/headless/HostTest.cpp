// The headless host program: its options, the scripts it refuses, their exit codes and messages.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "FullDisk.h"
#include "InChild.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string stdoutText, stderrText;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Result RunHost(const std::string& arguments) {
    fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quib-headless-smoke";
    // Tests run in parallel: each gets its own files.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : tag)
        if (c == '/') c = '_';
    fs::path out = fs::path(::testing::TempDir()) / ("quib-host-stdout-" + tag + ".txt");
    fs::path err = fs::path(::testing::TempDir()) / ("quib-host-stderr-" + tag + ".txt");
    // Killed after a while, so that an input that blocks fails the test instead of hanging it.
    std::string command = "timeout -s KILL 60 " + exe.string() + " " + arguments + " >" +
                          out.string() + " 2>" + err.string();
    int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stdoutText = Slurp(out);
    r.stderrText = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// A folder of this process's own, as parallel test processes write the same names; each test
// removes it when it is done.
fs::path FolderPath() {
    return fs::path(::testing::TempDir()) / ("quib-host-" + std::to_string(getpid()));
}

fs::path Folder() {
    fs::create_directories(FolderPath());
    return FolderPath();
}

std::string WriteScript(const std::string& name, const std::string& text) {
    fs::path path = Folder() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A sparse file of the given size: nothing of it needs reading to know it is too large.
std::string HugeScript(std::uintmax_t size) {
    fs::path path = Folder() / "huge.txt";
    std::ofstream(path) << "frames 1\n";
    fs::resize_file(path, size);
    return path.string();
}

// "frames 1" and comment lines, bytes long in all.
std::string ScriptOfSize(const std::string& name, std::size_t bytes) {
    std::string text = "frames 1\n";
    while (text.size() + 100 <= bytes) text += "# " + std::string(97, '#') + "\n";
    text += std::string(bytes - text.size(), ' ');
    return WriteScript(name, text);
}

std::string Fifo() {
    fs::path path = Folder() / "fifo.txt";
    fs::remove(path);
    if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
    return path.string();
}

std::string Directory() {
    fs::path path = Folder() / "folder.txt";
    fs::create_directories(path);
    return path.string();
}

const char kStarted[] = "smoke: InitInstance\n";

struct HostCase {
    const char* name;
    // Makes what the case needs (scripts, FIFOs) when it runs, and gives the arguments.
    std::function<std::string()> arguments;
    int exitCode;
    // The message's first words, or "" when nothing may be written to standard error. Errors of
    // a script's line start with the script's file name and the line.
    std::string stderrPart;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class Host : public ::testing::TestWithParam<HostCase> {};

TEST_P(Host, ExitCodeAndMessage) {
    const HostCase& c = GetParam();
    Result r = RunHost(c.arguments());
    fs::remove_all(FolderPath());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
    if (c.stderrPart.empty()) {
        EXPECT_EQ(r.stderrText, "");
    } else {
        // The program's name, then the message (after the script's path for a script's line).
        EXPECT_EQ(r.stderrText.rfind("quib-smoke: ", 0), 0u) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.stderrPart), std::string::npos) << r.stderrText;
    }
    // Whatever the input, the messages stay short.
    EXPECT_LT(r.stderrText.size(), 400u);
    // A refused option or script never gets as far as the program.
    if (c.exitCode == 2 && c.stderrPart.find(".txt:") == std::string::npos) {
        EXPECT_EQ(r.stdoutText.find(kStarted), std::string::npos) << r.stdoutText;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, Host,
    ::testing::Values(
        HostCase{"DefaultScriptRunsOneFrame", [] { return ""; }, 0, ""},
        HostCase{"ScreenOption", [] { return "--screen 800x600x16"; }, 0, ""},
        HostCase{"ScreenWithEquals", [] { return "--screen=320x240x8 --realtime"; }, 0, ""},
        HostCase{"ScreenOf24Bits", [] { return "--screen 64x48x24"; }, 0, ""},
        HostCase{"BadDepth", [] { return "--screen 800x600x12"; }, 2, "--screen '800x600x12'"},
        HostCase{"BadScreen", [] { return "--screen 800x600"; }, 2,
                 "--screen '800x600': expected WxHxBPP"},
        // One rule for blanks: a value is taken as given, so blanks on either side are refused.
        HostCase{"ScreenWithALeadingBlank", [] { return "--screen ' 100x100x32'"; }, 2,
                 "--screen ' 100x100x32'"},
        HostCase{"ScreenWithATrailingBlank", [] { return "--screen '100x100x32 '"; }, 2,
                 "--screen '100x100x32 '"},
        HostCase{"ScreenWithABlankInside", [] { return "'--screen=100x 100x32'"; }, 2,
                 "--screen '100x 100x32'"},
        HostCase{"ScreenWithASign", [] { return "--screen +100x100x32"; }, 2,
                 "--screen '+100x100x32'"},
        HostCase{"ScreenWithAnotherSeparator", [] { return "--screen 800X600X16"; }, 2,
                 "--screen '800X600X16'"},
        HostCase{"ScreenWithTheDepthLeftOut", [] { return "--screen 800x600x"; }, 2,
                 "--screen '800x600x'"},
        // The largest sides beside the smallest refused ones, each side on its own.
        HostCase{"ScreenAtTheLargestWidth", [] { return "--screen 16384x1x8"; }, 0, ""},
        HostCase{"ScreenAtTheLargestHeight", [] { return "--screen 1x16384x8"; }, 0, ""},
        HostCase{"ScreenTooLarge", [] { return "--screen 16385x100x32"; }, 2,
                 "--screen '16385x100x32'"},
        HostCase{"ScreenTooTall", [] { return "--screen 100x16385x32"; }, 2,
                 "--screen '100x16385x32'"},
        HostCase{"ScreenWithoutWidth", [] { return "--screen 0x100x32"; }, 2,
                 "--screen '0x100x32'"},
        HostCase{"ScreenWithoutHeight", [] { return "--screen 100x0x32"; }, 2,
                 "--screen '100x0x32'"},
        HostCase{"ScreenOverflowing", [] { return "--screen 99999999999x100x32"; }, 2,
                 "--screen '9999"},
        HostCase{"UnknownOption", [] { return "--fast"; }, 2, "unknown option '--fast'"},
        HostCase{"UnknownLongOption", [] { return "--" + std::string(5000, 'x'); }, 2,
                 "unknown option '--xxxxxxxx"},
        HostCase{"FlagWithAValue", [] { return "--realtime=yes"; }, 2, "--realtime takes no value"},
        HostCase{"HelpWithAValue", [] { return "--help=yes"; }, 2, "--help takes no value"},
        HostCase{"VersionWithAValue", [] { return "--version=1"; }, 2, "--version takes no value"},
        // Only a long option takes its value after '='.
        HostCase{"ShortHelpWithAValue", [] { return "-h=yes"; }, 2, "unknown option '-h=yes'"},
        HostCase{"MissingValue", [] { return "--script"; }, 2, "--script needs a value"},
        HostCase{"EmptyScriptName", [] { return "--script ''"; }, 2, "--script needs a file name"},
        HostCase{"EmptyScriptNameWithEquals", [] { return "--script="; }, 2,
                 "--script needs a file name"},
        HostCase{"MissingScript", [] { return "--script /nonexistent/script.txt"; }, 2,
                 "cannot read the script '/nonexistent/script.txt': No such file"},
        // A file name is quoted whole, unless it is absurdly long.
        HostCase{"MissingScriptWithALongName",
                 [] { return "--script /nonexistent/" + std::string(200, 'n') + ".txt"; }, 2,
                 "cannot read the script '/nonexistent/" + std::string(200, 'n') +
                     ".txt': No such file"},
        HostCase{"MissingScriptWithAnAbsurdName",
                 [] { return "--script /" + std::string(3000, 'n'); }, 2,
                 "cannot read the script '/" + std::string(255, 'n') + "...': File name too long"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Scripts, Host,
    ::testing::Values(
        HostCase{"Huge", [] { return "--script " + HugeScript(1ULL << 30); }, 2,
                 "cannot read the script '" + (FolderPath() / "huge.txt").string() +
                     "': too large (1073741824 bytes, at most 1048576)"},
        HostCase{"AtItsBound", [] { return "--script " + ScriptOfSize("bound.txt", 1 << 20); }, 0,
                 ""},
        HostCase{"OneBytePastItsBound",
                 [] { return "--script " + ScriptOfSize("past.txt", (1 << 20) + 1); }, 2,
                 "cannot read the script '" + (FolderPath() / "past.txt").string() +
                     "': too large (1048577 bytes, at most 1048576)"},
        HostCase{"Endless", [] { return "--script /dev/zero"; }, 2,
                 "cannot read the script '/dev/zero': not a regular file (a character device)"},
        HostCase{"Directory", [] { return "--script " + Directory(); }, 2,
                 "cannot read the script '" + (FolderPath() / "folder.txt").string() +
                     "': not a regular file (a folder)"},
        HostCase{"Fifo", [] { return "--script " + Fifo(); }, 2,
                 "cannot read the script '" + (FolderPath() / "fifo.txt").string() +
                     "': not a regular file (a FIFO)"},
        HostCase{"ByteOrderMark",
                 [] {
                     return "--script " + WriteScript("bom.txt",
                                                      "\xEF\xBB\xBF"
                                                      "frames 1\nclose\n");
                 },
                 0, ""},
        // The first bytes of a mark and nothing more: not a mark, so a line of its own.
        HostCase{"APartialMarkAlone",
                 [] { return "--script " + WriteScript("mark.txt", "\xEF\xBB"); }, 2,
                 "mark.txt:1: unknown step '\xEF\xBB'"},
        HostCase{"CrOnly",
                 [] { return "--script " + WriteScript("cr.txt", "frames 1\rframes 2\rclose\r"); },
                 0, ""},
        HostCase{"CrOnlyErrorNamesItsLine",
                 [] { return "--script " + WriteScript("cr-bad.txt", "frames 1\rframes x\r"); }, 2,
                 "cr-bad.txt:2: frames: 'x' is not a count"},
        HostCase{"LongLine",
                 [] {
                     return "--script " +
                            WriteScript("long.txt", "frames 1\n" + std::string(500000, 'a') + "\n");
                 },
                 2, "long.txt:2: the line is longer than 4096 bytes: 'aaaaaaaa"},
        HostCase{"LongWord",
                 [] {
                     return "--script " +
                            WriteScript("word.txt", "key " + std::string(4000, 'b') + " tap\n");
                 },
                 2, "word.txt:1: key: unknown key name 'bbbbbbbb"},
        HostCase{"StepAfterClose",
                 [] {
                     return "--script " +
                            WriteScript("after.txt", "frames 1\nclose\n\nframes 1\nclose\n");
                 },
                 2, "after.txt:4: the program ended before this step could run"},
        HostCase{
            "BadScriptLine",
            [] { return "--script " + WriteScript("bad.txt", "frames 1\n\nkey LEFT sideways\n"); },
            2, "bad.txt:3: key: 'sideways' is not down, up or tap"},
        HostCase{"ErrorWhileRunning",
                 [] { return "--script " + WriteScript("nofocus.txt", "focus off\nframes 2\n"); },
                 2, "nofocus.txt:2: frames"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// --help, -h and --version answer on standard output before any window exists.
TEST(HostInformation, HelpAndVersionExitWithZeroBeforeAnyWindow) {
    for (const char* option : {"--help", "-h", "--screen 640x480x8 --help"}) {
        Result r = RunHost(option);
        EXPECT_EQ(r.exitCode, 0) << option << ": " << r.stderrText;
        EXPECT_EQ(r.stdoutText.rfind("usage: quib-smoke [--screen WxHxBPP] [--script FILE]", 0), 0u)
            << option << ": " << r.stdoutText;
        EXPECT_NE(r.stdoutText.find("--version"), std::string::npos) << option;
        EXPECT_EQ(r.stdoutText.find(kStarted), std::string::npos) << option;
        EXPECT_EQ(r.stderrText, "") << option;
    }
    Result version = RunHost("--version");
    EXPECT_EQ(version.exitCode, 0) << version.stderrText;
    EXPECT_EQ(version.stdoutText, "quib-smoke 7.3.1-smoke\n");
    EXPECT_EQ(version.stderrText, "");
    // Without them the program does start.
    EXPECT_NE(RunHost("").stdoutText.find(kStarted), std::string::npos);
}

// Each capture step writes only where a regular file is or none yet, at once and whole or not at
// all: a refused or failed capture is an error of its line (exit code 2), names the file
// printably, and leaves nothing behind.
struct CaptureCase {
    const char* name;
    const char* step;
    // The capture's file name in the test's folder (made there by prepare when it runs).
    std::function<std::string(const fs::path& folder)> prepare;
    std::string message;  // after "SCRIPT:2: STEP: "; FOLDER stands for the test's folder
    quibtest::FullDisk disk = quibtest::FullDisk::FileSizeLimit;
    bool fullDisk = false;
};

[[maybe_unused]] void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class HostCaptureRefused : public ::testing::TestWithParam<CaptureCase> {};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
    return text;
}

TEST_P(HostCaptureRefused, ExitsWithTwoNamingTheLineAndLeavesNothing) {
    const CaptureCase& c = GetParam();
    const fs::path folder = Folder() / "captures";
    fs::create_directories(folder);
    const std::string target = c.prepare(folder);
    const std::string script = WriteScript(
        "capture.txt", std::string("frames 1\n") + c.step + " " + target + "\n");
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quib-headless-smoke";
    const std::vector<std::string> argv = {exe.string(), "--screen", "320x240x32", "--script",
                                           script};
    const std::string expected = script + ":2: " + c.step + ": " +
                                 Replace(c.message, "FOLDER", folder.string());
    // The run and the checks of what it left, in a child under a time limit: a capture that
    // blocks fails the test instead of hanging it.
    auto runAndCheck = [&] {
        const std::vector<std::string> before = quibtest::FolderNames(folder.string());
        const quibtest::ProgramRun run = quibtest::RunProgram(argv);
        if (run.exitCode < 0) return 8;  // killed, or ended by a signal
        if (run.exitCode != 2) return 10 + run.exitCode;
        if (run.err.find("quib-smoke: " + expected) == std::string::npos) {
            std::fprintf(stderr, "message: %s\nwanted: %s\n", run.err.c_str(), expected.c_str());
            return 2;
        }
        for (char b : run.err)
            if (b == '\x1B' || b == '\x07' || b == '\0') return 3;
        if (fs::exists(folder / "fifo") && !fs::is_fifo(folder / "fifo")) return 4;
        return quibtest::FolderNames(folder.string()) == before ? 0 : 4;
    };
    const int code = c.fullDisk
                         ? quibtest::RunWithFullDisk(c.disk, folder.string(), {{"old.png", "old"}},
                                                     [&] {
                                                         const int r = runAndCheck();
                                                         if (r != 0) return r;
                                                         std::ifstream in(folder / "old.png");
                                                         std::string kept;
                                                         std::getline(in, kept);
                                                         return kept == "old" ? 0 : 5;
                                                     })
                         : quibtest::RunInChild(runAndCheck);
    if (code == quibtest::kCannotFillDisk) {
        fs::remove_all(FolderPath());
        GTEST_SKIP() << "no right to mount a full file system here";
    }
    EXPECT_EQ(code, 0) << "8: killed or crashed, 10+N: exit code N, 2: another message, 3: a raw "
                          "control byte in it, "
                       << "4: a file left or lost, 5: the old file changed, -1: blocked";
    fs::remove_all(FolderPath());
}

std::string MakeFifo(const fs::path& folder) {
    if (mkfifo((folder / "fifo").c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
    return (folder / "fifo").string();
}

INSTANTIATE_TEST_SUITE_P(
    Captures, HostCaptureRefused,
    ::testing::Values(
        // A FIFO without a reader: every capture step, as each writes the same way.
        CaptureCase{"ScreenToAFifo", "capture", MakeFifo,
                    "cannot write 'FOLDER/fifo': not a regular file (a FIFO)"},
        CaptureCase{"ClientToAFifo", "capture-client", MakeFifo,
                    "cannot write 'FOLDER/fifo': not a regular file (a FIFO)"},
        CaptureCase{"ActiveToAFifo", "capture-active", MakeFifo,
                    "cannot write 'FOLDER/fifo': not a regular file (a FIFO)"},
        CaptureCase{"WindowToAFifo", "capture-window", MakeFifo,
                    "cannot write 'FOLDER/fifo': not a regular file (a FIFO)"},
        CaptureCase{"ToAFolder", "capture",
                    [](const fs::path& folder) {
                        fs::create_directory(folder / "sub");
                        return (folder / "sub").string();
                    },
                    "cannot write 'FOLDER/sub': not a regular file (a folder)"},
        CaptureCase{"ToADevice", "capture",
                    [](const fs::path&) { return std::string("/dev/null"); },
                    "cannot write '/dev/null': not a regular file (a character device)"},
        // The name is refused as it is read: the system would take it as ending at the NUL and
        // write another file.
        CaptureCase{"ANulInTheName", "capture",
                    [](const fs::path& folder) {
                        return (folder / "a").string() + std::string(1, '\0') + "b.png";
                    },
                    "the file name 'FOLDER/a\\x00b.png' holds a NUL byte"},
        // Control bytes (here a terminal's command to set its title) are shown, not sent.
        CaptureCase{"ControlBytesInTheName", "capture",
                    [](const fs::path& folder) {
                        return (folder / "missing/\x1B]0;title\x07.png").string();
                    },
                    "cannot write 'FOLDER/missing/\\x1B]0;title\\x07.png': No such file"},
        CaptureCase{"ALongName", "capture",
                    [](const fs::path&) { return "/" + std::string(3000, 'n'); },
                    "cannot write '/" + std::string(255, 'n') + "...': File name too long"},
        // A full disk: the reason, no piece of the picture, and a file of that name as it was.
        CaptureCase{"OnAFullDisk", "capture",
                    [](const fs::path& folder) { return (folder / "old.png").string(); },
                    "cannot write 'FOLDER/old.png': No space left on device",
                    quibtest::FullDisk::Tmpfs, true},
        CaptureCase{"PastTheFileSizeLimit", "capture-client",
                    [](const fs::path& folder) { return (folder / "old.png").string(); },
                    "cannot write 'FOLDER/old.png': File too large",
                    quibtest::FullDisk::FileSizeLimit, true}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// A picture the runner has no memory for (a screen of 16384 x 16384 pixels under an address
// space of 600 MB): an error of the capture's line, exit code 2, and no file.
TEST(HostCapture, APictureWithoutMemoryForItIsAnErrorOfItsLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit";
#endif
    const fs::path folder = Folder() / "memory";
    fs::create_directories(folder);
    const std::string script = WriteScript(
        "memory.txt", "frames 1\ncapture " + (folder / "huge.png").string() + "\n");
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quib-headless-smoke";
    const int code = quibtest::RunInChild([&] {
        const rlimit space{600u << 20, 600u << 20};
        if (setrlimit(RLIMIT_AS, &space) != 0) return 9;
        const quibtest::ProgramRun run = quibtest::RunProgram(
            {exe.string(), "--screen", "16384x16384x32", "--script", script});
        if (run.exitCode < 0) return 8;  // killed, or ended by a signal
        if (run.exitCode != 2) return 10 + run.exitCode;
        if (run.err.find("memory.txt:2: capture: not enough memory for the picture") ==
            std::string::npos) {
            std::fprintf(stderr, "message: %s\n", run.err.c_str());
            return 2;
        }
        return quibtest::FolderNames(folder.string()).empty() ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "8: killed or crashed, 10+N: exit code N, 2: another message, 4: a file "
                          "left, -1: crashed";
    fs::remove_all(FolderPath());
}

TEST(HostCapture, WritesThePictureNamedInTheScript) {
    fs::path shot = fs::path(::testing::TempDir()) /
                    ("quib-host-shot-" + std::to_string(getpid()) + ".png");
    fs::remove(shot);
    Result r = RunHost("--screen 320x240x32 --script " +
                       WriteScript("shot.txt", "frames 1\ncapture " + shot.string() + "\n"));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(fs::exists(shot));
    fs::remove(shot);
    fs::remove_all(FolderPath());
}

}  // namespace
