// Triangles reaching far beyond the target are cut down before set-up. The cut is made in the
// homogeneous space the vertices were projected from (w = 1 / rhw), so the pieces keep the
// original triangle's screen edges and its perspective-correct attributes.
#include "raster/GuardClip.h"

#include <cmath>

namespace runtime::raster::detail {

namespace {

struct HVert {
    double X, Y, W, Z;         // clip space: screen x = X / W
    double u, v;               // linear in clip space
    double col[8];             // diffuse b g r a, specular b g r a: linear on the screen
    const TLVertex* original;  // set while the vertex is one of the triangle's own
};

constexpr int kMaxPoly = kMaxGuardPolygon;

HVert FromTL(const TLVertex& t) {
    HVert h;
    h.original = &t;
    h.W = 1.0 / static_cast<double>(t.rhw);
    h.X = t.sx * h.W;
    h.Y = t.sy * h.W;
    h.Z = t.sz * h.W;
    h.u = t.tu;
    h.v = t.tv;
    for (int i = 0; i < 4; ++i) {
        h.col[i] = Channel(t.color, i);
        h.col[4 + i] = Channel(t.specular, i);
    }
    return h;
}

// Signed distance to clip plane p (0..3: x >= -G, x <= G, y >= -G, y <= G), inside >= 0.
double Distance(const HVert& h, int p) {
    switch (p) {
    case 0: return h.X + kGuardClip * h.W;
    case 1: return kGuardClip * h.W - h.X;
    case 2: return h.Y + kGuardClip * h.W;
    default: return kGuardClip * h.W - h.Y;
    }
}

HVert Lerp(const HVert& a, const HVert& b, double t) {
    HVert r;
    r.original = nullptr;
    r.X = a.X + (b.X - a.X) * t;
    r.Y = a.Y + (b.Y - a.Y) * t;
    r.W = a.W + (b.W - a.W) * t;
    r.Z = a.Z + (b.Z - a.Z) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    // The screen position moves by t * wb / w along the edge, and so do screen-linear colours.
    const double s = r.W > 0 ? t * b.W / r.W : t;
    for (int i = 0; i < 8; ++i) r.col[i] = a.col[i] + (b.col[i] - a.col[i]) * s;
    return r;
}

uint32_t PackChannels(const double* c) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const double v = c[i] < 0 ? 0 : (c[i] > 255 ? 255 : c[i]);
        out |= static_cast<uint32_t>(v + 0.5) << (8 * i);
    }
    return out;
}

TLVertex ToTL(const HVert& h) {
    // A vertex of the triangle stays exactly as given, so that its edges meet the neighbours'.
    if (h.original) return *h.original;
    TLVertex t;
    t.sx = static_cast<float>(h.X / h.W);
    t.sy = static_cast<float>(h.Y / h.W);
    t.sz = static_cast<float>(h.Z / h.W);
    t.rhw = static_cast<float>(1.0 / h.W);
    t.tu = static_cast<float>(h.u);
    t.tv = static_cast<float>(h.v);
    t.color = PackChannels(h.col);
    t.specular = PackChannels(h.col + 4);
    return t;
}

}  // namespace

int GuardClip(const DrawCtx& c, const TLVertex& a, const TLVertex& b, const TLVertex& d,
              PVert (&pv)[kMaxGuardPolygon]) {
    HVert poly[kMaxPoly], next[kMaxPoly];
    poly[0] = FromTL(a);
    poly[1] = FromTL(b);
    poly[2] = FromTL(d);
    int n = 3;
    for (int p = 0; p < 4 && n > 0; ++p) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const HVert& cur = poly[i];
            const HVert& nxt = poly[(i + 1) % n];
            const double dc = Distance(cur, p), dn = Distance(nxt, p);
            if (dc >= 0) next[m++] = cur;
            // The cut is always computed from the inside end, so that the two triangles sharing
            // an edge cut it at the very same point.
            if ((dc >= 0) != (dn >= 0) && m < kMaxPoly)
                next[m++] = dc >= 0 ? Lerp(cur, nxt, dc / (dc - dn))
                                    : Lerp(nxt, cur, dn / (dn - dc));
        }
        n = m;
        for (int i = 0; i < n; ++i) poly[i] = next[i];
    }
    if (n < 3) return 0;

    for (int i = 0; i < n; ++i) {
        bool guard = false;
        if (!PrepareVertex(c, ToTL(poly[i]), pv[i], guard) || !guard) return 0;
    }
    return n;
}

}  // namespace runtime::raster::detail
