// The headless host program: its options, script errors and exit codes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string stderrText;
};

Result RunHost(const std::string& arguments) {
    fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "quib-headless-smoke";
    // Tests run in parallel: each gets its own file.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : tag)
        if (c == '/') c = '_';
    fs::path err = fs::path(::testing::TempDir()) / ("quib-host-stderr-" + tag + ".txt");
    std::string command = exe.string() + " " + arguments + " 2>" + err.string();
    int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    {
        std::ifstream in(err);
        r.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(err);
    return r;
}

// Scripts go to a folder of this process's own, as parallel test processes write the same names.
std::string WriteScript(const std::string& name, const std::string& text) {
    fs::path dir = fs::path(::testing::TempDir()) / ("quib-host-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
}

struct HostCase {
    const char* name;
    std::string arguments;
    int exitCode;
    const char* stderrPart;
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class Host : public ::testing::TestWithParam<HostCase> {};

TEST_P(Host, ExitCodeAndMessage) {
    Result r = RunHost(GetParam().arguments);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.stderrText;
    EXPECT_NE(r.stderrText.find(GetParam().stderrPart), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Options, Host,
    ::testing::Values(
        HostCase{"DefaultScriptRunsOneFrame", "", 0, ""},
        HostCase{"ScreenOption", "--screen 800x600x16", 0, ""},
        HostCase{"ScreenWithEquals", "--screen=320x240x8 --realtime", 0, ""},
        HostCase{"BadDepth", "--screen 800x600x12", 2, "--screen '800x600x12'"},
        HostCase{"BadScreen", "--screen 800x600", 2, "WxHxBPP"},
        HostCase{"UnknownOption", "--fast", 2, "unknown option '--fast'"},
        HostCase{"MissingValue", "--script", 2, "--script needs a value"},
        HostCase{"MissingScript", "--script /nonexistent/script.txt", 2, "cannot read the script"},
        HostCase{"BadScriptLine",
                 "--script " + WriteScript("bad.txt", "frames 1\n\nkey LEFT sideways\n"), 2,
                 "bad.txt:3: key: 'sideways' is not down, up or tap"},
        HostCase{"ErrorWhileRunning",
                 "--script " + WriteScript("nofocus.txt", "focus off\nframes 2\n"), 2,
                 "nofocus.txt:2: frames"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(HostCapture, WritesThePictureNamedInTheScript) {
    fs::path shot = fs::path(::testing::TempDir()) /
                    ("quib-host-shot-" + std::to_string(getpid()) + ".png");
    fs::remove(shot);
    Result r = RunHost("--screen 320x240x32 --script " +
                       WriteScript("shot.txt", "frames 1\ncapture " + shot.string() + "\n"));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(fs::exists(shot));
    fs::remove(shot);
}

}  // namespace
