// The fixed scene and its four reference poses. The frame, the reference-view tables, the tool
// that makes the photographs, the tests and the benchmarks all generate the points from these
// formulas, so each drawn vertex meets its stored texture coordinate.
#pragma once

#include "scene/Camera.h"

namespace scene {

constexpr int kFloorSize = 20;  // floor points per row and per column
constexpr int kRings = 40;      // cylinder rings, bottom to top
constexpr int kSegments = 40;   // cylinder points per ring
constexpr int kViews = 4;       // reference poses, one per photograph
constexpr int kLidRing = 38;    // the ring the lid fans run down to

inline Vec3 FloorPoint(int j, int k) { return Vec3{(k - 10) * 1.5, (j - 10) * 1.5, 0.0}; }

// Ring r's height, the whole number 8 r times 0.025.
inline double RingHeight(int r) { return (8 * r) * 0.025; }

// The point of segment s on ring 0; every ring has the same 40 directions.
Vec3 SegmentPoint(int s);

inline Vec3 CylinderPoint(int r, int s) {
    const Vec3 base = SegmentPoint(s);
    return Vec3{base.x, base.y, RingHeight(r)};
}

inline Vec3 LidCentre() { return Vec3{0.0, 0.0, 7.975}; }

// Where the next segment starts: segment 39 joins segment 0.
inline int NextSegment(int s) { return (s + 1) % kSegments; }

struct ViewPreset {
    double pitch[kViews];
    double yaw[kViews];
    double camY[kViews];
};

inline constexpr ViewPreset kViewPreset = {
    {-3.95, -3.8, -3.85, -3.9},
    {9.4, 11.0, 12.55, 14.05},
    {-39.0, -33.0, -39.0, -37.0},
};

// The view whose pose the user starts in: the camera keeps the last pose the tables were made in.
constexpr int kStartView = kViews - 1;

inline constexpr const char* kPhotographNames[kViews] = {"Quib1.bmp", "Quib2.bmp", "Quib3.bmp",
                                                         "Quib4.bmp"};

}  // namespace scene
