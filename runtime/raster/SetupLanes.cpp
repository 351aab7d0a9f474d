#include "raster/SetupLanes.h"

namespace runtime::raster::detail {

namespace {

// xo and yo times 16, less a vertex coordinate, must fit in 32 bits.
constexpr int kLaneClipLimit = 1 << 22;

}  // namespace

void LaneBatch::Add(const DrawCtx& c, const PVert& v0, const PVert& v1, const PVert& v2,
                    uint32_t flatDiffuse, uint32_t flatSpec) {
    const int k = n++;
    const PVert* v[3] = {&v0, &v1, &v2};
    for (int j = 0; j < 3; ++j) {
        X[j][k] = v[j]->X;
        Y[j][k] = v[j]->Y;
        for (int i = 0; i < 4; ++i) a[j][i][k] = v[j]->a[i];
        color[j][k] = v[j]->color;
        specular[j][k] = v[j]->specular;
    }
    flatColor[k] = flatDiffuse;
    flatSpecular[k] = flatSpec;
    // As SetColours decides the planes.
    colourPlanes |= c.gouraud && ((v0.color != v1.color || v1.color != v2.color) ||
                                  (c.specular && (v0.specular != v1.specular ||
                                                  v1.specular != v2.specular)));
}

PVert LaneBatch::Vertex(int k, int j) const {
    PVert p;
    p.X = X[j][k];
    p.Y = Y[j][k];
    for (int i = 0; i < 4; ++i) p.a[i] = a[j][i][k];
    p.color = color[j][k];
    p.specular = specular[j][k];
    return p;
}

void WriteLane(const DrawCtx& c, const LaneBatch& b, const LaneResult& r, int k, TriSetup& t) {
    t.xo = r.xo[k], t.yo = r.yo[k], t.x1 = r.x1[k], t.y1 = r.y1[k];
    t.fits32 = r.fits32[k] != 0;
    for (int i = 0; i < 3; ++i) {
        t.dEx[i] = r.dEx[i][k];
        t.dEy[i] = r.dEy[i][k];
        t.e00[i] = r.e00[i][k];
    }
    const uint32_t color[3] = {b.color[0][k], b.color[1][k], b.color[2][k]};
    const uint32_t specular[3] = {b.specular[0][k], b.specular[1][k], b.specular[2][k]};
    SetColours(c, color, specular, b.flatColor[k], b.flatSpecular[k], t);
    for (int i = kZ; i <= kV; ++i) {
        t.a00[i] = r.a00[i][k];
        t.ddx[i] = r.ddx[i][k];
        t.ddy[i] = r.ddy[i][k];
    }
    if (t.diffusePlanes || t.specularPlanes) {
        int k0, k1;
        ColourPlanes(t, k0, k1);
        for (int i = k0; i <= k1; ++i) {
            t.a00[i] = r.a00[i][k];
            t.ddx[i] = r.ddx[i][k];
            t.ddy[i] = r.ddy[i][k];
        }
    }
}

void SelectSetupLanes(Path path, DrawCtx& c) {
    c.setupLanes = nullptr;
    c.lanes = 0;
    if (path == Path::Scalar || c.clipR > kLaneClipLimit || c.clipB > kLaneClipLimit) return;
    if (path != Path::Sse2 && HasAvx2()) {
        c.setupLanes = SetupLanesAvx2;
        c.lanes = 8;
    } else {
        c.setupLanes = SetupLanesSse2;
        c.lanes = 4;
    }
}

}  // namespace runtime::raster::detail
