// The vector paths must draw exactly what the scalar reference draws: random fans whose edges
// graze pixel centres, under random render states, into every target format.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "BlockEdges.h"
#include "Canvas.h"
#include "SceneTextures.h"

namespace {

using namespace rastertest;
using runtime::raster::Path;
using runtime::raster::PixelFormat;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

// Random texels from a fixed seed, the same in every run. The opaque and alpha descriptions share
// one set of texels and differ only in whether its alpha counts. The 12 by 10 texture has no side
// that is a power of two, so its coordinates cannot be wrapped with a bit mask.
struct Textures {
    Textures() : pow2(32 * 16), npot(12 * 10) {
        std::mt19937 rng(3);
        for (uint32_t& t : pow2) t = rng();
        for (uint32_t& t : npot) t = rng();
        opaque = runtime::raster::DescribeTexture(pow2.data(), 32, 16, 32, false);
        alpha = runtime::raster::DescribeTexture(pow2.data(), 32, 16, 32, true);
        odd = runtime::raster::DescribeTexture(npot.data(), 12, 10, 12, true);
    }
    std::vector<uint32_t> pow2, npot;
    runtime::raster::Texture opaque, alpha, odd;
};

// The source of all random choices but the block-edge positions. Everything comes from one
// generator in call order, so adding, removing or moving a single draw changes every later state
// and fan of the same seed.
class Scenario {
public:
    Scenario(uint32_t seed, float texRange) : rng_(seed), texRange_(texRange) {}

    // Both ends are included, which the index and enum ranges below rely on.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    bool Coin(int percent = 50) { return Int(0, 99) < percent; }
    uint32_t Bits() { return rng_(); }

    // A coordinate on or within 1/16 pixel of a pixel centre.
    float NearCentre(int lo, int hi) {
        // On a grid of 1/16 pixel these are the delicate cases: 1/16 is a whole step off the
        // centre, 1/32 lies half way between two steps, and 1/64 and 1/512 are less than half a
        // step away.
        static const float offsets[] = {0.0f,      1 / 16.0f,  -1 / 16.0f, 1 / 32.0f,  -1 / 32.0f,
                                        1 / 64.0f, -1 / 64.0f, 0.5f / 256, -0.5f / 256};
        float v = static_cast<float>(Int(lo, hi)) + offsets[Int(0, 8)];
        if (Coin(20)) v += Real(-1 / 16.0f, 1 / 16.0f);
        return v;
    }

    // The enum values are drawn as numbers, so the ranges must match the enums: a value added
    // beyond them would never be tested, and one removed would be cast to something that has no
    // name.
    runtime::raster::RenderState State(const Textures& tex) {
        runtime::raster::RenderState s;
        s.cull = static_cast<runtime::raster::Cull>(Int(1, 3));
        s.zEnable = Coin(70);
        s.zWrite = Coin(70);
        s.zFunc = static_cast<runtime::raster::Compare>(Int(1, 8));
        s.alphaBlend = Coin(60);
        s.srcBlend = static_cast<runtime::raster::Blend>(Int(1, 13));
        s.destBlend = static_cast<runtime::raster::Blend>(Int(1, 13));
        // Drawn independently from 13 values each, this pair would come up once in 169 times. The
        // comma keeps both assignments under the condition.
        if (Coin(30))
            s.srcBlend = runtime::raster::Blend::SrcAlpha,
            s.destBlend = runtime::raster::Blend::InvSrcAlpha;
        s.shade = Coin(20) ? runtime::raster::Shade::Flat : runtime::raster::Shade::Gouraud;
        s.textureBlend = static_cast<runtime::raster::TextureBlend>(Int(1, 8));
        s.filter = Coin(25) ? runtime::raster::Filter::Linear : runtime::raster::Filter::Nearest;
        s.perspective = Coin(80);
        s.addressU = Coin(70) ? runtime::raster::Address::Wrap
                              : static_cast<runtime::raster::Address>(Int(1, 3));
        s.addressV = Coin(70) ? runtime::raster::Address::Wrap
                              : static_cast<runtime::raster::Address>(Int(1, 3));
        s.specular = Coin(30);
        // The opaque texture is listed twice, so it is used two times in five and no texture one
        // time in five.
        const runtime::raster::Texture* choices[] = {nullptr, &tex.opaque, &tex.alpha, &tex.odd,
                                                     &tex.opaque};
        s.texture = choices[Int(0, 4)];
        return s;
    }

    // Positions reach a quarter of the spread beyond each side of the target: size 48 and spread
    // 48 give -12 to 60, size 40 and spread 40000 give -10000 to 10040.
    void Fan(std::vector<TLVertex>& out, int size, int spread) {
        out.clear();
        const int n = Int(3, 8);
        for (int i = 0; i < n; ++i) {
            TLVertex v;
            v.sx = NearCentre(-spread / 4, size + spread / 4);
            v.sy = NearCentre(-spread / 4, size + spread / 4);
            out.push_back(v);
        }
        Dress(out);
    }

    // Everything of the fan's vertices but their positions.
    void Dress(std::vector<TLVertex>& fan) {
        const bool white = Coin(40);
        const uint32_t base = Bits();
        for (TLVertex& v : fan) {
            // Depths go a little outside 0 to 1, to cover the ends of the range. The reciprocal w
            // below stays positive, so the perspective division never meets zero.
            v.sz = Real(-0.1f, 1.1f);
            v.rhw = Real(0.05f, 2.0f);
            // Either the whole fan is white, or each vertex takes the shared base colour or one of
            // its own, which mixes constant and varying colours.
            v.color = white ? 0xFFFFFFFF : (Coin(50) ? base : Bits());
            if (Coin(30)) v.color |= 0xFF000000;
            v.specular = Bits();
            v.tu = Real(-texRange_, texRange_);
            v.tv = Real(-texRange_, texRange_);
        }
    }

private:
    std::mt19937 rng_;
    float texRange_;
};

struct FormatCase {
    const char* name;
    PixelFormat format;
};

// The palette and its inverse are only pointed at and must outlive the canvases made with these
// formats.
std::vector<FormatCase> Formats(const uint32_t* palette, const uint8_t* inverse) {
    PixelFormat bgr;
    bgr.bitsPerPixel = 32, bgr.rMask = 0xFF, bgr.gMask = 0xFF00, bgr.bMask = 0xFF0000,
    bgr.aMask = 0;
    PixelFormat p8;
    p8.bitsPerPixel = 8, p8.palette = palette, p8.inverse = inverse;
    return {{"argb32", Argb32(true)}, {"xrgb32", Argb32(false)}, {"rgb565", Rgb565()},
            {"rgb555", Rgb555()},     {"rgb24", Rgb24()},        {"bgr32", bgr},
            {"palette8", p8}};
}

// The same seed gives the same pixels and depths, which is how the canvases of a round start out
// equal. Random depths let the depth test pass in some pixels and fail in others. Only the pixels
// are written, not the bytes between the end of a row and the next.
void Randomise(Canvas& c, uint32_t seed) {
    std::mt19937 rng(seed);
    runtime::raster::Target& t = c.target();
    const int bytes = t.format.bitsPerPixel / 8;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width * bytes; ++x)
            t.color[y * t.pitch + x] = static_cast<uint8_t>(rng());
        // The depth pitch is in bytes and the buffer is indexed in 16-bit values, hence the
        // halving.
        for (int x = 0; x < t.width; ++x)
            t.z[y * (t.zPitch / 2) + x] = static_cast<uint16_t>(rng());
    }
}

// blockEdges: fans from BlockEdgeFans, half of the rounds in the viewer's states (the direct
// textured loops), and a clip whose sides are off the block grid.
void CompareAllPaths(int size, int spread, int rounds, uint32_t seed, float texRange = 3.0f,
                     bool blockEdges = false) {
    static const Textures textures;
    uint32_t palette[256];
    std::mt19937 prng(11);
    for (uint32_t& p : palette) p = prng() & 0xFFFFFF;
    std::vector<uint8_t> inverse(32768);
    runtime::raster::BuildInverse(palette, inverse.data());
    const std::vector<FormatCase> formats = Formats(palette, inverse.data());

    Scenario sc(seed, texRange);
    BlockEdgeFans onBlocks(seed);
    std::vector<TLVertex> fan;
    int drewSomething = 0;
    for (int round = 0; round < rounds; ++round) {
        // Taking the formats in turn gives each of the seven an equal share: 700 rounds are 100
        // per format.
        const FormatCase& fc = formats[round % formats.size()];
        std::vector<std::unique_ptr<Canvas>> canvases;
        runtime::raster::Rect clip{0, 0, size, size};
        // Each side moves in by 1 to 9 pixels, so at size 160 the right one lands on 151 to 159.
        // The braces also fix the order in which the four numbers are drawn.
        if (blockEdges && sc.Coin(50))
            clip = {sc.Int(1, 9), sc.Int(1, 9), size - sc.Int(1, 9), size - sc.Int(1, 9)};
        for (Path p : kAllPaths) {
            (void)p;
            canvases.push_back(std::make_unique<Canvas>(size, size, fc.format));
            Randomise(*canvases.back(), seed + round);
            runtime::raster::Target& t = canvases.back()->target();
            t.clipLeft = clip.left, t.clipTop = clip.top, t.clipRight = clip.right,
            t.clipBottom = clip.bottom;
        }
        // Chosen once per round, outside the loop over the paths, so that every canvas is drawn
        // with the same state.
        const runtime::raster::RenderState state = blockEdges && sc.Coin(50)
                                                       ? ViewerState(&textures.opaque)
                                                       : sc.State(textures);
        // A copy of the starting picture that is never drawn on, to tell below whether the round
        // changed anything.
        Canvas before(size, size, fc.format);
        Randomise(before, seed + round);
        // The twelve fans pile up in the same canvases, so later ones blend with and are depth
        // tested against what the earlier ones left.
        for (int f = 0; f < 12; ++f) {
            if (blockEdges) {
                onBlocks.Place(fan, size, size);
                sc.Dress(fan);
            } else {
                sc.Fan(fan, size, spread);
            }
            // About 70 % fans, 15 % strips and 15 % lists. The vertex count is not fitted to the
            // kind: a list of 8 vertices is two triangles with two vertices left over.
            const Primitive prim = sc.Coin(70) ? Primitive::TriangleFan
                                               : (sc.Coin(50) ? Primitive::TriangleStrip
                                                              : Primitive::TriangleList);
            for (size_t i = 0; i < canvases.size(); ++i)
                runtime::raster::Draw(canvases[i]->target(), state, prim, fan.data(),
                                      static_cast<int>(fan.size()), kAllPaths[i]);
        }
        // Canvas 0 is the reference, so kAllPaths has to begin with the scalar path.
        for (size_t i = 1; i < canvases.size(); ++i) {
            ASSERT_TRUE(canvases[i]->SameAs(*canvases[0]))
                << PathName(kAllPaths[i]) << " differs from Scalar in round " << round << " ("
                << fc.name << ", texture " << (state.texture ? state.texture->width : 0)
                << ", blend " << state.alphaBlend << " " << static_cast<int>(state.srcBlend) << "/"
                << static_cast<int>(state.destBlend) << ", tex mode "
                << static_cast<int>(state.textureBlend) << ") at "
                << canvases[i]->FirstDifference(*canvases[0]);
            ASSERT_TRUE(canvases[i]->FenceIntact());
        }
        drewSomething += !canvases[0]->SameAs(before);
    }
    // The comparison means something only if most rounds change the picture.
    EXPECT_GT(drewSomething, rounds * 3 / 4);
}

TEST(PathAgreement, SmallFansGrazingPixelCentres) { CompareAllPaths(48, 48, 700, 100); }

// Blocks classified by their corners: each full block drawn without a test of its pixels, each
// empty one skipped, must give exactly the pixels the per-pixel test gives.
TEST(PathAgreement, TrianglesOnTheBlockGrid) { CompareAllPaths(160, 0, 100, 700, 3.0f, true); }

TEST(PathAgreement, LargeTrianglesOnTheSpanPath) { CompareAllPaths(40, 40000, 200, 200); }

// Triangles covering more groups than the vector loops collect before shading them, on the
// box path and on the span path.
TEST(PathAgreement, TrianglesSpanningSeveralBatches) {
    // The first call keeps vertices within 50 pixels of the target; the second puts them up to
    // 10000 away, so a triangle can cover all 40000 pixels.
    CompareAllPaths(200, 200, 40, 500);
    CompareAllPaths(200, 40000, 40, 600);
}

// Texel coordinates beyond the range of int, where rounding down and converting must give the
// same texel in every path.
TEST(PathAgreement, TextureCoordinatesBeyondInt) { CompareAllPaths(32, 32, 150, 300, 2.0e8f); }

TEST(PathAgreement, SimdIsTheBestVectorPath) {
    Canvas a(32, 32), b(32, 32);
    const TLVertex fan[4] = {
        Vertex(1.5f, 2.25f, 0.1f, 1, 0xFF102030), Vertex(30.1f, 3, 0.9f, 0.5f, 0xFF405060),
        Vertex(28, 31.7f, 0.5f, 0.25f, 0xFFFFFFFF), Vertex(2, 29, 0.3f, 1, 0xFF000000)};
    runtime::raster::RenderState s;
    // With culling off, the direction in which the fan winds cannot leave both canvases empty and
    // equal.
    s.cull = runtime::raster::Cull::None;
    runtime::raster::Draw(a.target(), s, Primitive::TriangleFan, fan, 4, Path::Simd);
    runtime::raster::Draw(b.target(), s, Primitive::TriangleFan, fan, 4,
                          runtime::raster::HasAvx2() ? Path::Avx2 : Path::Sse2);
    EXPECT_TRUE(a.SameAs(b));
}

}  // namespace
