// Texturing: perspective-correct coordinates, addressing outside 0..1, the texture stage's
// blend modes, filtering, and untextured drawing.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

using namespace rastertest;
using runtime::raster::Address;
using runtime::raster::Path;
using runtime::raster::Primitive;
using runtime::raster::TextureBlend;
using runtime::raster::TLVertex;

// The parameter is the path to draw with, so each test below runs once for every entry of
// kAllPaths.
class Texturing : public ::testing::TestWithParam<Path> {};

// Texel (i, j) holds i in red and j in green.
struct IndexTexture {
    // Column and row each get eight bits of the texel, so neither side may exceed 256; a larger
    // index would spill into the next channel. Reading a pixel's red and green then tells which
    // texel was sampled.
    IndexTexture(int w, int h) : texels(w * h) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                texels[j * w + i] = 0xFF000000u | (i << 16) | (j << 8) | 0x55;
        tex = runtime::raster::DescribeTexture(texels.data(), w, h, w, false);
    }
    std::vector<uint32_t> texels;
    runtime::raster::Texture tex;
};

// Keeps only the pointer it is given, so the texture must live until the draw is done.
runtime::raster::RenderState Textured(const runtime::raster::Texture* t) {
    runtime::raster::RenderState s = Opaque();
    s.texture = t;
    return s;
}

// Whether v is further than margin from a whole number, so its floor is certain.
bool ClearOfBoundary(double v, double margin) { return std::fabs(v - std::round(v)) > margin; }

TEST_P(Texturing, RecedingQuadIsPerspectiveCorrectAlongTheRow) {
    IndexTexture t(256, 1);
    Canvas c(128, 4);
    const float q0 = 1.0f, q1 = 0.125f;  // the right edge is eight times as far
    const TLVertex v[4] = {
        Vertex(0, 0, 0.1f, q0, 0xFFFFFFFF, 0, 0), Vertex(128, 0, 0.8f, q1, 0xFFFFFFFF, 1, 0),
        Vertex(128, 4, 0.8f, q1, 0xFFFFFFFF, 1, 0), Vertex(0, 4, 0.1f, q0, 0xFFFFFFFF, 0, 0)};
    runtime::raster::Draw(c.target(), Textured(&t.tex), Primitive::TriangleFan, v, 4, GetParam());
    int checked = 0;
    for (int x = 0; x < 128; ++x) {
        // Pixel x is sampled at x itself, not at x + 0.5, so the fraction across the quad is
        // exactly x / 128.
        const double s = x / 128.0;
        // u times q and q itself are linear across the screen, and their quotient is u. As u is 0
        // on the left and 1 on the right, only s * q1 remains on top. At x = 64 this is 0.0625 /
        // 0.5625 = 1/9, and 256 / 9 = 28.4 gives texel 28.
        const double u = s * q1 / ((1 - s) * q0 + s * q1);
        if (!ClearOfBoundary(u * 256, 0.01)) continue;
        ++checked;
        ASSERT_EQ(c.Rgb(x, 2) >> 16, static_cast<uint32_t>(std::floor(u * 256)))
            << "x " << x << " u " << u;
    }
    EXPECT_GT(checked, 100);
    // Halfway across the screen is only a ninth of the way across the texture.
    EXPECT_EQ(c.Rgb(64, 2) >> 16, 28u);
}

TEST_P(Texturing, FloorPlaneMatchesTheExactProjection) {
    // The plane y = 1 of a camera looking along z, x in -1..1 and z in 1..8, projected with focal
    // length 100 about (80, 10); u follows x and v follows z.
    IndexTexture t(64, 64);
    Canvas c(160, 120);
    const double f = 100, cx = 80, cy = 10;
    // Projects a floor point and passes 1 / z as rhw. The far edge, z = 8, lands at y = 22.5 and
    // the near edge, z = 1, at y = 110, where x runs from -20 to 180 and so past both sides of the
    // canvas.
    auto corner = [&](double x, double z) {
        return Vertex(static_cast<float>(cx + f * x / z), static_cast<float>(cy + f / z),
                      static_cast<float>(z / 10), static_cast<float>(1 / z), 0xFFFFFFFF,
                      static_cast<float>((x + 1) / 2), static_cast<float>((z - 1) / 7));
    };
    const TLVertex v[4] = {corner(-1, 8), corner(1, 8), corner(1, 1), corner(-1, 1)};
    runtime::raster::Draw(c.target(), Textured(&t.tex), Primitive::TriangleFan, v, 4, GetParam());
    int checked = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // Undoes the projection for one pixel. Pixel (100, 60) gives z = 2 and px = 0.4, hence
            // tu = 44.8 and tv = 9.14, which is texel (44, 9).
            const double z = f / (y - cy);
            const double px = (x - cx) * z / f;
            // Row 10 is the horizon, where z is infinite, and above it z is negative; the first
            // test drops both. The other limits keep a little inside the floor's edges, where a
            // pixel may not be covered.
            if (!(y > cy) || z < 1.02 || z > 7.9 || std::fabs(px) > 0.97) continue;
            const double tu = (px + 1) / 2 * 64, tv = (z - 1) / 7 * 64;
            if (!ClearOfBoundary(tu, 0.02) || !ClearOfBoundary(tv, 0.02)) continue;
            ++checked;
            const uint32_t rgb = c.Rgb(x, y);
            ASSERT_EQ(rgb >> 16, static_cast<uint32_t>(std::floor(tu))) << x << "," << y;
            ASSERT_EQ((rgb >> 8) & 0xFF, static_cast<uint32_t>(std::floor(tv))) << x << "," << y;
        }
    EXPECT_GT(checked, 2000);
}

// Works out the addressed texel independently of the rasterizer, from an unbounded texel
// coordinate.
int64_t ExpectedTexel(double t, int size, Address mode) {
    const int64_t i = static_cast<int64_t>(std::floor(t));
    switch (mode) {
    case Address::Clamp: return std::min<int64_t>(std::max<int64_t>(i, 0), size - 1);
    case Address::Mirror: {
        // The pattern repeats every 2 * size texels. % keeps the sign of a negative number, so the
        // period is added and the remainder taken again. With size 12, -1 becomes 23 and mirrors
        // to 0, and 12 mirrors to 11.
        const int64_t m = ((i % (2 * size)) + 2 * size) % (2 * size);
        return m < size ? m : 2 * size - 1 - m;
    }
    // Wrap needs the same step for negative coordinates: with size 12, -1 becomes 11.
    default: return ((i % size) + size) % size;
    }
}

TEST_P(Texturing, AddressingOutsideZeroToOne) {
    struct Case {
        int size;
        Address mode;
    } cases[] = {{16, Address::Wrap},   {12, Address::Wrap},  {16, Address::Mirror},
                 {12, Address::Mirror}, {16, Address::Clamp}, {12, Address::Clamp}};
    for (const Case& cs : cases) {
        IndexTexture t(cs.size, cs.size);
        Canvas c(64, 64);
        runtime::raster::RenderState s = Textured(&t.tex);
        s.addressU = s.addressV = cs.mode;
        // u runs from about -1.5 to 2.5 left to right, v from about 2.25 down to -1.75; the
        // extra 1/32 keeps pixel centres off texel boundaries.
        const float u0 = -1.5f + 1 / 32.0f, v0 = 2.25f + 1 / 32.0f;
        const TLVertex v[4] = {Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF, u0, v0),
                               Vertex(64, 0, 0.5f, 1, 0xFFFFFFFF, u0 + 4, v0),
                               Vertex(64, 64, 0.5f, 1, 0xFFFFFFFF, u0 + 4, v0 - 4),
                               Vertex(0, 64, 0.5f, 1, 0xFFFFFFFF, u0, v0 - 4)};
        runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, v, 4, GetParam());
        int checked = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // rhw is 1 at every vertex, so the coordinates are linear on the screen. v falls
                // as y grows, which also tests a negative step.
                const double tu = (u0 + x / 16.0) * cs.size, tv = (v0 - y / 16.0) * cs.size;
                if (!ClearOfBoundary(tu, 0.01) || !ClearOfBoundary(tv, 0.01)) continue;
                ++checked;
                const uint32_t rgb = c.Rgb(x, y);
                ASSERT_EQ(rgb >> 16, ExpectedTexel(tu, cs.size, cs.mode))
                    << "size " << cs.size << " mode " << static_cast<int>(cs.mode) << " at " << x
                    << "," << y;
                ASSERT_EQ((rgb >> 8) & 0xFF, ExpectedTexel(tv, cs.size, cs.mode))
                    << "size " << cs.size << " mode " << static_cast<int>(cs.mode) << " at " << x
                    << "," << y;
            }
        EXPECT_GT(checked, 1000);
    }
}

TEST_P(Texturing, NoTextureDrawsTheVertexColour) {
    Canvas c(32, 8);
    runtime::raster::RenderState s = Opaque();
    s.texture = nullptr;
    const TLVertex white[3] = {Vertex(0, 0), Vertex(16, 0), Vertex(0, 8)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleList, white, 3, GetParam());
    EXPECT_EQ(c.Rgb(2, 2), 0xFFFFFFu);
    // Gouraud from red at x = 16 to blue at x = 32.
    const TLVertex ramp[4] = {
        Vertex(16, 0, 0.5f, 1, 0xFFFF0000), Vertex(32, 0, 0.5f, 1, 0xFF0000FF),
        Vertex(32, 8, 0.5f, 1, 0xFF0000FF), Vertex(16, 8, 0.5f, 1, 0xFFFF0000)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, ramp, 4, GetParam());
    EXPECT_EQ(c.Rgb(16, 4), 0xFF0000u);
    EXPECT_EQ(c.Rgb(24, 4), 0x800080u);      // 127.5 either way rounds to 128
    s.shade = runtime::raster::Shade::Flat;  // every triangle takes its first vertex's colour
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, ramp, 4, GetParam());
    // The fan's diagonal passes through (24, 4), so these two pixels lie in different triangles.
    // Both are blue though ramp[0], which the triangles share, is red. In the second triangle only
    // ramp[2] is blue, so the flat colour comes from there and not from the shared vertex.
    EXPECT_EQ(c.Rgb(24, 2), 0x0000FFu);
    EXPECT_EQ(c.Rgb(24, 6), 0x0000FFu);
}

TEST_P(Texturing, TextureBlendModes) {
    // Products are scaled by 255: 0xC0 * 0x80 / 255 is 96.4, so 0x60. DecalAlpha mixes from
    // diffuse to texel by the texel's alpha, so red is 128 + 64 * 128 / 255 = 160, or 0xA0. Add
    // saturates: 0xC0 + 0x80 gives 0xFF.
    const uint32_t texel = 0x80C06030, diffuse = 0x80808080;
    struct Case {
        TextureBlend mode;
        bool texAlpha;
        uint32_t expected;
    } cases[] = {
        {TextureBlend::Modulate, true, 0x80603018},
        {TextureBlend::Modulate, false, 0x80603018},
        {TextureBlend::ModulateAlpha, true, 0x40603018},
        {TextureBlend::Decal, true, 0x80C06030},
        {TextureBlend::Decal, false, 0xFFC06030},
        {TextureBlend::Copy, true, 0x80C06030},
        {TextureBlend::DecalAlpha, true, 0x80A07058},
        {TextureBlend::Add, true, 0x80FFE0B0},
    };
    for (const Case& cs : cases) {
        // All four texels are equal, so the result does not depend on which one is sampled.
        std::vector<uint32_t> texels(4, texel);
        const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels.data(), 2, 2,
                                                                              2, cs.texAlpha);
        // This target stores alpha, which lets the test check all four channels.
        Canvas c(8, 8, Argb32(true));
        runtime::raster::RenderState s = Textured(&tex);
        s.textureBlend = cs.mode;
        const TLVertex v[3] = {Vertex(0, 0, 0.5f, 1, diffuse), Vertex(16, 0, 0.5f, 1, diffuse),
                               Vertex(0, 16, 0.5f, 1, diffuse)};
        runtime::raster::Draw(c.target(), s, Primitive::TriangleList, v, 3, GetParam());
        EXPECT_EQ(c.Argb(2, 2), cs.expected) << "mode " << static_cast<int>(cs.mode) << " alpha "
                                             << cs.texAlpha << " got " << std::hex << c.Argb(2, 2);
    }
}

TEST_P(Texturing, SpecularAddsAndSaturates) {
    Canvas c(8, 8);
    runtime::raster::RenderState s = Opaque();
    s.specular = true;
    const TLVertex v[3] = {Vertex(0, 0, 0.5f, 1, 0xFF40C080, 0, 0, 0x00205090),
                           Vertex(16, 0, 0.5f, 1, 0xFF40C080, 0, 0, 0x00205090),
                           Vertex(0, 16, 0.5f, 1, 0xFF40C080, 0, 0, 0x00205090)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleList, v, 3, GetParam());
    // Red is 0x40 + 0x20 = 0x60. Green, 0xC0 + 0x50, and blue, 0x80 + 0x90, both come to 0x110 and
    // stop at 0xFF without carrying into the next channel.
    EXPECT_EQ(c.Rgb(2, 2), 0x60FFFFu);
    s.specular = false;
    runtime::raster::Draw(c.target(), s, Primitive::TriangleList, v, 3, GetParam());
    EXPECT_EQ(c.Rgb(2, 2), 0x40C080u);
}

TEST_P(Texturing, LinearFilterMixesNeighbouringTexels) {
    // With a single row of texels, mixing vertically changes nothing, so only the horizontal
    // weights show.
    const uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
    const runtime::raster::Texture tex = runtime::raster::DescribeTexture(texels, 2, 1, 2, false);
    Canvas c(8, 2);
    runtime::raster::RenderState s = Textured(&tex);
    s.filter = runtime::raster::Filter::Linear;
    // Pixel x samples texel coordinate x / 4: texel centres sit at 0.5 and 1.5.
    const TLVertex v[4] = {
        Vertex(0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0), Vertex(8, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0),
        Vertex(8, 2, 0.5f, 1, 0xFFFFFFFF, 1, 1), Vertex(0, 2, 0.5f, 1, 0xFFFFFFFF, 0, 1)};
    runtime::raster::Draw(c.target(), s, Primitive::TriangleFan, v, 4, GetParam());
    EXPECT_EQ(c.Rgb(2, 0), 0x000000u);  // on texel 0's centre
    // Pixel 3 samples at 0.75, a quarter past the centre at 0.5, and 255 / 4 = 63.75 rounds to 64,
    // or 0x40. From pixel 2 to pixel 6 the sample stays between the two centres, so the addressing
    // mode plays no part.
    EXPECT_EQ(c.Rgb(3, 0), 0x404040u);  // a quarter of the way to texel 1
    EXPECT_EQ(c.Rgb(4, 0), 0x808080u);  // halfway
    EXPECT_EQ(c.Rgb(6, 0), 0xFFFFFFu);  // on texel 1's centre
}

// The path's name becomes the test's suffix, so a failure shows which path it came from.
// GoogleTest requires these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Paths, Texturing, ::testing::ValuesIn(kAllPaths),
                         [](const auto& info) { return std::string(PathName(info.param)); });

}  // namespace
