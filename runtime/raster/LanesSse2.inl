// The SSE2 lane operations both the pixel loops and the set-up lanes use, written once.
// Included inside an anonymous namespace, as each file's lane type V builds on it.
struct Sse2Lanes {
    using F = __m128;
    using I = __m128i;
    static constexpr int N = 4;

    static F fset(float v) { return _mm_set1_ps(v); }
    static F fadd(F a, F b) { return _mm_add_ps(a, b); }
    static F fmul(F a, F b) { return _mm_mul_ps(a, b); }
    static F cvtf(I a) { return _mm_cvtepi32_ps(a); }
    static I iset(int32_t v) { return _mm_set1_epi32(v); }
    static I izero() { return _mm_setzero_si128(); }
    static I iones() { return _mm_set1_epi32(-1); }
    static I iadd(I a, I b) { return _mm_add_epi32(a, b); }
    static I iand(I a, I b) { return _mm_and_si128(a, b); }
    static I ior(I a, I b) { return _mm_or_si128(a, b); }
    static I iandnot(I a, I b) { return _mm_andnot_si128(a, b); }
    static I icmpgt(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I icmpeq(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    template <int n>
    static I slli(I a) {
        return _mm_slli_epi32(a, n);
    }
    static int movemask(I m) { return _mm_movemask_ps(_mm_castsi128_ps(m)); }
};
