#include "photograph/PhotoCamera.h"

#include "photograph/VecMath.h"
#include "scene/SceneGeometry.h"

namespace photo {

namespace {

// Focal length of the viewer's projection in pixels (80 / 0.1), and the projection span that a
// texture coordinate range of 1 covers.
constexpr double kFocal = 800.0;
constexpr double kSpan = 512.0;

// rot is orthonormal, so its transpose takes rotated space back to scene space.
Vec3 ToScene(const double rot[3][3], const Vec3& v) {
    return {rot[0][0] * v.x + rot[1][0] * v.y + rot[2][0] * v.z,
            rot[0][1] * v.x + rot[1][1] * v.y + rot[2][1] * v.z,
            rot[0][2] * v.x + rot[1][2] * v.y + rot[2][2] * v.z};
}

}  // namespace

PhotoCamera MakePhotoCamera(int view) {
    PhotoCamera cam{};
    camera::BuildRotation(scene::kViewPreset.pitch[view], 0.0, scene::kViewPreset.yaw[view],
                          cam.rot);
    cam.camY = scene::kViewPreset.camY[view];
    cam.position = ToScene(cam.rot, Vec3{0.0, cam.camY, 0.0});
    return cam;
}

Ray PixelRay(const PhotoCamera& cam, double px, double py, int width, int height) {
    // Offsets from the centre of the view in projection pixels; the viewer puts a rotated point
    // at offset 800 x' / (y' - camY), so the ray runs along (ox / 800, 1, oz / 800).
    const double ox = (px / width - 0.5) * kSpan;
    const double oz = (py / height - 0.5) * kSpan;
    const Vec3 dir = ToScene(cam.rot, Vec3{ox / kFocal, 1.0, oz / kFocal});
    return Ray{cam.position, Normalize(dir)};
}

}  // namespace photo
