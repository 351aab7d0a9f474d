// The fixed scene and its four reference poses. The frame and the reference-view tables generate
// the points from these same formulas, so each drawn vertex meets its stored texture coordinate.
#pragma once

#include "Camera.h"

namespace scene {

constexpr int kFloorSize = 20;     // floor points per row and per column
constexpr int kRings = 40;         // cylinder rings, bottom to top
constexpr int kSegments = 40;      // cylinder points per ring
constexpr int kViews = 4;          // reference poses, one per photograph
constexpr int kLidRing = 38;       // the ring the lid fans run down to

inline Vec3 FloorPoint(int j, int k) {
    return Vec3{(k - 10) * 1.5, (j - 10) * 1.5, 0.0};
}

Vec3 CylinderPoint(int r, int s);

inline Vec3 LidCentre() { return Vec3{0.0, 0.0, 7.975}; }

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

inline constexpr const char* kPhotographNames[kViews] = {"Quib1.bmp", "Quib2.bmp", "Quib3.bmp",
                                                        "Quib4.bmp"};

}  // namespace scene
