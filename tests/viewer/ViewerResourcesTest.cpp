// The program when the system refuses it threads: the drawing threads it cannot start are done
// without, and the picture and the exit code are those of a run that had them all.
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;

namespace {

// Each new thread would need a stack larger than the address space, so none can start: the
// program reads the limit as the size of every thread's stack.
void NoThreadCanStart() {
    const rlimit huge{rlim_t{1} << 47, rlim_t{1} << 47};
    setrlimit(RLIMIT_STACK, &huge);
}

TEST(Resources, ThreadsThatCannotStartLeaveThePictureAndTheExitCodeAsTheyWere) {
    for (const char* threads : {"4", "0"}) {
        SCOPED_TRACE(std::string(threads) + " drawing threads asked for");
        const std::string script = "frames 3\ncapture-client shot.png\n";
        const Settings settings = {{"QUIB_RASTER_THREADS", threads}};
        const Outcome normal = RunViewer(Launch{script, {"--screen", "640x480x32"}, settings});
        Launch limited{script, {"--screen", "640x480x32"}, settings};
        limited.beforeStart = NoThreadCanStart;
        const Outcome refused = RunViewer(limited);
        EXPECT_EQ(normal.exitCode, 0) << normal.err;
        EXPECT_EQ(refused.exitCode, 0) << refused.err;
        EXPECT_EQ(refused.MessageBoxes(), std::vector<std::string>{}) << refused.err;
        const Picture a = ReadPng(normal.folder + "/shot.png");
        const Picture b = ReadPng(refused.folder + "/shot.png");
        EXPECT_GT(a.width, 0);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_TRUE(a.rgb == b.rgb) << "the picture changed without the drawing threads";
    }
}

}  // namespace
