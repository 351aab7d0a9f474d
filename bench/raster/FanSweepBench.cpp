// One fan of 1 to 4096 pixels, drawn with the viewer's render states, 256 of them recorded and
// flushed on one thread: the time per fan at the small end is the fixed cost of a draw (its
// recording, set-up and binning), the pixel rate at the large end is fill.
#include <string>

#include <benchmark/benchmark.h>

#include "Buffers.h"
#include "SceneFans.h"
#include "SceneTextures.h"
#include "raster/Queue.h"

namespace {

using namespace rasterbench;

constexpr int kFans = 256;

void FanSize(benchmark::State& state, runtime::raster::Path path) {
    const int pixels = static_cast<int>(state.range(0));
    int log = 0;
    while ((1 << log) < pixels) ++log;
    const int w = 1 << ((log + 1) / 2), h = 1 << (log / 2);  // w * h == pixels
    Buffers b(640, 480);
    static const BenchTexture texture;
    const runtime::raster::RenderState rs = rastertest::ViewerState(&texture.tex);
    runtime::raster::Clear(b.target, {0, 0, 640, 480}, 0xFFFFFFFF, true, 1.0f, true);

    // Fans spread over the target at whole-pixel positions, as the viewer's vertices are.
    std::vector<Fan> fans(kFans);
    for (int i = 0; i < kFans; ++i) {
        const float x = static_cast<float>((i * 37) % (640 - w)),
                    y = static_cast<float>((i * 53) % (480 - h));
        const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        fans[i].count = 4;
        for (int c = 0; c < 4; ++c) {
            runtime::raster::TLVertex& v = fans[i].v[c];
            v.sx = corners[c][0];
            v.sy = corners[c][1];
            v.sz = 0.05f;
            v.rhw = 0.2f;
            v.color = 0xFFFFFFFF;
            v.specular = 0;
            v.tu = v.sx / 512.0f;
            v.tv = v.sy / 512.0f;
        }
    }
    runtime::raster::SetThreadCount(1);
    runtime::raster::Queue queue;
    for (auto _ : state) {
        for (const Fan& f : fans)
            queue.Draw(b.target, rs, runtime::raster::Primitive::TriangleFan, f.v, f.count, path);
        queue.Flush();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFans * pixels);
    // Seconds per fan.
    state.counters["per_fan"] = benchmark::Counter(
        kFans, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
    const struct {
        const char* name;
        runtime::raster::Path path;
    } paths[] = {{"Simd", runtime::raster::Path::Simd}, {"Scalar", runtime::raster::Path::Scalar}};
    for (const auto& p : paths)
        benchmark::RegisterBenchmark((std::string("FanSize/") + p.name).c_str(), FanSize, p.path)
            ->RangeMultiplier(4)
            ->Range(1, 4096);
    return true;
}();

}  // namespace
