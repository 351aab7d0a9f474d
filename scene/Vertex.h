// The vertex and texture-coordinate rules: how a projected point becomes the screen part of a
// pre-transformed vertex, and how a point projected through a reference pose becomes its texture
// coordinate into that pose's photograph.
#pragma once

#include <cstdint>

#include "scene/Camera.h"

namespace scene {

// The part of a vertex that belongs to its point, whatever the texture: screen position, a
// hundredth of the scaled depth and the reciprocal of the scaled depth, in single precision.
struct ScreenPoint {
    float sx, sy, sz, rhw;
};

inline ScreenPoint ToScreen(const Vec3& projected) {
    return ScreenPoint{static_cast<float>(projected.x), static_cast<float>(projected.y),
                       static_cast<float>(projected.z * 0.01),
                       static_cast<float>(1.0 / projected.z)};
}

// Every vertex is opaque white, without a specular colour.
constexpr std::uint32_t kVertexColor = 0xFFFFFFFF;
constexpr std::uint32_t kVertexSpecular = 0;

// One unit of u or v spans 512 pixels of projection; the centre of the view maps to 0.5. size is
// the client width (for u) or height (for v) the point was projected at; its half is an integer.
inline double TexCoord(double screen, int size) { return (screen - size / 2) * 0.001953125 + 0.5; }

}  // namespace scene
