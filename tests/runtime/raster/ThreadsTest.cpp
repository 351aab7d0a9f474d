// The threads that draw pay for themselves: a count set is the count used, never more than the
// processors or the rows of tiles (a thread's share of a flush is a row at a time); without a count
// a small frame stays on the flushing thread and a large one spreads; and once a flush is over, no
// thread uses the processor.
#include <ctime>
#include <sched.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "SceneTextures.h"
#include "raster/Queue.h"
#include "scene/SceneFrame.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Queue;

int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class ThreadsTest : public ::testing::Test {
protected:
    void TearDown() override { runtime::raster::SetThreadCount(0); }

    // The viewer's first frame at this size, flushed; the threads it ran on.
    int FlushViewerFrame(int width, int height) {
        const std::vector<scene::Fan> fans = scene::StartFrame(width, height);
        Canvas c(width, height);
        Queue q;
        DrawViewerFrame(q, c.target(), fans, textures_, Path::Simd);
        q.Flush();
        return q.ThreadsUsed();
    }

    const SceneTextures textures_;
};

TEST_F(ThreadsTest, ACountSetIsTheCountUsedUpToTheProcessorsAndRows) {
    const int processors = Processors();
    struct Case {
        int set, width, height, used;
    };
    const Case cases[] = {
        {1, 640, 480, 1},
        {2, 640, 480, std::min(2, processors)},
        {3, 640, 480, std::min(3, processors)},
        {processors, 1000, 1000, std::min(processors, 16)},
        {processors + 3, 1000, 1000, std::min(processors, 16)},
        {1000, 1000, 1000, std::min(processors, 16)},
        // Rows of tiles: 8 at 480 pixels, 3 at 130.
        {processors, 640, 480, std::min(processors, 8)},
        {5, 200, 130, std::min(3, processors)},
    };
    for (const Case& k : cases) {
        runtime::raster::SetThreadCount(k.set);
        EXPECT_LE(runtime::raster::ThreadCount(), processors) << k.set;
        EXPECT_EQ(FlushViewerFrame(k.width, k.height), k.used)
            << k.set << " threads set, " << k.width << "x" << k.height;
    }
}

TEST_F(ThreadsTest, WithoutACountSmallFramesStayOnOneThreadAndLargeOnesSpread) {
    runtime::raster::SetThreadCount(0);
    EXPECT_EQ(runtime::raster::ThreadCount(), Processors());
    // A few draws on a small target do not pay for waking anyone.
    Canvas c(200, 150);
    const runtime::raster::TLVertex fan[4] = {Vertex(10, 10), Vertex(90, 10), Vertex(90, 70),
                                              Vertex(10, 70)};
    Queue q;
    for (int i = 0; i < 20; ++i)
        q.Draw(c.target(), Opaque(), runtime::raster::Primitive::TriangleFan, fan, 4, Path::Simd);
    q.Flush();
    EXPECT_EQ(q.ThreadsUsed(), 1);
    // A large frame does, as far as there are processors.
    const int large = FlushViewerFrame(3840, 2160);
    if (Processors() > 1) {
        EXPECT_GT(large, 1);
    }
    EXPECT_LE(large, Processors());
    // The viewer's frame at its default size takes fewer threads than the large one.
    EXPECT_LE(FlushViewerFrame(640, 480), large);
}

// Workers that have nothing to do sleep: over a pause after the flush, the process uses almost
// no processor time, whatever the number of threads.
TEST_F(ThreadsTest, IdleWorkersUseNoProcessorTime) {
    runtime::raster::SetThreadCount(Processors());
    const std::vector<scene::Fan> fans = scene::StartFrame(1920, 1080);
    Canvas c(1920, 1080);
    Queue q;  // keeps the workers
    DrawViewerFrame(q, c.target(), fans, textures_, Path::Simd);
    q.Flush();
    const double before = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double idle = ProcessCpuMs() - before;
    EXPECT_LT(idle, 2.0) << "milliseconds of processor time used while nothing was drawn, with "
                         << q.ThreadsUsed() << " threads";
}

}  // namespace
