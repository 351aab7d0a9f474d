// Recording a draw: one like the last (same target, clip, states and texture as described) takes
// the last one's context, any other difference makes a context of its own; the vertices are
// the queue's own copy from the call on.
#include "raster/Recording.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "raster/Queue.h"
#include "raster/Threads.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::Queue;
using runtime::raster::RenderState;
using runtime::raster::Target;
using runtime::raster::Texture;
using runtime::raster::TLVertex;
using runtime::raster::detail::SameDraw;

// A target and states with every field set, built in storage whose padding bytes hold `filler`:
// two equal draws need not agree on their padding.
struct Draw {
    explicit Draw(unsigned char filler) {
        std::memset(targetBytes, filler, sizeof targetBytes);
        std::memset(stateBytes, filler, sizeof stateBytes);
        std::memset(textureBytes, filler, sizeof textureBytes);
        target = new (targetBytes) Target;
        state = new (stateBytes) RenderState;
        texture = new (textureBytes) Texture;
        static uint32_t texels[4], palette[256];
        static uint8_t inverse[32768], color[4096];
        static uint16_t z[2048];
        target->color = color, target->pitch = 64, target->width = 16, target->height = 16;
        target->format.bitsPerPixel = 8;
        target->format.rMask = 1, target->format.gMask = 2, target->format.bMask = 4;
        target->format.aMask = 8;
        target->format.palette = palette, target->format.inverse = inverse;
        target->z = z, target->zPitch = 32;
        target->clipLeft = 1, target->clipTop = 2, target->clipRight = 15, target->clipBottom = 14;
        texture->argb = texels, texture->width = 2, texture->height = 2;
        texture->pitchPixels = 2, texture->hasAlpha = true, texture->opaque = false;
        state->texture = texture;
    }
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    alignas(Target) unsigned char targetBytes[sizeof(Target)];
    alignas(RenderState) unsigned char stateBytes[sizeof(RenderState)];
    alignas(Texture) unsigned char textureBytes[sizeof(Texture)];
    Target* target;
    RenderState* state;
    Texture* texture;
};

bool Same(const Draw& a, const Draw& b) {
    return SameDraw(*a.target, *a.state, *b.target, *b.state);
}

TEST(SameDrawTest, EqualDrawsAreTheSameWhateverTheirPaddingHolds) {
    Draw a(0x00), b(0xFF);
    EXPECT_TRUE(Same(a, b));
    EXPECT_TRUE(Same(b, a));
    // The texture by what it describes, not where the description is.
    b.texture->argb = a.texture->argb;
    EXPECT_TRUE(Same(a, b));
    a.state->texture = b.state->texture = nullptr;
    EXPECT_TRUE(Same(a, b));
}

// Every member of the target, the states and the texture, changed alone, makes another draw.
TEST(SameDrawTest, EachMemberChangedAloneMakesAnotherDraw) {
    static uint32_t otherTexels[4], otherPalette[256];
    static uint8_t otherInverse[32768], otherColor[4096];
    static uint16_t otherZ[2048];
    using Change = std::function<void(Draw&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"color", [](Draw& d) { d.target->color = otherColor; }},
        {"pitch", [](Draw& d) { d.target->pitch += 4; }},
        {"width", [](Draw& d) { d.target->width -= 1; }},
        {"height", [](Draw& d) { d.target->height -= 1; }},
        {"bitsPerPixel", [](Draw& d) { d.target->format.bitsPerPixel = 16; }},
        {"rMask", [](Draw& d) { d.target->format.rMask = 0x10000; }},
        {"gMask", [](Draw& d) { d.target->format.gMask = 0x200; }},
        {"bMask", [](Draw& d) { d.target->format.bMask = 0x40; }},
        {"aMask", [](Draw& d) { d.target->format.aMask = 0x80000000u; }},
        {"palette", [](Draw& d) { d.target->format.palette = otherPalette; }},
        {"inverse", [](Draw& d) { d.target->format.inverse = otherInverse; }},
        {"z", [](Draw& d) { d.target->z = otherZ; }},
        {"no z", [](Draw& d) { d.target->z = nullptr; }},
        {"zPitch", [](Draw& d) { d.target->zPitch = 34; }},
        {"clipLeft", [](Draw& d) { d.target->clipLeft = 0; }},
        {"clipTop", [](Draw& d) { d.target->clipTop = 3; }},
        {"clipRight", [](Draw& d) { d.target->clipRight = 16; }},
        {"clipBottom", [](Draw& d) { d.target->clipBottom = 13; }},
        {"cull", [](Draw& d) { d.state->cull = runtime::raster::Cull::None; }},
        {"zEnable", [](Draw& d) { d.state->zEnable = false; }},
        {"zWrite", [](Draw& d) { d.state->zWrite = false; }},
        {"zFunc", [](Draw& d) { d.state->zFunc = runtime::raster::Compare::Always; }},
        {"alphaBlend", [](Draw& d) { d.state->alphaBlend = true; }},
        {"srcBlend", [](Draw& d) { d.state->srcBlend = runtime::raster::Blend::SrcAlpha; }},
        {"destBlend", [](Draw& d) { d.state->destBlend = runtime::raster::Blend::One; }},
        {"shade", [](Draw& d) { d.state->shade = runtime::raster::Shade::Flat; }},
        {"textureBlend",
         [](Draw& d) { d.state->textureBlend = runtime::raster::TextureBlend::Decal; }},
        {"filter", [](Draw& d) { d.state->filter = runtime::raster::Filter::Linear; }},
        {"perspective", [](Draw& d) { d.state->perspective = false; }},
        {"addressU", [](Draw& d) { d.state->addressU = runtime::raster::Address::Clamp; }},
        {"addressV", [](Draw& d) { d.state->addressV = runtime::raster::Address::Mirror; }},
        {"specular", [](Draw& d) { d.state->specular = true; }},
        {"no texture", [](Draw& d) { d.state->texture = nullptr; }},
        {"texels", [](Draw& d) { d.texture->argb = otherTexels; }},
        {"texture width", [](Draw& d) { d.texture->width = 1; }},
        {"texture height", [](Draw& d) { d.texture->height = 1; }},
        {"texture pitch", [](Draw& d) { d.texture->pitchPixels = 3; }},
        {"hasAlpha", [](Draw& d) { d.texture->hasAlpha = false; }},
        {"opaque", [](Draw& d) { d.texture->opaque = true; }},
    };
    for (const auto& [name, change] : changes) {
        Draw a(0x5A), b(0x5A);
        ASSERT_TRUE(Same(a, b)) << name;
        change(b);
        EXPECT_FALSE(Same(a, b)) << name;
        EXPECT_FALSE(Same(b, a)) << name;
    }
}

class RecordingTest : public ::testing::Test {
protected:
    void TearDown() override { runtime::raster::SetThreadCount(0); }
    static std::vector<int> ThreadCounts() {
        runtime::raster::SetThreadCount(0);
        return {1, 2, runtime::raster::ThreadCount()};
    }
};

// Two draws into the same memory, the second differing from the first in one thing only: each
// must draw as it would alone, so the second may not take the first one's context. The target
// spans several rows of tiles, so that several threads share it.
TEST_F(RecordingTest, ADrawTakesTheLastOnesContextOnlyWhenNothingDiffers) {
    constexpr int kW = 150, kH = 140;
    std::vector<uint32_t> red(16, 0xFFFF0000u), green(16, 0xFF00FF00u);
    const Texture redTexture = runtime::raster::DescribeTexture(red.data(), 4, 4, 4, false);
    const TLVertex quad[4] = {
        Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0), Vertex(kW, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0),
        Vertex(kW, kH, 0.5f, 1, 0xFFFFFFFF, 1, 1), Vertex(0, kH, 0.5f, 1, 0xFFFFFFFF, 0, 1)};
    struct Case {
        const char* name;
        // The second draw's target and states, from the first one's.
        std::function<void(Target&, RenderState&, Texture&)> change;
    };
    const Case cases[] = {
        {"the same", [](Target&, RenderState&, Texture&) {}},
        {"clip", [](Target& t, RenderState&, Texture&) { t.clipRight = 70, t.clipTop = 33; }},
        {"blend",
         [](Target&, RenderState& s, Texture&) {
             s.alphaBlend = true;
             s.srcBlend = runtime::raster::Blend::One;
             s.destBlend = runtime::raster::Blend::One;
         }},
        {"texture blend", [](Target&, RenderState& s,
                             Texture&) { s.textureBlend = runtime::raster::TextureBlend::Add; }},
        {"no texture", [](Target&, RenderState& s, Texture&) { s.texture = nullptr; }},
        // The caller's description of its texture changed in place between the draws: the
        // first draw keeps the texels it was recorded with, the second takes the new ones.
        {"texels in place", [&](Target&, RenderState&, Texture& tex) { tex.argb = green.data(); }},
        {"no depth", [](Target& t, RenderState&, Texture&) { t.z = nullptr; }},
    };
    for (int threads : ThreadCounts()) {
        runtime::raster::SetThreadCount(threads);
        for (const Case& k : cases) {
            Texture tex = redTexture;
            RenderState first = Opaque();
            first.zEnable = true;
            first.texture = &tex;
            first.textureBlend = runtime::raster::TextureBlend::Modulate;
            const TLVertex inner[4] = {Vertex(20, 20, 0.25f, 1, 0xFF8080FF, 0, 0),
                                       Vertex(130, 20, 0.25f, 1, 0xFF8080FF, 1, 0),
                                       Vertex(130, 120, 0.25f, 1, 0xFF8080FF, 1, 1),
                                       Vertex(20, 120, 0.25f, 1, 0xFF8080FF, 0, 1)};
            Canvas expected(kW, kH), recorded(kW, kH);
            expected.Clear(0xFF102030u, 1.0f);
            recorded.Clear(0xFF102030u, 1.0f);

            Queue q;
            q.Draw(recorded.target(), first, Primitive::TriangleFan, quad, 4, Path::Simd);
            runtime::raster::Draw(expected.target(), first, Primitive::TriangleFan, quad, 4,
                                  Path::Simd);
            Target secondTarget = recorded.target();
            Target expectedTarget = expected.target();
            RenderState second = first;
            k.change(secondTarget, second, tex);
            k.change(expectedTarget, second, tex);
            q.Draw(secondTarget, second, Primitive::TriangleFan, inner, 4, Path::Simd);
            runtime::raster::Draw(expectedTarget, second, Primitive::TriangleFan, inner, 4,
                                  Path::Simd);
            q.Flush();
            EXPECT_TRUE(recorded.SameAs(expected))
                << k.name << ", " << threads << " threads: " << recorded.FirstDifference(expected);
        }
    }
}

// The viewer fills one array before each draw: what was recorded is the queue's copy, whatever
// the array holds by the time the draws are carried out, also for the frame in flight while
// the next is recorded from the same array.
TEST_F(RecordingTest, RecordedVerticesOutliveTheCallersArray) {
    constexpr int kW = 200, kH = 150, kFans = 300;
    auto fanAt = [](int i, int frame, TLVertex(&v)[4]) {
        const float x = static_cast<float>((i * 37 + frame * 11) % 180),
                    y = static_cast<float>((i * 53 + frame * 7) % 130);
        const float w = 4 + static_cast<float>(i % 9), h = 3 + static_cast<float>(i % 7);
        const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(i) * 0x10204u + 0x1000u);
        v[0] = Vertex(x, y, 0.5f, 1, colour);
        v[1] = Vertex(x + w, y, 0.5f, 1, colour);
        v[2] = Vertex(x + w, y + h, 0.5f, 1, colour);
        v[3] = Vertex(x, y + h, 0.5f, 1, colour);
    };
    Canvas expected(kW, kH);
    for (int frame = 0; frame < 2; ++frame)
        for (int i = 0; i < kFans; ++i) {
            TLVertex v[4];
            fanAt(i, frame, v);
            runtime::raster::Draw(expected.target(), Opaque(), Primitive::TriangleFan, v, 3 + i % 2,
                                  Path::Simd);
        }
    for (int threads : ThreadCounts()) {
        runtime::raster::SetThreadCount(threads);
        for (bool threaded : {true, false}) {
            Canvas c(kW, kH);
            Queue q(threaded);
            TLVertex v[4];
            for (int frame = 0; frame < 2; ++frame) {
                for (int i = 0; i < kFans; ++i) {
                    fanAt(i, frame, v);
                    q.Draw(c.target(), Opaque(), Primitive::TriangleFan, v, 3 + i % 2, Path::Simd);
                }
                // The array written over at once, as the next fan would be.
                for (TLVertex& x : v) x = Vertex(0, 0, 0.5f, 1, 0xFFFF00FFu);
                v[1].sx = kW, v[2].sx = kW, v[2].sy = kH, v[3].sy = kH;
                q.Submit();
            }
            q.Flush();
            EXPECT_TRUE(c.SameAs(expected))
                << threads << " threads" << (threaded ? "" : ", unthreaded queue") << ": "
                << c.FirstDifference(expected);
        }
    }
}

// A queue that grows its storage as it records (one without workers) keeps every vertex it had
// when it grows, over draws of every length.
TEST_F(RecordingTest, AGrowingRecordingKeepsWhatItHad) {
    constexpr int kW = 160, kH = 120;
    RenderState add = Additive();
    std::vector<std::vector<TLVertex>> draws;
    for (int i = 0; i < 400; ++i) {
        // Strips of 3 to 40 vertices: a row of one-pixel-high quads at row i % kH.
        const int n = 3 + i % 38;
        const float y = static_cast<float>(i % kH);
        std::vector<TLVertex> strip;
        for (int k = 0; k < n; ++k)
            strip.push_back(Vertex(static_cast<float>(k / 2 * 3 + i % 5),
                                   y + static_cast<float>(k % 2), 0.5f, 1, 0x00010101u));
        draws.push_back(strip);
    }
    Canvas expected(kW, kH);
    expected.Clear(0, 1.0f);
    for (const auto& d : draws)
        runtime::raster::Draw(expected.target(), add, Primitive::TriangleStrip, d.data(),
                              static_cast<int>(d.size()), Path::Simd);
    Canvas c(kW, kH);
    c.Clear(0, 1.0f);
    Queue q(false);
    for (const auto& d : draws)
        ASSERT_TRUE(q.Draw(c.target(), add, Primitive::TriangleStrip, d.data(),
                           static_cast<int>(d.size()), Path::Simd));
    q.Flush();
    EXPECT_TRUE(c.SameAs(expected)) << c.FirstDifference(expected);
}

}  // namespace
