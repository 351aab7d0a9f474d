// Stroke outlines of the numerals on the labels, drawn as a distance to their centre lines so a
// label can be sampled at any resolution.
#pragma once

namespace photo {

// Glyph box: x 0..kGlyphWidth, y 0..1, y up.
constexpr double kGlyphWidth = 0.62;

// Distance from (x, y) to the centre line of numeral `digit` (1..4); a large value for others.
double DigitDistance(int digit, double x, double y);

}  // namespace photo
