// Camera arithmetic shared by the viewer's frame, its reference-view tables and the tool that
// makes the reference photographs: the photographs fit the geometry only because all three pass
// through exactly these operations.
#pragma once

struct Vec3 {
    double x, y, z;
};

namespace camera {

// Ry(-roll) * Rx(pitch) * Rz(yaw), row-major.
void BuildRotation(double pitch, double roll, double yaw, double rot[3][3]);

// out = rot * in, each row summed as y term + z term, then the x term.
void Rotate(const double rot[3][3], const Vec3& in, Vec3& out);

// Perspective projection of a rotated point: screen x and y in whole pixels (held as doubles),
// scaled depth in z. A finite quotient beyond int is clamped; a non-finite one gives 0.
void Project(const Vec3& in, double camX, double camY, double camZ, int width, int height,
             Vec3& out);

// Converts a double to int by truncation toward zero, clamping what int cannot hold and giving
// 0 for NaN and infinities.
int TruncToInt(double v);

}  // namespace camera
