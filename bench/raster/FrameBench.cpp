// The viewer's frame at the rasterizer's level, on one thread: clear, the 1961 fans from the
// starting camera, recorded and flushed, and one copy of the picture (as the Blt to the window
// makes). Floor is what any frame costs at least: clearing both buffers and copying the colour
// once.
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "Buffers.h"
#include "SceneFans.h"
#include "SceneTextures.h"
#include "raster/Queue.h"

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
    return true;
}();

}  // namespace
