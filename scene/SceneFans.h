// The order in which the scene is walked: its points, as the reference tables and the frame
// project them, and the fans each texture draws, as the frame draws them.
#pragma once

#include <cstdint>

#include "scene/SceneGeometry.h"
#include "scene/TextureAssignment.h"

namespace scene {

enum class PointKind : std::uint8_t { Floor, Cylinder, Lid };

// A scene point by its indices: floor (row j, column k), cylinder (ring r, segment s), or the
// lid centre (no indices).
struct PointRef {
    PointKind kind;
    int a, b;
};

struct FanRef {
    int count;  // 3 or 4
    PointRef corner[4];
};

// One value per scene point, laid out as the points are indexed: floor (row, column), the lid
// centre, cylinder (ring, segment).
template <class T>
struct PointTable {
    T floor[kFloorSize][kFloorSize];
    T lid;
    T cyl[kRings][kSegments];

    T& At(const PointRef& p) { return *Entry(this, p); }
    const T& At(const PointRef& p) const { return *Entry(this, p); }

private:
    template <class Table>
    static auto Entry(Table* table, const PointRef& p) -> decltype(&table->lid) {
        switch (p.kind) {
        case PointKind::Floor: return &table->floor[p.a][p.b];
        case PointKind::Cylinder: return &table->cyl[p.a][p.b];
        case PointKind::Lid: break;
        }
        return &table->lid;
    }
};

// visit(const PointRef&, const Vec3&) for every scene point: the floor row by row, the lid
// centre, the cylinder ring by ring.
template <class Visit>
void ForEachPoint(Visit&& visit) {
    for (int j = 0; j < kFloorSize; j++)
        for (int k = 0; k < kFloorSize; k++)
            visit(PointRef{PointKind::Floor, j, k}, FloorPoint(j, k));
    visit(PointRef{PointKind::Lid, 0, 0}, LidCentre());
    // Every ring has the same 40 directions: their sines and cosines are taken once.
    Vec3 segment[kSegments];
    for (int s = 0; s < kSegments; s++) segment[s] = SegmentPoint(s);
    for (int r = 0; r < kRings; r++) {
        const double height = RingHeight(r);
        for (int s = 0; s < kSegments; s++)
            visit(PointRef{PointKind::Cylinder, r, s}, Vec3{segment[s].x, segment[s].y, height});
    }
}

// draw(const FanRef&) for every fan that `texture` dresses under `owner`, in the frame's order:
// the lid from its centre down to ring 38, the wall quads ring by ring, the floor quads row by
// row. Over the four textures every fan comes exactly once.
template <class Draw>
void ForEachFan(const TextureAssignment& owner, int texture, Draw&& draw) {
    constexpr PointKind kCyl = PointKind::Cylinder;
    constexpr PointKind kFloor = PointKind::Floor;
    if (owner.lid == texture) {
        for (int s = 0; s < kSegments; s++) {
            const int t = NextSegment(s);
            draw(FanRef{3, {{PointKind::Lid, 0, 0}, {kCyl, kLidRing, s}, {kCyl, kLidRing, t}}});
        }
    }
    for (int r = 0; r < kRings - 1; r++) {
        for (int s = 0; s < kSegments; s++) {
            if (owner.segment[s] != texture) continue;
            const int t = NextSegment(s);
            draw(FanRef{4, {{kCyl, r, s}, {kCyl, r, t}, {kCyl, r + 1, t}, {kCyl, r + 1, s}}});
        }
    }
    for (int j = 0; j < kFloorSize - 1; j++) {
        if (owner.row[j] != texture) continue;
        for (int k = 0; k < kFloorSize - 1; k++)
            draw(FanRef{
                4,
                {{kFloor, j, k}, {kFloor, j, k + 1}, {kFloor, j + 1, k + 1}, {kFloor, j + 1, k}}});
    }
}

}  // namespace scene
