/*
 * Develops each pixel on its own: exposure and corner falloff scale the linear light, then come
 * the filmic curve, sRGB encoding, optional grain and rounding to bytes. The order matters, since
 * the grain strengths are meant for encoded values. Grain is hashed from the seed and pixel
 * position, so the same seed repeats it exactly.
 */
#include "photograph/Film.h"

#include <algorithm>
#include <cmath>

#include "photograph/Noise.h"

namespace photo {

namespace {

constexpr double kExposure = 0.62;
constexpr double kVignette = 0.28;    // light lost in the corners
constexpr double kGrainLuma = 0.018;  // in display units
constexpr double kGrainChroma = 0.005;

// A filmic shoulder (the widely used rational fit of the ACES curve).
double Filmic(double x) {
    x = std::max(0.0, x);
    // Bright light is compressed towards white: x = 1 gives 2.54 / 3.16, about 0.80.
    return std::clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

double EncodeSrgb(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Roughly Gaussian from four uniforms.
double GaussianFromHash(uint64_t h) {
    double s = 0.0;
    for (int i = 0; i < 4; ++i) {
        h = Mix64(h);
        s += UnitFromHash(h);
    }
    // Four uniforms sum to a mean of 2 and a variance of 1/3, so this yields mean 0 and variance
    // 1, never beyond about 3.46 either way.
    return (s - 2.0) * std::sqrt(3.0);
}

uint8_t ToByte(double c) {
    // Grain can push a value below 0 or above 1; clamping before the cast stops it wrapping round.
    return static_cast<uint8_t>(std::clamp(std::lround(c * 255.0), 0l, 255l));
}

}  // namespace

Image Develop(const std::vector<Rgb>& radiance, int width, int height, bool grain, uint64_t seed) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double nx = (x + 0.5) / width * 2.0 - 1.0, ny = (y + 0.5) / height * 2.0 - 1.0;
            // Coordinates are taken at pixel centres and run from -1 to 1. Towards a corner the
            // squares sum to nearly 2, leaving about 0.72 of the light.
            const double fall = 1.0 - kVignette * 0.5 * (nx * nx + ny * ny);
            const Rgb& L = radiance[static_cast<size_t>(y) * width + x];
            double c[3] = {EncodeSrgb(Filmic(L.r * kExposure * fall)),
                           EncodeSrgb(Filmic(L.g * kExposure * fall)),
                           EncodeSrgb(Filmic(L.b * kExposure * fall))};
            if (grain) {
                const uint64_t h = HashInts(static_cast<int64_t>(seed), x, y, 0x67726169);
                // One luma value is shared by the three channels, while each adds a weaker value
                // of its own from a neighbouring hash, so the grain is mostly grey.
                const double luma = kGrainLuma * GaussianFromHash(h);
                for (int i = 0; i < 3; ++i)
                    c[i] += luma +
                            kGrainChroma * GaussianFromHash(h + 1 + static_cast<uint64_t>(i));
            }
            uint8_t* out = &img.rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (int i = 0; i < 3; ++i) out[i] = ToByte(c[i]);
        }
    }
    return img;
}

}  // namespace photo
