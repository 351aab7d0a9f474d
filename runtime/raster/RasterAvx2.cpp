// Eight lanes with AVX2, chosen at run time. Only this file's own functions are compiled for
// AVX2 (the target pragma starts after every header), so nothing shared with the rest of the
// program can end up using instructions the processor may lack.
#include "raster/RasterAvx2.h"

#include <algorithm>
#include <bit>
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace runtime::raster::detail {

namespace {

// Every lane mask of 8 lanes, by its bits: one load instead of building it.
struct LaneMasks {
    alignas(32) int32_t lanes[1 << 8][8];
    constexpr LaneMasks() : lanes{} {
        for (int b = 0; b < (1 << 8); ++b)
            for (int i = 0; i < 8; ++i) lanes[b][i] = (b >> i) & 1 ? -1 : 0;
    }
};
constexpr LaneMasks kLaneMasks{};

#include "raster/LanesAvx2.inl"

struct V : Avx2Lanes {
    static F fiota() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }
    static F fdiv(F a, F b) { return _mm256_div_ps(a, b); }
    static F fmin(F a, F b) { return _mm256_min_ps(a, b); }
    static F fmax(F a, F b) { return _mm256_max_ps(a, b); }
    static I fcmpgt(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GT_OQ)); }
    static I cvtt(F a) { return _mm256_cvttps_epi32(a); }
    // As FloorToInt: rounding down is exact, the conversion gives INT32_MIN out of range.
    static I FloorToInt(F a) { return _mm256_cvttps_epi32(_mm256_floor_ps(a)); }

    static I iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    static I MaskFromBits(int bits) {
        return _mm256_load_si256(reinterpret_cast<const I*>(kLaneMasks.lanes[bits]));
    }

    // Byte and word operations work within each 128-bit half; unpacking and packing again
    // restores the pixel order.
    static I unpacklo8(I a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    static I unpackhi8(I a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    static I packus16(I lo, I hi) { return _mm256_packus_epi16(lo, hi); }
    static I set16(int16_t v) { return _mm256_set1_epi16(v); }
    static I add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
    static I mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I min16(I a, I b) { return _mm256_min_epi16(a, b); }
    static I max16(I a, I b) { return _mm256_max_epi16(a, b); }
    template <int n>
    static I srli16(I a) {
        return _mm256_srli_epi16(a, n);
    }
    static I bcastA16(I a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static I alphaLanes255() {
        return _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    }
    static I adds8(I a, I b) { return _mm256_adds_epu8(a, b); }

    static void storeI(int32_t* p, I v) { _mm256_store_si256(reinterpret_cast<I*>(p), v); }
    static I loadI(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const I*>(p)); }
    static void storeF(float* p, F v) { _mm256_store_ps(p, v); }

    static I mulIota(int32_t d) { return _mm256_mullo_epi32(iset(d), iota()); }
    static I mullo32(I a, I b) { return _mm256_mullo_epi32(a, b); }
    static I shiftCount(int n) { return iset(n); }
    static I shl(I a, I count) { return _mm256_sllv_epi32(a, count); }
    // Eight plain loads: the gather instruction is slower than this on processors whose
    // microcode guards it against data sampling. The indices are taken as unsigned (they are
    // masked into the texture), so no address needs its index sign-extended first.
    static I Gather(const uint32_t* base, I index) {
        alignas(32) uint32_t i[N];
        _mm256_store_si256(reinterpret_cast<I*>(i), index);
        // Read the indices back from memory: plain loads are cheaper than lane extracts.
        asm("" : "+m"(i));
        return GatherStored(base, i);
    }
    static I GatherStored(const uint32_t* base, const uint32_t* i) {
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(base[i[0]]));
        __m128i b = _mm_cvtsi32_si128(static_cast<int>(base[i[4]]));
        a = _mm_insert_epi32(a, static_cast<int>(base[i[1]]), 1);
        b = _mm_insert_epi32(b, static_cast<int>(base[i[5]]), 1);
        a = _mm_insert_epi32(a, static_cast<int>(base[i[2]]), 2);
        b = _mm_insert_epi32(b, static_cast<int>(base[i[6]]), 2);
        a = _mm_insert_epi32(a, static_cast<int>(base[i[3]]), 3);
        b = _mm_insert_epi32(b, static_cast<int>(base[i[7]]), 3);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    }

    // Depth: the eight stored values widened to 32 bits; raw keeps them as loaded.
    static I LoadZ(const uint16_t* p, int n, I& raw) {
        __m128i r;
        if (n == N) {
            r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        } else {
            alignas(16) uint16_t tmp[8] = {};
            for (int i = 0; i < n; ++i) tmp[i] = p[i];
            r = _mm_load_si128(reinterpret_cast<const __m128i*>(tmp));
        }
        raw = _mm256_castsi128_si256(r);
        return _mm256_cvtepu16_epi32(r);
    }

    static void StoreZ(uint16_t* p, I z, I mask, I raw, int n) {
        // Depth and mask (0xFFFF or 0 per lane) narrowed in one pack: the depth to the low
        // half, the mask to the high one.
        const I both = _mm256_permute4x64_epi64(_mm256_packus_epi32(z, _mm256_srli_epi32(mask, 16)),
                                                0xD8);
        const __m128i out = _mm_blendv_epi8(_mm256_castsi256_si128(raw),
                                            _mm256_castsi256_si128(both),
                                            _mm256_extracti128_si256(both, 1));
        if (n == N) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
            return;
        }
        alignas(16) uint16_t v[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), out);
        for (int i = 0; i < n; ++i) p[i] = v[i];
    }

    static I LoadC(const uint32_t* p, int n) {
        if (n == N) return _mm256_loadu_si256(reinterpret_cast<const I*>(p));
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p),
                                     _mm256_cmpgt_epi32(iset(n), iota()));
    }

    // Lanes outside the mask keep what the target holds. A whole group lies within the
    // target's row, so it is read, blended and written back whole: the masked store is
    // microcoded and several times slower on some processors. Near the row's end only the
    // masked store stays within memory.
    static void StoreC(uint32_t* p, I v, I mask, int bits, int n) {
        if (bits == (1 << N) - 1) {
            _mm256_storeu_si256(reinterpret_cast<I*>(p), v);
        } else if (n == N) {
            const I old = _mm256_loadu_si256(reinterpret_cast<const I*>(p));
            _mm256_storeu_si256(reinterpret_cast<I*>(p), _mm256_blendv_epi8(old, v, mask));
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
        }
    }
};

#include "raster/SimdKernel.inl"

}  // namespace

void RasterAvx2(const DrawCtx& c, const TriSetup& t, const Box& area) {
    Lanes<V>::Triangle(c, t, area);
}

BlockRow BlockRowAvx2(const TriSetup& t, const Box& area, int y, int rows) {
    return Lanes<V>::ClassifyBlockRow(t, area, y, rows);
}

}  // namespace runtime::raster::detail

#pragma GCC pop_options
