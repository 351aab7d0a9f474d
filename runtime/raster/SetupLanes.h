// Set-up of several triangles of one draw context at once, one triangle a lane: 8 with AVX2, 4
// with SSE2. Each lane does SetupTriangle's integer and float operations in SetupTriangle's
// order, so it accepts the same triangles and writes the same records, bit for bit; SetupTriangle
// stays the reference and sets up what the lanes do not take (a few triangles alone, the pieces
// of a guard-clipped one, the scalar path).
#pragma once

#include <cstdint>

#include "raster/Setup.h"

namespace runtime::raster::detail {

constexpr int kMaxLanes = 8;

// The lanes' triangles, as SetupTriangle's arguments, one lane each (lanes n and up unused).
struct LaneBatch {
    int n = 0;
    // Some lane's triangle may have colour planes (its diffuse or specular colours vary).
    bool colourPlanes = false;
    // Lanes past n are set up too and dropped: they hold zeros or an earlier triangle, never
    // indeterminate values (nor slow denormals).
    PVert v[3][kMaxLanes] = {};
    uint32_t flatColor[kMaxLanes] = {}, flatSpecular[kMaxLanes] = {};

    // Appends a triangle; the batch must have room.
    void Add(const DrawCtx& c, const PVert& v0, const PVert& v1, const PVert& v2,
             uint32_t flatDiffuse, uint32_t flatSpec) {
        const int k = n++;
        v[0][k] = v0;
        v[1][k] = v1;
        v[2][k] = v2;
        flatColor[k] = flatDiffuse;
        flatSpecular[k] = flatSpec;
        colourPlanes |= c.gouraud && (v0.color != v1.color || v1.color != v2.color ||
                                      (c.specular &&
                                       (v0.specular != v1.specular || v1.specular != v2.specular)));
    }
    void Clear() {
        n = 0;
        colourPlanes = false;
    }
};

// Set up the batch's lanes (SetupLanesFn): lane k's record into out[k] (out holds kMaxLanes);
// the records of the lanes that draw are SetupTriangle's where the pixels use them.
uint32_t SetupLanesSse2(const DrawCtx& c, const LaneBatch& b, TriSetup* out);
uint32_t SetupLanesAvx2(const DrawCtx& c, const LaneBatch& b, TriSetup* out);

// Gives c the lane set-up of the path (c.setupLanes, c.lanes), or none where triangles are set
// up one at a time: the scalar path, and clips so large that 16 xo would not fit in 32 bits.
void SelectSetupLanes(Path path, DrawCtx& c);

// Fewer triangles than this are set up one at a time: the lanes' fixed cost is not repaid.
constexpr int kMinLaneTriangles = 4;

}  // namespace runtime::raster::detail
