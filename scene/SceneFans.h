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

inline Vec3 PointOf(const PointRef& p) {
    switch (p.kind) {
    case PointKind::Floor: return FloorPoint(p.a, p.b);
    case PointKind::Cylinder: return CylinderPoint(p.a, p.b);
    case PointKind::Lid: break;
    }
    return LidCentre();
}

// visit(const PointRef&, const Vec3&) for every scene point: the floor row by row, the lid
// centre, the cylinder ring by ring.
template <class Visit>
void ForEachPoint(Visit&& visit) {
    for (int j = 0; j < kFloorSize; j++)
        for (int k = 0; k < kFloorSize; k++)
            visit(PointRef{PointKind::Floor, j, k}, FloorPoint(j, k));
    visit(PointRef{PointKind::Lid, 0, 0}, LidCentre());
    for (int r = 0; r < kRings; r++)
        for (int s = 0; s < kSegments; s++)
            visit(PointRef{PointKind::Cylinder, r, s}, CylinderPoint(r, s));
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
