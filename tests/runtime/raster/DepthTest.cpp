// 16-bit depth: the stored value, the compare functions and the write switch.
#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Compare;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

// Draws quads of constant or sloping z into a small canvas and reads colour and stored depth back,
// once for each raster path in kAllPaths. DepthState turns depth testing on with a chosen compare
// function and write switch, and Quad draws with that state through the path from GetParam().
// Expected depths mostly come from DepthFromZ, so a separate test without a path pins that
// function to plain numbers.
class Depth : public ::testing::TestWithParam<Path> {};

void Quad(Canvas& c, runtime::raster::RenderState s, float x0, float y0, float x1, float y1,
          float z, uint32_t color, Path path) {
    const TLVertex v[4] = {Vertex(x0, y0, z, 1, color), Vertex(x1, y0, z, 1, color),
                           Vertex(x1, y1, z, 1, color), Vertex(x0, y1, z, 1, color)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, v, 4, path);
}

runtime::raster::RenderState DepthState(Compare f, bool write) {
    runtime::raster::RenderState s = Opaque();
    s.zEnable = true;
    s.zFunc = f;
    s.zWrite = write;
    return s;
}

TEST_P(Depth, NearerSurfaceWinsInEitherDrawingOrder) {
    // In one order the near quad passes over the far one (0.3 <= 0.6). In the other the far quad
    // must fail and leave both colour and depth alone.
    for (bool nearFirst : {false, true}) {
        Canvas c(32, 32);
        const runtime::raster::RenderState s = DepthState(Compare::LessEqual, true);
        auto nearQuad = [&] { Quad(c, s, 4, 4, 20, 20, 0.3f, 0xFFFF0000, GetParam()); };
        auto farQuad = [&] { Quad(c, s, 10, 10, 28, 28, 0.6f, 0xFF00FF00, GetParam()); };
        if (nearFirst)
            nearQuad(), farQuad();
        else
            farQuad(), nearQuad();
        // (15, 15) lies in both quads, (5, 5) only in the near one and (25, 25) only in the far
        // one.
        EXPECT_EQ(c.Rgb(15, 15), 0xFF0000u) << "overlap, nearFirst " << nearFirst;
        EXPECT_EQ(c.Rgb(5, 5), 0xFF0000u);
        EXPECT_EQ(c.Rgb(25, 25), 0x00FF00u);
        EXPECT_EQ(c.Depth(15, 15), runtime::raster::DepthFromZ(0.3f));
        EXPECT_EQ(c.Depth(25, 25), runtime::raster::DepthFromZ(0.6f));
        EXPECT_EQ(c.Depth(30, 2), 0xFFFF);
    }
}

TEST_P(Depth, CompareFunctionsAgainstTheStoredDepth) {
    struct Case {
        Compare f;
        bool less, equal, greater;  // passes for a new z below, equal to, above the stored one
    } cases[] = {
        {Compare::Never, false, false, false},      {Compare::Less, true, false, false},
        {Compare::Equal, false, true, false},       {Compare::LessEqual, true, true, false},
        {Compare::Greater, false, false, true},     {Compare::NotEqual, true, false, true},
        {Compare::GreaterEqual, false, true, true}, {Compare::Always, true, true, true},
    };
    for (const Case& cs : cases)
        for (bool write : {true, false}) {
            const float zs[3] = {0.25f, 0.5f, 0.75f};
            const bool passes[3] = {cs.less, cs.equal, cs.greater};
            for (int i = 0; i < 3; ++i) {
                // A fresh canvas per draw, since a passing write would change the stored depth the
                // next z is compared with.
                Canvas c(16, 16);
                c.Clear(0xFF000000, 0.5f);
                Quad(c, DepthState(cs.f, write), 2, 2, 14, 14, zs[i], 0xFFFFFFFF, GetParam());
                SCOPED_TRACE(testing::Message() << "func " << static_cast<int>(cs.f) << " z "
                                                << zs[i] << " write " << write);
                // Colour depends on the compare alone: Less with z 0.25 and write off still paints
                // white, while the stored depth stays at that of 0.5.
                EXPECT_EQ(c.Rgb(8, 8), passes[i] ? 0xFFFFFFu : 0u);
                const uint16_t expected = passes[i] && write ? runtime::raster::DepthFromZ(zs[i])
                                                             : runtime::raster::DepthFromZ(0.5f);
                EXPECT_EQ(c.Depth(8, 8), expected);
            }
        }
}

TEST_P(Depth, DisabledDepthNeitherTestsNorWrites) {
    Canvas c(16, 16);
    c.Clear(0, 0.0f);  // everything at the near plane
    runtime::raster::RenderState s = DepthState(Compare::Less, true);
    // Less cannot pass against a stored 0, so a drawn pixel proves the test was skipped. zWrite
    // stays true, so an unchanged depth proves that zEnable governs writing too.
    s.zEnable = false;
    Quad(c, s, 2, 2, 14, 14, 0.9f, 0xFF123456, GetParam());
    EXPECT_EQ(c.Rgb(8, 8), 0x123456u);
    EXPECT_EQ(c.Depth(8, 8), 0);
}

TEST_P(Depth, DepthIsInterpolatedAcrossTheTriangle) {
    // z runs from 0 at x = 0 to 1 at x = 64 along the row.
    Canvas c(64, 8);
    const TLVertex v[4] = {Vertex(0, 0, 0.0f), Vertex(64, 0, 1.0f), Vertex(64, 8, 1.0f),
                           Vertex(0, 8, 0.0f)};
    runtime::raster::Draw(c.target(), DepthState(Compare::Always, true), Primitive::TriangleFan, v,
                          4, GetParam());
    // The fan's diagonal crosses row 4 at x = 32, so the samples 0 to 28 and 35 to 63 come from
    // different triangles that must agree on one slope.
    for (int x = 0; x < 64; x += 7) {
        const double expected = x / 64.0 * 65535.0;
        EXPECT_NEAR(c.Depth(x, 4), expected, 1.0) << "x " << x;
    }
}

TEST(DepthValue, ZMapsOntoSixteenBits) {
    EXPECT_EQ(runtime::raster::DepthFromZ(0.0f), 0);
    EXPECT_EQ(runtime::raster::DepthFromZ(1.0f), 0xFFFF);
    // 0.5 * 65535 is 32767.5, so truncating at that scale would give 32767 and fail.
    EXPECT_EQ(runtime::raster::DepthFromZ(0.5f), 32768);
    EXPECT_EQ(runtime::raster::DepthFromZ(-3.0f), 0);
    EXPECT_EQ(runtime::raster::DepthFromZ(7.0f), 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Paths, Depth, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
