// The physical object the photographs show: a thin-walled cylinder with a low conical lid sunk
// below its lip, standing on an unbounded floor. The lid has the viewer's own shape (apex above
// the centre, rim at the second-highest ring), so its re-projection fits from any camera.
#pragma once

#include "photograph/PhotoCamera.h"
#include "scene/Camera.h"

namespace photo {

constexpr double kRadius = 2.0;  // outer wall
constexpr double kWallThickness = 0.06;
constexpr double kInnerRadius = kRadius - kWallThickness;
constexpr double kWallTop = 7.8;       // the lip, the viewer's top ring
constexpr double kLidApex = 7.975;     // the viewer's lid centre
constexpr double kLidRimHeight = 7.6;  // the viewer's lid rim ring, at the outer radius
constexpr double kLidSlope = (kLidApex - kLidRimHeight) / kRadius;

// Height of the lid surface at distance rho from the axis.
inline double LidHeight(double rho) { return kLidApex - kLidSlope * rho; }

enum class Surface { None, Floor, Wall, WallTop, WallInside, Lid };

struct Hit {
    Surface surface = Surface::None;
    double t = 0.0;
    Vec3 point{};
    Vec3 normal{};  // unit, facing the side the ray came from
};

// Nearest surface along the ray with t in (tMin, tMax).
Hit TraceScene(const Ray& ray, double tMin, double tMax);

// Whether the object (the floor excluded) blocks the ray within (tMin, tMax).
bool Occluded(const Ray& ray, double tMin, double tMax);

}  // namespace photo
