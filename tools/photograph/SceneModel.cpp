#include "photograph/SceneModel.h"

#include <cmath>

#include "photograph/VecMath.h"

namespace photo {

namespace {

struct Roots {
    int count = 0;
    double t[2]{};
};

// Real roots of a t^2 + b t + c = 0, ascending; a near zero falls back to the linear equation.
Roots SolveQuadratic(double a, double b, double c) {
    Roots r;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) {
            r.count = 1;
            r.t[0] = -c / b;
        }
        return r;
    }
    double disc = b * b - 4.0 * a * c;
    // A ray through the lid's apex touches the cone in a double root that rounding can push
    // below zero; without this it would slip through the apex into the cylinder.
    if (disc < 0.0 && disc > -1e-12 * (b * b + std::fabs(4.0 * a * c))) disc = 0.0;
    if (disc < 0.0) return r;
    const double s = std::sqrt(disc);
    // The stable form avoids cancellation for nearly tangent rays.
    const double q = -0.5 * (b + std::copysign(s, b));
    double t0 = q / a;
    double t1 = (q != 0.0) ? c / q : t0;
    if (t0 > t1) std::swap(t0, t1);
    r.count = 2;
    r.t[0] = t0;
    r.t[1] = t1;
    return r;
}

Vec3 At(const Ray& ray, double t) { return ray.origin + ray.dir * t; }

// Keeps a candidate if it is nearer than what the hit holds.
void Offer(Hit& best, Surface s, double t, const Vec3& p, const Vec3& n) {
    if (best.surface == Surface::None || t < best.t) best = Hit{s, t, p, n};
}

void TraceObject(const Ray& ray, double tMin, double tMax, Hit& best) {
    const Vec3& o = ray.origin;
    const Vec3& d = ray.dir;
    const double a = d.x * d.x + d.y * d.y;
    const double b = 2.0 * (o.x * d.x + o.y * d.y);
    const double oo = o.x * o.x + o.y * o.y;

    // Outer wall: only the root where the ray enters the cylinder.
    {
        const Roots r = SolveQuadratic(a, b, oo - kRadius * kRadius);
        if (r.count == 2) {
            const double t = r.t[0];
            const Vec3 p = At(ray, t);
            if (t > tMin && t < tMax && p.z >= 0.0 && p.z <= kWallTop)
                Offer(best, Surface::Wall, t, p, Vec3{p.x / kRadius, p.y / kRadius, 0.0});
        }
    }
    // Inside of the lip, above the lid: the root where the ray leaves the inner cylinder.
    {
        const Roots r = SolveQuadratic(a, b, oo - kInnerRadius * kInnerRadius);
        if (r.count == 2) {
            const double t = r.t[1];
            const Vec3 p = At(ray, t);
            if (t > tMin && t < tMax && p.z >= LidHeight(kInnerRadius) && p.z <= kWallTop)
                Offer(best, Surface::WallInside, t, p,
                      Vec3{-p.x / kInnerRadius, -p.y / kInnerRadius, 0.0});
        }
    }
    // Top of the lip.
    if (std::fabs(d.z) > 1e-12) {
        const double t = (kWallTop - o.z) / d.z;
        const Vec3 p = At(ray, t);
        const double rho2 = p.x * p.x + p.y * p.y;
        if (t > tMin && t < tMax && rho2 >= kInnerRadius * kInnerRadius &&
            rho2 <= kRadius * kRadius)
            Offer(best, Surface::WallTop, t, p, Vec3{0.0, 0.0, d.z < 0.0 ? 1.0 : -1.0});
    }
    // Lid: the cone z = apex - slope * rho, i.e. slope^2 rho^2 = (apex - z)^2 with z <= apex.
    {
        const double k2 = kLidSlope * kLidSlope;
        const double w = kLidApex - o.z;
        const Roots r = SolveQuadratic(k2 * a - d.z * d.z, k2 * b + 2.0 * w * d.z, k2 * oo - w * w);
        for (int i = 0; i < r.count; ++i) {
            const double t = r.t[i];
            if (t <= tMin || t >= tMax) continue;
            const Vec3 p = At(ray, t);
            const double rho = std::sqrt(p.x * p.x + p.y * p.y);
            if (p.z > kLidApex + 1e-9 || rho > kInnerRadius) continue;
            Vec3 n{0.0, 0.0, 1.0};
            if (rho > 1e-12) n = Normalize(Vec3{kLidSlope * p.x / rho, kLidSlope * p.y / rho, 1.0});
            if (Dot(n, d) > 0.0) n = n * -1.0;
            Offer(best, Surface::Lid, t, p, n);
            break;  // roots ascend: the first valid one is the nearer
        }
    }
}

}  // namespace

Hit TraceScene(const Ray& ray, double tMin, double tMax) {
    Hit best;
    TraceObject(ray, tMin, tMax, best);
    if (std::fabs(ray.dir.z) > 1e-12) {
        const double t = -ray.origin.z / ray.dir.z;
        if (t > tMin && t < tMax) {
            const Vec3 p = At(ray, t);
            Offer(best, Surface::Floor, t, Vec3{p.x, p.y, 0.0},
                  Vec3{0.0, 0.0, ray.dir.z < 0.0 ? 1.0 : -1.0});
        }
    }
    return best;
}

bool Occluded(const Ray& ray, double tMin, double tMax) {
    // Everything within the outer radius up to the lid's rim is solid (rays never get inside),
    // so most rays are settled by the outer cylinder alone.
    const Vec3& o = ray.origin;
    const Vec3& d = ray.dir;
    const double a = d.x * d.x + d.y * d.y;
    const Roots r = SolveQuadratic(a, 2.0 * (o.x * d.x + o.y * d.y),
                                   o.x * o.x + o.y * o.y - kRadius * kRadius);
    if (r.count < 2) return false;
    const double t0 = std::fmax(r.t[0], tMin), t1 = std::fmin(r.t[1], tMax);
    if (t0 >= t1) return false;
    const double z0 = o.z + d.z * t0, z1 = o.z + d.z * t1;
    if (std::fmax(z0, z1) < 0.0 || std::fmin(z0, z1) > kLidApex) return false;
    if (std::fmin(z0, z1) <= kLidRimHeight && std::fmax(z0, z1) >= 0.0) return true;
    Hit h;
    TraceObject(ray, tMin, tMax, h);
    return h.surface != Surface::None;
}

}  // namespace photo
