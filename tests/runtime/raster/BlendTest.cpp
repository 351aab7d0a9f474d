// Alpha blending: each factor pair against values worked out by hand, and the opaque-source
// shortcut giving the very pixels the blend gives.
#include <random>

#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Blend;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::TLVertex;

// The parameter is the rasterizer path, so each test below runs once per entry of kAllPaths.
class Blending : public ::testing::TestWithParam<Path> {};

// Covers the whole canvas with two triangles of one colour. With rhw at 1 the texture is mapped
// without perspective, and u1 = v1 = 1 spreads it once over the canvas, one texel per pixel when
// the sizes agree.
void FillQuad(Canvas& c, const runtime::raster::RenderState& s, uint32_t color, Path path,
              float u1 = 1, float v1 = 1) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const TLVertex v[4] = {Vertex(0, 0, 0.5f, 1, color, 0, 0), Vertex(w, 0, 0.5f, 1, color, u1, 0),
                           Vertex(w, h, 0.5f, 1, color, u1, v1),
                           Vertex(0, h, 0.5f, 1, color, 0, v1)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, v, 4, path);
}

TEST_P(Blending, FactorPairsGiveTheWorkedOutColours) {
    // Target 0x402080C0 (alpha 0x40), source 0x80FF4000 (alpha 0x80).
    struct Case {
        // For SrcAlpha with InvSrcAlpha, red is 255 * 128 / 255 + 32 * 127 / 255 = 128 + 16 =
        // 0x90. Sums saturate: One with One gives red 255 + 32, held at 0xFF. The two Both factors
        // override the destination factor, so BothSrcAlpha gives the same colour although Zero is
        // passed.
        Blend src, dst;
        uint32_t expected;
    } cases[] = {
        {Blend::One, Blend::Zero, 0x80FF4000},
        {Blend::Zero, Blend::One, 0x402080C0},
        {Blend::One, Blend::One, 0xC0FFC0C0},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 0x60906060},
        {Blend::DestColor, Blend::Zero, 0x20202000},
        {Blend::InvDestColor, Blend::One, 0xA0FFA0C0},
        {Blend::SrcColor, Blend::InvSrcColor, 0x60FF70C0},
        {Blend::BothSrcAlpha, Blend::Zero, 0x60906060},
        {Blend::DestAlpha, Blend::InvDestAlpha, 0x50587090},
        {Blend::SrcAlphaSat, Blend::One, 0xC0A0A0C0},
        {Blend::BothInvSrcAlpha, Blend::One, 0x608F6060},
    };
    for (const Case& cs : cases) {
        // A width of 19 is no multiple of 4 or 8, so a path working in such groups ends its rows
        // with a partial one. The format needs alpha because the DestAlpha factors read it and the
        // expected values include it.
        Canvas c(19, 5, Argb32(true));
        c.Clear(0x402080C0, 1.0f);
        runtime::raster::RenderState s = Opaque();
        s.alphaBlend = true;
        s.srcBlend = cs.src;
        s.destBlend = cs.dst;
        FillQuad(c, s, 0x80FF4000, GetParam());
        EXPECT_EQ(c.Argb(9, 2), cs.expected)
            << "src " << static_cast<int>(cs.src) << " dst " << static_cast<int>(cs.dst) << " got "
            << std::hex << c.Argb(9, 2);
        // The opposite corners must agree, which catches a row's leftover pixels being blended
        // differently from its start.
        EXPECT_EQ(c.Argb(0, 0), c.Argb(18, 4));
    }
}

// The standard fixes the output of mt19937 for a given seed, so the values are the same on each
// run and platform.
std::vector<uint32_t> Noise(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(n);
    for (uint32_t& x : v) x = rng();
    return v;
}

// At alpha 255 the blend is source * 1 + target * 0, so it must equal a draw with blending off,
// bit for bit.
TEST_P(Blending, OpaqueSourceReplacesTheTargetExactly) {
    const std::vector<uint32_t> texels = Noise(16 * 16, 5);
    std::vector<uint32_t> opaqueTexels = texels;
    // Only the second case needs this; the first keeps random top bytes, which must be ignored
    // because that texture is described as having no alpha.
    for (uint32_t& t : opaqueTexels) t |= 0xFF000000;
    struct Case {
        const char* name;
        runtime::raster::Texture tex;
    } cases[] = {
        {"texture without alpha",
         runtime::raster::DescribeTexture(texels.data(), 16, 16, 16, false)},
        {"alpha texture, all opaque",
         runtime::raster::DescribeTexture(opaqueTexels.data(), 16, 16, 16, true)},
    };
    for (const Case& cs : cases) {
        // The comparison says something about opaque sources only if the texture is flagged as
        // one.
        ASSERT_TRUE(cs.tex.opaque);
        Canvas blended(16, 16), plain(16, 16);
        for (Canvas* c : {&blended, &plain}) {
            // The same seed gives both canvases the same noise, so any trace of the target in a
            // blended pixel shows as a difference.
            const std::vector<uint32_t> background = Noise(16 * 16, 77);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    std::memcpy(c->target().color + y * c->target().pitch + 4 * x,
                                &background[y * 16 + x], 4);
        }
        runtime::raster::RenderState s = Opaque();
        s.texture = &cs.tex;
        FillQuad(plain, s, 0xFFFFFFFF, GetParam());
        s.alphaBlend = true;
        s.srcBlend = Blend::SrcAlpha;
        s.destBlend = Blend::InvSrcAlpha;
        FillQuad(blended, s, 0xFFFFFFFF, GetParam());
        EXPECT_TRUE(blended.SameAs(plain)) << cs.name << ": " << blended.FirstDifference(plain);
        // Checks against the texels themselves, since two equally wrong canvases would pass the
        // comparison above.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(plain.Rgb(x, y), texels[y * 16 + x] & 0xFFFFFF) << cs.name;
    }
}

TEST_P(Blending, TranslucentSourcesShowTheTarget) {
    // A texture whose texels are fully transparent leaves the target as it was; a vertex alpha
    // of one half mixes the two.
    std::vector<uint32_t> clear(8 * 8, 0x00FFFFFF);
    // The texels are white with alpha 0, so a path that ignored texel alpha would turn the target
    // white.
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(clear.data(), 8, 8, 8,
                                                                          true);
    EXPECT_FALSE(tex.opaque);
    runtime::raster::RenderState s = Opaque();
    s.alphaBlend = true;
    s.srcBlend = Blend::SrcAlpha;
    s.destBlend = Blend::InvSrcAlpha;

    Canvas c(8, 8);
    c.Clear(0xFF204060, 1.0f);
    s.texture = &tex;
    FillQuad(c, s, 0xFFFFFFFF, GetParam());
    EXPECT_EQ(c.Rgb(4, 4), 0x204060u);

    // Draws onto the same canvas, which still holds 0x204060 if the check above passed; the alpha
    // now comes from the vertex colour alone.
    s.texture = nullptr;
    FillQuad(c, s, 0x80FFFFFF, GetParam());
    // 0xFF * 128 / 255 + 0x20 * 127 / 255 = 128 + 16, and so on.
    EXPECT_EQ(c.Rgb(4, 4), 0x90A0B0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, Blending, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
