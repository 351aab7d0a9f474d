/*
 * Builds the candidate lists for nearest-colour search, runs them over rows of pixels and keeps
 * recent matchers for reuse. The constructor turns palette entries into colours, narrows them cell
 * by cell through two grids and packs the survivors into one array indexed by cell. NearestRow
 * answers a one-colour table outright, gives the bulk of a row to a vector path and finishes the
 * rest pixel by pixel, so every path has to agree on the index. MatcherFor returns a cached
 * matcher when the colours agree and builds one otherwise.
 */
#include "gdi/PaletteMatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <utility>

namespace platform::gdi {
namespace {

// Queries use a 32x32x32 grid (cells 8 wide). Its lists are filtered from those of a 16x16x16
// grid, which are filtered from the whole table: each stage measures only the survivors of the
// one before, so building stays cheap even for 256 entries.
constexpr int kFineSide = 32;
constexpr int kCoarseSide = 16;
constexpr std::size_t kCacheSize = 8;

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// ch 0 is red, 1 green, 2 blue: for 0x123456, channel 1 shifts by 8 and gives 0x34.
int Channel(Rgb c, int ch) { return (c >> (16 - 8 * ch)) & 0xFF; }

// For side 32 this must equal the cell number that Nearest and the row paths pack from the top
// five bits of each channel.
int CellIndex(int side, int r, int g, int b) { return (r * side + g) * side + b; }

// Squared distances, per channel, from each entry to each slab of a grid: nearest and farthest.
struct SlabDistances {
    std::vector<int> near[3], far[3];
    int count;

    SlabDistances(const std::vector<Rgb>& colors, int side)
        : count(static_cast<int>(colors.size())) {
        int width = 256 / side;
        for (int ch = 0; ch < 3; ++ch) {
            near[ch].resize(static_cast<std::size_t>(side) * count);
            far[ch].resize(static_cast<std::size_t>(side) * count);
            for (int slab = 0; slab < side; ++slab) {
                int lo = slab * width, hi = lo + width - 1;
                for (int i = 0; i < count; ++i) {
                    int v = Channel(colors[i], ch);
                    // With side 32, slab 2 covers 16 to 23: a value of 30 is 7 from its near edge
                    // and 14 from its far one, stored as 49 and 196.
                    int dNear = v < lo ? lo - v : (v > hi ? v - hi : 0);
                    int dFar = std::max(std::abs(v - lo), std::abs(v - hi));
                    near[ch][slab * count + i] = dNear * dNear;
                    far[ch][slab * count + i] = dFar * dFar;
                }
            }
        }
    }
    // A cell is a box, so its nearest point is nearest in each channel separately and the three
    // squares add up.
    int Near(int r, int g, int b, int i) const {
        return near[0][r * count + i] + near[1][g * count + i] + near[2][b * count + i];
    }
    int Far(int r, int g, int b, int i) const {
        return far[0][r * count + i] + far[1][g * count + i] + far[2][b * count + i];
    }
};

// Of the entries offered, those that can be nearest to some colour of cell (r, g, b): an entry
// whose nearest point of the cell lies farther than another entry's farthest point never is.
// Ties are kept. Appends (entry, nearest distance) pairs to out.
template <class Offered>
void Survivors(const SlabDistances& d, int r, int g, int b, const Offered& offered,
               std::vector<std::pair<std::uint8_t, int>>& out) {
    // The entry that sets the bound is no farther at its nearest than at its farthest, so it
    // survives: a list is empty only when nothing was offered.
    int bound = std::numeric_limits<int>::max();
    for (std::uint8_t i : offered) bound = std::min(bound, d.Far(r, g, b, i));
    for (std::uint8_t i : offered) {
        int near = d.Near(r, g, b, i);
        if (near <= bound) out.emplace_back(i, near);
    }
}

}  // namespace

PaletteMatcher::PaletteMatcher(const PALETTEENTRY* entries, int count) {
    // A null table or a count below one gives an empty matcher, which answers 0 everywhere.
    if (!entries || count <= 0) count = 0;
    count = std::min(count, 256);  // indices are bytes
    colors_.reserve(count);
    for (int i = 0; i < count; ++i) colors_.push_back(RgbFromEntry(entries[i]));

    std::vector<std::uint8_t> all(count);
    for (int i = 0; i < count; ++i) all[i] = static_cast<std::uint8_t>(i);
    std::vector<std::pair<std::uint8_t, int>> found;

    SlabDistances coarseDistances(colors_, kCoarseSide);
    std::vector<std::vector<std::uint8_t>> coarse(kCoarseSide * kCoarseSide * kCoarseSide);
    for (int r = 0; r < kCoarseSide; ++r)
        for (int g = 0; g < kCoarseSide; ++g)
            for (int b = 0; b < kCoarseSide; ++b) {
                found.clear();
                Survivors(coarseDistances, r, g, b, all, found);
                auto& list = coarse[CellIndex(kCoarseSide, r, g, b)];
                for (auto [i, near] : found) list.push_back(i);
            }

    SlabDistances fineDistances(colors_, kFineSide);
    constexpr int ratio = kFineSide / kCoarseSide;
    cellStart_.resize(kFineSide * kFineSide * kFineSide + 1);
    for (int r = 0; r < kFineSide; ++r)
        for (int g = 0; g < kFineSide; ++g)
            for (int b = 0; b < kFineSide; ++b) {
                cellStart_[CellIndex(kFineSide, r, g, b)] = static_cast<std::uint32_t>(
                    candidates_.size());
                found.clear();
                // Starting from the coarse list loses nothing: an entry nearest to a colour of the
                // fine cell is a candidate of the coarse cell around it too. Fine cell (5, 9, 30)
                // starts from coarse cell (2, 4, 15).
                Survivors(fineDistances, r, g, b,
                          coarse[CellIndex(kCoarseSide, r / ratio, g / ratio, b / ratio)], found);
                for (auto [i, near] : found) {
                    Rgb c = colors_[i];
                    // Read as a little-endian word, the index lands in the top byte, where the row
                    // paths fetch it with a shift by 24.
                    candidates_.push_back({static_cast<std::uint8_t>(Channel(c, 2)),
                                           static_cast<std::uint8_t>(Channel(c, 1)),
                                           static_cast<std::uint8_t>(Channel(c, 0)), i});
                }
            }
    cellStart_.back() = static_cast<std::uint32_t>(candidates_.size());
    sole_.resize(kFineSide * kFineSide * kFineSide + 1, kMany);
    for (std::size_t c = 0; c + 1 < sole_.size(); ++c)
        sole_[c] = cellStart_[c + 1] - cellStart_[c] == 1 ? candidates_[cellStart_[c]].index
                                                          : kMany;
    // all_of is true for an empty range without calling the lambda, so colors_[0] is not touched
    // when there are no colours.
    if (std::all_of(colors_.begin(), colors_.end(), [&](Rgb c) { return c == colors_[0]; }))
        everywhere_ = 0;  // the first of equals, or 0 for an empty table
}

void PaletteMatcher::NearestRow(const std::uint8_t* from, int bytes, int count, std::uint8_t* to,
                                Path path) const {
    // Has to come before the vector paths: NearestRowSse2 reads a list's last entry at length - 1
    // and relies on there being one.
    if (everywhere_ >= 0) {
        // A table of one colour (a surface given a single entry) answers the same everywhere.
        std::memset(to, everywhere_, static_cast<std::size_t>(std::max(count, 0)));
        return;
    }
    // x is how many pixels the vector path finished: of 13, AVX2 does 8 and SSE2 12, leaving 5 or
    // 1 to the loop below.
    int x = path == Path::Scalar                 ? 0
            : path == Path::Fastest && HasAvx2() ? NearestRowAvx2(from, bytes, count, to)
                                                 : NearestRowSse2(from, bytes, count, to);
    for (from += static_cast<std::size_t>(x) * bytes; x < count; ++x, from += bytes)
        to[x] = static_cast<std::uint8_t>(Nearest(from[0] | (from[1] << 8) | (from[2] << 16)));
}

// Takes whole groups of four and returns how many pixels it wrote. If every cell of a group has
// one candidate, sole_ answers; otherwise the lanes measure for as many rounds as the longest list
// needs.
int PaletteMatcher::NearestRowSse2(const std::uint8_t* from, int bytes, int count,
                                   std::uint8_t* to) const {
    // SSE2 compares 32-bit lanes as signed, so the start value is the largest positive int. The
    // largest possible key, 195075 * 256 + 255 = 49939455, is well below it.
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF), low8 = _mm_set1_epi32(0xFF),
                  none = _mm_set1_epi32(0x7FFFFFFF);  // above every key
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const std::uint8_t* p = from + static_cast<std::size_t>(x) * bytes;
        alignas(16) std::int32_t color[4], start[4], length[4];
        std::uint32_t sole[4], several = 0;
        int rounds = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t* q = p + i * bytes;
            const Rgb c = q[0] | (q[1] << 8) | (q[2] << 16);
            // 0xFF8040 gives 31, 16 and 8, hence cell 31 * 1024 + 16 * 32 + 8 = 32264.
            const int cell = ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
            color[i] = static_cast<std::int32_t>(c);
            sole[i] = sole_[cell];
            several |= sole[i] == kMany;
            start[i] = static_cast<std::int32_t>(cellStart_[cell]);
            length[i] = static_cast<std::int32_t>(cellStart_[cell + 1]) - start[i];
            rounds = std::max(rounds, length[i]);
        }
        if (!several) {
            for (int i = 0; i < 4; ++i) to[x + i] = static_cast<std::uint8_t>(sole[i]);
            continue;
        }
        // As the eight-lane path: the lanes measure their lists side by side, without a branch
        // on each list's length.
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(color));
        const __m128i pixelRb = _mm_and_si128(v, redBlue);
        const __m128i pixelG = _mm_and_si128(_mm_srli_epi32(v, 8), low8);
        __m128i best = none;
        for (int j = 0; j < rounds; ++j) {
            // A list shorter than j repeats its last entry, which changes nothing (no list is
            // empty: a table of no entries never comes here).
            alignas(16) std::uint32_t word[4];
            for (int i = 0; i < 4; ++i)
                std::memcpy(&word[i], &candidates_[start[i] + std::min(j, length[i] - 1)], 4);
            const __m128i e = _mm_load_si128(reinterpret_cast<const __m128i*>(word));
            // Differences lie in -255 to 255 and fit signed 16-bit halves; madd squares them and
            // adds each pair into a 32-bit lane.
            const __m128i dRb = _mm_sub_epi16(_mm_and_si128(e, redBlue), pixelRb);
            const __m128i dG = _mm_sub_epi16(_mm_and_si128(_mm_srli_epi32(e, 8), low8), pixelG);
            const __m128i distance = _mm_add_epi32(_mm_madd_epi16(dRb, dRb),
                                                   _mm_madd_epi16(dG, dG));
            // With the distance above the index, ties fall to the lower index: at distance 50,
            // entry 3 has key 12803 and entry 7 has 12807.
            const __m128i key = _mm_or_si128(_mm_slli_epi32(distance, 8), _mm_srli_epi32(e, 24));
            const __m128i smaller = _mm_cmplt_epi32(key, best);
            best = _mm_or_si128(_mm_and_si128(smaller, key), _mm_andnot_si128(smaller, best));
        }
        alignas(16) std::uint32_t nearest[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(nearest), best);
        for (int i = 0; i < 4; ++i) to[x + i] = static_cast<std::uint8_t>(nearest[i]);
    }
    return x;
}

bool PaletteMatcher::Holds(const PALETTEENTRY* entries, int count) const {
    if (count != static_cast<int>(colors_.size())) return false;
    for (int i = 0; i < count; ++i)
        if (RgbFromEntry(entries[i]) != colors_[i]) return false;
    return true;
}

// A hit moves to the front, so a full cache drops the matcher least recently asked for. Ownership
// is shared: a dropped matcher lives on while a caller holds it.
std::shared_ptr<const PaletteMatcher> MatcherFor(const PALETTEENTRY* entries, int count) {
    if (!entries || count < 0) count = 0;
    // The same limit as in the constructor; without it a table of 300 entries would never match
    // the 256 colours stored for it.
    count = std::min(count, 256);
    static std::vector<std::shared_ptr<const PaletteMatcher>> cache;  // most recent first
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->Holds(entries, count)) {
            // With A, B, C, D and a hit at 2, the order becomes C, A, B, D.
            std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(i),
                        cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return cache.front();
        }
    }
    auto made = std::make_shared<const PaletteMatcher>(entries, count);
    if (cache.size() == kCacheSize) cache.pop_back();
    cache.insert(cache.begin(), made);
    return made;
}

// A null table counts as empty whatever its count.
bool SamePalette(const PALETTEENTRY* a, int countA, const PALETTEENTRY* b, int countB) {
    if (!a) countA = 0;
    if (!b) countB = 0;
    if (countA != countB) return false;
    for (int i = 0; i < countA; ++i)
        if (RgbFromEntry(a[i]) != RgbFromEntry(b[i])) return false;
    return true;
}

}  // namespace platform::gdi
