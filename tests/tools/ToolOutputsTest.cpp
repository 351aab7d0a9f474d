// The tools' outputs as their users see them: bmp2ppm's picture and the photographs are written
// only where a regular file is or none yet, at once and whole or not at all, with exit code 2
// for a name where no file can go, 1 for a write that fails, and nothing left behind.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "FullDisk.h"
#include "InChild.h"

namespace {

namespace fs = std::filesystem;
using quibtest::FolderNames;
using quibtest::FullDisk;

enum class Tool { Bmp2ppm, Photograph };

struct OutputCase {
    const char* name;
    Tool tool;
    // The output's name in the test's folder (bmp2ppm's OUT, or the photograph named Quib1.bmp
    // in OUTDIR), made there when the case runs.
    std::function<std::string(const fs::path& folder)> prepare;
    int exitCode;
    std::string message;  // after "TOOL: "; FOLDER stands for the test's folder
    bool fullDisk = false;
    FullDisk disk = FullDisk::FileSizeLimit;
    const char* input = QUIB_SOURCE_DIR "/res/Quib1.bmp";  // bmp2ppm's; FOLDER as above
};

[[maybe_unused]] void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
    return text;
}

std::string FirstLine(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

class ToolOutput : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quib-tool-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_P(ToolOutput, RefusedOrFailedLeavesNothing) {
    const OutputCase& c = GetParam();
    const std::string target = c.prepare(folder);
    std::vector<std::string> argv;
    std::string prefix;
    if (c.tool == Tool::Bmp2ppm) {
        argv = {BMP2PPM, Replace(c.input, "FOLDER", folder.string()), target};
        prefix = "bmp2ppm: ";
    } else {
        argv = {PHOTOGRAPH, fs::path(target).parent_path().string()};
        prefix = "photograph: ";
    }
    const std::string expected = prefix + Replace(c.message, "FOLDER", folder.string());
    // In a child under a time limit: an output that blocks fails the test instead of hanging it.
    auto runAndCheck = [&] {
        const std::vector<std::string> before = FolderNames(folder.string());
        const quibtest::ProgramRun run = quibtest::RunProgram(argv);
        if (run.exitCode < 0) return 8;  // killed, or ended by a signal
        if (run.exitCode != c.exitCode) return 10 + run.exitCode;
        if (run.err.rfind(expected, 0) != 0) {
            std::fprintf(stderr, "message: %s\nwanted: %s\n", run.err.c_str(), expected.c_str());
            return 2;
        }
        for (char b : run.err)
            if (b == '\x1B' || b == '\x07') return 3;
        if (fs::exists(folder / "fifo") && !fs::is_fifo(folder / "fifo")) return 4;
        return FolderNames(folder.string()) == before ? 0 : 4;
    };
    int code;
    if (c.fullDisk) {
        code = quibtest::RunWithFullDisk(c.disk, folder.string(), {{"Quib1.bmp", "old"}}, [&] {
            const int r = runAndCheck();
            return r != 0 ? r : FirstLine(folder / "Quib1.bmp") == "old" ? 0 : 5;
        });
        if (code == quibtest::kCannotFillDisk) GTEST_SKIP() << "no right to mount here";
    } else {
        code = quibtest::RunInChild(runAndCheck);
    }
    EXPECT_EQ(code, 0) << "8: killed or crashed, 10+N: exit code N, 2: another message, 3: a raw "
                          "control byte in it, "
                       << "4: a file left or lost, 5: the old file changed, -1: blocked";
}

std::string MakeFifo(const fs::path& folder, const char* name) {
    if (mkfifo((folder / name).c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
    return (folder / name).string();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ToolOutput,
    ::testing::Values(
        OutputCase{"Bmp2ppmToAFifo", Tool::Bmp2ppm,
                   [](const fs::path& f) { return MakeFifo(f, "fifo"); }, 2,
                   "FOLDER/fifo: cannot write: not a regular file (a FIFO)"},
        OutputCase{"Bmp2ppmToAFolder", Tool::Bmp2ppm, [](const fs::path& f) { return f.string(); },
                   2, "FOLDER: cannot write: not a regular file (a folder)"},
        OutputCase{"Bmp2ppmToADevice", Tool::Bmp2ppm, [](const fs::path&) { return "/dev/full"; },
                   2, "/dev/full: cannot write: not a regular file (a character device)"},
        // Control bytes in a name (a terminal's command to set its title) are shown, not sent.
        OutputCase{"Bmp2ppmControlBytesInTheName", Tool::Bmp2ppm,
                   [](const fs::path& f) { return (f / "missing/\x1B]0;title\x07.ppm").string(); },
                   1, "FOLDER/missing/\\x1B]0;title\\x07.ppm: cannot write: No such file"},
        OutputCase{"Bmp2ppmALongName", Tool::Bmp2ppm,
                   [](const fs::path&) { return "/" + std::string(3000, 'n'); }, 1,
                   "/" + std::string(255, 'n') + "...: cannot write: File name too long"},
        // The output is made new, so a BMP that cannot be read leaves none of it either.
        OutputCase{.name = "Bmp2ppmFromAMissingBitmap",
                   .tool = Tool::Bmp2ppm,
                   .prepare = [](const fs::path& f) { return (f / "out.ppm").string(); },
                   .exitCode = 1,
                   .message = "FOLDER/in.bmp: No such file",
                   .input = "FOLDER/in.bmp"},
        OutputCase{"Bmp2ppmOnAFullDisk", Tool::Bmp2ppm,
                   [](const fs::path& f) { return (f / "Quib1.bmp").string(); }, 1,
                   "FOLDER/Quib1.bmp: cannot write: No space left on device", true,
                   FullDisk::Tmpfs},
        OutputCase{"Bmp2ppmPastTheFileSizeLimit", Tool::Bmp2ppm,
                   [](const fs::path& f) { return (f / "Quib1.bmp").string(); }, 1,
                   "FOLDER/Quib1.bmp: cannot write: File too large", true},
        OutputCase{"PhotographToAFifo", Tool::Photograph,
                   [](const fs::path& f) { return MakeFifo(f, "Quib1.bmp"); }, 2,
                   "cannot write 'FOLDER/Quib1.bmp': not a regular file (a FIFO)"},
        OutputCase{"PhotographOnAFullDisk", Tool::Photograph,
                   [](const fs::path& f) { return (f / "Quib1.bmp").string(); }, 1,
                   "cannot write 'FOLDER/Quib1.bmp': No space left on device", true,
                   FullDisk::Tmpfs},
        OutputCase{"PhotographPastTheFileSizeLimit", Tool::Photograph,
                   [](const fs::path& f) { return (f / "Quib1.bmp").string(); }, 1,
                   "cannot write 'FOLDER/Quib1.bmp': File too large", true}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// An older file of that name is replaced whole, and nothing else is left beside it.
TEST(ToolOutputs, Bmp2ppmReplacesAnOlderFileAndLeavesNothingElse) {
    char pattern[] = "/tmp/quib-tool-output-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const std::string out = (folder / "out.ppm").string();
    { std::ofstream(out) << "an older file in its place, longer than a PPM header"; }
    const quibtest::ProgramRun run = quibtest::RunProgram(
        {BMP2PPM, QUIB_SOURCE_DIR "/res/Quib1.bmp", out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FirstLine(out), "P6");
    EXPECT_EQ(fs::file_size(out), 15u + 512 * 512 * 3)
        << "\"P6\\n512 512\\n255\\n\" and the pixels";
    EXPECT_EQ(FolderNames(folder.string()), std::vector<std::string>{"out.ppm"});
    fs::remove_all(folder);
}

}  // namespace
