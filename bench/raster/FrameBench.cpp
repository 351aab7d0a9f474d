// The viewer's frame at the rasterizer's level, on one thread: clear, the 1961 fans from the
// starting camera, recorded and flushed, and one copy of the picture (as the Blt to the window
// makes). Floor is what any frame costs at least: clearing both buffers and copying the colour
// once.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "Buffers.h"
#include "SceneFans.h"
#include "SceneTextures.h"
#include "raster/Queue.h"
#include "raster/Threads.h"

namespace {

using namespace rasterbench;

void Frame(benchmark::State& state, int width, int height, runtime::raster::Path path) {
    Buffers b(width, height);
    std::vector<uint32_t> window(b.color.size());
    static const BenchTexture texture;
    const std::vector<Fan> fans = BuildSceneFans(width, height);
    const runtime::raster::RenderState rs = rastertest::ViewerState(&texture.tex);
    // QUIB_BENCH_THREADS draws on more threads, for the scaling of the flush alone.
    const char* threads = std::getenv("QUIB_BENCH_THREADS");
    runtime::raster::SetThreadCount(threads ? std::atoi(threads) : 1);
    runtime::raster::Queue queue;
    for (auto _ : state) {
        queue.Clear(b.target, {0, 0, width, height}, 0xFFFFFFFF, true, 1.0f, true);
        for (const Fan& f : fans)
            queue.Draw(b.target, rs, runtime::raster::Primitive::TriangleFan, f.v, f.count, path);
        queue.Flush();
        std::memcpy(window.data(), b.color.data(), b.color.size() * 4);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.counters["fans"] = static_cast<double>(fans.size());
}

// Recording alone: the viewer's 1961 draws into a queue, the time per draw as the counter
// per_draw. The flush that follows each frame is left out of the measurement.
void Record(benchmark::State& state) {
    Buffers b(640, 480);
    static const BenchTexture texture;
    const std::vector<Fan> fans = BuildSceneFans(640, 480);
    const runtime::raster::RenderState rs = rastertest::ViewerState(&texture.tex);
    runtime::raster::SetThreadCount(1);
    runtime::raster::Queue queue;
    for (auto _ : state) {
        for (const Fan& f : fans)
            queue.Draw(b.target, rs, runtime::raster::Primitive::TriangleFan, f.v, f.count,
                       runtime::raster::Path::Simd);
        state.PauseTiming();
        queue.Flush();
        state.ResumeTiming();
    }
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(fans.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Recording at every drawing thread: the same draws recorded while the frame before is drawn
// by the workers (inFlight: frames in flight, as EndScene leaves them), or with nothing being
// drawn. Only the recording is timed; per_draw is its time per draw, and wait_us how long each
// submission then waited for the frame before: above zero, the workers drew all along.
void RecordAtAllThreads(benchmark::State& state, bool inFlight) {
    using Clock = std::chrono::steady_clock;
    Buffers b(640, 480);
    static const BenchTexture texture;
    const std::vector<Fan> fans = BuildSceneFans(640, 480);
    const runtime::raster::RenderState rs = rastertest::ViewerState(&texture.tex);
    runtime::raster::SetThreadCount(runtime::raster::ProcessorCount());
    runtime::raster::Queue queue;
    double recorded = 0, waited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!inFlight) queue.Wait();
        queue.Clear(b.target, {0, 0, 640, 480}, 0xFFFFFFFF, true, 1.0f, true);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (const Fan& f : fans)
            queue.Draw(b.target, rs, runtime::raster::Primitive::TriangleFan, f.v, f.count,
                       runtime::raster::Path::Simd);
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        queue.Submit();
        recorded += std::chrono::duration<double>(end - start).count();
        waited += std::chrono::duration<double>(Clock::now() - end).count();
        state.ResumeTiming();
    }
    queue.Flush();
    runtime::raster::SetThreadCount(0);
    const double n = static_cast<double>(
        std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["per_draw"] = recorded * 1e9 / (n * static_cast<double>(fans.size()));
    state.counters["wait_us"] = waited * 1e6 / n;
}

void Floor(benchmark::State& state, int width, int height) {
    Buffers b(width, height);
    std::vector<uint32_t> window(b.color.size());
    for (auto _ : state) {
        std::memset(b.color.data(), 0xFF, b.color.size() * 4);
        std::memset(b.depth.data(), 0xFF, b.depth.size() * 2);
        std::memcpy(window.data(), b.color.data(), b.color.size() * 4);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    const struct { int w, h; } sizes[] = {{640, 480}, {1920, 1080}};
    const struct {
        const char* name;
        runtime::raster::Path path;
    } paths[] = {{"Simd", runtime::raster::Path::Simd},
                 {"Sse2", runtime::raster::Path::Sse2},
                 {"Scalar", runtime::raster::Path::Scalar}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const auto& p : paths)
            benchmark::RegisterBenchmark(("RasterFrame/" + size + "/" + p.name).c_str(), Frame, s.w,
                                         s.h, p.path)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Floor/" + size).c_str(), Floor, s.w, s.h)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Record/640x480", Record)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RecordIdle/640x480/Tall", RecordAtAllThreads, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RecordInFlight/640x480/Tall", RecordAtAllThreads, true)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
