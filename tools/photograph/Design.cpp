/*
 * Computes the surface material at a hit point purely from its position, with no stored images.
 * MaterialAt picks a routine by surface; the wall asks LabelAt first and falls back to its bands
 * and bricks. Labels are placed by the azimuths of the photo cameras, and the same azimuths aim
 * the spokes on the lid. Variation comes from hashes and noise with fixed seeds, so a point gets
 * the same material in whichever photograph it appears.
 */
#include "photograph/Design.h"

#include <array>
#include <cmath>
#include <numbers>

#include "photograph/Glyphs.h"
#include "photograph/Noise.h"

namespace photo {

namespace {

constexpr double kPi = std::numbers::pi;

// Angle a - b brought into (-pi, pi].
double WrapAngle(double a) {
    // fmod keeps the sign of its first argument, so a negative remainder needs a full turn added.
    // For example 1.5 pi becomes 2.5 pi, then 0.5 pi, and comes out as -0.5 pi.
    a = std::fmod(a + kPi, 2.0 * kPi);
    if (a < 0.0) a += 2.0 * kPi;
    return a - kPi;
}

double Azimuth(const Vec3& p) { return std::atan2(p.y, p.x); }

// Label panel, in wall coordinates: s is arc length from the label's centre line, growing to
// the right as the photograph shows it (towards decreasing azimuth), z the height.
constexpr double kLabelHalfWidth = 1.3;
constexpr double kLabelBottom = 1.3;
constexpr double kLabelTop = 6.5;
constexpr double kLabelCorner = 0.3;
constexpr double kNumeralHeight = 3.0;
constexpr double kNumeralBase = 2.35;
constexpr double kNumeralHalfStroke = 0.065;  // in glyph units

// The wall's bands.
constexpr double kPlinthTop = 0.6;
constexpr double kBandBottom = 7.0;
constexpr double kBrickHeight = 0.4;
constexpr double kBrickDegrees = 18.0;
constexpr double kMortar = 0.05;

const Rgb kCream{0.78, 0.72, 0.58};
const Rgb kGold{0.62, 0.42, 0.13};
const Rgb kNavy{0.028, 0.045, 0.13};
const Rgb kCharcoal{0.035, 0.035, 0.04};
const Rgb kGoldSheen{0.9, 0.62, 0.22};

Material Gold() { return Material{kGold, 0.4, 40.0, kGoldSheen}; }

// Signed distance to a rounded rectangle centred on the origin.
double RoundedBox(double x, double y, double hw, double hh, double r) {
    // Measures against the box shrunk by r, then takes r off again, which rounds the corners. The
    // hypot term counts outside the shrunk box and the fmin term inside it. At the centre of a
    // label qx is -1.0 and qy is -2.3, so the result is -1.3: negative inside, by the distance to
    // the nearest side.
    const double qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    const double ox = std::fmax(qx, 0.0), oy = std::fmax(qy, 0.0);
    return std::hypot(ox, oy) + std::fmin(std::fmax(qx, qy), 0.0) - r;
}

// Worked out once, on first use, from the camera positions. Entry v belongs to pose v and so to
// label v + 1.
const std::array<double, 4>& LabelAzimuths() {
    static const std::array<double, 4> az = [] {
        std::array<double, 4> a{};
        for (int v = 0; v < 4; ++v) a[v] = Azimuth(MakePhotoCamera(v).position);
        return a;
    }();
    return az;
}

// Paints in layers, each overwriting the one before: cream paper, a thin frame, a bar below the
// numeral, then the numeral itself. Ink replaces only the albedo, so the highlight stays that of
// the paper.
Material LabelMaterial(int n, const Vec3& p) {
    const double s = WrapAngle(LabelAzimuth(n) - Azimuth(p)) * kRadius, z = p.z;
    const Rgb ink = LabelColour(n);
    const double cz = 0.5 * (kLabelBottom + kLabelTop);
    const double edge = -RoundedBox(s, z - cz, kLabelHalfWidth, 0.5 * (kLabelTop - kLabelBottom),
                                    kLabelCorner);  // depth inside the panel
    // Paper grain, faint.
    const double grain = 0.96 + 0.06 * Fbm(s * 9.0, z * 9.0, 11, 3);
    Material m{kCream * grain, 0.05, 30.0};
    if (edge > 0.11 && edge < 0.17) m.albedo = ink;
    if (std::fabs(s) < 0.95 && z > 1.68 && z < 1.9) m.albedo = ink;
    const GlyphPoint g = NumeralCoordinates(n, p);
    // Distance and half stroke are both in glyph units; with a numeral 3.0 high, 0.065 makes a
    // stroke reach 0.195 to either side of its line on the wall.
    if (DigitDistance(n, g.x, g.y) < kNumeralHalfStroke) m.albedo = ink;
    return m;
}

Material BrickMaterial(double theta, double z) {
    const double h = z - kPlinthTop;
    const int row = static_cast<int>(std::floor(h / kBrickHeight));
    const double zz = h - row * kBrickHeight;
    // Odd rows are shifted by half a brick, 9 degrees, to give a running bond.
    double deg = theta * 180.0 / kPi + ((row & 1) ? 0.5 * kBrickDegrees : 0.0);
    // The added turns make the angle positive before fmod, so the brick index counts up from 0.
    // Bricks of 18 degrees fit a full circle exactly 20 times; another width that does not divide
    // 360 would leave a cut brick at the seam.
    deg = std::fmod(deg + 720.0, 360.0);
    const int brick = static_cast<int>(deg / kBrickDegrees);
    const double along = (deg - brick * kBrickDegrees) * kPi / 180.0 * kRadius;
    const double length = kBrickDegrees * kPi / 180.0 * kRadius;
    // Each brick carries half the joint along each of its sides, so two neighbours together make
    // one joint of full width.
    const bool mortar = zz < 0.5 * kMortar || zz > kBrickHeight - 0.5 * kMortar ||
                        along < 0.5 * kMortar || along > length - 0.5 * kMortar;
    if (mortar) {
        const double n = 0.9 + 0.15 * Fbm(theta * 60.0, z * 30.0, 23, 2);
        return Material{Rgb{0.50, 0.47, 0.42} * n, 0.0, 1.0};
    }
    // Hashing the row and brick numbers, not the point, gives one brick a single brightness and
    // hue all over. Mixing the hash again draws a second value for the hue.
    const uint64_t hb = HashInts(row, brick, 5);
    const double value = 0.78 + 0.4 * UnitFromHash(hb);
    const double warm = UnitFromHash(Mix64(hb));
    const double speckle = 0.88 + 0.2 * Fbm(theta * 40.0, z * 20.0, 31, 3);
    const Rgb base = Mix(Rgb{0.42, 0.13, 0.06}, Rgb{0.46, 0.22, 0.10}, warm);
    return Material{base * (value * speckle), 0.03, 12.0};
}

Material WallMaterial(const Vec3& p) {
    const double theta = Azimuth(p);
    // The label must be tested before the bands, because its panel lies within the height range of
    // the bricks and would otherwise be covered by them.
    const int n = LabelAt(p);
    if (n != 0) return LabelMaterial(n, p);
    if (p.z < kPlinthTop) {
        if (p.z > kPlinthTop - 0.1 && p.z < kPlinthTop - 0.05) return Gold();
        return Material{kCharcoal, 0.12, 25.0};
    }
    if (p.z >= kBandBottom) {
        if (p.z > 7.22 && p.z < 7.34) return Gold();
        return Material{kNavy, 0.12, 25.0};
    }
    return BrickMaterial(theta, p.z);
}

Material LidMaterial(const Vec3& p) {
    const double rho = std::hypot(p.x, p.y);
    const double theta = Azimuth(p);
    // The gold hub and rings are tested before the spokes, so the ring at 1.3 runs unbroken across
    // the shafts.
    if (rho < 0.2 || (rho > 1.3 && rho < 1.38) || (rho > 1.8 && rho < 1.84)) return Gold();
    for (int n = 1; n <= 4; ++n) {
        const double d = WrapAngle(theta - LabelAzimuth(n));
        // Splits the point into distance along the spoke and distance to its side. Along is
        // negative on the far side of the lid, which keeps the spoke from appearing opposite its
        // label.
        const double along = rho * std::cos(d);
        const double across = std::fabs(rho * std::sin(d));
        const bool shaft = along > 0.35 && along < 1.5 && across < 0.06;
        // The head tapers to a point: its half-width is 0.165 at 1.45 and shrinks to 0 at 1.75.
        const bool head = along >= 1.45 && along < 1.75 && across < 0.55 * (1.75 - along);
        if (shaft || head) return Material{LabelColour(n), 0.1, 25.0};
    }
    const double sheen = 0.9 + 0.15 * Fbm(p.x * 6.0, p.y * 6.0, 41, 3);
    return Material{kNavy * sheen, 0.12, 25.0};
}

Material FloorMaterial(const Vec3& p) {
    const bool inside = p.x >= kFloorMin && p.x <= kFloorMax && p.y >= kFloorMin &&
                        p.y <= kFloorMax;
    if (!inside) {
        // A brass strip edging the tiles, then the studio's dark concrete.
        const double out = std::fmax(std::fmax(kFloorMin - p.x, p.x - kFloorMax),
                                     std::fmax(kFloorMin - p.y, p.y - kFloorMax));
        // out is the larger overshoot of the two axes, so the strip has square corners. A point at
        // x = 13.6 beside the tiles overshoots by 0.1 and is brass.
        if (out < 0.12) return Material{kGold * 0.8, 0.3, 30.0, kGoldSheen};
        const double n = 0.75 + 0.5 * Fbm(p.x * 0.7, p.y * 0.7, 53, 5);
        return Material{Rgb{0.05, 0.05, 0.055} * n, 0.02, 8.0};
    }
    const double fx = p.x - kFloorMin, fy = p.y - kFloorMin;
    // The floor is 28.5 across, which makes 19 whole tiles each way. A point exactly on the far
    // edge gets index 19 with offset 0, and so falls in the grout.
    const int i = static_cast<int>(std::floor(fx / kTileSize));
    const int j = static_cast<int>(std::floor(fy / kTileSize));
    const double lx = fx - i * kTileSize, ly = fy - j * kTileSize;
    const double grout = 0.035;
    if (lx < grout || lx > kTileSize - grout || ly < grout || ly > kTileSize - grout)
        return Material{Rgb{0.16, 0.15, 0.14}, 0.0, 1.0};
    const uint64_t ht = HashInts(i, j, 7);
    const double value = 0.93 + 0.12 * UnitFromHash(ht);
    // Soft veining, different in every tile.
    const double vein = Fbm(p.x * 1.3 + 3.0 * UnitFromHash(Mix64(ht)), p.y * 1.3, 61, 4);
    const double marble = 0.9 + 0.16 * vein;
    // Tiles alternate like a chessboard by the parity of i + j.
    const Rgb base = ((i + j) & 1) ? Rgb{0.36, 0.37, 0.37} : Rgb{0.68, 0.64, 0.55};
    return Material{base * (value * marble), 0.08, 60.0};
}

}  // namespace

// n must be 1 to 4, as it indexes the table directly.
double LabelAzimuth(int n) { return LabelAzimuths()[static_cast<size_t>(n - 1)]; }

Rgb LabelColour(int n) {
    static const Rgb colours[4] = {
        {0.62, 0.07, 0.04}, {0.05, 0.16, 0.55}, {0.05, 0.36, 0.12}, {0.80, 0.42, 0.03}};
    return colours[(n - 1) & 3];
}

GlyphPoint NumeralCoordinates(int n, const Vec3& p) {
    // Arc length from the label's centre line, growing towards falling azimuth: the poses see
    // the scene with that direction to the right.
    const double s = WrapAngle(LabelAzimuth(n) - Azimuth(p)) * kRadius;
    // One glyph unit is the numeral's height on both axes, which keeps its proportions. The centre
    // line lands on the middle of the glyph box, and z = 3.85 gives y = 0.5.
    return GlyphPoint{s / kNumeralHeight + 0.5 * kGlyphWidth,
                      (p.z - kNumeralBase) / kNumeralHeight};
}

int LabelAt(const Vec3& p) {
    // Heights off the panel are turned away before any angle is computed.
    if (p.z < kLabelBottom || p.z > kLabelTop) return 0;
    const double theta = Azimuth(p);
    const double cz = 0.5 * (kLabelBottom + kLabelTop);
    for (int n = 1; n <= 4; ++n) {
        const double s = WrapAngle(LabelAzimuth(n) - theta) * kRadius;
        // A point exactly on the outline counts as label.
        if (RoundedBox(s, p.z - cz, kLabelHalfWidth, 0.5 * (kLabelTop - kLabelBottom),
                       kLabelCorner) <= 0.0)
            return n;
    }
    return 0;
}

// A hit on nothing gets the default material, black and without a highlight.
Material MaterialAt(const Hit& hit) {
    switch (hit.surface) {
    case Surface::Floor: return FloorMaterial(hit.point);
    case Surface::Wall: return WallMaterial(hit.point);
    case Surface::WallTop: return Gold();
    case Surface::WallInside: return Material{kNavy * 0.6, 0.05, 10.0};
    case Surface::Lid: return LidMaterial(hit.point);
    case Surface::None: break;
    }
    return Material{};
}

}  // namespace photo
