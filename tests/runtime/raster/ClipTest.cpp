// Vertices anywhere: at or behind the eye, not finite, huge, or far outside. Nothing may be
// written outside the viewport, and what is visible is what the triangle covers.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

class Clipping : public ::testing::TestWithParam<Path> {};

// A viewport inside a larger target.
void SetViewport(Canvas& c) {
    c.target().clipLeft = 5, c.target().clipTop = 6, c.target().clipRight = 27,
    c.target().clipBottom = 29;
}
bool InViewport(int x, int y) { return x >= 5 && x < 27 && y >= 6 && y < 29; }

TEST_P(Clipping, DroppedFansWriteNothing) {
    struct Case {
        const char* name;
        TLVertex fan[4];
    } cases[] = {
        {"behind the eye",
         {Vertex(0, 0, 0.5f, -1), Vertex(30, 0, 0.5f, -1), Vertex(30, 30, 0.5f, -1),
          Vertex(0, 30, 0.5f, -1)}},
        {"centre behind",
         {Vertex(0, 0, 0.5f, -0.5f), Vertex(30, 0), Vertex(30, 30), Vertex(0, 30)}},
        {"at the eye", {Vertex(0, 0, 0.5f, 0), Vertex(30, 0), Vertex(30, 30), Vertex(0, 30)}},
        {"infinite rhw", {Vertex(0, 0, 0.5f, kInf), Vertex(30, 0), Vertex(30, 30), Vertex(0, 30)}},
        {"NaN rhw", {Vertex(0, 0, 0.5f, kNaN), Vertex(30, 0), Vertex(30, 30), Vertex(0, 30)}},
        {"NaN position", {Vertex(kNaN, 0), Vertex(30, 0), Vertex(30, kNaN), Vertex(0, 30)}},
        {"infinite position", {Vertex(-kInf, 0), Vertex(kInf, 0), Vertex(30, 30), Vertex(0, kInf)}},
        {"far right",
         {Vertex(1e6f, 0), Vertex(1e6f + 50, 0), Vertex(1e6f + 50, 30), Vertex(1e6f, 30)}},
        {"far above", {Vertex(0, -3e9f), Vertex(30, -3e9f), Vertex(30, -2e9f), Vertex(0, -2e9f)}},
        {"beyond the viewport", {Vertex(27, 6), Vertex(60, 6), Vertex(60, 29), Vertex(27, 29)}},
        {"degenerate", {Vertex(0, 0), Vertex(30, 30), Vertex(15, 15), Vertex(-1e9f, -1e9f)}},
    };
    for (const Case& cs : cases) {
        Canvas c(32, 32), untouched(32, 32);
        SetViewport(c);
        runtime::raster::RenderState s = Opaque();
        s.zEnable = true;
        runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, cs.fan, 4, GetParam());
        EXPECT_TRUE(c.SameAs(untouched)) << cs.name << ": " << c.FirstDifference(untouched);
        EXPECT_TRUE(c.FenceIntact()) << cs.name;
    }
}

TEST_P(Clipping, OnlyTrianglesWithABadVertexAreDropped) {
    // The fan's second vertex is behind the eye: the first triangle goes, the second stays.
    Canvas c(32, 32);
    const TLVertex fan[4] = {Vertex(0, 0), Vertex(30, 0, 0.5f, -0.5f), Vertex(30, 30),
                             Vertex(0, 30)};
    runtime::raster::Draw(c.target(), Opaque(), Primitive::TriangleFan, fan, 4, GetParam());
    EXPECT_EQ(c.Rgb(20, 5), 0u);         // above the diagonal: (0,0) (30,0) (30,30)
    EXPECT_EQ(c.Rgb(5, 20), 0xFFFFFFu);  // below it: (0,0) (30,30) (0,30)
}

TEST_P(Clipping, HugeFansFillExactlyTheViewport) {
    struct Case {
        const char* name;
        TLVertex fan[4];
    } cases[] = {
        {"largest float",
         {Vertex(-kMax, -kMax), Vertex(kMax, -kMax), Vertex(kMax, kMax), Vertex(-kMax, kMax)}},
        {"1e30",
         {Vertex(-1e30f, -1e30f), Vertex(1e30f, -1e30f), Vertex(1e30f, 1e30f),
          Vertex(-1e30f, 1e30f)}},
        {"int range",
         {Vertex(-2147483648.0f, -2147483648.0f), Vertex(2147483647.0f, -2147483648.0f),
          Vertex(2147483647.0f, 2147483647.0f), Vertex(-2147483648.0f, 2147483647.0f)}},
        {"just past the guard band",
         {Vertex(-5e6f, -5e6f), Vertex(5e6f, -5e6f), Vertex(5e6f, 5e6f), Vertex(-5e6f, 5e6f)}},
        {"within the guard band",
         {Vertex(-3e6f, -3e6f), Vertex(3e6f, -3e6f), Vertex(3e6f, 3e6f), Vertex(-3e6f, 3e6f)}},
        {"huge with tiny rhw",
         {Vertex(-1e20f, -1e20f, 0.5f, 1e-30f), Vertex(1e20f, -1e20f, 0.5f, 1e-30f),
          Vertex(1e20f, 1e20f, 0.5f, 1), Vertex(-1e20f, 1e20f, 0.5f, 1)}},
    };
    for (const Case& cs : cases) {
        Canvas c(32, 32);
        SetViewport(c);
        runtime::raster::RenderState s = Additive();
        s.zEnable = true;
        s.zFunc = runtime::raster::Compare::Always;
        TLVertex fan[4];
        for (int i = 0; i < 4; ++i) fan[i] = cs.fan[i], fan[i].color = 0x00010101;
        runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, fan, 4, GetParam());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(c.Rgb(x, y), InViewport(x, y) ? 0x010101u : 0u)
                    << cs.name << " at " << x << "," << y;
        EXPECT_TRUE(c.FenceIntact()) << cs.name;
    }
}

TEST_P(Clipping, FarVertexKeepsTheVisibleEdges) {
    // A triangle whose apex lies 1e8 pixels down: its sides are all but vertical over the target,
    // leaning inward by 20 pixels over the whole height.
    for (float far : {1e6f, 1e8f}) {
        Canvas c(64, 64);
        const TLVertex tri[3] = {Vertex(10, 10, 0.5f, 1, 0x010101),
                                 Vertex(50, 10, 0.5f, 1, 0x010101),
                                 Vertex(30, far, 0.5f, 1, 0x010101)};
        runtime::raster::Draw(c.target(), Additive(), Primitive::TriangleList, tri, 3, GetParam());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Row 10 is the top edge, drawn from 10 to 49; below it the left side passes
                // just right of x = 10.
                const bool in = y >= 10 && x < 50 && (y == 10 ? x >= 10 : x > 10);
                ASSERT_EQ(c.Rgb(x, y), in ? 0x010101u : 0u)
                    << "apex " << far << " at " << x << "," << y;
            }
        EXPECT_TRUE(c.FenceIntact());
    }
}

TEST_P(Clipping, ViewportCutsAnOrdinaryTriangle) {
    Canvas c(32, 32);
    SetViewport(c);
    const TLVertex tri[3] = {Vertex(-10, -10), Vertex(60, 0), Vertex(0, 60)};
    runtime::raster::Draw(c.target(), Opaque(), Primitive::TriangleList, tri, 3, GetParam());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(c.Rgb(x, y) != 0, InViewport(x, y)) << x << "," << y;
    EXPECT_TRUE(c.FenceIntact());
}

// A triangle too large for the 32-bit edge loop whose rows start off the 8-pixel grid and run
// to the end of a target row that ends its buffer: the groups that reach past the row must not
// touch memory there (the address sanitizer sees it, the buffers have no border). The pixels
// are the reference's.
TEST_P(Clipping, LargeTriangleEndingAtTheBuffersEnd) {
    constexpr int kW = 24, kH = 5;
    auto draw = [](Path path, std::vector<uint32_t>& color, std::vector<uint16_t>& z) {
        color.assign(kW * kH, 0);
        z.assign(kW * kH, 0xFFFF);
        runtime::raster::Target t;
        t.color = reinterpret_cast<uint8_t*>(color.data());
        t.pitch = kW * 4;
        t.width = kW, t.height = kH;
        t.format = Argb32();
        t.z = z.data();
        t.zPitch = kW * 2;
        t.clipRight = kW, t.clipBottom = kH;
        const TLVertex tri[3] = {Vertex(-1500, -3000, 0.25f, 1, 0xFF204060),
                                 Vertex(10, 20, 0.5f, 1, 0xFF204060),
                                 Vertex(3000, 20, 0.75f, 1, 0xFF204060)};
        runtime::raster::RenderState s;
        s.cull = runtime::raster::Cull::None;
        runtime::raster::Draw(t, s, Primitive::TriangleList, tri, 3, path);
    };
    std::vector<uint32_t> refColor, color;
    std::vector<uint16_t> refZ, z;
    draw(Path::Scalar, refColor, refZ);
    ASSERT_EQ(refColor[4 * kW + 1], 0u);  // left of the edge on the last row
    ASSERT_NE(refColor[4 * kW + kW - 1], 0u);
    draw(GetParam(), color, z);
    EXPECT_EQ(color, refColor);
    EXPECT_EQ(z, refZ);
}

INSTANTIATE_TEST_SUITE_P(Paths, Clipping, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
