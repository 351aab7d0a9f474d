/*
 * Describes the digits 1 to 4 as line segments and circular arcs, and measures how far a point
 * lies from the nearest of them. No stroke width is stored: the caller compares the distance with
 * its own half-width, which also gives the strokes round ends. Glyph coordinates have y upwards,
 * with the digits standing between about 0 and 1.
 */
#include "photograph/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace photo {

namespace {

struct Segment {
    double x0, y0, x1, y1;
};

// A circular arc from angle `start` sweeping `sweep` radians (negative: clockwise).
struct Arc {
    double cx, cy, r, start, sweep;
};

struct Glyph {
    std::span<const Segment> segments;
    std::span<const Arc> arcs;
};

constexpr double kDeg = std::numbers::pi / 180.0;

double SegmentDistance(const Segment& s, double x, double y) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    // u is the point's projection along the segment, clamped so that points past an end measure to
    // that end. A segment of no length uses its start and avoids dividing by zero.
    double u = len2 > 0.0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / len2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (s.x0 + u * dx), y - (s.y0 + u * dy));
}

double ArcDistance(const Arc& a, double x, double y) {
    const double px = x - a.cx, py = y - a.cy;
    // Angle of the point measured from the arc's start in the direction of its sweep.
    double rel = std::atan2(py, px) - a.start;
    // A clockwise arc is mirrored, so both directions compare with a positive sweep. For the two,
    // starting at 165 degrees and sweeping -205, a point at 90 has rel = 75 and faces the arc.
    if (a.sweep < 0.0) rel = -rel;
    rel = std::fmod(rel, 2.0 * std::numbers::pi);
    if (rel < 0.0) rel += 2.0 * std::numbers::pi;
    if (rel <= std::fabs(a.sweep)) return std::fabs(std::hypot(px, py) - a.r);
    // Outside the sweep, the nearest part of the arc is one of its two ends.
    const double e = a.start + a.sweep;
    return std::min(
        std::hypot(x - (a.cx + a.r * std::cos(a.start)), y - (a.cy + a.r * std::sin(a.start))),
        std::hypot(x - (a.cx + a.r * std::cos(e)), y - (a.cy + a.r * std::sin(e))));
}

constexpr Segment kOneSegments[] = {
    {0.34, 0.0, 0.34, 1.0}, {0.34, 1.0, 0.12, 0.80}, {0.12, 0.0, 0.54, 0.0}};

// The bowl of the two ends where its diagonal starts, on the circle about (0.31, 0.71).
constexpr double kTwoEnd = -40.0 * kDeg;
// 165 - 205 = -40 degrees, which must stay equal to kTwoEnd or the bowl and the diagonal come
// apart.
constexpr Arc kTwoArcs[] = {{0.31, 0.71, 0.26, 165.0 * kDeg, -205.0 * kDeg}};
const Segment kTwoSegments[] = {
    {0.31 + 0.26 * std::cos(kTwoEnd), 0.71 + 0.26 * std::sin(kTwoEnd), 0.06, 0.0},
    {0.06, 0.0, 0.58, 0.0}};

// The upper bowl ends at -90 degrees, at (0.30, 0.525), and the lower starts at 90 degrees, at
// (0.30, 0.53), so the strokes overlap at the waist.
constexpr Arc kThreeArcs[] = {{0.30, 0.76, 0.235, 155.0 * kDeg, -245.0 * kDeg},
                              {0.30, 0.265, 0.265, 90.0 * kDeg, -255.0 * kDeg}};
constexpr Segment kThreeSegments[] = {{0.26, 0.525, 0.30, 0.525}};

constexpr Segment kFourSegments[] = {
    {0.44, 0.0, 0.44, 1.0}, {0.44, 1.0, 0.03, 0.30}, {0.03, 0.30, 0.60, 0.30}};

// Ordered by digit from 1. The spans only refer to the arrays above, which live as long as the
// program.
const Glyph kGlyphs[] = {
    {kOneSegments, {}},
    {kTwoSegments, kTwoArcs},
    {kThreeSegments, kThreeArcs},
    {kFourSegments, {}},
};

}  // namespace

double DigitDistance(int digit, double x, double y) {
    // An unknown digit is far from everything, so it draws nothing.
    if (digit < 1 || digit > 4) return 1e9;
    const Glyph& g = kGlyphs[digit - 1];
    double d = 1e9;
    for (const Segment& s : g.segments) d = std::min(d, SegmentDistance(s, x, y));
    for (const Arc& a : g.arcs) d = std::min(d, ArcDistance(a, x, y));
    return d;
}

}  // namespace photo
