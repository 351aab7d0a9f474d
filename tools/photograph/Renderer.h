// Renders reference photograph `view` (0..3): a picture of the modelled scene through the
// reference pose, pixel for pixel where the viewer's texture coordinates expect it.
#pragma once

#include "photograph/Image.h"

namespace photo {

struct RenderSettings {
    int samplesPerAxis = 4;  // antialiasing: n x n jittered samples a pixel (1: the pixel centre)
    int shadowSamples = 2;   // key-light rays per sample
    int threads = 0;         // 0: one a core, at most 8
    bool grain = true;
};

// Image position of sample `index` (0..perAxis-1) along one axis of pixel `pixel`: inside
// [pixel, pixel + 1), in the index's stratum, placed within it by `jitter` in [0, 1).
double SamplePosition(int pixel, int index, int perAxis, double jitter);

Image RenderPhotograph(int view, int width, int height, const RenderSettings& settings);

}  // namespace photo
