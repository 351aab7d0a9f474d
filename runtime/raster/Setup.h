// What one draw and one triangle hand to the pixel loops: the decoded render state, the
// triangle's fixed-point edge functions and its attribute planes. Set-up is shared by every path,
// so all of them start from the very same numbers, and it is done once per triangle whatever
// tiles the triangle is then drawn in.
#pragma once

#include <cmath>
#include <cstdint>

#include "raster/PixelMath.h"
#include "raster/Raster.h"

namespace runtime::raster::detail {

// Vertex positions carry 4 fractional bits.
constexpr int kSubBits = 4;
constexpr int kSub = 1 << kSubBits;

// Vertices within this distance of the origin are set up directly; triangles reaching beyond it
// are first clipped to kGuardClip, which keeps every edge function well inside 64 bits.
constexpr double kGuardLimit = 4194304.0;  // 2^22 pixels
constexpr double kGuardClip = 2097152.0;   // 2^21 pixels

// Interpolated attributes. U and V are in texels (times rhw when perspective-correct), colours
// in 0..255.
enum Attr : int { kZ, kQ, kU, kV, kR, kG, kB, kA, kSR, kSG, kSB, kAttrCount };

// Pixels x0..x1, y0..y1 inclusive.
struct Box {
    int x0, y0, x1, y1;
};

struct DrawCtx;
struct TriSetup;
// Draws the pixels of a triangle that lie within area (a part of its box).
using RasterFn = void (*)(const DrawCtx&, const TriSetup&, const Box& area);
struct LaneBatch;
// Sets up several triangles at once, lane k's record into out[k]; which lanes draw (SetupLanes.h).
using SetupLanesFn = uint32_t (*)(const DrawCtx&, const LaneBatch&, TriSetup* out);

struct DrawCtx {
    uint8_t* color = nullptr;
    int pitch = 0;
    uint16_t* z = nullptr;
    int zPitch = 0;  // bytes
    int width = 0, height = 0;
    int clipL = 0, clipT = 0, clipR = 0, clipB = 0;  // within the target, right/bottom exclusive
    FormatInfo fmt;

    bool zTest = false, zWrite = false;
    Compare zFunc = Compare::LessEqual;
    bool textured = false, perspective = true;
    TexInfo tex;
    TextureBlend texBlend = TextureBlend::Modulate;
    bool texOpaque = true;
    bool gouraud = true;
    bool specular = false;
    bool blend = false;  // blending is on and can change the target
    Blend srcBlend = Blend::One, dstBlend = Blend::Zero;
    bool opaqueOverwrites = false;  // with source alpha 255 the blend yields the source
    bool alphaFromTexture = false, alphaFromDiffuse = true;
    // Whether the texture stage returns the texel unchanged: always, or when the diffuse
    // colour is constant white.
    bool texelAlwaysSource = false, texelSourceIfWhite = false;
    bool sourceOpaqueIfDiffuse = true;  // the source is opaque when the diffuse alpha is 255
    Cull cull = Cull::None;
    RasterFn raster = nullptr;  // the path's pixel loops
    // The path's set-up of `lanes` triangles at once; none: one at a time (SetupTriangle).
    SetupLanesFn setupLanes = nullptr;
    int lanes = 0;
};

// A vertex ready for set-up; the lanes load it as two halves of 16 bytes.
struct alignas(16) PVert {
    int32_t X, Y;  // 1/16 pixel
    float a[4];    // kZ, kQ, kU, kV
    uint32_t color, specular;
};
static_assert(sizeof(PVert) == 32);

// Set-up runs for every triangle, so nothing here is initialised ahead: the colour planes are
// filled only when they are used.
struct TriSetup {
    // Edge i is inside where E = e00 + dEx * (x - xo) + dEy * (y - yo) >= 0 (the fill rule's
    // tie-break is folded into e00).
    int64_t dEx[3], dEy[3], e00[3];
    int xo, yo, x1, y1;  // the pixels to visit, inclusive, inside the clip
    uint32_t diffuse, specular;
    // The lanes' set-up writes the fields above in rows of 32 bytes and these flags as 8.
    bool fits32;  // every E over the box (and 8 pixels past it) fits in 32 bits
    bool diffusePlanes, specularPlanes;
    bool constDiffuse;
    bool constSpecular;
    bool texelIsSource;  // the texture stage returns the texel unchanged
    bool blend;          // this triangle's source can show the target through
    uint32_t ctx;        // which of the queue's draw contexts it is drawn with

    // a(x, y) = a00 + ddx * (x - xo) + ddy * (y - yo), in float. Pixels evaluate it as
    // RowBase(y) + ddx * float(x - xo). kZ to kV are always set up (four lanes at once); the
    // colour planes only when colours vary.
    alignas(16) float a00[kAttrCount + 1];
    alignas(16) float ddy[kAttrCount + 1];
    alignas(16) float ddx[kAttrCount + 1];
};

inline float RowBase(const TriSetup& t, int attr, int y) {
    return t.a00[attr] + t.ddy[attr] * static_cast<float>(y - t.yo);
}

// Walks the rows of a triangle too large for 32-bit edge values, finding each row's pixels
// exactly: an estimate from the edge slopes, checked against the integer edge functions.
class SpanWalker {
public:
    // Starts at row y.
    SpanWalker(const TriSetup& t, int y);
    // The pixels k0..k1 (offsets from xo) of the current row; false when it is empty.
    bool Span(int& k0, int& k1) const;
    void NextRow() {
        for (int i = 0; i < 3; ++i) rowE_[i] += t_.dEy[i];
    }

private:
    const TriSetup& t_;
    int64_t rowE_[3];
    double invDx_[3];
};

// Decodes target and state; false when nothing can be drawn.
bool MakeDrawCtx(const Target& target, const RenderState& state, DrawCtx& c);

inline bool FiniteFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return (bits & 0x7F800000u) != 0x7F800000u;
}

// False for a vertex that drops its triangle; guard tells whether it lies within kGuardLimit.
inline bool PrepareVertex(const DrawCtx& c, const TLVertex& v, PVert& p, bool& guard) {
    if (!(v.rhw > 0.0f) || !FiniteFloat(v.rhw)) return false;
    const float limit = static_cast<float>(kGuardLimit);
    // Within the limit means finite; only the others need the check.
    guard = std::fabs(v.sx) <= limit && std::fabs(v.sy) <= limit;
    if (!guard && (!FiniteFloat(v.sx) || !FiniteFloat(v.sy))) return false;
    if (guard) {
        // Scaling by 16 is exact; the conversion rounds to the nearest 1/16 (ties to even).
        p.X = _mm_cvtss_si32(_mm_set_ss(v.sx * static_cast<float>(kSub)));
        p.Y = _mm_cvtss_si32(_mm_set_ss(v.sy * static_cast<float>(kSub)));
    }
    p.a[kZ] = v.sz;
    p.a[kQ] = v.rhw;
    if (c.textured) {
        const float w = c.perspective ? v.rhw : 1.0f;
        p.a[kU] = v.tu * w * c.tex.fwidth;
        p.a[kV] = v.tv * w * c.tex.fheight;
    } else {
        p.a[kU] = p.a[kV] = 0.0f;
    }
    p.color = v.color;
    p.specular = v.specular;
    return true;
}

// Twice the triangle's signed area, in 1/256 pixels; positive is clockwise on the screen (y grows
// downward).
inline int64_t SignedArea(const PVert& a, const PVert& b, const PVert& d) {
    return static_cast<int64_t>(b.X - a.X) * (d.Y - a.Y) -
           static_cast<int64_t>(b.Y - a.Y) * (d.X - a.X);
}

// Whether a triangle of this signed area can draw: it has an area and is not culled.
inline bool AreaDraws(const DrawCtx& c, int64_t area) {
    return area != 0 && !(c.cull == Cull::Clockwise && area > 0) &&
           !(c.cull == Cull::CounterClockwise && area < 0);
}

// Sets up one triangle whose vertices lie within the guard limit; false when it draws nothing
// (culled, without area, or outside the clip).
bool SetupTriangle(const DrawCtx& c, const PVert& a, const PVert& b, const PVert& d,
                   uint32_t flatColor, uint32_t flatSpecular, TriSetup& t);

// A triangle's colour fields (constant colours, blending, which planes it needs) from its
// vertices' colours; the same whichever of the two windings the vertices come in.
void SetColours(const DrawCtx& c, const uint32_t (&color)[3], const uint32_t (&specular)[3],
                uint32_t flatColor, uint32_t flatSpecular, TriSetup& t);

// The colour planes a triangle with colour planes has: k0 to k1 inclusive.
inline void ColourPlanes(const TriSetup& t, int& k0, int& k1) {
    k0 = t.diffusePlanes ? kR : kSR;
    k1 = t.specularPlanes ? kSB : kA;
}

}  // namespace runtime::raster::detail
