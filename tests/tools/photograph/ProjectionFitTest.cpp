// The photographs fit the viewer only if the ray caster is the exact inverse of the viewer's
// projection: a scene point that camera::Project sends to pixel (X, Y) must be seen inside that
// pixel's footprint, and inside no neighbour's.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "photograph/PhotoCamera.h"
#include "photograph/SceneModel.h"
#include "scene/Camera.h"
#include "scene/SceneGeometry.h"

namespace {

using photo::Surface;

constexpr int kSize = 512;

struct Target {
    std::string name;
    Vec3 point;
    Surface surface;
};

// Coordinates on the surface in which a pixel's footprint is a small convex quad.
struct Flat {
    double a, b;
};

Flat Flatten(const Vec3& p, Surface s, const Vec3& around) {
    if (s == Surface::Wall) {
        double d = std::atan2(p.y, p.x) - std::atan2(around.y, around.x);
        d = std::remainder(d, 2.0 * std::numbers::pi);
        return {d * photo::kRadius, p.z};
    }
    return {p.x, p.y};
}

// Whether the footprint of pixel (x, y), bounded by the rays through its corners, holds p.
bool PixelHolds(const photo::PhotoCamera& cam, int x, int y, const Target& t) {
    const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    Flat c[4];
    for (int i = 0; i < 4; ++i) {
        const photo::Ray ray = photo::PixelRay(cam, x + cx[i], y + cy[i], kSize, kSize);
        const photo::Hit hit = photo::TraceScene(ray, 1e-6, 1e9);
        if (hit.surface != t.surface) return false;
        c[i] = Flatten(hit.point, t.surface, t.point);
    }
    const Flat p = Flatten(t.point, t.surface, t.point);
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const Flat& a = c[i];
        const Flat& b = c[(i + 1) % 4];
        const double cross = (b.a - a.a) * (p.b - a.b) - (b.b - a.b) * (p.a - a.a);
        (cross >= 0.0 ? positive : negative)++;
    }
    return positive == 4 || negative == 4;
}

// Grid points the pose sees unhidden: the lid centre, the wall facing the camera and the floor
// on the camera's side of the cylinder.
std::vector<Target> VisibleTargets(const photo::PhotoCamera& cam) {
    std::vector<Target> out;
    out.push_back({"lid centre", scene::LidCentre(), Surface::Lid});
    const double hx = cam.position.x, hy = cam.position.y;
    const double hl = std::hypot(hx, hy);
    for (int r = 1; r <= scene::kLidRing; ++r) {
        for (int s = 0; s < scene::kSegments; ++s) {
            const Vec3 p = scene::CylinderPoint(r, s);
            const double ex = cam.position.x - p.x, ey = cam.position.y - p.y,
                         ez = cam.position.z - p.z;
            const double facing = (p.x * ex + p.y * ey) /
                                  (photo::kRadius * std::sqrt(ex * ex + ey * ey + ez * ez));
            if (facing > 0.3)
                out.push_back({"cylinder r" + std::to_string(r) + " s" + std::to_string(s), p,
                               Surface::Wall});
        }
    }
    for (int j = 0; j < scene::kFloorSize; ++j) {
        for (int k = 0; k < scene::kFloorSize; ++k) {
            const Vec3 p = scene::FloorPoint(j, k);
            // Past the tangent plane facing the camera nothing can stand between them.
            if ((p.x * hx + p.y * hy) / hl > photo::kRadius + 0.05)
                out.push_back(
                    {"floor j" + std::to_string(j) + " k" + std::to_string(k), p, Surface::Floor});
        }
    }
    return out;
}

// The viewer's screen position of p before it rounds to a whole pixel.
struct Unrounded {
    double x, y;
};
Unrounded ProjectUnrounded(const photo::PhotoCamera& cam, const Vec3& p) {
    Vec3 r;
    camera::Rotate(cam.rot, p, r);
    const double d = (r.y - cam.camY) * 0.1;
    return {r.x * 80.0 / d + kSize / 2, r.z * 80.0 / d + kSize / 2};
}

// Within this distance of a pixel edge, which pixel holds a point is a matter of rounding (the
// lid centre, on the middle column, lies exactly on one), and the corner-ray quad, straight
// where the wall curves, cannot settle it.
bool NearPixelEdge(const Unrounded& u) {
    constexpr double kMargin = 0.02;
    auto near = [](double v) { return std::fabs(v - std::round(v)) < kMargin; };
    return near(u.x) || near(u.y);
}

class ProjectionFit : public testing::TestWithParam<int> {};

TEST_P(ProjectionFit, ProjectedPixelAloneHoldsEachVisibleGridPoint) {
    const int view = GetParam();
    const photo::PhotoCamera cam = photo::MakePhotoCamera(view);
    int checked = 0, walls = 0, floors = 0, onEdge = 0;
    for (const Target& t : VisibleTargets(cam)) {
        if (NearPixelEdge(ProjectUnrounded(cam, t.point))) {
            ++onEdge;
            continue;
        }
        Vec3 rotated, screen;
        camera::Rotate(cam.rot, t.point, rotated);
        camera::Project(rotated, 0.0, cam.camY, 0.0, kSize, kSize, screen);
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        if (x < 1 || y < 1 || x >= kSize - 1 || y >= kSize - 1) continue;
        ++checked;
        walls += t.surface == Surface::Wall;
        floors += t.surface == Surface::Floor;
        EXPECT_TRUE(PixelHolds(cam, x, y, t)) << t.name << " at pixel " << x << "," << y;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                EXPECT_FALSE(PixelHolds(cam, x + dx, y + dy, t))
                    << t.name << " also in pixel " << x + dx << "," << y + dy;
            }
        }
    }
    EXPECT_LT(onEdge, checked / 10);
    // The poses see a good part of the grid; a selection gone empty would prove nothing.
    EXPECT_GT(walls, 300);
    EXPECT_GT(floors, 60);
    EXPECT_GT(checked, 400);
}

TEST_P(ProjectionFit, RayThroughUnroundedProjectionMeetsThePoint) {
    const photo::PhotoCamera cam = photo::MakePhotoCamera(GetParam());
    for (const Target& t : VisibleTargets(cam)) {
        const Unrounded u = ProjectUnrounded(cam, t.point);
        const photo::Ray ray = photo::PixelRay(cam, u.x, u.y, kSize, kSize);
        const photo::Hit hit = photo::TraceScene(ray, 1e-6, 1e9);
        ASSERT_EQ(hit.surface, t.surface) << t.name;
        // A ray through the lid's apex meets the cone in a double root, which double precision
        // places only to about the square root of its rounding error.
        const double tolerance = t.surface == Surface::Lid ? 1e-6 : 1e-9;
        EXPECT_NEAR(hit.point.x, t.point.x, tolerance) << t.name;
        EXPECT_NEAR(hit.point.y, t.point.y, tolerance) << t.name;
        EXPECT_NEAR(hit.point.z, t.point.z, tolerance) << t.name;
    }
}

TEST_P(ProjectionFit, PhotographSizeDoesNotChangeWhatTheCentreShows) {
    // The photograph spans the same 512 projection pixels at any size: the middle of a small
    // picture and of a full one look along the same ray.
    const photo::PhotoCamera cam = photo::MakePhotoCamera(GetParam());
    const photo::Ray full = photo::PixelRay(cam, 128.0, 384.0, kSize, kSize);
    const photo::Ray small = photo::PixelRay(cam, 16.0, 48.0, 64, 64);
    EXPECT_NEAR(full.dir.x, small.dir.x, 1e-12);
    EXPECT_NEAR(full.dir.y, small.dir.y, 1e-12);
    EXPECT_NEAR(full.dir.z, small.dir.z, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Poses, ProjectionFit, testing::Range(0, scene::kViews));

}  // namespace
