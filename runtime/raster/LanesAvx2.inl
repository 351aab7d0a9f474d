// The AVX2 lane operations both the pixel loops and the set-up lanes use, written once.
// Included inside an anonymous namespace, as each file's lane type V builds on it. Included after
// the AVX2 target pragma, so that they are compiled for it.
struct Avx2Lanes {
    using F = __m256;
    using I = __m256i;
    static constexpr int N = 8;

    static F fset(float v) { return _mm256_set1_ps(v); }
    static F fadd(F a, F b) { return _mm256_add_ps(a, b); }
    static F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F cvtf(I a) { return _mm256_cvtepi32_ps(a); }
    static I iset(int32_t v) { return _mm256_set1_epi32(v); }
    static I izero() { return _mm256_setzero_si256(); }
    static I iones() { return _mm256_set1_epi32(-1); }
    static I iadd(I a, I b) { return _mm256_add_epi32(a, b); }
    static I iand(I a, I b) { return _mm256_and_si256(a, b); }
    static I ior(I a, I b) { return _mm256_or_si256(a, b); }
    static I iandnot(I a, I b) { return _mm256_andnot_si256(a, b); }
    static I icmpgt(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I icmpeq(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    template <int n>
    static I slli(I a) {
        return _mm256_slli_epi32(a, n);
    }
    static int movemask(I m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)); }
};
