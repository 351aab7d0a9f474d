// Set-up of eight triangles at once in AVX2 lanes, chosen at run time. Only this file's own
// functions are compiled for AVX2 (the target pragma starts after every header); AVX2 brings no
// fused multiply-add, so every product is rounded on its own, as in SetupTriangle.
#include <immintrin.h>

#include "raster/SetupLanes.h"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace runtime::raster::detail {

namespace {

struct V {
    using F = __m256;
    using I = __m256i;
    static constexpr int N = 8;
    // Lanes 0-3 and 4-7 in 64 bits.
    struct W {
        __m256i lo, hi;
    };

    static I iload(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const I*>(p)); }
    static void istore(int32_t* p, I v) { _mm256_store_si256(reinterpret_cast<I*>(p), v); }
    static I iset(int32_t v) { return _mm256_set1_epi32(v); }
    static I izero() { return _mm256_setzero_si256(); }
    static I iones() { return _mm256_set1_epi32(-1); }
    static I iadd(I a, I b) { return _mm256_add_epi32(a, b); }
    static I isub(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I iand(I a, I b) { return _mm256_and_si256(a, b); }
    static I ior(I a, I b) { return _mm256_or_si256(a, b); }
    static I iandnot(I a, I b) { return _mm256_andnot_si256(a, b); }
    static I icmpgt(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I icmpeq(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    // m ? b : a
    static I iblend(I m, I a, I b) { return _mm256_blendv_epi8(a, b, m); }
    static I imin(I a, I b) { return _mm256_min_epi32(a, b); }
    static I imax(I a, I b) { return _mm256_max_epi32(a, b); }
    template <int n>
    static I srai(I a) {
        return _mm256_srai_epi32(a, n);
    }
    template <int n>
    static I slli(I a) {
        return _mm256_slli_epi32(a, n);
    }
    static I srl(I a, int n) { return _mm256_srl_epi32(a, _mm_cvtsi32_si128(n)); }
    static int movemask(I m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)); }

    static F fload(const float* p) { return _mm256_load_ps(p); }
    static void fstore(float* p, F v) { _mm256_store_ps(p, v); }
    static F fset(float v) { return _mm256_set1_ps(v); }
    static F fadd(F a, F b) { return _mm256_add_ps(a, b); }
    static F fsub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F cvtf(I a) { return _mm256_cvtepi32_ps(a); }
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
    static void StoreW(int64_t* p, const W& a) {
        _mm256_store_si256(reinterpret_cast<I*>(p), a.lo);
        _mm256_store_si256(reinterpret_cast<I*>(p + 4), a.hi);
    }
    // float(256.0 / double(a)) for a positive: the lane converted exactly as a whole (its upper
    // half times 2^32 plus its lower half, one rounding), then divided as a double.
    static __m128 Inverse64(__m256i a) {
        const __m256i halves =
            _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
        const __m128i lo = _mm_xor_si128(_mm256_castsi256_si128(halves), _mm_set1_epi32(INT32_MIN));
        const __m128i hi = _mm256_extracti128_si256(halves, 1);
        const __m256d whole = _mm256_add_pd(
            _mm256_mul_pd(_mm256_cvtepi32_pd(hi), _mm256_set1_pd(4294967296.0)),
            _mm256_add_pd(_mm256_cvtepi32_pd(lo), _mm256_set1_pd(2147483648.0)));
        return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_set1_pd(double{kSub * kSub}), whole));
    }
    static F Inverse(const W& a) { return _mm256_set_m128(Inverse64(a.hi), Inverse64(a.lo)); }
};

#include "raster/SetupLanes.inl"

}  // namespace

void SetupLanesAvx2(const DrawCtx& c, const LaneBatch& b, LaneResult& r) {
    SetupOf<V>::Run(c, b, r);
}

}  // namespace runtime::raster::detail

#pragma GCC pop_options
