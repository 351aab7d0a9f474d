/*
 * Builds repeatable texture noise: hashed values at integer lattice points are blended into a
 * continuous field, and successively finer, weaker layers of that field are summed.
 */
#include "photograph/Noise.h"

#include <cmath>

namespace photo {

namespace {

// One mixing round is plenty for lattice values, and noise is the bulk of the texturing cost.
double Lattice(int64_t i, int64_t j, uint64_t seed) {
    const uint64_t key = static_cast<uint64_t>(i) * 0x9e3779b97f4a7c15ull ^
                         static_cast<uint64_t>(j) * 0xc2b2ae3d27d4eb4full ^
                         seed * 0x165667b19e3779f9ull;
    return UnitFromHash(Mix64(key));
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double ValueNoise(double x, double y, uint64_t seed) {
    // Floor, unlike a cast, does not round towards zero, so cells stay even below it: x = -0.25
    // lies in cell -1 at fraction 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto i = static_cast<int64_t>(fx);
    const auto j = static_cast<int64_t>(fy);
    const double u = Smooth(x - fx), v = Smooth(y - fy);
    const double a = Lattice(i, j, seed), b = Lattice(i + 1, j, seed);
    const double c = Lattice(i, j + 1, seed), d = Lattice(i + 1, j + 1, seed);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

double Fbm(double x, double y, uint64_t seed, int octaves) {
    double sum = 0.0, amp = 0.5, norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, seed + static_cast<uint64_t>(o) * 7919u);
        norm += amp;
        amp *= 0.5;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 5.3;
    }
    // Two octaves weigh 0.5 and 0.25, so dividing by 0.75 restores the 0..1 range; with no octaves
    // this would be 0 / 0.
    return sum / norm;
}

}  // namespace photo
