// Set-up of four triangles at once in SSE2 lanes (the baseline of every x86-64 processor).
#include "raster/SetupLanes.h"

#include <bit>
#include <cstddef>
#include <emmintrin.h>

namespace runtime::raster::detail {

namespace {

#include "raster/LanesSse2.inl"

// Gives SetupOf the same operations as the AVX2 struct of this name, four lanes wide. SSE2 has no
// blend, no signed 32-bit minimum or maximum and no signed 64-bit product, so those are put
// together from simpler instructions here.
struct V : Sse2Lanes {
    // Lanes 0-1 and 2-3 in 64 bits.
    struct W {
        __m128i lo, hi;
    };

    static I isub(I a, I b) { return _mm_sub_epi32(a, b); }
    // m ? b : a
    static I iblend(I m, I a, I b) {
        // A bitwise select, so each lane of m must be all ones or all zeros; a partly set mask
        // would mix bits of a and b.
        return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
    }
    // Where a > b the mask picks b: 5 and 3 give 3. Equal lanes keep a, which is the same value.
    static I imin(I a, I b) { return iblend(_mm_cmpgt_epi32(a, b), a, b); }
    static I imax(I a, I b) { return iblend(_mm_cmpgt_epi32(b, a), a, b); }
    template <int n>
    static I srai(I a) {
        return _mm_srai_epi32(a, n);
    }
    // The count is a run-time value shared by the four lanes; zeros come in at the top, and a
    // count above 31 leaves 0.
    static I srl(I a, int n) { return _mm_srl_epi32(a, _mm_cvtsi32_si128(n)); }

    // An aligned store: p must lie on a 16-byte boundary.
    static void fstore(float* p, F v) { _mm_store_ps(p, v); }
    static F fsub(F a, F b) { return _mm_sub_ps(a, b); }
    static F fblend(I m, F a, F b) {
        const F mf = _mm_castsi128_ps(m);
        return _mm_or_ps(_mm_and_ps(mf, b), _mm_andnot_ps(mf, a));
    }

    static W Widen(I v) {
        // The sign word goes above each value, so -5 becomes 0xFFFFFFFB with 0xFFFFFFFF over it,
        // which is -5 in 64 bits.
        const I sign = _mm_srai_epi32(v, 31);
        return {_mm_unpacklo_epi32(v, sign), _mm_unpackhi_epi32(v, sign)};
    }
    // The unsigned product of the low halves, less what their signs add to the upper half.
    static __m128i Mul64(__m128i a, __m128i b) {
        // Only the low 32 bits of each 64-bit half are multiplied, so both factors must fit in a
        // signed 32-bit integer, as Widen leaves them.
        const __m128i p = _mm_mul_epu32(a, b);
        const __m128i fix = _mm_add_epi32(_mm_and_si128(_mm_srai_epi32(a, 31), b),
                                          _mm_and_si128(_mm_srai_epi32(b, 31), a));
        // For a = -1 and b = 3 the unsigned product is 0x2FFFFFFFD and fix is 3; taking 3 << 32
        // away leaves -3. The shift also drops what fix holds in its odd words.
        return _mm_sub_epi64(p, _mm_slli_epi64(fix, 32));
    }
    static W MulW(const W& a, const W& b) { return {Mul64(a.lo, b.lo), Mul64(a.hi, b.hi)}; }
    static W AddW(const W& a, const W& b) {
        return {_mm_add_epi64(a.lo, b.lo), _mm_add_epi64(a.hi, b.hi)};
    }
    static W SubW(const W& a, const W& b) {
        return {_mm_sub_epi64(a.lo, b.lo), _mm_sub_epi64(a.hi, b.hi)};
    }
    static W OrW(const W& a, const W& b) {
        return {_mm_or_si128(a.lo, b.lo), _mm_or_si128(a.hi, b.hi)};
    }
    static W ShlW4(const W& a) { return {_mm_slli_epi64(a.lo, 4), _mm_slli_epi64(a.hi, 4)}; }
    static __m128i Abs64(__m128i a) {
        // There is no 64-bit arithmetic shift, so the upper word's sign is copied over both words.
        // With m all ones, -5 becomes 4 by the xor and 5 by subtracting -1.
        const __m128i m = _mm_shuffle_epi32(_mm_srai_epi32(a, 31), _MM_SHUFFLE(3, 3, 1, 1));
        return _mm_sub_epi64(_mm_xor_si128(a, m), m);
    }
    static W AbsW(const W& a) { return {Abs64(a.lo), Abs64(a.hi)}; }
    static I Hi(const W& a) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a.lo), _mm_castsi128_ps(a.hi),
                                               _MM_SHUFFLE(3, 1, 3, 1)));
    }
    static I Lo(const W& a) {
        // Drops the upper halves, so the result equals the 64-bit value only where that fits in 32
        // bits.
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a.lo), _mm_castsi128_ps(a.hi),
                                               _MM_SHUFFLE(2, 0, 2, 0)));
    }
    // float(256.0 / double(a)) for a positive: the lane converted exactly as a whole (its upper
    // half times 2^32 plus its lower half, one rounding), then divided as a double.
    static __m128 Inverse64(__m128i a) {
        const __m128i hi = _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 3, 1));
        // The conversion to double takes signed words only. Flipping the top bit lowers the
        // unsigned half by 2^31, which is added back as a double below.
        const __m128i lo = _mm_xor_si128(_mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 2, 0)),
                                         _mm_set1_epi32(INT32_MIN));
        const __m128d whole = _mm_add_pd(
            _mm_mul_pd(_mm_cvtepi32_pd(hi), _mm_set1_pd(4294967296.0)),
            _mm_add_pd(_mm_cvtepi32_pd(lo), _mm_set1_pd(2147483648.0)));
        return _mm_cvtpd_ps(_mm_div_pd(_mm_set1_pd(double{kSub * kSub}), whole));
    }
    // Each Inverse64 leaves its two floats in the low half of its register, so joining the low
    // halves gives lanes 0 to 3 in order.
    static F Inverse(const W& a) { return _mm_movelh_ps(Inverse64(a.lo), Inverse64(a.hi)); }

    static F asf(I a) { return _mm_castsi128_ps(a); }
    static I iload(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const I*>(p)); }
    // Lane k: a's lane k in the lower half, b's in the upper.
    static W Pair(I a, I b) { return {_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b)}; }
    // A vertex's eight 32-bit words in memory order, one register for each word.
    struct Verts {
        I X, Y;
        F a[4];
        I color, specular;
    };
    // Four vertices, each as two rows of four words, turned into lanes.
    static Verts LoadVertices(const PVert* p) {
        const float* w[4];
        for (int k = 0; k < 4; ++k) w[k] = reinterpret_cast<const float*>(&p[k]);
        // These loads need the vertices on 16-byte boundaries, and four of them are read however
        // many lanes are in use.
        __m128 l0 = _mm_load_ps(w[0]), l1 = _mm_load_ps(w[1]), l2 = _mm_load_ps(w[2]),
               l3 = _mm_load_ps(w[3]);
        __m128 h0 = _mm_load_ps(w[0] + 4), h1 = _mm_load_ps(w[1] + 4), h2 = _mm_load_ps(w[2] + 4),
               h3 = _mm_load_ps(w[3] + 4);
        _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
        _MM_TRANSPOSE4_PS(h0, h1, h2, h3);
        // The casts change no bits: integer words pass through the float transpose unaltered.
        return {_mm_castps_si128(l0),
                _mm_castps_si128(l1),
                {l2, l3, h0, h1},
                _mm_castps_si128(h2),
                _mm_castps_si128(h3)};
    }
    // Lane k's a, b, c and d side by side at base + k * stride.
    static void Store4(char* base, std::size_t stride, F a, F b, F c, F d) {
        // After the transpose, row k holds lane k's four values. The arguments are copies, so the
        // caller's registers keep their order.
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(reinterpret_cast<float*>(base), a);
        _mm_storeu_ps(reinterpret_cast<float*>(base + stride), b);
        _mm_storeu_ps(reinterpret_cast<float*>(base + 2 * stride), c);
        _mm_storeu_ps(reinterpret_cast<float*>(base + 3 * stride), d);
    }
    static void Store4x64(char* base, std::size_t stride, const W& a, const W& b, const W& c,
                          const W& d) {
        // Lane k takes 32 bytes at its record: a and b first, c and d 16 bytes on.
        auto two = [&](int k, __m128i ab, __m128i cd) {
            _mm_storeu_si128(reinterpret_cast<I*>(base + k * stride), ab);
            _mm_storeu_si128(reinterpret_cast<I*>(base + k * stride + 16), cd);
        };
        two(0, _mm_unpacklo_epi64(a.lo, b.lo), _mm_unpacklo_epi64(c.lo, d.lo));
        two(1, _mm_unpackhi_epi64(a.lo, b.lo), _mm_unpackhi_epi64(c.lo, d.lo));
        two(2, _mm_unpacklo_epi64(a.hi, b.hi), _mm_unpacklo_epi64(c.hi, d.hi));
        two(3, _mm_unpackhi_epi64(a.hi, b.hi), _mm_unpackhi_epi64(c.hi, d.hi));
    }
};

#include "raster/SetupLanes.inl"

}  // namespace

uint32_t SetupLanesSse2(const DrawCtx& c, const LaneBatch& b, TriSetup* out) {
    // V has internal linkage, so this instantiation stays apart from the AVX2 one and no AVX2 code
    // can be linked in for processors without it.
    return SetupOf<V>::Run(c, b, out);
}

}  // namespace runtime::raster::detail
