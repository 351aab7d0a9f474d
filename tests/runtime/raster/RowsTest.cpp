// A flush on several threads gives each thread whole rows of tiles, listing every draw in the
// rows its vertices reach: triangles whose vertices lie a fraction of a pixel either side of a
// row's edge (which snapping may move across it) land in every row they cover, exactly as
// drawing them at once does.
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "SceneTextures.h"
#include "raster/Queue.h"
#include "scene/SceneFrame.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::Queue;
using runtime::raster::TLVertex;

class RowsTest : public ::testing::Test {
protected:
    void TearDown() override { runtime::raster::SetThreadCount(0); }
};

TEST_F(RowsTest, TrianglesAtTheEdgesOfRowsLandInEveryRowTheyCover) {
    // 7 rows of tiles, the last one partial; the viewport's bottom edge inside the last row.
    const int width = 200, height = 420;
    std::mt19937 rng(5);
    auto real = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const float near[] = {-0.07f, -0.04f, -0.03f, -0.02f, 0.0f, 0.02f, 0.03f, 0.04f, 0.07f};
    // A point a small distance from a row's edge, or from the target's last row.
    auto edgeY = [&] {
        const int edge = std::uniform_int_distribution<int>(1, 7)(rng) * 64;
        const float y = static_cast<float>(std::min(edge, height)) +
                        near[std::uniform_int_distribution<int>(0, 8)(rng)];
        return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? y - 1.0f : y;
    };
    std::vector<std::vector<TLVertex>> fans;
    for (int i = 0; i < 400; ++i) {
        std::vector<TLVertex> f;
        const float x = real(0, width);
        // Thin triangles with a vertex, or a whole edge, next to a row's edge.
        const float y = edgeY();
        const bool flatEdge = i % 2 == 0;
        const uint32_t color = 0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFF);
        f.push_back(Vertex(x, y, 0.5f, 1, color));
        f.push_back(Vertex(x + real(2, 40), flatEdge ? y : edgeY(), 0.5f, 1, color));
        f.push_back(Vertex(x + real(-20, 20), y + real(-30, 30), 0.5f, 1, color));
        fans.push_back(f);
    }
    runtime::raster::RenderState s = Opaque();
    s.cull = runtime::raster::Cull::None;
    s.zEnable = false;
    Canvas reference(width, height);
    for (const auto& f : fans)
        runtime::raster::Draw(reference.target(), s, Primitive::TriangleFan, f.data(), 3,
                              Path::Simd);
    for (int threads : {2, 3, 7}) {
        runtime::raster::SetThreadCount(threads);
        Canvas c(width, height);
        Queue q;
        for (const auto& f : fans)
            q.Draw(c.target(), s, Primitive::TriangleFan, f.data(), 3, Path::Simd);
        q.Flush();
        ASSERT_GT(q.ThreadsUsed(), 1);
        ASSERT_TRUE(c.SameAs(reference)) << threads << " threads: " << c.FirstDifference(reference);
        ASSERT_TRUE(c.FenceIntact());
    }
}

// Each thread draws a tile in memory of its own with copies of the recording's draw contexts: a
// queue's next flush, whose draws have other states (here another texture) in as many
// contexts, draws with its own.
TEST_F(RowsTest, EachFlushDrawsWithItsOwnStates) {
    const int width = 256, height = 256;
    std::vector<uint32_t> red(64, 0xFFFF0000u), blue(64, 0xFF0000FFu);
    const runtime::raster::Texture redTex = runtime::raster::DescribeTexture(red.data(), 8, 8, 8,
                                                                             false);
    const runtime::raster::Texture blueTex = runtime::raster::DescribeTexture(blue.data(), 8, 8, 8,
                                                                              false);
    const TLVertex quad[4] = {Vertex(0, 0), Vertex(256, 0), Vertex(256, 256), Vertex(0, 256)};
    for (int threads : {2, 3}) {
        runtime::raster::SetThreadCount(threads);
        Canvas c(width, height);
        Queue q;
        for (const runtime::raster::Texture* tex : {&redTex, &blueTex}) {
            runtime::raster::RenderState s = Opaque();
            s.texture = tex;
            q.Clear(c.target(), {0, 0, width, height}, 0xFF000000u, true, 1.0f, true);
            q.Draw(c.target(), s, Primitive::TriangleFan, quad, 4, Path::Simd);
            q.Flush();
            ASSERT_GT(q.ThreadsUsed(), 1);
            EXPECT_EQ(c.Rgb(100, 200), tex->argb[0] & 0xFFFFFF) << threads << " threads";
        }
    }
}

// The viewer's fans without its first clear.
void DrawFans(Queue& q, const runtime::raster::Target& target, const std::vector<scene::Fan>& fans,
              const SceneTextures& textures) {
    for (const scene::Fan& f : fans) {
        TLVertex v[4];
        for (int i = 0; i < f.count; ++i) v[i] = ViewerVertex(f.v[i]);
        q.Draw(target, ViewerState(&textures.tex[f.texture]), Primitive::TriangleFan, v, f.count,
               Path::Simd);
    }
}

// A present attached to a frame in flight gets the frame's pixels of its area, whether the rows
// were drawn before it came (copied by the caller from the target), after (by the drawing
// threads from their tile copies), or hold nothing drawn at all; and not the next frame's, which
// is recorded meanwhile.
TEST_F(RowsTest, APresentOfAFrameInFlightGetsThatFramesPixels) {
    const SceneTextures textures;
    const int width = 640, height = 480;
    const std::vector<scene::Fan> frame = scene::StartFrame(width, height);
    // Part of the picture, off its edges, into a window-like buffer of its own.
    const runtime::raster::Rect area{37, 21, 601, 467};
    const int w = area.right - area.left, h = area.bottom - area.top;
    // With a first clear every tile has something drawn; without, the background's are left,
    // and with a few fans only, most tiles.
    for (int part : {0, 1, 2}) {
        const bool clearFirst = part == 0;
        const std::vector<scene::Fan> fans(frame.begin(),
                                           part == 2 ? frame.begin() + 40 : frame.end());
        Canvas reference(width, height);
        {
            runtime::raster::SetThreadCount(1);
            Queue q;
            if (clearFirst)
                q.Clear(reference.target(), {0, 0, width, height}, 0xFF406080u, true, 1.0f, true);
            DrawFans(q, reference.target(), fans, textures);
            q.Flush();
        }
        for (int threads : {2, 3, 7}) {
            for (int late : {0, 1}) {
                SCOPED_TRACE(std::to_string(threads) + " threads" + (late ? ", present late" : "") +
                             (clearFirst ? "" : ", no clear") + (part == 2 ? ", a few fans" : ""));
                runtime::raster::SetThreadCount(threads);
                Canvas c(width, height);
                std::vector<uint32_t> shown(static_cast<std::size_t>(w) * h, 0xDEADBEEFu);
                Queue q;
                if (clearFirst)
                    q.Clear(c.target(), {0, 0, width, height}, 0xFF406080u, true, 1.0f, true);
                DrawFans(q, c.target(), fans, textures);
                q.Submit();
                if (late) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ASSERT_TRUE(q.Present({area, reinterpret_cast<uint8_t*>(shown.data()), w * 4}));
                // The next frame, recorded while this one is drawn and copied.
                q.Clear(c.target(), {0, 0, width, height}, 0xFF000000u, true, 1.0f, true);
                q.Wait();
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        wrong += shown[static_cast<std::size_t>(y) * w + x] !=
                                 reference.Raw(area.left + x, area.top + y);
                EXPECT_EQ(wrong, 0);
                q.Flush();
            }
        }
    }
    // Nothing in flight: nothing to attach to.
    Queue idle;
    std::vector<uint32_t> none(4);
    EXPECT_FALSE(idle.Present({{0, 0, 2, 2}, reinterpret_cast<uint8_t*>(none.data()), 8}));
}

// A frame's depth stays in its tiles' copies when the next frame clears all of it first, which
// nothing can see: the depth afterwards is what drawing both at once leaves. A next frame that
// clears only part of it, or nothing, finds the frame's depth where it does not clear.
TEST_F(RowsTest, DepthLeftInTheTilesIsWhatTheNextFrameFindsOrClears) {
    const SceneTextures textures;
    const int width = 1000, height = 700;
    const std::vector<scene::Fan> frame = scene::StartFrame(width, height);
    const runtime::raster::Rect whole{0, 0, width, height}, part{100, 80, 900, 600};
    struct Case {
        const char* name;
        bool clear;
        runtime::raster::Rect rect;
    };
    for (const Case& k : {Case{"all of it cleared", true, whole}, Case{"part cleared", true, part},
                          Case{"nothing cleared", false, whole}}) {
        SCOPED_TRACE(k.name);
        Canvas reference(width, height);
        {
            runtime::raster::SetThreadCount(1);
            Queue q;
            DrawViewerFrame(q, reference.target(), frame, textures, Path::Simd);
            if (k.clear) q.Clear(reference.target(), k.rect, 0xFF000000u, false, 0.25f, true);
            q.Flush();
        }
        runtime::raster::SetThreadCount(3);
        Canvas c(width, height);
        Queue q;
        DrawViewerFrame(q, c.target(), frame, textures, Path::Simd);
        q.Submit();
        ASSERT_TRUE(q.InFlight());
        // The next frame's first command, recorded while the frame's tiles are drawn.
        if (k.clear) q.Clear(c.target(), k.rect, 0xFF000000u, false, 0.25f, true);
        q.Flush();
        EXPECT_TRUE(c.SameAs(reference)) << c.FirstDifference(reference);
    }
}

// A target without a depth buffer, its tiles started from what the target holds (no clear comes
// first): drawn in the threads' copies as drawing at once draws it.
TEST_F(RowsTest, ATargetWithoutDepthIsDrawnAsAtOnce) {
    Canvas reference(300, 200), c(300, 200);
    runtime::raster::Target plain = reference.target(), tiled = c.target();
    plain.z = tiled.z = nullptr;
    plain.zPitch = tiled.zPitch = 0;
    runtime::raster::Clear(plain, {0, 0, 300, 200}, 0xFF204060u, true, 1.0f, false);
    runtime::raster::Clear(tiled, {0, 0, 300, 200}, 0xFF204060u, true, 1.0f, false);
    const TLVertex quad[4] = {
        Vertex(10.5f, 5, 0.5f, 1, 0xFF80FF00u), Vertex(290, 30, 0.5f, 1, 0xFF80FF00u),
        Vertex(250, 190, 0.5f, 1, 0xFF0000FFu), Vertex(20, 150.25f, 0.5f, 1, 0xFF0000FFu)};
    runtime::raster::RenderState s = Opaque();
    s.cull = runtime::raster::Cull::None;
    runtime::raster::Draw(plain, s, Primitive::TriangleFan, quad, 4, Path::Simd);
    runtime::raster::SetThreadCount(3);
    Queue q;
    q.Draw(tiled, s, Primitive::TriangleFan, quad, 4, Path::Simd);
    q.Flush();
    ASSERT_EQ(q.ThreadsUsed(), 3);
    EXPECT_TRUE(c.SameAs(reference)) << c.FirstDifference(reference);
    EXPECT_TRUE(c.FenceIntact());
}

// A target too large for the caches has its finished tiles written past them: the same pixels
// and depths as drawing at once.
TEST_F(RowsTest, ALargeTargetWrittenPastTheCachesHoldsTheSameFrame) {
    const SceneTextures textures;
    const std::vector<scene::Fan> fans = scene::StartFrame(3840, 2160);
    Canvas reference(3840, 2160);
    {
        runtime::raster::SetThreadCount(1);
        Queue q;
        DrawViewerFrame(q, reference.target(), fans, textures, Path::Simd);
        q.Flush();
    }
    runtime::raster::SetThreadCount(3);
    Canvas c(3840, 2160);
    Queue q;
    DrawViewerFrame(q, c.target(), fans, textures, Path::Simd);
    q.Flush();
    ASSERT_EQ(q.ThreadsUsed(), 3);
    EXPECT_TRUE(c.SameAs(reference)) << c.FirstDifference(reference);
    EXPECT_TRUE(c.FenceIntact());
}

}  // namespace
