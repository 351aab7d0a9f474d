// Studio lighting fixed in the scene, so that the four photographs agree where the viewer joins
// them: a large key light high on one side (its disc gives the cylinder's shadow a soft edge), a
// weak fill from the opposite side, and sky light darkened where surfaces meet.
#pragma once

#include "photograph/Color.h"
#include "photograph/Noise.h"
#include "photograph/SceneModel.h"

namespace photo {

// Radiance leaving the hit point towards `toEye` (unit). `shadowSamples` points on the key
// light's disc are tested for the shadow.
Rgb Shade(const Hit& hit, const Vec3& toEye, Rng& rng, int shadowSamples);

// Fraction of the key light's disc visible from p (for the floor's shadow), estimated with
// `samples` rays.
double KeyVisibility(const Vec3& p, const Vec3& normal, Rng& rng, int samples);

}  // namespace photo
