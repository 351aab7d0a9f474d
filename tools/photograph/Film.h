// Turns rendered radiance into a photograph: lens vignetting, exposure, a filmic curve, sRGB
// encoding and a slight grain that also dithers the 8-bit steps.
#pragma once

#include <cstdint>
#include <vector>

#include "photograph/Color.h"
#include "photograph/Image.h"

namespace photo {

// radiance holds width * height values, rows top to bottom. With grain off the result depends
// on the radiance alone; with it on, on `seed` too.
Image Develop(const std::vector<Rgb>& radiance, int width, int height, bool grain, uint64_t seed);

}  // namespace photo
