#include "viewer/IconDesign.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace viewer {

namespace {

// The design in the 32 x 32 picture's units: x to the right, y down, (0, 0) its top left corner.
struct Point {
    double x, y;
};

// The icon's colours, from its sixteen-colour palette.
constexpr std::uint32_t kBlack = 0x000000, kDarkRed = 0x800000, kDarkGreen = 0x008000,
                        kSilver = 0xC0C0C0, kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00,
                        kWhite = 0xFFFFFF;

// The floor: a quadrilateral seen from above at an angle, corners clockwise from the left.
constexpr std::array<Point, 4> kFloor{{{0.3, 20.2}, {14.0, 12.6}, {30.4, 15.2}, {19.6, 27.9}}};
constexpr double kGridLines = 5;  // lines each way
constexpr Point kLidCentre{16.0, 7.2};
constexpr double kRadiusX = 6.0, kLidRadiusY = 2.4, kBaseY = 19.8, kBaseRadiusY = 1.6;
constexpr Point kShadowCentre{24.6, 17.2};
constexpr double kShadowRadiusX = 3.2, kShadowRadiusY = 2.4;

double Cross(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Distance inside the floor from its nearest edge (negative outside).
double InsideFloor(Point p) {
    double nearest = 1e9;
    for (std::size_t i = 0; i < kFloor.size(); ++i) {
        const Point a = kFloor[i], b = kFloor[(i + 1) % kFloor.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        nearest = std::min(nearest, Cross(a, b, p) / length);
    }
    return nearest;
}

// The floor's own coordinates: 0 to 1 from the left corner towards the top and the bottom one.
Point FloorPlace(Point p) {
    const Point o = kFloor[0], u{kFloor[1].x - o.x, kFloor[1].y - o.y},
                v{kFloor[3].x - o.x, kFloor[3].y - o.y};
    const double det = u.x * v.y - u.y * v.x;
    const double dx = p.x - o.x, dy = p.y - o.y;
    return Point{(dx * v.y - dy * v.x) / det, (u.x * dy - u.y * dx) / det};
}

bool InEllipse(Point p, Point c, double rx, double ry) {
    const double x = (p.x - c.x) / rx, y = (p.y - c.y) / ry;
    return x * x + y * y <= 1.0;
}

// The colour at a point of the design, or -1 where it is transparent.
std::int64_t DesignAt(Point p) {
    const bool inBody = std::abs(p.x - kLidCentre.x) <= kRadiusX && p.y >= kLidCentre.y &&
                        (p.y <= kBaseY ||
                         InEllipse(p, {kLidCentre.x, kBaseY}, kRadiusX, kBaseRadiusY));
    const bool inLid = InEllipse(p, kLidCentre, kRadiusX, kLidRadiusY);
    if (inLid) {
        // A grey rim around a silver top, lit from the left.
        if (!InEllipse(p, kLidCentre, kRadiusX - 0.8, kLidRadiusY - 0.7)) return kGrey;
        return p.x < kLidCentre.x - 2.5 ? kWhite : kSilver;
    }
    if (inBody) {
        // The lit left side, the red front, the dark right side; a grey edge all round.
        const double across = p.x - (kLidCentre.x - kRadiusX);
        if (across < 0.6 || across > 2 * kRadiusX - 0.6) return kGrey;
        if (across < 3.0) return kWhite;
        if (across < 7.0) return kRed;
        return kDarkRed;
    }
    const double inside = InsideFloor(p);
    if (inside < 0) return -1;
    if (InEllipse(p, kShadowCentre, kShadowRadiusX, kShadowRadiusY)) return kBlack;
    if (inside < 0.7) return kGrey;
    const Point place = FloorPlace(p);
    auto onLine = [](double t) {
        const double f = t * kGridLines - std::floor(t * kGridLines);
        return f < 0.16 || f > 0.84;
    };
    return onLine(place.x) || onLine(place.y) ? kGreen : kDarkGreen;
}

}  // namespace

std::vector<std::uint32_t> DrawIconDesign(int size) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(std::max(0, size * size)), 0);
    // Each pixel is the mean of a few samples across it, so edges are smooth at any size.
    const int samples = size <= 32 ? 1 : 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{(x + (sx + 0.5) / samples) * 32.0 / size,
                                  (y + (sy + 0.5) / samples) * 32.0 / size};
                    const std::int64_t c = DesignAt(p);
                    if (c < 0) continue;
                    ++covered;
                    r += static_cast<double>((c >> 16) & 0xFF);
                    g += static_cast<double>((c >> 8) & 0xFF);
                    b += static_cast<double>(c & 0xFF);
                }
            if (covered == 0) continue;
            const auto channel = [covered](double sum) {
                return static_cast<std::uint32_t>(std::lround(sum / covered));
            };
            const auto alpha = static_cast<std::uint32_t>(
                std::lround(255.0 * covered / (samples * samples)));
            argb[static_cast<std::size_t>(y) * size + x] = (alpha << 24) | (channel(r) << 16) |
                                                           (channel(g) << 8) | channel(b);
        }
    return argb;
}

}  // namespace viewer
