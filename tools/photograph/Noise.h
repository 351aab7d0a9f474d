// Deterministic hashing, random numbers and value noise: the photographs come out byte for byte
// the same on every run and with any number of threads.
#pragma once

#include <cstdint>

namespace photo {

// SplitMix64 finaliser.
inline uint64_t Mix64(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline uint64_t HashInts(int64_t a, int64_t b, int64_t c = 0, int64_t d = 0) {
    uint64_t h = Mix64(static_cast<uint64_t>(a));
    h = Mix64(h ^ static_cast<uint64_t>(b));
    h = Mix64(h ^ static_cast<uint64_t>(c));
    return Mix64(h ^ static_cast<uint64_t>(d));
}

// Uniform in [0, 1) from a hash.
inline double UnitFromHash(uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

// A small sequential generator for per-pixel sample streams.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    double Next() {
        state_ += 0x9e3779b97f4a7c15ull;
        return UnitFromHash(Mix64(state_));
    }

private:
    uint64_t state_;
};

// Smooth value noise in [0, 1]; `seed` picks an independent pattern.
double ValueNoise(double x, double y, uint64_t seed);

// A few octaves of value noise, in [0, 1].
double Fbm(double x, double y, uint64_t seed, int octaves);

}  // namespace photo
