// The reference path ("RGB Emulation"): one pixel at a time, every step from PixelMath.h.
// Its rows come from the exact span search, an independent way of finding the pixels that the
// vector loops find by testing edge functions lane by lane.
#include "raster/RasterScalar.h"

#include <algorithm>

namespace runtime::raster::detail {

namespace {

// Reads four consecutive planes from first, in the order red, green, blue, alpha. The specular
// planes end at kSB, so a call with kSR passes alpha = false and gets 0 in the top byte.
uint32_t GouraudAt(const float* base, const float* dx, float fk, int first, bool alpha) {
    const uint32_t r = ChannelValue(base[first] + dx[first] * fk);
    const uint32_t g = ChannelValue(base[first + 1] + dx[first + 1] * fk);
    const uint32_t b = ChannelValue(base[first + 2] + dx[first + 2] * fk);
    const uint32_t a = alpha ? ChannelValue(base[first + 3] + dx[first + 3] * fk) : 0;
    return PackArgb(a, r, g, b);
}

// Shades pixels k0 to k1 of row y, both included, with k counted from t.xo. Each value is computed
// as base + dx * k rather than by adding dx up along the row, so a pixel gets the same value
// wherever the area cuts the span.
void ShadeRow(const DrawCtx& c, const TriSetup& t, const float* base, int y, int k0, int k1) {
    uint8_t* crow = c.color + static_cast<std::ptrdiff_t>(y) * c.pitch;
    // Null without a depth test, and the depth write at the end of the loop goes through it too,
    // so c.zWrite may only be set together with c.zTest.
    uint16_t* zrow = c.zTest
                         ? reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(c.z) +
                                                       static_cast<std::ptrdiff_t>(y) * c.zPitch)
                         : nullptr;
    const float* dx = t.ddx;
    for (int k = k0; k <= k1; ++k) {
        const int x = t.xo + k;
        const float fk = static_cast<float>(k);
        int32_t depth = 0;
        if (c.zTest) {
            depth = DepthValue(base[kZ] + dx[kZ] * fk);
            // A rejected pixel leaves both colour and depth untouched.
            if (!DepthPasses(c.zFunc, depth, zrow[x])) continue;
        }
        const uint32_t diffuse = t.constDiffuse ? t.diffuse : GouraudAt(base, dx, fk, kR, true);
        uint32_t src = diffuse;
        if (c.textured) {
            float tx, ty;
            if (c.perspective) {
                // The planes divided here are linear on screen; dividing by the interpolated kQ
                // recovers the coordinate. With kQ at 0.5 and kU at 2, tx is 4.
                const float w = 1.0f / (base[kQ] + dx[kQ] * fk);
                tx = (base[kU] + dx[kU] * fk) * w;
                ty = (base[kV] + dx[kV] * fk) * w;
            } else {
                tx = base[kU] + dx[kU] * fk;
                ty = base[kV] + dx[kV] * fk;
            }
            const uint32_t texel = SampleTexture(c.tex, tx, ty);
            src = t.texelIsSource ? texel
                                  : CombineTexture(c.texBlend, c.tex.hasAlpha, texel, diffuse);
        }
        // Specular is added after texturing and before blending, so the blend factors see the
        // brightened source.
        if (c.specular)
            src = AddSpecular(src,
                              t.constSpecular ? t.specular : GouraudAt(base, dx, fk, kSR, false));
        if (t.blend) src = BlendPixel(c.srcBlend, c.dstBlend, src, ReadPixel(c.fmt, crow, x));
        WritePixel(c.fmt, crow, x, src);
        if (c.zWrite) zrow[x] = static_cast<uint16_t>(depth);
    }
}

}  // namespace

void RasterScalar(const DrawCtx& c, const TriSetup& t, const Box& area) {
    // The walker starts on the area's first row and is advanced in the loop header, so the rows
    // skipped by continue still move it on.
    SpanWalker rows(t, area.y0);
    float base[kAttrCount] = {};
    // The area's columns as offsets from t.xo, the unit Span answers in: with xo = 100, columns
    // 128 to 191 become 28 to 91.
    const int lo = area.x0 - t.xo, hi = area.x1 - t.xo;
    for (int y = area.y0; y <= area.y1; ++y, rows.NextRow()) {
        int k0, k1;
        if (!rows.Span(k0, k1)) continue;
        k0 = std::max(k0, lo);
        k1 = std::min(k1, hi);
        if (k0 > k1) continue;
        for (int a = kZ; a <= kV; ++a) base[a] = RowBase(t, a, y);
        if (t.diffusePlanes)
            for (int a = kR; a <= kA; ++a) base[a] = RowBase(t, a, y);
        if (t.specularPlanes)
            for (int a = kSR; a <= kSB; ++a) base[a] = RowBase(t, a, y);
        ShadeRow(c, t, base, y, k0, k1);
    }
}

}  // namespace runtime::raster::detail
