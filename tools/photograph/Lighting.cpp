#include "photograph/Lighting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "photograph/Design.h"
#include "photograph/VecMath.h"

namespace photo {

namespace {

constexpr double kPi = std::numbers::pi;

struct KeyLight {
    Vec3 centre;
    Vec3 axis;  // from the light towards the scene origin
    Vec3 u, v;  // the disc's plane
    double radius;
    double distance;  // from the origin, where its irradiance is `intensity`
    double intensity;
};

Vec3 FromAngles(double azimuthDeg, double elevationDeg, double dist) {
    const double a = azimuthDeg * kPi / 180.0, e = elevationDeg * kPi / 180.0;
    return Vec3{std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)} * dist;
}

const KeyLight& Key() {
    static const KeyLight key = [] {
        KeyLight k{};
        k.distance = 32.0;
        k.centre = FromAngles(222.0, 56.0, k.distance);
        k.axis = Normalize(k.centre * -1.0);
        // Any two unit vectors across the axis.
        k.u = Normalize(Vec3{-k.axis.y, k.axis.x, 0.0});
        k.v = Vec3{k.axis.y * k.u.z - k.axis.z * k.u.y, k.axis.z * k.u.x - k.axis.x * k.u.z,
                   k.axis.x * k.u.y - k.axis.y * k.u.x};
        k.radius = 2.6;
        k.intensity = 1.5;
        return k;
    }();
    return key;
}

const Vec3& FillDirection() {
    static const Vec3 d = Normalize(FromAngles(42.0, 28.0, 1.0));
    return d;
}

constexpr double kFillIntensity = 0.3;
constexpr double kSkyIntensity = 0.3;

double SmoothStep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Light that sky and walls cannot reach into corners: the floor round the cylinder's foot, the
// wall's foot, the lid under its lip.
double AmbientOcclusion(const Hit& hit) {
    const Vec3& p = hit.point;
    const double rho = std::hypot(p.x, p.y);
    switch (hit.surface) {
    case Surface::Floor: return rho > kRadius ? 1.0 - 0.6 * std::exp(-(rho - kRadius) / 0.55) : 0.4;
    case Surface::Wall: return 1.0 - 0.5 * std::exp(-p.z / 0.45);
    case Surface::Lid: return 1.0 - 0.55 * std::exp(-(kInnerRadius - rho) / 0.1);
    case Surface::WallInside: return 0.55;
    default: return 1.0;
    }
}

}  // namespace

double KeyVisibility(const Vec3& p, const Vec3& normal, Rng& rng, int samples) {
    const KeyLight& k = Key();
    const Vec3 origin = p + normal * 1e-5;
    int visible = 0;
    for (int i = 0; i < samples; ++i) {
        // A uniform point of the disc, by rejection from its square.
        double du, dv;
        do {
            du = 2.0 * rng.Next() - 1.0;
            dv = 2.0 * rng.Next() - 1.0;
        } while (du * du + dv * dv > 1.0);
        const Vec3 target = k.centre + k.u * (k.radius * du) + k.v * (k.radius * dv);
        const Vec3 d = target - origin;
        const double len = Length(d);
        if (!Occluded(Ray{origin, d * (1.0 / len)}, 1e-5, len)) ++visible;
    }
    return static_cast<double>(visible) / samples;
}

Rgb Shade(const Hit& hit, const Vec3& toEye, Rng& rng, int shadowSamples) {
    const Material m = MaterialAt(hit);
    const Vec3& n = hit.normal;
    const KeyLight& k = Key();

    // Key light, from the disc's centre for direction and falloff; its disc only for the shadow.
    const Vec3 toKey = k.centre - hit.point;
    const double dist = Length(toKey);
    const Vec3 l = toKey * (1.0 / dist);
    const double cosN = Dot(n, l);
    Rgb key;
    if (cosN > 0.0) {
        const double spot = SmoothStep(std::cos(48.0 * kPi / 180.0), std::cos(20.0 * kPi / 180.0),
                                       -Dot(l, k.axis));
        const double e = k.intensity * (k.distance * k.distance) / (dist * dist) * spot *
                         KeyVisibility(hit.point, n, rng, shadowSamples);
        const Vec3 h = Normalize(l + toEye);
        const double highlight = m.specular * (m.shininess + 8.0) / 8.0 *
                                 std::pow(std::max(0.0, Dot(n, h)), m.shininess);
        const Rgb warm{1.0, 0.93, 0.82};  // a tungsten-ish key against a cool sky
        key = (m.albedo + m.highlight * highlight) * warm * (e * cosN);
    }

    const double fill = kFillIntensity * std::max(0.0, Dot(n, FillDirection()));
    // Sky from above, light bounced off the floor from below.
    const double sky = kSkyIntensity * (0.6 + 0.4 * n.z) * AmbientOcclusion(hit);
    const Rgb cool{0.82, 0.9, 1.08};
    return key + m.albedo * cool * (fill + sky);
}

}  // namespace photo
