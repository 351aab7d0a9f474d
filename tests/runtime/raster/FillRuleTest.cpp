// Which pixels a triangle covers: pixel centres at whole coordinates, the top-left rule for
// centres exactly on an edge, and neighbouring triangles that share an edge never both drawing a
// pixel of it (the additive blend here makes a double hit show as 2).
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

// Hit counts kept in the red channel; green tells the second triangle's hits apart.
constexpr uint32_t kFirst = 0x00010000, kSecond = 0x00000100;

// Carries only the raster path. The expectations are counts and geometry rather than another
// path's picture, so a mistake common to several paths still fails.
class FillRule : public ::testing::TestWithParam<Path> {};

// Whole coordinates put the square's edges and its diagonal exactly through pixel centres, so the
// result rests on the tie rule alone.
struct SquareCase {
    float x, y;     // top-left corner
    bool reversed;  // vertex order
};

// The diagonal is a left edge of the first triangle, which therefore owns its 5 centres: its rows
// hold 5, 4, 3, 2 and 1 pixels, 15 in all. For the second triangle the diagonal is a right edge,
// leaving 0, 1, 2, 3 and 4, which makes 10. The square's right and bottom edges belong to neither.
TEST_P(FillRule, PixelAlignedSquareSplitsTwentyFiveAsFifteenAndTen) {
    const SquareCase cases[] = {{0, 0, false}, {0, 0, true}, {3, 7, false}, {10, 2, true}};
    for (const SquareCase& sc : cases) {
        Canvas canvas(24, 24);
        const float x0 = sc.x, y0 = sc.y, x1 = sc.x + 5, y1 = sc.y + 5;
        TLVertex a[3] = {Vertex(x0, y0, 0.5f, 1, kFirst), Vertex(x1, y0, 0.5f, 1, kFirst),
                         Vertex(x1, y1, 0.5f, 1, kFirst)};
        TLVertex b[3] = {Vertex(x0, y0, 0.5f, 1, kSecond), Vertex(x1, y1, 0.5f, 1, kSecond),
                         Vertex(x0, y1, 0.5f, 1, kSecond)};
        // Swapping the last two vertices turns the winding round without moving an edge, so the
        // split must stay 15 and 10.
        if (sc.reversed) std::swap(a[1], a[2]), std::swap(b[1], b[2]);
        runtime::raster::Draw(canvas.target(), Additive(), Primitive::TriangleList, a, 3,
                              GetParam());
        runtime::raster::Draw(canvas.target(), Additive(), Primitive::TriangleList, b, 3,
                              GetParam());

        int first = 0, second = 0, inside = 0, outsideHits = 0, doubles = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const uint32_t c = canvas.Rgb(x, y);
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                first += (c >> 16) == 1;
                second += ((c >> 8) & 0xFF) == 1;
                // A pixel is double when one triangle hit it twice (a channel above 1) or when
                // both triangles hit it (red and green both set).
                doubles += (c >> 16) > 1 || ((c >> 8) & 0xFF) > 1 || ((c >> 16) && (c & 0xFF00));
                if (in)
                    inside += c != 0;
                else
                    outsideHits += c != 0;
            }
        SCOPED_TRACE(testing::Message() << "square at " << sc.x << "," << sc.y);
        EXPECT_EQ(first, 15);
        EXPECT_EQ(second, 10);
        EXPECT_EQ(inside, 25);
        EXPECT_EQ(outsideHits, 0);
        EXPECT_EQ(doubles, 0);
    }
}

// Signed distance-like test: is (px, py) strictly inside the convex polygon by at least eps?
bool DeepInside(const std::vector<TLVertex>& poly, double px, double py, double eps) {
    const size_t n = poly.size();
    double sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const TLVertex& a = poly[i];
        const TLVertex& b = poly[(i + 1) % n];
        const double ex = b.sx - a.sx, ey = b.sy - a.sy;
        // Dividing the cross product by the edge length gives the distance from the edge line in
        // pixels, so eps is in pixels too.
        const double cross = (ex * (py - a.sy) - ey * (px - a.sx)) / std::hypot(ex, ey);
        // The first edge fixes which side counts as inside, so either winding works. A point on
        // the other side of a later edge gives a negative product and fails the eps test as well.
        if (sign == 0) sign = cross > 0 ? 1 : -1;
        if (cross * sign < eps) return false;
    }
    return true;
}

TEST_P(FillRule, FanDrawsEveryInnerPixelExactlyOnce) {
    // A fixed seed repeats the same polygons on each run, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> frac(0.0f, 1.0f);
    for (int round = 0; round < 20; ++round) {
        Canvas canvas(64, 64);
        // The centre lies between 32 and 33 and the radius is at most 28, so the ring stays
        // between 4 and 61, inside the canvas.
        const float cx = 32 + frac(rng), cy = 32 + frac(rng);
        // Runs through 3 to 12 corners, each count twice in the 20 rounds.
        const int n = 3 + round % 10;
        std::vector<TLVertex> ring;
        const double r = 20 + 8 * frac(rng);  // on one circle, so the ring is convex
        for (int i = 0; i < n; ++i) {
            // The jitter uses at most 0.3 of a vertex's slice of the circle, so the angles keep
            // rising and neighbours stay at least 0.7 of a slice apart.
            const double ang = 2 * M_PI * (i + 0.3 * frac(rng)) / n;
            ring.push_back(Vertex(static_cast<float>(cx + r * std::cos(ang)),
                                  static_cast<float>(cy + r * std::sin(ang)), 0.5f, 1, kFirst));
        }
        // A fan from the first ring vertex covers the convex ring.
        runtime::raster::Draw(canvas.target(), Additive(), Primitive::TriangleFan, ring.data(), n,
                              GetParam());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t hits = canvas.Rgb(x, y) >> 16;
                // At most one hit is required everywhere, edges included, because snapping may
                // change which triangle owns a centre but must not give it to two. A hit is
                // demanded only well inside.
                ASSERT_LE(hits, 1u) << "pixel " << x << "," << y << " round " << round;
                // Vertices snap to 1/16 pixel, which may move an edge by up to 0.045 pixels.
                if (DeepInside(ring, x, y, 0.05)) {
                    ASSERT_EQ(hits, 1u) << "hole at " << x << "," << y << " round " << round;
                }
            }
    }
}

TEST_P(FillRule, NeighbouringQuadsShareEdgesWithoutGapsOrOverlap) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> jitter(-0.45f, 0.45f);
    constexpr int kCols = 7, kRows = 6;
    // The outer border runs from 3.3 to 54.05 and from 4.6 to 48.1. No pixel centre lies on it,
    // and snapping to 1/16 pixel carries no side across one, so the covered rectangle is known
    // exactly: columns 4 to 54, rows 5 to 48.
    const float left = 3.3f, top = 4.6f, step = 7.25f;
    float gx[kRows + 1][kCols + 1], gy[kRows + 1][kCols + 1];
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kCols; ++c) {
            const bool border = r == 0 || c == 0 || r == kRows || c == kCols;
            // Only inner corners move, so the outline stays a rectangle. Quads that meet at a
            // corner read the same floats from gx and gy; computing the corner separately for each
            // quad could make shared edges differ.
            gx[r][c] = left + c * step + (border ? 0 : jitter(rng) * step);
            gy[r][c] = top + r * step + (border ? 0 : jitter(rng) * step);
        }
    Canvas canvas(64, 56);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            TLVertex quad[4] = {Vertex(gx[r][c], gy[r][c], 0.5f, 1, kFirst),
                                Vertex(gx[r][c + 1], gy[r][c + 1], 0.5f, 1, kFirst),
                                Vertex(gx[r + 1][c + 1], gy[r + 1][c + 1], 0.5f, 1, kFirst),
                                Vertex(gx[r + 1][c], gy[r + 1][c], 0.5f, 1, kFirst)};
            runtime::raster::Draw(canvas.target(), Additive(), Primitive::TriangleFan, quad, 4,
                                  GetParam());
        }
    const float right = left + kCols * step, bottom = top + kRows * step;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool in = x >= left && x < right && y >= top && y < bottom;
            // One equality catches both faults: a gap gives 0 and an overlap gives 2.
            ASSERT_EQ(canvas.Rgb(x, y) >> 16, in ? 1u : 0u) << "pixel " << x << "," << y;
        }
}

TEST_P(FillRule, StripAndListCoverTheSamePixelsAsTheFan) {
    // A hexagon drawn three ways: the coverage must be identical.
    auto v = [](float x, float y) { return Vertex(x, y, 0.5f, 1, kFirst); };
    const TLVertex fan[6] = {v(10.5f, 4.25f), v(30.75f, 6.5f), v(40.1f, 20.3f),
                             v(28.6f, 38.9f), v(9.2f, 36.0f),  v(3.7f, 19.4f)};
    const TLVertex list[12] = {fan[0], fan[1], fan[2], fan[0], fan[2], fan[3],
                               fan[0], fan[3], fan[4], fan[0], fan[4], fan[5]};
    // The strip's triangles are 0-1-5, 1-5-2, 5-2-4 and 2-4-3 in fan numbering. Its inner edges
    // differ from the fan's diagonals 0-2, 0-3 and 0-4, so the pictures match only if inner edges
    // leave no trace.
    const TLVertex strip[6] = {fan[0], fan[1], fan[5], fan[2], fan[4], fan[3]};
    Canvas a(48, 48), b(48, 48), c(48, 48);
    runtime::raster::Draw(a.target(), Additive(), Primitive::TriangleFan, fan, 6, GetParam());
    runtime::raster::Draw(b.target(), Additive(), Primitive::TriangleList, list, 12, GetParam());
    runtime::raster::Draw(c.target(), Additive(), Primitive::TriangleStrip, strip, 6, GetParam());
    int covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            ASSERT_LE(a.Rgb(x, y) >> 16, 1u);
            covered += a.Rgb(x, y) != 0;
        }
    // The hexagon's area is about 905 pixels. The bound keeps three empty or nearly empty canvases
    // from passing as identical.
    EXPECT_GT(covered, 800);
    EXPECT_TRUE(a.SameAs(b)) << a.FirstDifference(b);
    EXPECT_TRUE(a.SameAs(c)) << a.FirstDifference(c);
}

TEST_P(FillRule, CullModesDropTheirWinding) {
    const TLVertex clockwise[3] = {Vertex(2, 2), Vertex(12, 2), Vertex(2, 12)};  // y grows down
    const TLVertex counter[3] = {Vertex(2, 2), Vertex(2, 12), Vertex(12, 2)};
    // The cull mode names the winding that is dropped, not the one that is kept.
    struct Case {
        runtime::raster::Cull cull;
        bool drawsClockwise, drawsCounter;
    } cases[] = {{runtime::raster::Cull::None, true, true},
                 {runtime::raster::Cull::Clockwise, false, true},
                 {runtime::raster::Cull::CounterClockwise, true, false}};
    for (const Case& cs : cases) {
        runtime::raster::RenderState s = Opaque();
        s.cull = cs.cull;
        Canvas a(16, 16), b(16, 16);
        runtime::raster::Draw(a.target(), s, Primitive::TriangleList, clockwise, 3, GetParam());
        runtime::raster::Draw(b.target(), s, Primitive::TriangleList, counter, 3, GetParam());
        // (4, 4) is inside both triangles, so a black pixel there means the triangle was culled.
        EXPECT_EQ(a.Rgb(4, 4) != 0, cs.drawsClockwise) << static_cast<int>(cs.cull);
        EXPECT_EQ(b.Rgb(4, 4) != 0, cs.drawsCounter) << static_cast<int>(cs.cull);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FillRule, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
