// How the object and floor are dressed: a brick wall with a numbered label facing each reference
// pose, dark bands at foot and lip, a marked lid, and a tiled floor whose grout lines lie on the
// viewer's floor grid. The patterns are sharp-edged so that a misfit of the re-projected
// photographs shows as broken lines.
#pragma once

#include "photograph/Color.h"
#include "photograph/SceneModel.h"

namespace photo {

struct Material {
    Rgb albedo;
    double specular = 0.0;         // weight of the key light's highlight
    double shininess = 1.0;        // highlight exponent
    Rgb highlight{1.0, 1.0, 1.0};  // metals colour their highlights
};

// Azimuth (radians, from +x towards +y) of the label numbered n = 1..4: it faces the camera of
// reference pose n - 1.
double LabelAzimuth(int n);

// The number of the label covering a point of the outer wall, or 0.
int LabelAt(const Vec3& wallPoint);

// Where a point of label n's panel falls in the box of its numeral (Glyphs.h): x grows to the
// right and y upwards as the label's photograph shows them.
struct GlyphPoint {
    double x, y;
};
GlyphPoint NumeralCoordinates(int n, const Vec3& wallPoint);

// The label colour of numeral n = 1..4 (also used for its spoke on the lid).
Rgb LabelColour(int n);

// The half-extent of the tiled floor: the viewer's floor grid spans these coordinates.
constexpr double kFloorMin = -15.0;
constexpr double kFloorMax = 13.5;
constexpr double kTileSize = 1.5;

Material MaterialAt(const Hit& hit);

}  // namespace photo
