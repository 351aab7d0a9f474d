// Four lanes with SSE2, the instruction set every x86-64 processor has.
#include "raster/RasterSse2.h"

#include <algorithm>
#include <bit>
#include <emmintrin.h>

namespace runtime::raster::detail {

namespace {

// Every lane mask of 4 lanes, by its bits: one load instead of building it.
struct LaneMasks {
    // Each row is 16 bytes, so every row of the aligned table starts where the aligned load in
    // MaskFromBits may read. Bits 0101 give lanes -1, 0, -1, 0.
    alignas(32) int32_t lanes[1 << 4][4];
    constexpr LaneMasks() : lanes{} {
        for (int b = 0; b < (1 << 4); ++b)
            for (int i = 0; i < 4; ++i) lanes[b][i] = (b >> i) & 1 ? -1 : 0;
    }
};
constexpr LaneMasks kLaneMasks{};

#include "raster/LanesSse2.inl"

// The four-lane operations that Lanes<V> is instantiated with, added to those inherited from
// Sse2Lanes. The AVX2 file has a V of its own; the unnamed namespace keeps the two and their
// Lanes<V> apart.
struct V : Sse2Lanes {
    static F fiota() { return _mm_setr_ps(0, 1, 2, 3); }
    static F fdiv(F a, F b) { return _mm_div_ps(a, b); }
    static F fmin(F a, F b) { return _mm_min_ps(a, b); }
    static F fmax(F a, F b) { return _mm_max_ps(a, b); }
    static I fcmpgt(F a, F b) { return _mm_castps_si128(_mm_cmpgt_ps(a, b)); }
    static I cvtt(F a) { return _mm_cvttps_epi32(a); }
    // As FloorToInt: truncation, less one where it rounded up, unless it gave INT32_MIN.
    static I FloorToInt(F a) {
        const I t = _mm_cvttps_epi32(a);
        // The comparison yields -1 where truncation went up, so adding it subtracts one: -1.5
        // truncates to -1, which is greater, and becomes -2.
        const I up = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), a));
        // Values out of range convert to INT32_MIN; taking one from that would wrap round to
        // INT32_MAX.
        const I atMin = _mm_cmpeq_epi32(t, _mm_set1_epi32(INT32_MIN));
        return _mm_add_epi32(t, _mm_andnot_si128(atMin, up));
    }

    static I iota() { return _mm_setr_epi32(0, 1, 2, 3); }

    static I unpacklo8(I a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
    static I unpackhi8(I a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
    static I packus16(I lo, I hi) { return _mm_packus_epi16(lo, hi); }
    static I set16(int16_t v) { return _mm_set1_epi16(v); }
    static I add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I sub16(I a, I b) { return _mm_sub_epi16(a, b); }
    static I mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
    static I min16(I a, I b) { return _mm_min_epi16(a, b); }
    static I max16(I a, I b) { return _mm_max_epi16(a, b); }
    template <int n>
    static I srli16(I a) {
        return _mm_srli_epi16(a, n);
    }
    // 0xFF selects word 3 of each half, so both pixels have their alpha copied over all four of
    // their channels.
    static I bcastA16(I a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static I alphaLanes255() { return _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255); }
    static I adds8(I a, I b) { return _mm_adds_epu8(a, b); }

    static void storeI(int32_t* p, I v) { _mm_store_si128(reinterpret_cast<I*>(p), v); }
    static I loadI(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const I*>(p)); }
    static void storeF(float* p, F v) { _mm_store_ps(p, v); }

    // Plain multiples, which spares the emulated multiply below; 3 * d must fit in an int.
    static I mulIota(int32_t d) { return _mm_setr_epi32(0, d, 2 * d, 3 * d); }
    static I mullo32(I a, I b) {
        // Low halves of the products, lanes 0 2 and 1 3 separately.
        const I even = _mm_mul_epu32(a, b);
        // The multiply reads only lanes 0 and 2, so lanes 1 and 3 are shifted down into their
        // place. The low 32 bits of a product are the same for signed and unsigned factors.
        const I odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        // 0x08 brings the low halves of the two products together, and the interleave restores
        // lane order 0 1 2 3.
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
    }

    // The shift takes a single count for all lanes from the register's low 64 bits, not one per
    // lane as the AVX2 version does.
    static I shiftCount(int n) { return _mm_cvtsi32_si128(n); }
    static I shl(I a, I count) { return _mm_sll_epi32(a, count); }

    static I GatherStored(const uint32_t* base, const uint32_t* i) {
        return _mm_setr_epi32(static_cast<int32_t>(base[i[0]]), static_cast<int32_t>(base[i[1]]),
                              static_cast<int32_t>(base[i[2]]), static_cast<int32_t>(base[i[3]]));
    }
    static I Gather(const uint32_t* base, I index) {
        // The indices go through memory as signed values, so they must not be negative.
        alignas(16) int32_t i[N];
        _mm_store_si128(reinterpret_cast<I*>(i), index);
        return _mm_setr_epi32(static_cast<int32_t>(base[i[0]]), static_cast<int32_t>(base[i[1]]),
                              static_cast<int32_t>(base[i[2]]), static_cast<int32_t>(base[i[3]]));
    }

    // Depth: the four stored values widened to 32 bits; raw keeps them as loaded.
    static I LoadZ(const uint16_t* p, int n, I& raw) {
        if (n == N) {
            // Loads exactly eight bytes, the four depths, and nothing beyond them.
            raw = _mm_loadl_epi64(reinterpret_cast<const I*>(p));
        } else {
            // Near the row's end only n values may be read. The buffer has eight entries because
            // the load that follows takes 16 bytes.
            alignas(16) uint16_t tmp[8] = {};
            for (int i = 0; i < n; ++i) tmp[i] = p[i];
            raw = _mm_load_si128(reinterpret_cast<const I*>(tmp));
        }
        // Interleaving with zero keeps depths above 32767 positive.
        return _mm_unpacklo_epi16(raw, _mm_setzero_si128());
    }

    static void StoreZ(uint16_t* p, I z, I mask, I raw, int n) {
        // z is 0..65535: biased into int16 range, packed, and unbiased.
        const I biased = _mm_sub_epi32(z, _mm_set1_epi32(32768));
        // SSE2 packs 32-bit lanes only with signed saturation, which would clamp depths above
        // 32767. With the bias, 40000 becomes 7232, passes the pack unchanged, and flipping the
        // top bit gives 40000 again.
        const I packed = _mm_xor_si128(_mm_packs_epi32(biased, biased),
                                       _mm_set1_epi16(static_cast<int16_t>(0x8000)));
        // Saturation leaves -1 and 0 as they are, so each lane mask narrows to 0xFFFF or 0.
        const I m16 = _mm_packs_epi32(mask, mask);
        // Lanes outside the mask are written back from raw, so raw must be what LoadZ returned for
        // this same p, with no store to it in between.
        const I out = _mm_or_si128(_mm_and_si128(m16, packed), _mm_andnot_si128(m16, raw));
        if (n == N) {
            _mm_storel_epi64(reinterpret_cast<I*>(p), out);
            return;
        }
        alignas(16) uint16_t v[8];
        _mm_store_si128(reinterpret_cast<I*>(v), out);
        for (int i = 0; i < n; ++i) p[i] = v[i];
    }

    static I MaskFromBits(int bits) {
        return _mm_load_si128(reinterpret_cast<const I*>(kLaneMasks.lanes[bits]));
    }

    static I LoadC(const uint32_t* p, int n) {
        if (n == N) return _mm_loadu_si128(reinterpret_cast<const I*>(p));
        // Only the first n pixels are read; the remaining lanes are 0.
        alignas(16) uint32_t tmp[N] = {};
        for (int i = 0; i < n; ++i) tmp[i] = p[i];
        return _mm_load_si128(reinterpret_cast<const I*>(tmp));
    }

    static void StoreC(uint32_t* p, I v, I mask, int bits, int n) {
        // bits and mask must describe the same lanes: this case looks at bits alone and stores all
        // four without reading the target.
        if (bits == (1 << N) - 1) {
            _mm_storeu_si128(reinterpret_cast<I*>(p), v);
        } else if (n == N) {
            // All four pixels are rewritten, the uncovered ones with their old value, so no other
            // thread may be writing any of them meanwhile.
            const I old = _mm_loadu_si128(reinterpret_cast<const I*>(p));
            _mm_storeu_si128(reinterpret_cast<I*>(p),
                             _mm_or_si128(_mm_and_si128(mask, v), _mm_andnot_si128(mask, old)));
        } else {
            // Uncovered pixels are not touched here, and nothing at or past p + n is written.
            alignas(16) uint32_t tmp[N];
            _mm_store_si128(reinterpret_cast<I*>(tmp), v);
            for (int i = 0; i < n; ++i)
                if ((bits >> i) & 1) p[i] = tmp[i];
        }
    }
};

#include "raster/SimdKernel.inl"

}  // namespace

void RasterSse2(const DrawCtx& c, const TriSetup& t, const Box& area) {
    Lanes<V>::Triangle(c, t, area);
}

BlockRow BlockRowSse2(const TriSetup& t, const Box& area, int y, int rows) {
    return Lanes<V>::ClassifyBlockRow(t, area, y, rows);
}

}  // namespace runtime::raster::detail
