/*
 * Decodes a target and render state into a draw context once per draw, then turns each triangle
 * into integer edge functions and float attribute planes. Both are anchored at the first pixel of
 * the triangle's clipped box, so stepping needs only additions of per-pixel increments. The
 * context settles in advance what no single triangle can change, and SetColours combines it with
 * the vertex colours to drop blending or colour planes where they would have no effect. SpanWalker
 * later reads a finished set-up to find the covered pixels row by row. MakeDrawCtx must therefore
 * have succeeded before any set-up. One decoded format per thread is kept between calls.
 */
#include "raster/Setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace runtime::raster::detail {

namespace {

// v & (v - 1) clears the lowest set bit, so it is zero only when a single bit was set; zero and
// negative sizes are refused first.
bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Which alphas a texture stage's result takes its alpha from.
void AlphaSources(TextureBlend mode, bool texHasAlpha, bool& fromTexture, bool& fromDiffuse) {
    // The alphas named here decide whether the source counts as opaque. With both set, both must
    // be 255; a modulating texture without alpha leaves the decision to the diffuse alpha alone.
    switch (mode) {
    case TextureBlend::Decal:
    case TextureBlend::DecalMask:
    case TextureBlend::Copy: fromTexture = true, fromDiffuse = false; return;
    case TextureBlend::Modulate:
    case TextureBlend::ModulateMask: fromTexture = texHasAlpha, fromDiffuse = !texHasAlpha; return;
    case TextureBlend::ModulateAlpha: fromTexture = true, fromDiffuse = true; return;
    case TextureBlend::DecalAlpha:
    case TextureBlend::Add: fromTexture = false, fromDiffuse = true; return;
    }
    fromTexture = true, fromDiffuse = false;  // unknown modes pass the texel on
}

// A device draws into one target format for thousands of calls: decode it once.
bool DecodeCached(const PixelFormat& f, FormatInfo& info) {
    struct Cache {
        PixelFormat key;
        FormatInfo info;
        bool ok = false, valid = false;
    };
    // One entry per thread needs no lock. It holds just the last format, so draws alternating
    // between two formats decode each time. A failed decode is remembered too, through ok.
    thread_local Cache cache;
    if (!cache.valid || !(cache.key == f)) {
        cache.key = f;
        cache.ok = DecodeFormat(f, cache.info);
        cache.valid = true;
    }
    info = cache.info;
    return cache.ok;
}

}  // namespace

// On false, c may be partly filled and must not be used. The path's raster, setupLanes and lanes
// are not set here.
bool MakeDrawCtx(const Target& target, const RenderState& s, DrawCtx& c) {
    if (!target.color || target.width <= 0 || target.height <= 0) return false;
    if (!DecodeCached(target.format, c.fmt)) return false;
    c.color = target.color;
    c.pitch = target.pitch;
    c.width = target.width;
    c.height = target.height;
    // Intersects the clip with the target, so the loops need no bounds checks of their own against
    // the target size; right and bottom stay exclusive.
    c.clipL = std::max(target.clipLeft, 0);
    c.clipT = std::max(target.clipTop, 0);
    c.clipR = std::min(target.clipRight, target.width);
    c.clipB = std::min(target.clipBottom, target.height);
    if (c.clipL >= c.clipR || c.clipT >= c.clipB) return false;

    // Without a depth buffer the test is off, and then even Compare::Never draws.
    c.zTest = s.zEnable && target.z != nullptr;
    if (c.zTest && s.zFunc == Compare::Never) return false;  // nothing passes, nothing is written
    c.z = target.z;
    c.zPitch = target.zPitch;
    c.zWrite = c.zTest && s.zWrite;
    c.zFunc = s.zFunc;
    // A test that always passes and writes nothing has no effect, so the loops are spared the
    // depth access. With zWrite on it must stay, since the depths still have to be stored.
    if (c.zTest && s.zFunc == Compare::Always && !c.zWrite) c.zTest = false;

    const Texture* tex = s.texture;
    c.textured = tex && tex->argb && tex->width > 0 && tex->height > 0 && tex->pitchPixels > 0;
    c.perspective = s.perspective;
    c.texBlend = s.textureBlend;
    if (c.textured) {
        TexInfo& t = c.tex;
        t.texels = tex->argb;
        t.width = tex->width;
        t.height = tex->height;
        t.pitch = tex->pitchPixels;
        t.fwidth = static_cast<float>(tex->width);
        t.fheight = static_cast<float>(tex->height);
        // A width of 256 gives the mask 255. Zero stands for a size that is no power of two, but a
        // size of 1 gives zero as well, so pow2Wrap is what tells that masking is enough.
        t.wMask = IsPow2(tex->width) ? static_cast<uint32_t>(tex->width - 1) : 0;
        t.hMask = IsPow2(tex->height) ? static_cast<uint32_t>(tex->height - 1) : 0;
        t.addressU = s.addressU;
        t.addressV = s.addressV;
        t.pow2Wrap = IsPow2(tex->width) && IsPow2(tex->height) && s.addressU == Address::Wrap &&
                     s.addressV == Address::Wrap;
        t.linear = s.filter == Filter::Linear;
        t.hasAlpha = tex->hasAlpha;
        c.texOpaque = !tex->hasAlpha || tex->opaque;
        AlphaSources(s.textureBlend, tex->hasAlpha, c.alphaFromTexture, c.alphaFromDiffuse);
    } else {
        c.alphaFromTexture = false;
        c.alphaFromDiffuse = true;
    }
    c.texelAlwaysSource = c.texelSourceIfWhite = false;
    if (c.textured) {
        const TextureBlend m = c.texBlend;
        c.texelAlwaysSource = m == TextureBlend::Decal || m == TextureBlend::DecalMask ||
                              m == TextureBlend::Copy;
        c.texelSourceIfWhite = c.texelAlwaysSource || m == TextureBlend::Modulate ||
                               m == TextureBlend::ModulateMask || m == TextureBlend::ModulateAlpha;
    }
    // An untextured draw has alphaFromTexture false, so texOpaque, which is set only for textured
    // draws, does not matter to it.
    c.sourceOpaqueIfDiffuse = !c.alphaFromTexture || c.texOpaque;
    c.gouraud = s.shade != Shade::Flat;
    c.specular = s.specular;

    Blend src = s.srcBlend, dst = s.destBlend;
    // The Both modes set the two factors at once: as a source factor they override whatever
    // destination was asked for. They are replaced here so that the tests below see only plain
    // factors.
    if (src == Blend::BothSrcAlpha) src = Blend::SrcAlpha, dst = Blend::InvSrcAlpha;
    if (src == Blend::BothInvSrcAlpha) src = Blend::InvSrcAlpha, dst = Blend::SrcAlpha;
    if (dst == Blend::BothSrcAlpha) dst = Blend::InvSrcAlpha;
    if (dst == Blend::BothInvSrcAlpha) dst = Blend::SrcAlpha;
    c.srcBlend = src;
    c.dstBlend = dst;
    c.blend = s.alphaBlend && !(src == Blend::One && dst == Blend::Zero);
    // At source alpha 255, SrcAlpha equals One and InvSrcAlpha equals Zero, so these pairs store
    // the source unchanged. SetColours uses this to turn blending off for opaque triangles.
    c.opaqueOverwrites = (src == Blend::One || src == Blend::SrcAlpha) &&
                         (dst == Blend::Zero || dst == Blend::InvSrcAlpha);
    c.cull = s.cull;
    return true;
}

// On false, t may be partly written. The field ctx is not set here and stays the caller's to fill.
bool SetupTriangle(const DrawCtx& c, const PVert& a, const PVert& b, const PVert& d,
                   uint32_t flatColor, uint32_t flatSpecular, TriSetup& t) {
    int64_t area = SignedArea(a, b, d);
    if (!AreaDraws(c, area)) return false;
    const PVert* v[3] = {&a, &b, &d};
    // Exchanging two vertices makes the area positive, so that inside means E >= 0 for all three
    // edges in either winding. v[0] remains a, and the flat colours come as arguments, so neither
    // depends on the exchange.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }

    const int32_t minX = std::min(std::min(a.X, b.X), d.X),
                  maxX = std::max(std::max(a.X, b.X), d.X);
    const int32_t minY = std::min(std::min(a.Y, b.Y), d.Y),
                  maxY = std::max(std::max(a.Y, b.Y), d.Y);
    // Pixel centres at whole coordinates: the first centre at or after the minimum.
    const int xo = std::max((minX + kSub - 1) >> kSubBits, c.clipL);
    // The shift rounds down: a maximum of 47 (2 15/16 pixels) gives 2, the last centre not past
    // it. A minimum of 17 (1 1/16) gives (17 + 15) >> 4 = 2, so such a triangle spans one column.
    // clipR is exclusive, hence the - 1.
    const int x1 = std::min(maxX >> kSubBits, c.clipR - 1);
    const int yo = std::max((minY + kSub - 1) >> kSubBits, c.clipT);
    const int y1 = std::min(maxY >> kSubBits, c.clipB - 1);
    if (xo > x1 || yo > y1) return false;

    t.xo = xo, t.yo = yo, t.x1 = x1, t.y1 = y1;
    // Edge values over a box of up to 1024 pixels a side (and 8 past it) stay below 2^30.
    t.fits32 = maxX - minX <= 1024 * kSub && maxY - minY <= 1024 * kSub;
    // The edge from p to q.
    auto edge = [&](int i, const PVert& p, const PVert& q) {
        // With the winding made clockwise, A > 0 is an edge going up (a left edge), and A == 0
        // with B > 0 one going right (a top edge). Other edges get 1 taken off, so a centre
        // exactly on them has E = -1 and fails. A neighbour runs a shared edge the opposite way,
        // so exactly one of the two triangles draws such a centre.
        const int64_t A = static_cast<int64_t>(p.Y) - q.Y;
        const int64_t B = static_cast<int64_t>(q.X) - p.X;
        const bool topLeft = A > 0 || (A == 0 && B > 0);
        t.dEx[i] = A * kSub;
        t.dEy[i] = B * kSub;
        t.e00[i] = A * (static_cast<int64_t>(xo) * kSub - p.X) +
                   B * (static_cast<int64_t>(yo) * kSub - p.Y) - (topLeft ? 0 : 1);
    };
    edge(0, *v[0], *v[1]);
    edge(1, *v[1], *v[2]);
    edge(2, *v[2], *v[0]);
    // A box of a few pixels is tested pixel by pixel: a triangle of a pixel or less often
    // covers no pixel centre at all, and then needs neither its planes nor a walk.
    if (x1 - xo < 2 && y1 - yo < 2) {
        // The OR of the three edge values has its sign bit set if any of them is negative, so it
        // is >= 0 only when the centre is inside all three edges.
        bool covered = false;
        for (int j = 0; j <= y1 - yo; ++j)
            for (int i = 0; i <= x1 - xo; ++i)
                covered |= (t.e00[0] + t.dEx[0] * i + t.dEy[0] * j |
                            t.e00[1] + t.dEx[1] * i + t.dEy[1] * j |
                            t.e00[2] + t.dEx[2] * i + t.dEy[2] * j) >= 0;
        if (!covered) return false;
    }

    const uint32_t color[3] = {v[0]->color, v[1]->color, v[2]->color};
    const uint32_t specular[3] = {v[0]->specular, v[1]->specular, v[2]->specular};
    SetColours(c, color, specular, flatColor, flatSpecular, t);

    // Attribute planes: z, q, u and v together in four lanes.
    const float x10 = (v[1]->X - v[0]->X) * (1.0f / kSub),
                y10 = (v[1]->Y - v[0]->Y) * (1.0f / kSub);
    const float x20 = (v[2]->X - v[0]->X) * (1.0f / kSub),
                y20 = (v[2]->Y - v[0]->Y) * (1.0f / kSub);
    // area is twice the area in 1/256 pixels, so this is one over twice the area in pixels: legs
    // of 8 pixels give 128 * 128 = 16384, and 256 / 16384 = 1/64. AreaDraws has already ruled out
    // zero.
    const float inv = static_cast<float>(double{kSub * kSub} / static_cast<double>(area));
    // Offset in pixels from v[0] to the centre of pixel (xo, yo), where a00 is evaluated.
    const float ox = static_cast<float>(xo) - v[0]->X * (1.0f / kSub);
    const float oy = static_cast<float>(yo) - v[0]->Y * (1.0f / kSub);
    {
        const __m128 a0 = _mm_loadu_ps(v[0]->a);
        const __m128 d1 = _mm_sub_ps(_mm_loadu_ps(v[1]->a), a0),
                     d2 = _mm_sub_ps(_mm_loadu_ps(v[2]->a), a0);
        // Solves the two edge differences for the slope per pixel. With vertices at (0,0), (8,0)
        // and (0,8), and values 0, 16 and 0, ddx is (16 * 8 - 0 * 0) / 64 = 2 and ddy is 0.
        const __m128 ddx = _mm_mul_ps(
            _mm_sub_ps(_mm_mul_ps(d1, _mm_set1_ps(y20)), _mm_mul_ps(d2, _mm_set1_ps(y10))),
            _mm_set1_ps(inv));
        const __m128 ddy = _mm_mul_ps(
            _mm_sub_ps(_mm_mul_ps(d2, _mm_set1_ps(x10)), _mm_mul_ps(d1, _mm_set1_ps(x20))),
            _mm_set1_ps(inv));
        // The aligned stores rely on the alignas(16) of these arrays; a vertex's attributes start
        // 8 bytes into PVert, hence the unaligned loads above.
        _mm_store_ps(t.ddx, ddx);
        _mm_store_ps(t.ddy, ddy);
        _mm_store_ps(t.a00, _mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(ddx, _mm_set1_ps(ox))),
                                       _mm_mul_ps(ddy, _mm_set1_ps(oy))));
    }
    if (t.diffusePlanes || t.specularPlanes) {
        // Colour channels: red, green, blue, alpha are bytes 2, 1, 0, 3.
        static constexpr int kByte[] = {2, 1, 0, 3, 2, 1, 0};
        int k0, k1;
        ColourPlanes(t, k0, k1);
        for (int k = k0; k <= k1; ++k) {
            const bool isSpecular = k >= kSR;
            const int byte = kByte[k - kR];
            const float a0 = static_cast<float>(
                Channel(isSpecular ? v[0]->specular : v[0]->color, byte));
            const float d1 =
                static_cast<float>(Channel(isSpecular ? v[1]->specular : v[1]->color, byte)) - a0;
            const float d2 =
                static_cast<float>(Channel(isSpecular ? v[2]->specular : v[2]->color, byte)) - a0;
            // The same formulas as the four lanes above, one channel at a time.
            t.ddx[k] = (d1 * y20 - d2 * y10) * inv;
            t.ddy[k] = (d2 * x10 - d1 * x20) * inv;
            t.a00[k] = a0 + t.ddx[k] * ox + t.ddy[k] * oy;
        }
    }
    return true;
}

void SetColours(const DrawCtx& c, const uint32_t (&color)[3], const uint32_t (&specular)[3],
                uint32_t flatColor, uint32_t flatSpecular, TriSetup& t) {
    if (c.gouraud) {
        t.constDiffuse = color[0] == color[1] && color[1] == color[2];
        t.diffuse = color[0];
        t.constSpecular = specular[0] == specular[1] && specular[1] == specular[2];
        t.specular = specular[0];
    } else {
        t.constDiffuse = t.constSpecular = true;
        t.diffuse = flatColor;
        t.specular = flatSpecular;
    }
    // The AND of the three alphas is 0xFF only if each is 0xFF; a single 0xFE makes it 0xFE and
    // keeps blending on.
    const bool diffuseOpaque = c.gouraud ? (color[0] & color[1] & color[2]) >> 24 == 0xFF
                                         : flatColor >> 24 == 0xFF;
    // The diffuse alpha matters only if the texture stage takes alpha from it.
    const bool sourceOpaque = c.sourceOpaqueIfDiffuse && (!c.alphaFromDiffuse || diffuseOpaque);
    t.blend = c.blend && !(c.opaqueOverwrites && sourceOpaque);
    t.texelIsSource = c.texelAlwaysSource ||
                      (c.texelSourceIfWhite && t.constDiffuse && t.diffuse == 0xFFFFFFFF);
    t.diffusePlanes = !t.constDiffuse;
    t.specularPlanes = c.specular && !t.constSpecular;
}

// Keeps a reference to t, which must outlive the walker. A zero slope gets a reciprocal of 0 that
// Span does not use, as it handles such edges first.
SpanWalker::SpanWalker(const TriSetup& t, int y) : t_(t) {
    for (int i = 0; i < 3; ++i) {
        rowE_[i] = t.e00[i] + t.dEy[i] * (y - t.yo);
        invDx_[i] = t.dEx[i] != 0 ? 1.0 / static_cast<double>(std::llabs(t.dEx[i])) : 0.0;
    }
}

// Each edge leaves a half-line of pixels, and the row's span is where the three overlap. The row
// is not advanced here, so NextRow must follow; k0 and k1 are written only on success.
bool SpanWalker::Span(int& k0, int& k1) const {
    const int w = t_.x1 - t_.xo + 1;
    int lo = 0, hi = w - 1;
    for (int i = 0; i < 3; ++i) {
        const int64_t e = rowE_[i], dx = t_.dEx[i];
        // The edge value is the same across the whole row, so the edge either excludes the row or
        // does not limit it.
        if (dx == 0) {
            if (e < 0) return false;
            continue;
        }
        if (dx > 0) {
            // Inside from the first k with e + dx k >= 0 on.
            if (e >= 0) continue;
            const double est = static_cast<double>(-e) * invDx_[i];
            // Limiting the estimate to w before the cast keeps it within int. For e = -40 and dx =
            // 16 it is 2.5, rounded up to 3: pixel 2 has -8, pixel 3 has 8. The integer loops then
            // correct any rounding of the double; k = w means that no pixel qualifies.
            int k = est >= w ? w : static_cast<int>(est);
            if (k < w && static_cast<double>(k) < est) ++k;
            while (k > 0 && e + dx * (k - 1) >= 0) --k;
            while (k < w && e + dx * k < 0) ++k;
            lo = std::max(lo, k);
        } else {
            // Inside up to the last k with e + dx k >= 0.
            if (e < 0) return false;
            // E falls along the row, so if the last pixel is inside, every pixel is.
            if (e + dx * (w - 1) >= 0) continue;
            const double est = static_cast<double>(e) * invDx_[i];
            // Rounds down this time: e = 40 and dx = -16 give 2.5, so k = 2, where E is 8, while
            // pixel 3 has -8.
            int k = est >= w - 1 ? w - 1 : static_cast<int>(est);
            while (k < w - 1 && e + dx * (k + 1) >= 0) ++k;
            while (k >= 0 && e + dx * k < 0) --k;
            hi = std::min(hi, k);
        }
        if (lo > hi) return false;
    }
    k0 = lo;
    k1 = hi;
    return true;
}

}  // namespace runtime::raster::detail
