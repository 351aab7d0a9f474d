// The picture is exact: on the viewer's frame, in several poses and texture modes, every pixel
// shows the triangle that owns it by exact coverage (the nearest one, with depth ties left
// open), and in it the texel that a double-precision evaluation at the pixel centre gives,
// except where that texture coordinate lies within 1/1000 of a texel of a texel boundary.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "SceneTextures.h"
#include "raster/Queue.h"
#include "scene/Camera.h"
#include "scene/SceneFrame.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;

constexpr double kTexelMargin = 1.0 / 1000;
// Depths this close (in units of the 16-bit buffer) may come out in either order.
constexpr double kDepthTie = 2.0;

// What a triangle puts at one pixel centre, worked out in double precision.
struct Fragment {
    int pixel;
    double depth;  // 0..65535
    int texture;
    int tx[2], ty[2];  // the texel's column and row; two where the coordinate is at a boundary
};

// The texel index of a coordinate, and its neighbour when within the margin of a boundary.
void TexelsOf(double texels, int (&out)[2]) {
    const double f = std::floor(texels);
    const int i = static_cast<int>(f) & (SceneTextures::kSize - 1);
    out[0] = out[1] = i;
    if (texels - f < kTexelMargin)
        out[1] = (i + SceneTextures::kSize - 1) & (SceneTextures::kSize - 1);
    if (f + 1 - texels < kTexelMargin) out[1] = (i + 1) & (SceneTextures::kSize - 1);
}

struct Snapped {
    int64_t X, Y;  // 1/16 pixel
    double z, q, u, v;
};

// Every fragment of every triangle of the frame, by exact coverage: a pixel centre is inside
// where it is inside all three edges, or on an edge that is a top or left edge.
std::vector<Fragment> Fragments(const std::vector<scene::Fan>& fans, int width, int height,
                                int& guardTriangles) {
    std::vector<Fragment> out;
    guardTriangles = 0;
    for (const scene::Fan& f : fans) {
        Snapped s[4];
        bool usable = true;
        for (int i = 0; i < f.count; ++i) {
            const scene::Vertex& v = f.v[i];
            if (!(v.rhw > 0.0f) || !std::isfinite(v.rhw)) usable = false;
            if (std::fabs(v.sx) > 4194304.0f || std::fabs(v.sy) > 4194304.0f) {
                ++guardTriangles;
                usable = false;
            }
            s[i] = {std::llrint(v.sx * 16.0),  std::llrint(v.sy * 16.0), v.sz, v.rhw,
                    static_cast<double>(v.tu), static_cast<double>(v.tv)};
        }
        if (!usable) continue;
        for (int k = 1; k + 1 < f.count; ++k) {
            Snapped t[3] = {s[0], s[k], s[k + 1]};
            int64_t area = (t[1].X - t[0].X) * (t[2].Y - t[0].Y) -
                           (t[1].Y - t[0].Y) * (t[2].X - t[0].X);
            if (area == 0) continue;
            if (area < 0) {
                std::swap(t[1], t[2]);
                area = -area;
            }
            const int64_t minX = std::min({t[0].X, t[1].X, t[2].X}),
                          maxX = std::max({t[0].X, t[1].X, t[2].X});
            const int64_t minY = std::min({t[0].Y, t[1].Y, t[2].Y}),
                          maxY = std::max({t[0].Y, t[1].Y, t[2].Y});
            const int x0 = static_cast<int>(std::max<int64_t>((minX + 15) >> 4, 0));
            const int x1 = static_cast<int>(std::min<int64_t>(maxX >> 4, width - 1));
            const int y0 = static_cast<int>(std::max<int64_t>((minY + 15) >> 4, 0));
            const int y1 = static_cast<int>(std::min<int64_t>(maxY >> 4, height - 1));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int64_t px = int64_t{x} * 16, py = int64_t{y} * 16;
                    int64_t w[3];
                    bool inside = true;
                    for (int e = 0; e < 3 && inside; ++e) {
                        const Snapped& p = t[e];
                        const Snapped& q = t[(e + 1) % 3];
                        const int64_t a = p.Y - q.Y, b = q.X - p.X;
                        w[(e + 2) % 3] = a * (px - p.X) + b * (py - p.Y);
                        const bool topLeft = a > 0 || (a == 0 && b > 0);
                        inside = w[(e + 2) % 3] > 0 || (w[(e + 2) % 3] == 0 && topLeft);
                    }
                    if (!inside) continue;
                    // Barycentric weights of the vertices, screen-linear.
                    double l[3];
                    for (int i = 0; i < 3; ++i) l[i] = static_cast<double>(w[i]) / area;
                    double z = 0, q = 0, uq = 0, vq = 0;
                    for (int i = 0; i < 3; ++i) {
                        z += l[i] * t[i].z;
                        q += l[i] * t[i].q;
                        uq += l[i] * t[i].u * t[i].q;
                        vq += l[i] * t[i].v * t[i].q;
                    }
                    Fragment frag;
                    frag.pixel = y * width + x;
                    frag.depth = std::clamp(z, 0.0, 1.0) * 65535.0;
                    frag.texture = f.texture;
                    TexelsOf(uq / q * SceneTextures::kSize, frag.tx);
                    TexelsOf(vq / q * SceneTextures::kSize, frag.ty);
                    out.push_back(frag);
                }
        }
    }
    return out;
}

struct Case {
    const char* name;
    int view, mode, width, height;
    double yawTurn;  // added to the reference pose's yaw
};

class Exactness : public ::testing::TestWithParam<Path> {};

TEST_P(Exactness, EveryPixelShowsItsTrianglesExactTexel) {
    const SceneTextures textures;
    auto tables = std::make_unique<scene::TexTables>();
    scene::BuildTexTables(0, 0, *tables);
    const Case cases[] = {
        {"start", scene::kStartView, 0, 640, 480, 0.0},
        {"view 0, mode 1", 0, 1, 640, 480, 0.0},
        {"view 1 turned, mode 0", 1, 0, 800, 600, 0.4},
        {"view 2 turned, mode 4", 2, 4, 640, 480, -0.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene::Pose pose = scene::ReferencePose(k.view);
        pose.yaw += k.yawTurn;
        const std::vector<scene::Fan> fans = scene::FrameFans(pose, k.mode, k.width, k.height,
                                                              *tables);
        Canvas c(k.width, k.height);
        runtime::raster::Queue q;
        DrawViewerFrame(q, c.target(), fans, textures, GetParam());
        q.Flush();

        int guard = 0;
        std::vector<Fragment> frags = Fragments(fans, k.width, k.height, guard);
        ASSERT_EQ(guard, 0) << "a pose whose triangles need no cutting keeps the reference exact";
        std::stable_sort(frags.begin(), frags.end(),
                         [](const Fragment& a, const Fragment& b) { return a.pixel < b.pixel; });
        std::vector<char> covered(static_cast<size_t>(k.width) * k.height, 0);
        int checked = 0, offByTheMargin = 0;
        for (size_t i = 0; i < frags.size();) {
            size_t end = i;
            double nearest = frags[i].depth;
            while (end < frags.size() && frags[end].pixel == frags[i].pixel)
                nearest = std::min(nearest, frags[end++].depth);
            const int pixel = frags[i].pixel, x = pixel % k.width, y = pixel / k.width;
            covered[pixel] = 1;
            const uint32_t shown = c.Rgb(x, y);
            const int texture = static_cast<int>(shown >> 18), tx = shown & 511,
                      ty = (shown >> 9) & 511;
            bool explained = false;
            for (size_t j = i; j < end && !explained; ++j) {
                const Fragment& f = frags[j];
                if (f.depth > nearest + kDepthTie || f.texture != texture) continue;
                explained = (tx == f.tx[0] || tx == f.tx[1]) && (ty == f.ty[0] || ty == f.ty[1]);
                offByTheMargin += explained && (tx != f.tx[0] || ty != f.ty[0]);
            }
            ASSERT_TRUE(explained)
                << "pixel (" << x << ", " << y << ") shows texture " << texture << " texel (" << tx
                << ", " << ty << "), nearest fragment " << frags[i].texture << " ("
                << frags[i].tx[0] << ", " << frags[i].ty[0] << ")";
            ++checked;
            i = end;
        }
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                if (!covered[y * k.width + x]) {
                    ASSERT_EQ(c.Rgb(x, y), 0xFFFFFFu)
                        << "uncovered pixel (" << x << ", " << y << ") was drawn";
                }
        EXPECT_GT(checked, 100000);
        // The margin is the exception (under 1 % of the pixels on these frames), not the rule.
        EXPECT_LT(offByTheMargin, checked / 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Exactness, ::testing::Values(Path::Scalar, Path::Simd),
                         [](const auto& info) { return PathName(info.param); });

}  // namespace
