// Linear RGB radiance and reflectance.
#pragma once

namespace photo {

struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;
};

inline Rgb operator+(const Rgb& a, const Rgb& c) { return {a.r + c.r, a.g + c.g, a.b + c.b}; }
// Channel by channel, as when coloured light meets a coloured reflectance.
inline Rgb operator*(const Rgb& a, const Rgb& c) { return {a.r * c.r, a.g * c.g, a.b * c.b}; }
inline Rgb operator*(const Rgb& a, double s) { return {a.r * s, a.g * s, a.b * s}; }
// t = 0 gives a and t = 1 gives c; t is not clamped.
inline Rgb Mix(const Rgb& a, const Rgb& c, double t) { return a * (1.0 - t) + c * t; }

}  // namespace photo
