// Set-up of eight triangles at once in AVX2 lanes, chosen at run time. Only this file's own
// functions are compiled for AVX2 (the target pragma starts after every header); AVX2 brings no
// fused multiply-add, so every product is rounded on its own, as in SetupTriangle.
#include "raster/SetupLanes.h"

#include <bit>
#include <cstddef>
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace runtime::raster::detail {

namespace {

#include "raster/LanesAvx2.inl"

struct V : Avx2Lanes {
    // Lanes 0-3 and 4-7 in 64 bits.
    struct W {
        __m256i lo, hi;
    };

    static I isub(I a, I b) { return _mm256_sub_epi32(a, b); }
    // m ? b : a
    static I iblend(I m, I a, I b) { return _mm256_blendv_epi8(a, b, m); }
    static I imin(I a, I b) { return _mm256_min_epi32(a, b); }
    static I imax(I a, I b) { return _mm256_max_epi32(a, b); }
    template <int n>
    static I srai(I a) {
        return _mm256_srai_epi32(a, n);
    }
    static I srl(I a, int n) { return _mm256_srl_epi32(a, _mm_cvtsi32_si128(n)); }

    static void fstore(float* p, F v) { _mm256_store_ps(p, v); }
    static F fsub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F fblend(I m, F a, F b) { return _mm256_blendv_ps(a, b, _mm256_castsi256_ps(m)); }

    static W Widen(I v) {
        return {_mm256_cvtepi32_epi64(_mm256_castsi256_si128(v)),
                _mm256_cvtepi32_epi64(_mm256_extracti128_si256(v, 1))};
    }
    static W MulW(const W& a, const W& b) {
        return {_mm256_mul_epi32(a.lo, b.lo), _mm256_mul_epi32(a.hi, b.hi)};
    }
    static W AddW(const W& a, const W& b) {
        return {_mm256_add_epi64(a.lo, b.lo), _mm256_add_epi64(a.hi, b.hi)};
    }
    static W SubW(const W& a, const W& b) {
        return {_mm256_sub_epi64(a.lo, b.lo), _mm256_sub_epi64(a.hi, b.hi)};
    }
    static W OrW(const W& a, const W& b) {
        return {_mm256_or_si256(a.lo, b.lo), _mm256_or_si256(a.hi, b.hi)};
    }
    static W ShlW4(const W& a) { return {_mm256_slli_epi64(a.lo, 4), _mm256_slli_epi64(a.hi, 4)}; }
    static __m256i Abs64(__m256i a) {
        const __m256i m = _mm256_cmpgt_epi64(_mm256_setzero_si256(), a);
        return _mm256_sub_epi64(_mm256_xor_si256(a, m), m);
    }
    static W AbsW(const W& a) { return {Abs64(a.lo), Abs64(a.hi)}; }
    // The upper (lower) halves of the eight lanes, in lane order.
    static I Hi(const W& a) {
        const __m256 h = _mm256_shuffle_ps(_mm256_castsi256_ps(a.lo), _mm256_castsi256_ps(a.hi),
                                           _MM_SHUFFLE(3, 1, 3, 1));
        return _mm256_permute4x64_epi64(_mm256_castps_si256(h), _MM_SHUFFLE(3, 1, 2, 0));
    }
    static I Lo(const W& a) {
        const __m256 h = _mm256_shuffle_ps(_mm256_castsi256_ps(a.lo), _mm256_castsi256_ps(a.hi),
                                           _MM_SHUFFLE(2, 0, 2, 0));
        return _mm256_permute4x64_epi64(_mm256_castps_si256(h), _MM_SHUFFLE(3, 1, 2, 0));
    }
    // float(256.0 / double(a)) for a positive: the lane converted exactly as a whole (its upper
    // half times 2^32 plus its lower half, one rounding), then divided as a double.
    static __m128 Inverse64(__m256i a) {
        const __m256i halves = _mm256_permutevar8x32_epi32(
            a, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
        const __m128i lo = _mm_xor_si128(_mm256_castsi256_si128(halves), _mm_set1_epi32(INT32_MIN));
        const __m128i hi = _mm256_extracti128_si256(halves, 1);
        const __m256d whole = _mm256_add_pd(
            _mm256_mul_pd(_mm256_cvtepi32_pd(hi), _mm256_set1_pd(4294967296.0)),
            _mm256_add_pd(_mm256_cvtepi32_pd(lo), _mm256_set1_pd(2147483648.0)));
        return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_set1_pd(double{kSub * kSub}), whole));
    }
    static F Inverse(const W& a) { return _mm256_set_m128(Inverse64(a.hi), Inverse64(a.lo)); }

    static F asf(I a) { return _mm256_castsi256_ps(a); }
    // Rows 0-3 of a, b, c and d (lanes 0-3 in the lower half, 4-7 in the upper) turned into
    // columns: the lower halves of the results are lanes 0-3's four values, the upper 4-7's.
    static void Transpose(F& a, F& b, F& c, F& d) {
        const F t0 = _mm256_unpacklo_ps(a, b), t1 = _mm256_unpackhi_ps(a, b);
        const F t2 = _mm256_unpacklo_ps(c, d), t3 = _mm256_unpackhi_ps(c, d);
        a = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        b = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        c = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        d = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    }
    static I iload(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const I*>(p)); }
    // Lane k: a's lane k in the lower half, b's in the upper.
    static W Pair(I a, I b) {
        const I lo = _mm256_unpacklo_epi32(a, b), hi = _mm256_unpackhi_epi32(a, b);
        return {_mm256_permute2x128_si256(lo, hi, 0x20), _mm256_permute2x128_si256(lo, hi, 0x31)};
    }
    struct Verts {
        I X, Y;
        F a[4];
        I color, specular;
    };
    // Eight vertices, each as two rows of four words (loaded as the 16 bytes they were stored
    // as), turned into lanes.
    static Verts LoadVertices(const PVert* p) {
        auto rows = [&](int k, int half) {
            const float* w = reinterpret_cast<const float*>(&p[k]) + 4 * half;
            const float* u = reinterpret_cast<const float*>(&p[k + 4]) + 4 * half;
            return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(w)), _mm_load_ps(u), 1);
        };
        F l0 = rows(0, 0), l1 = rows(1, 0), l2 = rows(2, 0), l3 = rows(3, 0);
        F h0 = rows(0, 1), h1 = rows(1, 1), h2 = rows(2, 1), h3 = rows(3, 1);
        Transpose(l0, l1, l2, l3);
        Transpose(h0, h1, h2, h3);
        return {_mm256_castps_si256(l0),
                _mm256_castps_si256(l1),
                {l2, l3, h0, h1},
                _mm256_castps_si256(h2),
                _mm256_castps_si256(h3)};
    }
    // Lane k's a, b, c and d side by side at base + k * stride.
    static void Store4(char* base, std::size_t stride, F a, F b, F c, F d) {
        Transpose(a, b, c, d);
        auto two = [&](int k, F row) {
            _mm_storeu_ps(reinterpret_cast<float*>(base + k * stride), _mm256_castps256_ps128(row));
            _mm_storeu_ps(reinterpret_cast<float*>(base + (k + 4) * stride),
                          _mm256_extractf128_ps(row, 1));
        };
        two(0, a);
        two(1, b);
        two(2, c);
        two(3, d);
    }
    static void Store4x64(char* base, std::size_t stride, const W& a, const W& b, const W& c,
                          const W& d) {
        auto four = [&](int k, __m256i ab, __m256i cd) {
            // ab holds lanes k and k + 2 of a and b, cd those of c and d.
            _mm256_storeu_si256(reinterpret_cast<I*>(base + k * stride),
                                _mm256_permute2x128_si256(ab, cd, 0x20));
            _mm256_storeu_si256(reinterpret_cast<I*>(base + (k + 2) * stride),
                                _mm256_permute2x128_si256(ab, cd, 0x31));
        };
        four(0, _mm256_unpacklo_epi64(a.lo, b.lo), _mm256_unpacklo_epi64(c.lo, d.lo));
        four(1, _mm256_unpackhi_epi64(a.lo, b.lo), _mm256_unpackhi_epi64(c.lo, d.lo));
        four(4, _mm256_unpacklo_epi64(a.hi, b.hi), _mm256_unpacklo_epi64(c.hi, d.hi));
        four(5, _mm256_unpackhi_epi64(a.hi, b.hi), _mm256_unpackhi_epi64(c.hi, d.hi));
    }
};

#include "raster/SetupLanes.inl"

}  // namespace

uint32_t SetupLanesAvx2(const DrawCtx& c, const LaneBatch& b, TriSetup* out) {
    return SetupOf<V>::Run(c, b, out);
}

}  // namespace runtime::raster::detail

#pragma GCC pop_options
