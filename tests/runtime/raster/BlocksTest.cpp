// The vector loops' blocks: how each path classifies the blocks of a block row, against the
// coverage of each of their pixels. A full block is drawn without a test of its pixels and the
// blocks outside the non-empty ones are not visited, so each must be exactly what it says.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "BlockEdges.h"
#include "Canvas.h"
#include "raster/Kernels.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::TLVertex;
namespace detail = runtime::raster::detail;

int64_t Edge(const detail::TriSetup& t, int i, int x, int y) {
    return t.e00[i] + t.dEx[i] * (x - t.xo) + t.dEy[i] * (y - t.yo);
}

// Checks every block row of area against its pixels; returns how many full blocks it saw.
int CheckBlockRows(Path path, const detail::TriSetup& t, const detail::Box& area) {
    const detail::BlockRowFn classify = detail::SelectBlockRow(path);
    int fullSeen = 0;
    const int lanes = classify(t, area, area.y0, 1).lanes;
    for (int y = area.y0; y <= area.y1; y += lanes) {
        const int rows = std::min(lanes, area.y1 - y + 1);
        const detail::BlockRow got = classify(t, area, y, rows);
        const int groups = (area.x1 - got.gx0) / lanes + 1;
        EXPECT_EQ(got.gx0, area.x0 & ~(lanes - 1));
        int first = groups, last = -1, fullFirst = groups, fullLast = -1;
        std::vector<bool> full(groups);
        for (int g = 0; g < groups; ++g) {
            const int x0 = got.gx0 + g * lanes;
            bool all = x0 >= area.x0 && x0 + lanes - 1 <= area.x1, someEach = true;
            for (int i = 0; i < 3; ++i) {
                bool some = false;
                for (int yy = y; yy < y + rows; ++yy)
                    for (int x = x0; x < x0 + lanes; ++x) {
                        const bool inside = Edge(t, i, x, yy) >= 0;
                        some = some || inside;
                        all = all && inside;
                    }
                someEach = someEach && some;
            }
            full[g] = all;
            if (someEach) first = std::min(first, g), last = g;
            if (all) fullFirst = std::min(fullFirst, g), fullLast = g;
        }
        const auto where = [&] {
            return testing::Message()
                   << PathName(path) << ", block row " << y << " (" << rows << " rows), area "
                   << area.x0 << "," << area.y0 << " - " << area.x1 << "," << area.y1;
        };
        EXPECT_EQ(got.first, first) << where();
        EXPECT_EQ(got.last, last) << where();
        EXPECT_EQ(got.fullFirst, fullFirst) << where();
        EXPECT_EQ(got.fullLast, fullLast) << where();
        // The loops take the full blocks as one run.
        for (int g = std::max(got.fullFirst, 0); g <= std::min(got.fullLast, groups - 1); ++g)
            EXPECT_TRUE(full[g]) << where() << ": block " << g << " inside the run is not full";
        fullSeen += std::max(0, got.fullLast - got.fullFirst + 1);
    }
    return fullSeen;
}

TEST(Blocks, EachBlockIsClassifiedAsItsPixelsAreCovered) {
    constexpr int kSize = 200;
    Canvas canvas(kSize, kSize);
    runtime::raster::RenderState state;
    state.cull = runtime::raster::Cull::None;
    detail::DrawCtx c;
    ASSERT_TRUE(detail::MakeDrawCtx(canvas.target(), state, c));
    BlockEdgeFans fans(31);
    std::mt19937 rng(32);
    std::vector<TLVertex> fan;
    int triangles = 0, full[2] = {0, 0};
    while (triangles < 1500) {
        fans.Place(fan, kSize, kSize);
        detail::PVert p[3];
        bool guard = true;
        for (int i = 0; i < 3; ++i) {
            fan[i].rhw = 1.0f;
            ASSERT_TRUE(detail::PrepareVertex(c, fan[i], p[i], guard));
        }
        detail::TriSetup t;
        if (!detail::SetupTriangle(c, p[0], p[1], p[2], 0, 0, t) || !t.fits32) continue;
        ++triangles;
        // The whole box, or the part of it in a tile or a clip, cut anywhere.
        detail::Box area{t.xo, t.yo, t.x1, t.y1};
        if (rng() % 2) {
            const auto cut = [&](int lo, int hi) {
                return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
            };
            area.x0 = cut(t.xo, t.x1), area.x1 = cut(area.x0, t.x1);
            area.y0 = cut(t.yo, t.y1), area.y1 = cut(area.y0, t.y1);
        }
        for (int k = 0; k < 2; ++k) {
            const Path path = k ? Path::Avx2 : Path::Sse2;
            full[k] += CheckBlockRows(path, t, area);
            if (testing::Test::HasFailure()) return;
        }
    }
    // Full blocks must have come up, or the comparison says little.
    EXPECT_GT(full[0], 5000);
    EXPECT_GT(full[1], 1000);
}

}  // namespace
