// Triangle set-up alone, in ns a triangle: one at a time (SetupTriangle) against 4 (SSE2) and 8
// (AVX2) in lanes, each written to the records the tiles read. The triangles are the viewer's
// kind: small, textured with perspective, one colour, half of them facing away.
#include <bit>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "raster/SetupLanes.h"

namespace {

namespace detail = runtime::raster::detail;

constexpr int kTriangles = 4096;

struct Triangles {
    explicit Triangles(bool culled) {
        runtime::raster::Target target;
        target.color = pixel;
        target.width = 640, target.height = 480;
        target.clipRight = 640, target.clipBottom = 480;
        texture.argb = &texel, texture.width = texture.height = texture.pitchPixels = 1;
        runtime::raster::RenderState state;
        state.texture = &texture;
        state.cull = culled ? runtime::raster::Cull::CounterClockwise : runtime::raster::Cull::None;
        detail::MakeDrawCtx(target, state, c);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> at(0, 640), near(-12, 12), unit(0.1f, 1);
        while (v.size() < 3 * kTriangles) {
            const float x = at(rng), y = at(rng) * 0.75f;
            detail::PVert p[3];
            bool ok = true;
            for (detail::PVert& q : p) {
                runtime::raster::TLVertex t{x + near(rng), y + near(rng), unit(rng),
                                            unit(rng),     0xFFFFFFFF,    0,
                                            unit(rng),     unit(rng)};
                bool guard;
                ok &= detail::PrepareVertex(c, t, q, guard);
            }
            if (ok) v.insert(v.end(), p, p + 3);
        }
    }
    uint8_t pixel[4] = {};
    uint32_t texel = 0;
    runtime::raster::Texture texture;
    detail::DrawCtx c;
    std::vector<detail::PVert> v;
};

const Triangles& Data(bool culled) {
    static const Triangles all(false), half(true);
    return culled ? half : all;
}

void PerTriangle(benchmark::State& state) {
    state.counters["per_triangle"] = benchmark::Counter(
        kTriangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Scalar(benchmark::State& state) {
    const Triangles& t = Data(state.range(0) != 0);
    std::vector<detail::TriSetup> out(kTriangles);
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < kTriangles; ++i)
            n += detail::SetupTriangle(t.c, t.v[3 * i], t.v[3 * i + 1], t.v[3 * i + 2], 0, 0,
                                       out[n]);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    PerTriangle(state);
}

void Lanes(benchmark::State& state, detail::SetupLanesFn fn, int lanes) {
    const Triangles& t = Data(state.range(0) != 0);
    std::vector<detail::TriSetup> out(kTriangles + detail::kMaxLanes);
    detail::LaneBatch batch;
    for (auto _ : state) {
        std::size_t n = 0;
        // As the binning does: what its area rejects takes no lane, and each record drawn is
        // moved down over those that are not.
        auto setUp = [&] {
            detail::TriSetup* records = &out[n];
            for (uint32_t bits = fn(t.c, batch, records); bits != 0; bits &= bits - 1) {
                const detail::TriSetup& r = records[std::countr_zero(bits)];
                if (&out[n] != &r) out[n] = r;
                ++n;
            }
            batch.Clear();
        };
        for (int i = 0; i < kTriangles; ++i) {
            const detail::PVert* v = &t.v[3 * i];
            if (!detail::AreaDraws(t.c, detail::SignedArea(v[0], v[1], v[2]))) continue;
            batch.Add(t.c, v[0], v[1], v[2], 0, 0);
            if (batch.n == lanes) setUp();
        }
        if (batch.n != 0) setUp();
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    PerTriangle(state);
}

const bool registered = [] {
    // Argument 1: half of the triangles face away and are culled; 0: none is.
    benchmark::RegisterBenchmark("Setup/Scalar", Scalar)->Arg(0)->Arg(1);
    benchmark::RegisterBenchmark("Setup/Sse2", Lanes, detail::SetupLanesSse2, 4)->Arg(0)->Arg(1);
    if (runtime::raster::HasAvx2())
        benchmark::RegisterBenchmark("Setup/Avx2", Lanes, detail::SetupLanesAvx2, 8)
            ->Arg(0)
            ->Arg(1);
    return true;
}();

}  // namespace
