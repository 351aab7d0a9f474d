// Set-up of several triangles of one draw context at once, one triangle a lane: 8 with AVX2, 4
// with SSE2. Each lane does SetupTriangle's integer and float operations in SetupTriangle's
// order, so it accepts the same triangles and writes the same records, bit for bit; SetupTriangle
// stays the reference and sets up what the lanes do not take (a lone triangle, the pieces of a
// guard-clipped one, the scalar path).
#pragma once

#include <cstdint>

#include "raster/Setup.h"

namespace runtime::raster::detail {

constexpr int kMaxLanes = 8;

// The lanes' triangles, as SetupTriangle's arguments, one lane each (lanes n and up unused).
struct LaneBatch {
    int n = 0;
    // Some lane's triangle has colour planes (its diffuse or specular colours vary).
    bool colourPlanes = false;
    alignas(32) int32_t X[3][kMaxLanes], Y[3][kMaxLanes];
    alignas(32) float a[3][4][kMaxLanes];  // kZ..kV
    alignas(32) uint32_t color[3][kMaxLanes], specular[3][kMaxLanes];
    uint32_t flatColor[kMaxLanes], flatSpecular[kMaxLanes];

    // Appends a triangle; the batch must have room.
    void Add(const DrawCtx& c, const PVert& v0, const PVert& v1, const PVert& v2,
             uint32_t flatDiffuse, uint32_t flatSpec);
    // Lane k's vertex j, as it was added.
    PVert Vertex(int k, int j) const;
};

// What the lanes computed: which triangles are drawn, and the parts of their records that are
// the same for every lane, by lane.
struct LaneResult {
    uint32_t accepted = 0;  // bit k: lane k's triangle draws something
    alignas(32) int32_t xo[kMaxLanes], yo[kMaxLanes], x1[kMaxLanes], y1[kMaxLanes];
    alignas(32) int32_t fits32[kMaxLanes];  // all ones when it fits
    alignas(32) int64_t dEx[3][kMaxLanes], dEy[3][kMaxLanes], e00[3][kMaxLanes];
    alignas(32) float a00[kAttrCount][kMaxLanes], ddx[kAttrCount][kMaxLanes],
        ddy[kAttrCount][kMaxLanes];
};

// Set up the batch's lanes (SetupLanesFn); the colour planes only when the batch has some.
void SetupLanesSse2(const DrawCtx& c, const LaneBatch& b, LaneResult& r);
void SetupLanesAvx2(const DrawCtx& c, const LaneBatch& b, LaneResult& r);

// Gives c the lane set-up of the path (c.setupLanes, c.lanes), or none where triangles are set
// up one at a time: the scalar path, and clips so large that 16 xo would not fit in 32 bits.
void SelectSetupLanes(Path path, DrawCtx& c);

// Fewer triangles than this are set up one at a time: the lanes' fixed cost is not repaid.
constexpr int kMinLaneTriangles = 3;

// Writes accepted lane k's record, as SetupTriangle would have written it.
void WriteLane(const DrawCtx& c, const LaneBatch& b, const LaneResult& r, int k, TriSetup& t);

}  // namespace runtime::raster::detail
