// Deferred drawing: a queue carries out its draws and clears exactly as drawing each call at
// once does, whatever the number of threads, and only when it is flushed (or must be).
#include "raster/Queue.h"

#include <memory>
#include <random>
#include <sched.h>
#include <vector>

#include <gtest/gtest.h>

#include "BlockEdges.h"
#include "Canvas.h"
#include "SceneTextures.h"
#include "ThreadIds.h"
#include "scene/SceneFrame.h"
#include "scene/Vertex.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::Queue;
using runtime::raster::RenderState;
using runtime::raster::TLVertex;

// One recorded call: a draw or a clear.
struct Command {
    bool clear = false;
    // The state may hold a pointer to a texture inside the SceneMaker that made it, so the maker
    // must outlive its commands.
    RenderState state;
    Primitive primitive = Primitive::TriangleFan;
    std::vector<TLVertex> vertices;
    // From here on the fields are read for a clear only; a draw leaves them at their defaults.
    runtime::raster::Rect rect{};
    uint32_t argb = 0;
    float z = 1.0f;
    bool clearColor = true, clearZ = true;
};

// Random scenes of overlapping, blended, depth-tested fans with several textures, and clears
// between them.
class SceneMaker {
public:
    // The three textures measure 16 x 32, 32 x 16 and 64 x 8, and only the middle one is described
    // with alpha. Each texel vector gets its final size before its address is taken, and is not
    // resized afterwards.
    explicit SceneMaker(uint32_t seed) : rng_(seed) {
        for (int i = 0; i < 3; ++i) {
            const int w = 16 << i, h = 32 >> i;
            texels_[i].resize(static_cast<size_t>(w) * h);
            for (uint32_t& t : texels_[i]) t = static_cast<uint32_t>(rng_());
            textures_[i] = runtime::raster::DescribeTexture(texels_[i].data(), w, h, w, i == 1);
        }
    }

    // onTileEdges: many vertices on or beside the tiles' edges and their last rows and columns,
    // and triangles of every reach: within a tile, over a few tiles, over many. onBlocks: the
    // fans' vertices from it.
    std::vector<Command> Make(int width, int height, int count, bool onTileEdges = false,
                              BlockEdgeFans* onBlocks = nullptr) {
        std::vector<Command> out;
        for (int i = 0; i < count; ++i) {
            Command c;
            if (Int(0, 19) == 0) {
                c.clear = true;
                const int x = Int(-20, width), y = Int(-20, height);
                c.rect = {x, y, x + Int(1, width), y + Int(1, height)};
                if (onTileEdges && Int(0, 2)) {
                    // Over a few tiles, its edges on or beside theirs.
                    const int left = static_cast<int>(OnTileEdge(width)),
                              top = static_cast<int>(OnTileEdge(height));
                    c.rect = {left, top, left + 64 * Int(0, 2) + Int(-1, 2),
                              top + 64 * Int(0, 2) + Int(-1, 2)};
                }
                c.argb = static_cast<uint32_t>(rng_());
                c.z = Real(0, 1);
                c.clearColor = Int(0, 3) != 0;
                c.clearZ = !c.clearColor || Int(0, 1);
            } else {
                c.state = State();
                c.primitive = static_cast<Primitive>(Int(0, 2));
                // Mostly small fans, some across the whole target and beyond.
                int spread = Int(0, 4) == 0 ? width * 2 : Int(4, 80);
                if (onTileEdges) {
                    const int reach = Int(0, 9);
                    spread = reach < 6 ? Int(2, 40) : reach < 9 ? Int(64, 160) : Int(160, 600);
                }
                const float cx = Real(0, static_cast<float>(width)),
                            cy = Real(0, static_cast<float>(height));
                auto dress = [&](TLVertex& v) {
                    v.sz = Real(-0.1f, 1.1f);
                    v.rhw = Real(0.1f, 2.0f);
                    v.color = Int(0, 2) ? 0xFFFFFFFF : static_cast<uint32_t>(rng_());
                    v.specular = static_cast<uint32_t>(rng_());
                    v.tu = Real(-2, 2);
                    v.tv = Real(-2, 2);
                };
                if (onBlocks) {
                    onBlocks->Place(c.vertices, width, height);
                    for (TLVertex& v : c.vertices) dress(v);
                    c.primitive = Primitive::TriangleFan;
                    out.push_back(c);
                    continue;
                }
                const int n = Int(3, 7);
                for (int k = 0; k < n; ++k) {
                    TLVertex v;
                    v.sx = std::round(cx + Real(-1, 1) * spread) + Int(0, 3) / 16.0f;
                    v.sy = std::round(cy + Real(-1, 1) * spread) + Int(0, 3) / 16.0f;
                    if (onTileEdges && Int(0, 1)) v.sx = OnTileEdge(width);
                    if (onTileEdges && Int(0, 1)) v.sy = OnTileEdge(height);
                    dress(v);
                    c.vertices.push_back(v);
                }
            }
            out.push_back(c);
        }
        return out;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // On a tile's edge, its last pixel row or column, or the next, at whole or half pixels; the
    // target's own last row and column among them.
    float OnTileEdge(int size) {
        const int edge = Int(0, 2) == 0 ? size : 64 * Int(0, size / 64);
        return static_cast<float>(edge + Int(-2, 1)) + (Int(0, 1) ? 0.5f : 0.0f);
    }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    RenderState State() {
        RenderState s;
        s.cull = static_cast<runtime::raster::Cull>(Int(1, 3));
        s.zEnable = Int(0, 4) != 0;
        s.zWrite = Int(0, 4) != 0;
        s.zFunc = Int(0, 1) ? runtime::raster::Compare::LessEqual
                            : static_cast<runtime::raster::Compare>(Int(1, 8));
        s.alphaBlend = Int(0, 2) != 0;
        s.srcBlend = runtime::raster::Blend::SrcAlpha;
        s.destBlend = runtime::raster::Blend::InvSrcAlpha;
        // Three blended states in four keep the usual alpha pair; the rest get any two factors,
        // for which the order of overlapping draws can matter in other ways.
        if (Int(0, 3) == 0) {
            s.srcBlend = static_cast<runtime::raster::Blend>(Int(1, 13));
            s.destBlend = static_cast<runtime::raster::Blend>(Int(1, 13));
        }
        s.shade = Int(0, 4) ? runtime::raster::Shade::Gouraud : runtime::raster::Shade::Flat;
        s.textureBlend = static_cast<runtime::raster::TextureBlend>(Int(1, 8));
        s.filter = Int(0, 3) ? runtime::raster::Filter::Nearest : runtime::raster::Filter::Linear;
        s.specular = Int(0, 3) == 0;
        // 0 to 2 pick a texture and 3 means none.
        const int t = Int(0, 3);
        s.texture = t < 3 ? &textures_[t] : nullptr;
        return s;
    }

    std::mt19937 rng_;
    std::vector<uint32_t> texels_[3];
    runtime::raster::Texture textures_[3];
};

// Makes the reference picture: every command goes straight to the rasterizer, in order and without
// a queue.
void DrawAtOnce(Canvas& c, const std::vector<Command>& commands, Path path) {
    for (const Command& k : commands) {
        if (k.clear)
            runtime::raster::Clear(c.target(), k.rect, k.argb, k.clearColor, k.z, k.clearZ);
        else
            runtime::raster::Draw(c.target(), k.state, k.primitive, k.vertices.data(),
                                  static_cast<int>(k.vertices.size()), path);
    }
}

// Mirrors DrawAtOnce call for call with the same arguments, and the two must stay in step for the
// comparisons to mean anything. It does not flush; the caller does that before looking at the
// canvas.
void Record(Queue& q, Canvas& c, const std::vector<Command>& commands, Path path) {
    for (const Command& k : commands) {
        if (k.clear)
            q.Clear(c.target(), k.rect, k.argb, k.clearColor, k.z, k.clearZ);
        else
            q.Draw(c.target(), k.state, k.primitive, k.vertices.data(),
                   static_cast<int>(k.vertices.size()), path);
    }
}

// Restores the default thread count when a test ends.
class QueueTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops halfway does not pass its thread
    // count on to the next.
    void TearDown() override { runtime::raster::SetThreadCount(0); }

    // 1, 2, 3 and the processor count.
    static std::vector<int> ThreadCounts() {
        // The reset comes first so that ThreadCount reports the default and not a count left by an
        // earlier loop. On a machine with few processors the list repeats a value, which costs
        // time but does no harm.
        runtime::raster::SetThreadCount(0);
        return {1, 2, 3, runtime::raster::ThreadCount()};
    }
};

TEST_F(QueueTest, EveryThreadCountDrawsWhatDrawingAtOnceDraws) {
    const auto format = Argb32(true);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SceneMaker maker(seed);
        // Not a whole number of tiles either way, so edge tiles are partial.
        const std::vector<Command> scene = maker.Make(300, 170, 160);
        for (Path path : {Path::Scalar, Path::Simd}) {
            Canvas reference(300, 170, format);
            DrawAtOnce(reference, scene, path);
            Canvas blank(300, 170, format);
            // A scene that drew nothing would agree with every queue, so the reference must differ
            // from an untouched canvas.
            ASSERT_FALSE(reference.SameAs(blank)) << "the scene draws nothing";
            for (int threads : ThreadCounts()) {
                runtime::raster::SetThreadCount(threads);
                Canvas c(300, 170, format);
                // A fresh queue and canvas for each thread count, so nothing recorded or drawn in
                // one run can reach the next.
                Queue q;
                Record(q, c, scene, path);
                q.Flush();
                ASSERT_TRUE(c.SameAs(reference))
                    << "seed " << seed << ", " << PathName(path) << ", " << threads
                    << " threads: " << c.FirstDifference(reference);
                ASSERT_TRUE(c.FenceIntact());
            }
        }
    }
}

// A target of many tiles (8 x 8, the last column and row partial): wide triangles, triangles
// over a few tiles and within one, vertices on and beside the tiles' edges, blended and
// overlapping, so that the order within every tile and across the lists shows.
TEST_F(QueueTest, EveryThreadCountDrawsWhatDrawingAtOnceDrawsOnManyTiles) {
    const auto format = Argb32(true);
    // The last column and row of tiles one pixel wide.
    constexpr int kW = 449, kH = 513;
    std::vector<std::unique_ptr<SceneMaker>> makers;  // they hold the scenes' textures
    std::vector<std::vector<Command>> scenes;
    std::vector<std::unique_ptr<Canvas>> references;
    for (uint32_t seed = 11; seed <= 13; ++seed) {
        makers.push_back(std::make_unique<SceneMaker>(seed));
        scenes.push_back(makers.back()->Make(kW, kH, 300, true));
        references.push_back(std::make_unique<Canvas>(kW, kH, format));
        DrawAtOnce(*references.back(), scenes.back(), Path::Simd);
    }
    // The vector path only: the tiles and their lists are the same for both, and the scalar
    // path's agreement with it at every thread count is the test above. One queue for all the
    // scenes, so each flush finds the lists the one before left.
    for (int threads : ThreadCounts()) {
        runtime::raster::SetThreadCount(threads);
        Queue q;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            Canvas c(kW, kH, format);
            Record(q, c, scenes[i], Path::Simd);
            q.Flush();
            ASSERT_TRUE(c.SameAs(*references[i]))
                << "scene " << i << ", " << threads
                << " threads: " << c.FirstDifference(*references[i]);
            ASSERT_TRUE(c.FenceIntact());
        }
    }
}

// Triangles on the vector loops' block grid, drawn through the queue by each vector path at
// every thread count (one thread draws each triangle's whole box, more draw it tile by tile),
// against the scalar path drawing at once.
TEST_F(QueueTest, EveryThreadCountDrawsTrianglesOnTheBlockGridAsTheScalarPathDoes) {
    const auto format = Argb32(true);
    constexpr int kW = 203, kH = 141;  // not a whole number of blocks or tiles either way
    for (uint32_t seed = 21; seed <= 22; ++seed) {
        SceneMaker maker(seed);
        BlockEdgeFans onBlocks(seed);
        const std::vector<Command> scene = maker.Make(kW, kH, 300, false, &onBlocks);
        Canvas reference(kW, kH, format);
        DrawAtOnce(reference, scene, Path::Scalar);
        ASSERT_FALSE(reference.SameAs(Canvas(kW, kH, format))) << "the scene draws nothing";
        for (int threads : ThreadCounts()) {
            runtime::raster::SetThreadCount(threads);
            for (Path path : {Path::Sse2, Path::Avx2}) {
                Canvas c(kW, kH, format);
                Queue q;
                Record(q, c, scene, path);
                q.Flush();
                ASSERT_TRUE(c.SameAs(reference))
                    << "seed " << seed << ", " << PathName(path) << ", " << threads
                    << " threads: " << c.FirstDifference(reference);
            }
        }
    }
}

// A recording that starts with a clear: it comes first, whatever follows, at every thread count.
TEST_F(QueueTest, AFirstClearCarriedOutAheadStaysFirst) {
    const auto format = Argb32(true);
    SceneMaker maker(77);
    const std::vector<Command> scene = maker.Make(300, 170, 120);
    struct Case {
        const char* name;
        runtime::raster::Rect rect;
        bool color, z;
        bool scene;
        // Values whose bytes are all alike (white, the far depth) are filled a row at a time.
        uint32_t argb = 0xFF336699u;
        float depth = 0.25f;
    };
    const Case cases[] = {
        {"whole target, then a scene", {0, 0, 300, 170}, true, true, true},
        {"part of the target, then a scene", {-5, 20, 123, 99}, true, true, true},
        {"depth only, then a scene", {0, 0, 300, 170}, false, true, true},
        {"colour only, then a scene", {10, 0, 300, 170}, true, false, true},
        {"the clear alone", {0, 0, 300, 170}, true, true, false},
        // 49 and 17 rows: the last band of rows is one row.
        {"a last band of one row", {3, 7, 297, 56}, true, true, false},
        {"a last band of one row, depth only", {0, 100, 300, 117}, false, true, false},
        {"a last band of one row, then a scene", {0, 121, 300, 170}, true, true, true},
        {"one row", {0, 169, 300, 170}, true, true, false},
        {"white and far", {0, 0, 300, 170}, true, true, false, 0xFFFFFFFFu, 1.0f},
        {"white and far, a last band of one row",
         {3, 7, 297, 56},
         true,
         true,
         false,
         0xFFFFFFFFu,
         1.0f},
        {"white and far, then a scene", {0, 0, 300, 170}, true, true, true, 0xFFFFFFFFu, 1.0f},
    };
    for (const Case& k : cases) {
        std::vector<Command> commands;
        Command clear;
        clear.clear = true;
        clear.rect = k.rect;
        clear.argb = k.argb;
        clear.z = k.depth;
        clear.clearColor = k.color;
        clear.clearZ = k.z;
        commands.push_back(clear);
        if (k.scene) commands.insert(commands.end(), scene.begin(), scene.end());
        for (Path path : {Path::Scalar, Path::Simd}) {
            Canvas reference(300, 170, format);
            reference.Clear(0xFF102030u, 0.5f);
            DrawAtOnce(reference, commands, path);
            for (int threads : ThreadCounts()) {
                runtime::raster::SetThreadCount(threads);
                Canvas c(300, 170, format);
                c.Clear(0xFF102030u, 0.5f);
                Queue q;
                Record(q, c, commands, path);
                q.Flush();
                ASSERT_TRUE(c.SameAs(reference))
                    << k.name << ", " << PathName(path) << ", " << threads
                    << " threads: " << c.FirstDifference(reference);
                ASSERT_TRUE(c.FenceIntact());
            }
        }
    }
}

TEST_F(QueueTest, EveryThreadCountDrawsTheViewersFrameAlike) {
    const SceneTextures textures;
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& k : {Case{"640x480", 640, 480}, Case{"1000x600", 1000, 600}}) {
        const std::vector<scene::Fan> fans = scene::StartFrame(k.width, k.height);
        // Declared outside the path and thread loops, so one picture serves them all: the first
        // run, Scalar on one thread, sets it and every later run at this size must match it. Each
        // size starts again with an empty one.
        std::vector<uint32_t> first;
        for (Path path : {Path::Scalar, Path::Simd}) {
            for (int threads : QueueTest::ThreadCounts()) {
                runtime::raster::SetThreadCount(threads);
                Canvas c(k.width, k.height);
                Queue q;
                DrawViewerFrame(q, c.target(), fans, textures, path);
                q.Flush();
                const std::vector<uint32_t> pixels = c.Pixels();
                if (first.empty()) first = pixels;
                ASSERT_EQ(pixels, first)
                    << k.name << ", " << PathName(path) << ", " << threads << " threads";
            }
        }
    }
}

// The count set is the count used: the first flush that shares its work out starts the threads
// that draw besides the flushing one, no more, and a count of one starts none; unset, the count
// is the processors this process may run on, and a small frame starts none of them (it is drawn
// at once by the flushing thread) while a large one starts them all.
TEST_F(QueueTest, AFlushStartsTheThreadsOfTheCountBesidesItsOwn) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    const int processors = CPU_COUNT(&set);
    runtime::raster::SetThreadCount(0);
    EXPECT_EQ(runtime::raster::ThreadCount(), processors);
    SceneMaker maker(5);
    const std::vector<Command> scene = maker.Make(640, 480, 100);
    // Unset, a frame takes what it pays for: a small one none besides the flushing thread's, a
    // large one the processors'.
    const struct {
        int threads, width, height, started;
    } cases[] = {{1, 640, 480, 0},
                 {2, 640, 480, 1},
                 {3, 640, 480, 2},
                 {5, 640, 480, std::min(5, processors) - 1},
                 {processors, 640, 480, processors - 1},
                 {0, 3840, 2160, processors - 1},
                 {0, 640, 480, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.threads) + " threads at " + std::to_string(k.width));
        runtime::raster::SetThreadCount(k.threads);
        EXPECT_EQ(runtime::raster::ThreadCount(), k.threads > 0 ? k.threads : processors);
        const std::set<long> before = rt::ThreadIds();
        Canvas c(k.width, k.height);
        Queue q;
        EXPECT_EQ(rt::NewThreads(before, rt::ThreadIds()), 0) << "none before a flush needs them";
        Record(q, c, scene, Path::Simd);
        q.Flush();
        Record(q, c, scene, Path::Simd);
        q.Flush();
        EXPECT_EQ(rt::NewThreads(before, rt::ThreadIds()), k.started);
    }
}

TEST_F(QueueTest, NothingIsDrawnBeforeTheFlush) {
    Canvas c(100, 80);
    Canvas blank(100, 80);
    // 64 green texels make the 8 x 8 texture. The green pixel read at the end shows that the draw
    // took place and that it read the texture.
    std::vector<uint32_t> texels(64, 0xFF00FF00u);
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels.data(), 8, 8, 8,
                                                                          false);
    RenderState s = Opaque();
    s.texture = &tex;
    const TLVertex fan[4] = {Vertex(10, 10), Vertex(90, 10), Vertex(90, 70), Vertex(10, 70)};
    Queue q;
    EXPECT_FALSE(q.Pending());
    q.Draw(c.target(), s, Primitive::TriangleFan, fan, 4, Path::Simd);
    EXPECT_TRUE(q.Pending());
    EXPECT_TRUE(c.SameAs(blank));
    // What it will touch: the target's colour and depth and the texture's texels.
    EXPECT_TRUE(q.Uses(c.target().color));
    EXPECT_TRUE(q.Uses(c.target().z));
    EXPECT_TRUE(q.Uses(texels.data()));
    // Uses must tell memory apart: a canvas that no recorded call touches is not reported.
    EXPECT_FALSE(q.Uses(blank.target().color));
    q.Flush();
    EXPECT_FALSE(q.Pending());
    // Once the flush is over the queue no longer counts the target as in use.
    EXPECT_FALSE(q.Uses(c.target().color));
    EXPECT_EQ(c.Rgb(50, 40), 0x00FF00u);
}

TEST_F(QueueTest, DrawingIntoOtherMemorySubmitsThePendingFirst) {
    Canvas a(64, 64), b(64, 64);
    Canvas blank(64, 64);
    const TLVertex fan[4] = {Vertex(0, 0), Vertex(64, 0), Vertex(64, 64), Vertex(0, 64)};
    Queue q;
    q.Draw(a.target(), Opaque(), Primitive::TriangleFan, fan, 4, Path::Scalar);
    EXPECT_TRUE(a.SameAs(blank));
    q.Draw(b.target(), Opaque(), Primitive::TriangleFan, fan, 4, Path::Scalar);
    // a's draw is submitted (perhaps still being carried out), b's only recorded.
    q.Wait();
    EXPECT_EQ(a.Rgb(5, 5), 0xFFFFFFu) << "the draw into a is submitted once b is drawn into";
    EXPECT_FALSE(q.Uses(a.target().color));
    EXPECT_TRUE(q.Uses(b.target().color));
    EXPECT_TRUE(b.SameAs(blank));
    q.Flush();
    EXPECT_EQ(b.Rgb(5, 5), 0xFFFFFFu);
}

// More vertices than one recording holds: the queue submits as it goes, and every draw still
// lands once, in order, on a target of many tiles at every thread count.
TEST_F(QueueTest, AFullRecordingFlushesAndLosesNothing) {
    constexpr int kW = 200, kH = 136;  // 4 x 3 tiles
    constexpr int kDraws = 70000;      // 280 000 vertices
    RenderState add = Additive();
    for (int threads : ThreadCounts()) {
        runtime::raster::SetThreadCount(threads);
        Canvas c(kW, kH);
        Canvas blank(kW, kH);
        Queue q;
        bool flushedEarly = false;
        for (int i = 0; i < kDraws; ++i) {
            const float x = static_cast<float>(i % kW), y = static_cast<float>(i / kW % kH);
            const TLVertex px[4] = {
                Vertex(x, y, 0.5f, 1, 0x00000001), Vertex(x + 1, y, 0.5f, 1, 0x00000001),
                Vertex(x + 1, y + 1, 0.5f, 1, 0x00000001), Vertex(x, y + 1, 0.5f, 1, 0x00000001)};
            q.Draw(c.target(), add, Primitive::TriangleFan, px, 4, Path::Simd);
            if (i % 4096 == 0 && !flushedEarly) {
                // What was submitted early is carried out; what is recorded is not.
                q.Wait();
                flushedEarly = !c.SameAs(blank);
            }
        }
        q.Flush();
        EXPECT_TRUE(flushedEarly) << threads << " threads";
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int index = y * kW + x;
                const uint32_t drawn = kDraws / (kW * kH) + (index < kDraws % (kW * kH) ? 1 : 0);
                wrong += (c.Argb(x, y) & 0xFF) != drawn;
            }
        EXPECT_EQ(wrong, 0) << threads << " threads";
    }
}

// A frame's first clear, then one draw at once over all of it: the tiles must wait for the
// workers' clear of their rows, or the clear lands over the draw. The target is one row of tiles,
// so every tile has rows of every band of the clear, and there are more threads than bands or
// as many: a thread that finds no band left starts on its tiles while the others still clear.
// Repeated, so that a missing wait shows whatever the timing.
TEST_F(QueueTest, ADrawJustAfterAFirstClearLandsOverIt) {
    constexpr int kW = 8192, kH = 64;  // 128 tiles, 4 bands of 16 rows (512 KB each)
    runtime::raster::SetThreadCount(0);
    const int all = runtime::raster::ThreadCount();
    Canvas c(kW, kH);
    for (int threads : {3, 4, std::max(all, 5)}) {
        runtime::raster::SetThreadCount(threads);
        for (int round = 0; round < 6; ++round) {
            Queue q;
            const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(round * 0x1F3D5B + 0x10);
            q.Clear(c.target(), {0, 0, kW, kH}, 0xFF204060u, true, 1.0f, true);
            const TLVertex fan[4] = {Vertex(0, 0, 0.5f, 1, colour), Vertex(kW, 0, 0.5f, 1, colour),
                                     Vertex(kW, kH, 0.5f, 1, colour),
                                     Vertex(0, kH, 0.5f, 1, colour)};
            q.Draw(c.target(), Opaque(), Primitive::TriangleFan, fan, 4, Path::Simd);
            q.Flush();
            int cleared = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) cleared += c.Argb(x, y) != colour;
            ASSERT_EQ(cleared, 0) << threads << " threads, round " << round;
        }
    }
}

// Two queues at once, as two devices have them: the second finds the workers taken by the
// first's recording and carries out its own flush alone, in pieces of its own.
TEST_F(QueueTest, TwoQueuesRecordingAtOnceEachDrawWhatDrawingAtOnceDraws) {
    const auto format = Argb32(true);
    constexpr int kW = 300, kH = 170;
    SceneMaker maker(31);
    const std::vector<Command> first = maker.Make(kW, kH, 200), second = maker.Make(kW, kH, 333);
    Canvas firstReference(kW, kH, format), secondReference(kW, kH, format);
    DrawAtOnce(firstReference, first, Path::Simd);
    DrawAtOnce(secondReference, second, Path::Simd);
    for (int threads : ThreadCounts()) {
        runtime::raster::SetThreadCount(threads);
        Canvas a(kW, kH, format), b(kW, kH, format);
        Queue qa, qb;
        Record(qa, a, first, Path::Simd);
        Record(qb, b, second, Path::Simd);
        qb.Flush();
        qa.Flush();
        EXPECT_TRUE(a.SameAs(firstReference))
            << threads << " threads, first: " << a.FirstDifference(firstReference);
        EXPECT_TRUE(b.SameAs(secondReference))
            << threads << " threads, second: " << b.FirstDifference(secondReference);
    }
}

// Frames in flight: a submitted recording is carried out by the workers while the next is
// recorded into the same target, and submitting that one waits for the first; what shows in
// the end is what drawing every call at once shows, at every thread count, on one worker
// drawing each frame whole (a small frame without a count set) as on many drawing its tiles.
TEST_F(QueueTest, FramesRecordedWhileTheOneBeforeIsDrawnDrawWhatDrawingAtOnceDraws) {
    const auto format = Argb32(true);
    SceneMaker maker(91);
    const std::vector<Command> first = maker.Make(520, 390, 150);
    const std::vector<Command> second = maker.Make(520, 390, 150);
    Canvas reference(520, 390, format);
    DrawAtOnce(reference, first, Path::Simd);
    DrawAtOnce(reference, second, Path::Simd);
    for (int threads : ThreadCounts()) {
        for (bool countSet : {true, false}) {
            runtime::raster::SetThreadCount(countSet ? threads : 0);
            Canvas c(520, 390, format);
            Queue q;
            Record(q, c, first, Path::Simd);
            q.Submit();
            const bool inFlight = q.InFlight();
            // What is in flight still uses the target.
            EXPECT_EQ(q.Uses(c.target().color), inFlight);
            EXPECT_EQ(q.Pending(), inFlight);
            Record(q, c, second, Path::Simd);
            EXPECT_TRUE(q.Uses(c.target().color));
            q.Submit();
            q.Wait();
            EXPECT_FALSE(q.Pending());
            EXPECT_FALSE(q.Uses(c.target().color));
            ASSERT_TRUE(c.SameAs(reference))
                << threads << " threads" << (countSet ? " set" : " at most") << ", "
                << (inFlight ? "in flight" : "carried out at once") << ": "
                << c.FirstDifference(reference);
            if (countSet) {
                EXPECT_EQ(inFlight, threads > 1);
            }
        }
    }
}

}  // namespace
