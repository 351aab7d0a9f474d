// The headless runner driving a small program: frames, waits on the virtual clock, keys,
// window changes, captures, and the end of the script.
#include "backend/headless/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>
#include <png.h>

#include <quibtest.h>

#include "TestResources.h"
#include "TickApp.h"

namespace quibtest {
namespace {

using platform::backend::headless::ParseScript;
using platform::backend::headless::ScriptRunner;

// Runs a TickApp under a script on a headless backend and checks what the program saw, how it
// exited and how far the virtual clock moved. RunScript does the shared work: it parses the
// script, attaches a ScriptRunner to a new backend, installs that backend and calls AfxWinMain,
// which returns once the program has ended. The app must exist before RunScript is called, as it
// has to be the one AfxGetApp returns. Window state, resources and the current backend are global,
// so they are set up before a run, and the window state and backend are cleared after it. Runs
// that end the process are death tests, which execute in a child process.
struct RunResult {
    int exitCode = 0;
    ULONGLONG clock = 0;
};

// Runs app under the script on a fresh headless backend.
RunResult RunScript(TickApp& app, const std::string& script,
                    platform::backend::headless::ScreenConfig screen = {640, 480, 32}) {
    QuibResetWindowState();
    QuibRegisterResources(&Resources());
    platform::backend::headless::ParseResult parsed = ParseScript(script);
    // An EXPECT, because ASSERT can only be used in a function returning void.
    EXPECT_FALSE(parsed.error);
    platform::backend::headless::HeadlessBackend backend(screen);
    // "test-script" is the name that error messages put before the line number, as in
    // "test-script:4:" below.
    ScriptRunner runner(backend, parsed.steps, "test-script", "headless-test");
    runner.Attach();
    platform::backend::SetBackend(&backend);
    EXPECT_EQ(AfxGetApp(), &app);
    RunResult run;
    run.exitCode = AfxWinMain(0, nullptr);
    // Read while the backend still exists; it is a local and goes away on return.
    run.clock = backend.NowMs();
    QuibResetWindowState();
    // The global pointer refers to that local backend, so it must be cleared before this function
    // returns.
    platform::backend::SetBackend(nullptr);
    return run;
}

TEST(ScriptRunner, FramesRunExactlyThatManyTicksThenTheCloseBoxEndsTheProgram) {
    TickApp app;
    RunResult run = RunScript(app, "frames 3\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(app.ticks, 3);
    EXPECT_EQ(run.clock, 30u) << "three 10 ms pauses on the virtual clock";
    // The script has no close step, so this one WM_CLOSE comes from reaching its end.
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_CLOSE"), 1);
}

TEST(ScriptRunner, WaitLetsTheClockRunWhileTheProgramTicks) {
    TickApp app;
    RunResult run = RunScript(app, "wait 100\n");
    // A tick pauses for 10 ms, so 100 ms hold 10 ticks.
    EXPECT_EQ(app.ticks, 10);
    EXPECT_EQ(run.clock, 100u);
}

// Without the focus the program waits for messages 10 ms at a time; a wait ends when it says,
// even within one of them.
TEST(ScriptRunner, WithoutTheFocusNoTickRunsAndWaitsPassOnTheClock) {
    // Two frames add 20 ms to the wait: 50 + 20 = 70 and 45 + 20 = 65. Were the wait rounded up to
    // whole 10 ms pauses, the second case would end at 70 too.
    for (auto [script, clock] : {std::pair{"focus off\nwait 50\nfocus on\nframes 2\n", 70u},
                                 std::pair{"focus off\nwait 45\nfocus on\nframes 2\n", 65u}}) {
        TickApp app;
        RunResult run = RunScript(app, script);
        EXPECT_EQ(app.ticks, 2) << script;
        EXPECT_EQ(run.clock, clock) << script;
    }
}

TEST(ScriptRunner, KeysReachTheTicksThroughTheAsyncState) {
    TickApp app;
    RunScript(app, "key LEFT tap\nframes 2\nkey LEFT down\nframes 2\nkey LEFT up\nframes 1\n");
    // One entry per tick. The tap is seen by one tick and gone by the next (1, 0), the held key is
    // seen by both ticks (1, 1), and after the release the last tick reads 0.
    EXPECT_EQ(app.leftKey, (std::vector<int>{1, 0, 1, 1, 0}));
}

TEST(ScriptRunner, ResizeMoveMinimizeAndRestoreReachTheMainWindow) {
    TickApp app;
    RunScript(app, "resize 320 200\nmove 50 60\nminimize\nrestore\nframes 1\n");
    std::vector<std::string> sizes;
    for (const std::string& entry : app.log)
        if (entry.rfind("WM_SIZE", 0) == 0) sizes.push_back(entry);
    // The first entry is the window's initial size. The number after WM_SIZE is the message's size
    // type, where 1 is SIZE_MINIMIZED, and restoring brings back the 320x200 set before. The move
    // adds no entry.
    EXPECT_EQ(sizes, (std::vector<std::string>{"WM_SIZE 0 " + MainClientSize(), "WM_SIZE 0 320x200",
                                               "WM_SIZE 1 0x0", "WM_SIZE 0 320x200"}));
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "WM_MOVE 50,60"), 1);
    EXPECT_EQ(app.ticks, 1) << "restoring gave the focus back";
}

TEST(ScriptRunnerDeath, FramesWithoutTheFocusIsAnErrorNamingTheLine) {
    EXPECT_EXIT(
        {
            TickApp app;
            RunScript(app, "frames 1\n# now away\nfocus off\nframes 1\n");
        },
        ::testing::ExitedWithCode(2),
        "test-script:4: frames: the main window does not have the focus");
}

TEST(ScriptRunnerDeath, AMessageBoxOpenedInATickIsLoggedAndAnsweredWithOkAtTheEnd) {
    EXPECT_EXIT(
        {
            TickApp app;
            app.onTick = [](int tick) {
                // The first tick passes quietly and the second opens the box. Exit code 1 shows
                // that AfxMessageBox returned and the program went on to its own exit, as the
                // runner's errors end with code 2. The log writes the line break as a backslash
                // and an n, which the pattern has to escape twice, once for C++ and once for the
                // regular expression.
                if (tick == 2) {
                    AfxMessageBox("boom\nsecond line");
                    std::exit(1);  // as the viewer's fatal failures
                }
            };
            RunScript(app, "frames 5\n");
        },
        ::testing::ExitedWithCode(1), "messagebox: [^:]+: boom\\\\nsecond line");
}

// The close box leads to Cancel, which here leaves the window alive, so the message loop would not
// end by itself. The runner must then stop the process.
TEST(ScriptRunnerDeath, AProgramThatIgnoresTheCloseBoxIsStoppedWithCodeTwo) {
    EXPECT_EXIT(
        {
            TickApp app;
            app.destroyOnCancel = false;  // Cancel only hides the window
            RunScript(app, "frames 1\n");
        },
        ::testing::ExitedWithCode(2), "still running after its script ended");
}

// Reads a PNG written by a capture: width, height and RGB bytes.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows follow one another without padding, 3 bytes a pixel: in a 640-wide image (20, 10)
    // starts at (10 * 640 + 20) * 3 = 19260. The caller must keep x and y inside the image.
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

// Any failure gives a Png of width 0, which the callers' size checks catch. The format is set
// between the two libpng calls because PNG_IMAGE_SIZE depends on it, and it makes libpng deliver
// RGB whatever the file holds.
Png ReadPng(const std::string& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return Png{};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

struct CaptureCase {
    int bits;
    unsigned char dialog[3];  // the dialog colour as the screen's format holds it
};

// Test names show the case, not its bytes.
[[maybe_unused]] void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.bits; }

class Captures : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(Captures, ShowTheMainWindowAtItsClientPositionOverTheDesktop) {
    // The process id keeps test processes running at the same time from writing to each other's
    // files.
    std::string dir = ::testing::TempDir() + "/" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::string screenFile = dir + "/quib-screen-" + std::to_string(GetParam().bits) + ".png";
    std::string clientFile = dir + "/quib-client-" + std::to_string(GetParam().bits) + ".png";
    std::string activeFile = dir + "/quib-active-" + std::to_string(GetParam().bits) + ".png";
    TickApp app;
    // The move comes before the captures, so the client's corner is expected at (20, 10) on the
    // screen.
    RunScript(app,
              "frames 1\nmove 20 10\ncapture " + screenFile + "\ncapture-client " + clientFile +
                  "\ncapture-active " + activeFile + "\n",
              {640, 480, GetParam().bits});
    Png screen = ReadPng(screenFile);
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 480);
    const unsigned char* d = GetParam().dialog;
    auto is = [](const unsigned char* p, int r, int g, int b) {
        return p[0] == r && p[1] == g && p[2] == b;
    };
    EXPECT_TRUE(is(screen.At(20, 10), d[0], d[1], d[2])) << "the client's top-left pixel";
    // The client covers x from 20 to 20 + w - 1, so the checks at 19 and 20 + w hit the desktop
    // just outside it. The desktop is expected as 0, 128, 128 at 16 bits too, unlike the dialog
    // colour.
    const int w = DialogPixelsX(275), h = DialogPixelsY(203);
    EXPECT_TRUE(is(screen.At(20 + w - 1, 10 + h - 1), d[0], d[1], d[2]))
        << "its bottom-right pixel";
    EXPECT_TRUE(is(screen.At(19, 10), 0, 128, 128)) << "the desktop left of it";
    EXPECT_TRUE(is(screen.At(20 + w, 10), 0, 128, 128)) << "the desktop right of it";
    Png client = ReadPng(clientFile);
    ASSERT_EQ(client.width, w);
    ASSERT_EQ(client.height, h);
    EXPECT_TRUE(is(client.At(0, 0), d[0], d[1], d[2]));
    // With no dialog open the active window is the main window itself.
    Png active = ReadPng(activeFile);
    EXPECT_EQ(active.width, w);
    EXPECT_EQ(active.height, h);
    std::filesystem::remove(screenFile);
    std::filesystem::remove(clientFile);
    std::filesystem::remove(activeFile);
}

// At 16 bits the dialog colour loses its low bits. Red 212 kept to 5 bits is 26, which widens to
// 26 * 8 + 26 / 4 = 214; green 208 in 6 bits is 52 and gives 211; blue 200 in 5 bits is 25 and
// gives 206.
INSTANTIATE_TEST_SUITE_P(Depths, Captures,
                         ::testing::Values(CaptureCase{32, {212, 208, 200}},
                                           CaptureCase{24, {212, 208, 200}},
                                           CaptureCase{16, {214, 211, 206}}));

// The directory is missing, so the file cannot be created, and the run must end with code 2
// instead of going on without the picture.
TEST(ScriptRunnerDeath, ACaptureThatCannotBeWrittenNamesTheLine) {
    EXPECT_EXIT(
        {
            TickApp app;
            RunScript(app, "frames 1\ncapture /nonexistent-dir/x.png\n");
        },
        ::testing::ExitedWithCode(2), "test-script:2: capture: cannot write");
}

}  // namespace
}  // namespace quibtest
