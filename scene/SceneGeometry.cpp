#include "scene/SceneGeometry.h"

#include <cmath>

namespace scene {

Vec3 SegmentPoint(int s) {
    // The constant is the eight-decimal value the tables were always built with, not full pi.
    const double theta = s * 3.14159265 * 0.05;
    return Vec3{2.0 * std::cos(theta), 2.0 * std::sin(theta), 0.0};
}

}  // namespace scene
