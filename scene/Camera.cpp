/*
 * Builds a rotation matrix, applies it to points and projects the results to whole pixels. Points
 * go through Rotate before Project, which takes y as the depth axis and subtracts the camera
 * position after the rotation.
 */
#include "scene/Camera.h"

#include <cmath>
#include <limits>

namespace camera {

void BuildRotation(double pitch, double roll, double yaw, double rot[3][3]) {
    const double sp = std::sin(pitch), cp = std::cos(pitch);
    const double sr = std::sin(roll), cr = std::cos(roll);
    const double sy = std::sin(yaw), cy = std::cos(yaw);
    rot[0][0] = cr * cy - sp * sr * sy;
    rot[0][1] = -cr * sy - sp * sr * cy;
    rot[0][2] = -cp * sr;
    rot[1][0] = cp * sy;
    rot[1][1] = cp * cy;
    rot[1][2] = -sp;
    rot[2][0] = sr * cy + sp * cr * sy;
    rot[2][1] = sp * cr * cy - sr * sy;
    rot[2][2] = cp * cr;
}

// in and out must be different objects, since out.x is written before the later rows read in.x.
void Rotate(const double rot[3][3], const Vec3& in, Vec3& out) {
    out.x = rot[0][1] * in.y + rot[0][2] * in.z + rot[0][0] * in.x;
    out.y = rot[1][1] * in.y + rot[1][2] * in.z + rot[1][0] * in.x;
    out.z = rot[2][1] * in.y + rot[2][2] * in.z + rot[2][0] * in.x;
}

int TruncToInt(double v) {
    if (!std::isfinite(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    // Clamping comes before the cast, which is undefined for values int cannot hold.
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

void Project(const Vec3& in, double camX, double camY, double camZ, int width, int height,
             Vec3& out) {
    // A point 100 beyond the camera gets d = 10, so an x offset of 5 lands 5 * 80 / 10 = 40 pixels
    // right of centre, at 360 for a width of 640.
    const double d = (in.y - camY) * 0.1;
    out.z = d;
    const int hw = width / 2;
    const int hh = height / 2;
    out.x = static_cast<double>(TruncToInt((in.x - camX) * 80.0 / d + hw));
    out.y = static_cast<double>(TruncToInt((in.z - camZ) * 80.0 / d + hh));
}

}  // namespace camera
