// Set-up in lanes: each lane accepts what SetupTriangle accepts and writes the record it writes,
// bit for bit; and whole scenes set up in lanes draw what the scalar path draws, at every thread
// count.
#include "raster/SetupLanes.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "raster/Queue.h"

namespace {

using namespace rastertest;
using runtime::raster::Cull;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::RenderState;
using runtime::raster::TLVertex;
namespace detail = runtime::raster::detail;

// Checks lane set-up at two levels, both fed by a seeded generator of states and triangles. The
// first test fills batches with prepared vertices, runs each lane function, then gives every
// lane's vertices to SetupTriangle and compares the accept bit and, for accepted lanes, the
// record. The second builds lists of draws and clears, replays each on the scalar path into a
// reference canvas, then on the other paths and thread counts into fresh canvases that must equal
// it. The thread count is set before each queue is made.
struct LanePath {
    const char* name;
    detail::SetupLanesFn fn;
    int lanes;
};

// Avx2 is listed only where HasAvx2() allows it, since running its instructions on a processor
// without them would fault.
std::vector<LanePath> LanePaths() {
    std::vector<LanePath> out{{"Sse2", detail::SetupLanesSse2, 4}};
    if (runtime::raster::HasAvx2()) out.push_back({"Avx2", detail::SetupLanesAvx2, 8});
    return out;
}

// All helpers advance one engine, so an added or reordered draw changes every case after it. The
// standard fixes the engine's numbers but not the distributions', so one seed can give other cases
// with another standard library.
class Maker {
public:
    explicit Maker(uint32_t seed) : rng_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    uint32_t Bits() { return static_cast<uint32_t>(rng_()); }

    // The state keeps the pointer tex, so the texture must outlive it. Int(0, 3) is nonzero three
    // times in four, which favours Gouraud shading, a texture and perspective.
    RenderState State(const runtime::raster::Texture* tex) {
        RenderState s;
        s.cull = static_cast<Cull>(Int(1, 3));
        s.shade = Int(0, 3) ? runtime::raster::Shade::Gouraud : runtime::raster::Shade::Flat;
        s.specular = Int(0, 1) != 0;
        s.texture = Int(0, 3) ? tex : nullptr;
        s.perspective = Int(0, 3) != 0;
        s.textureBlend = static_cast<runtime::raster::TextureBlend>(Int(1, 8));
        s.alphaBlend = Int(0, 1) != 0;
        s.srcBlend = runtime::raster::Blend::SrcAlpha;
        s.destBlend = runtime::raster::Blend::InvSrcAlpha;
        return s;
    }

    // A vertex about (x, y) within spread, at a sixteenth or off it.
    TLVertex Vertex(float x, float y, float spread, uint32_t color, uint32_t specular) {
        TLVertex v;
        v.sx = x + Real(-spread, spread);
        v.sy = y + Real(-spread, spread);
        // Both assignments hang on the if through the comma. Snapping takes 10.3 to 164.8
        // sixteenths, then 165, which is 10.3125.
        if (Int(0, 1)) v.sx = std::round(v.sx * 16) / 16, v.sy = std::round(v.sy * 16) / 16;
        // Depth runs past 0 and 1 on both sides, while rhw below stays above zero.
        v.sz = Real(-0.2f, 1.2f);
        v.rhw = Real(0.01f, 4.0f);
        v.color = color;
        v.specular = specular;
        v.tu = Real(-3, 3);
        v.tv = Real(-3, 3);
        return v;
    }

    // A triangle of one of the kinds set-up tells apart, within a target of w x h.
    void Triangle(int w, int h, TLVertex (&t)[3]) {
        // Kinds 0 to 4 change the position or spread before the vertices are made, 5 and 6 reshape
        // them afterwards, and 7 to 9 stay ordinary.
        const int kind = Int(0, 9);
        const bool varying = Int(0, 1) != 0;
        const uint32_t color = Int(0, 2) ? 0xFFFFFFFF : Bits(), specular = Bits();
        // The diffuse colour varies for the whole triangle or not at all, but specularOf chooses
        // per vertex, so all three share the common specular in only about one triangle in 27.
        auto colour = [&] { return varying ? Bits() : color; };
        auto specularOf = [&] { return Int(0, 2) ? Bits() : specular; };
        float cx = Real(-8, static_cast<float>(w) + 8), cy = Real(-8, static_cast<float>(h) + 8);
        float spread = Real(1, 40);
        switch (kind) {
        case 0: spread = Real(0.1f, 1.5f); break;                    // a pixel or less
        case 1: spread = Real(100, 3000); break;                     // partly clipped
        case 2: cx += static_cast<float>(w) + 50; break;             // right of the clip
        case 3: cy = -Real(50, 500); break;                          // above the clip
        case 4: spread = Real(1.0e6f, 4.19e6f), cx = cy = 0; break;  // near the guard limit
        default: break;
        }
        for (TLVertex& v : t) v = Vertex(cx, cy, spread, colour(), specularOf());
        // Only the position is copied; the two vertices keep their own depth, colours and texture
        // coordinates.
        if (kind == 5) t[2].sx = t[1].sx, t[2].sy = t[1].sy;  // no area
        if (kind == 6) {                                      // on a line, no area
            // Makes t[1] the midpoint before rounding: x of 10 and 13 gives 16.
            t[2].sx = 2 * t[1].sx - t[0].sx;
            t[2].sy = 2 * t[1].sy - t[0].sy;
            for (TLVertex& v : t) v.sx = std::round(v.sx), v.sy = std::round(v.sy);
        }
    }

private:
    std::mt19937 rng_;
};

// Bitwise equality of n floats.
bool SameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, 4 * n) == 0; }

// The fields of a record that its pixels use.
::testing::AssertionResult SameRecord(const detail::TriSetup& a, const detail::TriSetup& b) {
    // Names the first field group that differs, so a failure says where to look.
    auto fail = [](const char* what) {
        return ::testing::AssertionFailure() << what << " differs";
    };
    if (a.xo != b.xo || a.yo != b.yo || a.x1 != b.x1 || a.y1 != b.y1) return fail("the box");
    for (int i = 0; i < 3; ++i)
        if (a.dEx[i] != b.dEx[i] || a.dEy[i] != b.dEy[i] || a.e00[i] != b.e00[i])
            return fail("an edge function");
    if (a.fits32 != b.fits32) return fail("fits32");
    if (!SameBits(a.a00, b.a00, 4) || !SameBits(a.ddx, b.ddx, 4) || !SameBits(a.ddy, b.ddy, 4))
        return fail("a plane of z, q, u or v");
    if (a.constDiffuse != b.constDiffuse || a.constSpecular != b.constSpecular ||
        a.diffuse != b.diffuse || a.specular != b.specular || a.texelIsSource != b.texelIsSource ||
        a.blend != b.blend || a.diffusePlanes != b.diffusePlanes ||
        a.specularPlanes != b.specularPlanes)
        return fail("a colour field");
    // The flags were found equal just above, so reading them from a alone serves both records.
    // Without either flag the colour planes are not compared.
    if (a.diffusePlanes || a.specularPlanes) {
        int k0, k1;
        detail::ColourPlanes(a, k0, k1);
        // k0 and k1 are both included: 4 and 7 would mean four planes.
        const int n = k1 - k0 + 1;
        if (!SameBits(a.a00 + k0, b.a00 + k0, n) || !SameBits(a.ddx + k0, b.ddx + k0, n) ||
            !SameBits(a.ddy + k0, b.ddy + k0, n))
            return fail("a colour plane");
    }
    return ::testing::AssertionSuccess();
}

// SetupTriangle is the reference: it gets the very vertices and flat colours stored in the batch,
// so a difference can come only from the set-up itself.
TEST(SetupLanes, EveryLaneAcceptsAndSetsUpWhatSetupTriangleDoes) {
    std::vector<uint32_t> texels(64 * 32, 0xFF808080);
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels.data(), 64, 32, 64,
                                                                          false);
    // Nothing is drawn here. These four bytes only give the target an address, though its size
    // goes up to 400 x 300, so a real draw added to this test would write out of bounds.
    std::vector<uint8_t> memory(4);
    for (const LanePath& path : LanePaths()) {
        Maker m(7);
        int accepted = 0, rejected = 0, withPlanes = 0;
        std::vector<int> acceptedInLane(path.lanes, 0);
        for (int round = 0; round < 4000; ++round) {
            // A clip inside the target, or the whole of it.
            runtime::raster::Target target;
            target.color = memory.data();
            target.width = m.Int(1, 400), target.height = m.Int(1, 300);
            // Left and top are 0 half the time or more. Right and bottom start one past them, so
            // the clip is never empty, even in a target one pixel wide.
            target.clipLeft = m.Int(0, 1) ? 0 : m.Int(0, target.width - 1);
            target.clipTop = m.Int(0, 1) ? 0 : m.Int(0, target.height - 1);
            target.clipRight = m.Int(target.clipLeft + 1, target.width);
            target.clipBottom = m.Int(target.clipTop + 1, target.height);
            const RenderState state = m.State(&tex);
            detail::DrawCtx c;
            ASSERT_TRUE(detail::MakeDrawCtx(target, state, c));

            // Mostly full batches, some partial; every lane a triangle of its own kind.
            const int n = m.Int(0, 2) ? path.lanes : m.Int(1, path.lanes);
            detail::LaneBatch batch;
            // Triangles that fail below are thrown away and drawn again, so the batch ends with
            // exactly n; the loop relies on Add to advance batch.n.
            while (batch.n < n) {
                TLVertex t[3];
                m.Triangle(target.width, target.height, t);
                detail::PVert v[3];
                bool ok = true, guard = true;
                for (int j = 0; j < 3 && ok; ++j) {
                    bool g = false;
                    ok = detail::PrepareVertex(c, t[j], v[j], g);
                    // One vertex with g false keeps the whole triangle out of the batch.
                    guard &= g;
                }
                if (ok && guard) batch.Add(c, v[0], v[1], v[2], t[0].color, t[0].specular);
            }
            detail::TriSetup out[detail::kMaxLanes];
            const uint32_t takes = path.fn(c, batch, out);
            // Bit k of takes stands for lane k. With n = 3, 0b101 shifts to 0, but 0b1001 leaves 1
            // and fails.
            EXPECT_EQ(takes >> n, 0u) << path.name << ": a lane past the batch is taken";
            for (int k = 0; k < n; ++k) {
                detail::TriSetup want;
                const bool drawn = detail::SetupTriangle(c, batch.v[0][k], batch.v[1][k],
                                                         batch.v[2][k], batch.flatColor[k],
                                                         batch.flatSpecular[k], want);
                ASSERT_EQ(((takes >> k) & 1) != 0, drawn)
                    << path.name << ", round " << round << ", lane " << k << " of " << n
                    << ", cull " << static_cast<int>(state.cull);
                // A rejected lane's record is not looked at, so its contents do not matter.
                if (!drawn) {
                    ++rejected;
                    continue;
                }
                ++accepted;
                ++acceptedInLane[k];
                withPlanes += want.diffusePlanes || want.specularPlanes;
                ASSERT_TRUE(SameRecord(want, out[k]))
                    << path.name << ", round " << round << ", lane " << k << " of " << n;
            }
        }
        // The cases mean something only if both answers and every lane came up often.
        EXPECT_GT(accepted, 1000) << path.name;
        EXPECT_GT(rejected, 5000) << path.name;
        EXPECT_GT(withPlanes, 400) << path.name;
        // The last lane is the rarest: of 8 it is filled in 2/3 + 1/3 x 1/8 = 17/24 of the rounds,
        // about 2833 of 4000.
        for (int k = 0; k < path.lanes; ++k) EXPECT_GT(acceptedInLane[k], 150) << "lane " << k;
    }
}

// One draw or clear of a scene.
struct Call {
    // Chooses which fields count: rect and argb for a clear, otherwise state, primitive and
    // vertices.
    bool clear = false;
    // An index into the test's four render states, so it must stay within 0 to 3.
    int state = 0;
    Primitive primitive = Primitive::TriangleList;
    std::vector<TLVertex> vertices;
    runtime::raster::Rect rect{};
    uint32_t argb = 0;
};

// Runs of draws in one state (set up together across the draws), broken by other states and
// clears; lists, strips and fans of every length, some reaching past the guard limit.
std::vector<Call> Scene(Maker& m, int w, int h, int count) {
    std::vector<Call> out;
    int state = 0;
    for (int i = 0; i < count; ++i) {
        Call call;
        if (m.Int(0, 29) == 0) {
            call.clear = true;
            const int x = m.Int(0, w - 1), y = m.Int(0, h - 1);
            // The rectangle starts inside the target but may end outside it: at a width of 260 its
            // right edge can reach 259 + 260 = 519.
            call.rect = {x, y, x + m.Int(1, w), y + m.Int(1, h)};
            call.argb = m.Bits();
            out.push_back(call);
            continue;
        }
        // One draw in six picks again, and a quarter of those picks repeat the old state, so a
        // state lasts about eight draws.
        if (m.Int(0, 5) == 0) state = m.Int(0, 3);
        call.state = state;
        call.primitive = static_cast<Primitive>(m.Int(0, 2));
        const int n = m.Int(0, 3) ? m.Int(3, 12) : m.Int(13, 40);
        for (int k = 0; k < n; k += 3) {
            TLVertex t[3];
            m.Triangle(w, h, t);
            for (const TLVertex& v : t) call.vertices.push_back(v);
        }
        // Vertices come in threes, so the surplus is cut: n = 13 makes 15 and keeps 13. Strips and
        // fans then join vertices of unrelated triangles, and a list can end with an incomplete
        // one.
        call.vertices.resize(static_cast<std::size_t>(n));
        // In a fan, moving vertex 0 affects every triangle; in a list, at most one.
        if (m.Int(0, 19) == 0) call.vertices[m.Int(0, n - 1)].sx = 3.0e7f;  // guard-clipped
        out.push_back(call);
    }
    return out;
}

TEST(SetupLanes, ScenesSetUpInLanesDrawWhatTheScalarPathDrawsAtEveryThreadCount) {
    // 260 is 4 x 64 + 4 and 150 is 2 x 64 + 22, which makes five columns and three rows.
    constexpr int kW = 260, kH = 150;  // tiles of 64: a partial last column and row
    std::vector<uint32_t> texels(32 * 32);
    Maker m(21);
    for (uint32_t& t : texels) t = m.Bits();
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels.data(), 32, 32, 32,
                                                                          true);
    RenderState states[4];
    for (RenderState& s : states) {
        s = m.State(&tex);
        s.zFunc = runtime::raster::Compare::LessEqual;
    }
    // Fixes one state whatever the seed gives, so triangles of either winding are drawn and
    // blended.
    states[0].cull = Cull::None;
    states[0].alphaBlend = true;  // the order within a tile shows
    runtime::raster::SetThreadCount(0);
    // Read while the count is at its default of 0, before the loops below set their own.
    const int all = runtime::raster::ThreadCount();
    for (int scene = 0; scene < 3; ++scene) {
        // Made once per scene and replayed unchanged by every path; the generator runs on, so the
        // scenes differ.
        const std::vector<Call> calls = Scene(m, kW, kH, 150);
        auto draw = [&](runtime::raster::Queue& q, Canvas& c, Path path) {
            for (const Call& k : calls) {
                if (k.clear)
                    q.Clear(c.target(), k.rect, k.argb, true, 0.5f, true);
                else
                    q.Draw(c.target(), states[k.state], k.primitive, k.vertices.data(),
                           static_cast<int>(k.vertices.size()), path);
                // Each call carried out by itself: the scalar path, one triangle at a time.
                if (path == Path::Scalar) q.Flush();
            }
            // On the other paths this is the only flush, so the queue holds the whole scene and
            // can set up triangles across draws.
            q.Flush();
        };
        Canvas reference(kW, kH, Argb32(true));
        runtime::raster::SetThreadCount(1);
        {
            runtime::raster::Queue q;
            draw(q, reference, Path::Scalar);
        }
        // Without this, a scene that left every canvas blank would pass all the comparisons.
        ASSERT_FALSE(reference.SameAs(Canvas(kW, kH, Argb32(true)))) << "the scene draws nothing";
        for (Path path : {Path::Sse2, Path::Avx2, Path::Simd})
            for (int threads : {1, 2, 3, all}) {
                runtime::raster::SetThreadCount(threads);
                // A fresh canvas for each combination, so no pixels or depths carry over from the
                // run before.
                Canvas c(kW, kH, Argb32(true));
                runtime::raster::Queue q;
                draw(q, c, path);
                ASSERT_TRUE(c.SameAs(reference))
                    << "scene " << scene << ", " << PathName(path) << ", " << threads
                    << " threads: " << c.FirstDifference(reference);
            }
    }
    runtime::raster::SetThreadCount(0);
}

}  // namespace
