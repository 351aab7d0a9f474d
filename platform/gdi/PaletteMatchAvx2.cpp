// Eight pixels of a row at a time with AVX2, chosen at run time. Only this file's own function is
// compiled for AVX2 (the target pragma starts after every header), so nothing shared with the
// rest of the library can end up using instructions the processor may lack.
#include "gdi/PaletteMatch.h"

#include <cstdint>
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace platform::gdi {

int PaletteMatcher::NearestRowAvx2(const std::uint8_t* from, int bytes, int count,
                                   std::uint8_t* to) const {
    // Three-byte pixels arrive as two 16-byte loads, 0-3 from the row's bytes 0-11 and 4-7
    // from bytes 12-23 (loaded from byte 8, so that nothing past the eighth pixel is read);
    // each lane gets its pixel's blue, green and red in its low three bytes.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4,
                                            5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    // The low byte of each lane, four to a half, then both halves into the low eight bytes.
    const __m256i lowBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, 0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1);
    const __m256i halves = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
    const __m256i red = _mm256_set1_epi32(0x7C00), green = _mm256_set1_epi32(0x3E0),
                  blue = _mm256_set1_epi32(0x1F), low16 = _mm256_set1_epi32(0xFFFF),
                  many = _mm256_set1_epi32(kMany), all = _mm256_set1_epi32(-1),
                  redBlue = _mm256_set1_epi32(0x00FF00FF), low8 = _mm256_set1_epi32(0xFF);
    const int* sole = reinterpret_cast<const int*>(sole_.data());
    const int* starts = reinterpret_cast<const int*>(cellStart_.data());
    const int* lists = reinterpret_cast<const int*>(candidates_.data());
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const std::uint8_t* p = from + static_cast<std::size_t>(x) * bytes;
        __m256i v;
        if (bytes == 3)
            v = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8),
                                                        reinterpret_cast<const __m128i*>(p)),
                                    spread);
        else
            v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i cell = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, 9), red),
                            _mm256_and_si256(_mm256_srli_epi32(v, 6), green)),
            _mm256_and_si256(_mm256_srli_epi32(v, 3), blue));
        // Two bytes per cell: the gather reads four and keeps the low two.
        const __m256i index = _mm256_and_si256(_mm256_i32gather_epi32(sole, cell, 2), low16);
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(index, lowBytes),
                                                           halves);
        if (_mm256_testz_si256(_mm256_cmpeq_epi32(index, many), all)) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x), _mm256_castsi256_si128(packed));
            continue;
        }
        // Some cell has several candidates: every lane measures its cell's list, the j-th
        // candidates of all lanes at once (a sole cell's list is its one entry). No branch per
        // lane: measured lane by lane, nearly every list's length was mispredicted.
        const __m256i start = _mm256_i32gather_epi32(starts, cell, 4);
        const __m256i length = _mm256_sub_epi32(_mm256_i32gather_epi32(starts + 1, cell, 4), start);
        __m256i longest = _mm256_max_epu32(length, _mm256_shuffle_epi32(length, 0x4E));
        longest = _mm256_max_epu32(longest, _mm256_shuffle_epi32(longest, 0xB1));
        longest = _mm256_max_epu32(longest, _mm256_permute2x128_si256(longest, longest, 1));
        const int rounds = _mm_cvtsi128_si32(_mm256_castsi256_si128(longest));
        // Blue and red as 16-bit halves, green alone: differences square and add with madd.
        const __m256i pixelRb = _mm256_and_si256(v, redBlue);
        const __m256i pixelG = _mm256_and_si256(_mm256_srli_epi32(v, 8), low8);
        __m256i best = all;
        for (int j = 0; j < rounds; ++j) {
            const __m256i jth = _mm256_set1_epi32(j);
            const __m256i active = _mm256_cmpgt_epi32(length, jth);
            const __m256i e = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), lists,
                                                          _mm256_add_epi32(start, jth), active, 4);
            const __m256i dRb = _mm256_sub_epi16(_mm256_and_si256(e, redBlue), pixelRb);
            const __m256i dG = _mm256_sub_epi16(_mm256_and_si256(_mm256_srli_epi32(e, 8), low8),
                                                pixelG);
            const __m256i distance = _mm256_add_epi32(_mm256_madd_epi16(dRb, dRb),
                                                      _mm256_madd_epi16(dG, dG));
            // Distance and index in one key, as Measure: the smallest is the nearest entry, the
            // first of equals; lanes past their list's end keep what they have.
            const __m256i key = _mm256_or_si256(_mm256_slli_epi32(distance, 8),
                                                _mm256_srli_epi32(e, 24));
            best = _mm256_min_epu32(best, _mm256_or_si256(key, _mm256_andnot_si256(active, all)));
        }
        // An empty list (no entries at all) answers 0, as Measure does.
        best = _mm256_andnot_si256(_mm256_cmpeq_epi32(best, all), _mm256_and_si256(best, low8));
        const __m256i measured = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(best, lowBytes),
                                                             halves);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x), _mm256_castsi256_si128(measured));
    }
    return x;
}

}  // namespace platform::gdi

#pragma GCC pop_options
