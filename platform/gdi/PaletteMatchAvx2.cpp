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
                  many = _mm256_set1_epi32(kMany);
    const int* sole = reinterpret_cast<const int*>(sole_.data());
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
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x), _mm256_castsi256_si128(packed));
        // Lanes whose cell has several candidates measure them one by one.
        unsigned several = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(index, many))));
        while (several) {
            const int lane = __builtin_ctz(several);
            several &= several - 1;
            const std::uint8_t* q = p + lane * bytes;
            to[x + lane] = static_cast<std::uint8_t>(Nearest(q[0] | (q[1] << 8) | (q[2] << 16)));
        }
    }
    return x;
}

}  // namespace platform::gdi

#pragma GCC pop_options
