// Nearest-colour search in a colour table, for drawing into 8-bit and smaller pixels: the entry
// with the smallest squared RGB distance, the first of equals. A blit of a photograph into an
// 8-bit surface asks this for every pixel, so each table gets a grid of 32x32x32 colour cells,
// each listing the only entries that can be nearest to some colour inside it; a query measures
// those, usually two or three instead of 256, and the answer stays exact.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/PixelFormat.h"

namespace platform::gdi {

class PaletteMatcher {
public:
    PaletteMatcher(const PALETTEENTRY* entries, int count);

    // Index of the nearest entry; 0 for an empty table. Inline: it runs once per pixel. A cell
    // with one candidate answers at once; the others measure their candidates.
    std::uint32_t Nearest(Rgb color) const {
        const int cell = ((color >> 9) & 0x7C00) | ((color >> 6) & 0x3E0) | ((color >> 3) & 0x1F);
        const std::uint32_t sole = sole_[cell];
        return sole != kMany ? sole : Measure(cell, color);
    }

    // The same for a row of count pixels of bytes 3 or 4 (blue, green, red, then one ignored),
    // one index byte each into to. Eight pixels at a time with AVX2 where the processor has it,
    // else four with SSE2; Sse2 and Scalar (the one-pixel loop) let tests compare the paths.
    enum class Path { Fastest, Sse2, Scalar };
    void NearestRow(const std::uint8_t* from, int bytes, int count, std::uint8_t* to,
                    Path path = Path::Fastest) const;

    // True when built from a table of these colours (flags do not matter).
    bool Holds(const PALETTEENTRY* entries, int count) const;

private:
    static constexpr std::uint16_t kMany = 0xFFFF;
    // Pixels [0, n) of a row, n a multiple of 8, eight at a time: a gather from sole_, and
    // where a lane's cell has several candidates, all lanes measure theirs side by side.
    int NearestRowAvx2(const std::uint8_t* from, int bytes, int count, std::uint8_t* to) const;
    // The same four at a time without gathers, for processors without AVX2.
    int NearestRowSse2(const std::uint8_t* from, int bytes, int count, std::uint8_t* to) const;
    std::uint32_t Measure(int cell, Rgb color) const {
        int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
        // Distance and index in one key: the smallest key is the nearest entry, the first of
        // equals.
        std::uint32_t best = ~0u;
        for (std::uint32_t k = cellStart_[cell], end = cellStart_[cell + 1]; k < end; ++k) {
            const Candidate& e = candidates_[k];
            int dr = e.red - r, dg = e.green - g, db = e.blue - b;
            std::uint32_t key = (static_cast<std::uint32_t>(dr * dr + dg * dg + db * db) << 8) |
                                e.index;
            best = key < best ? key : best;
        }
        return best == ~0u ? 0 : best & 0xFF;
    }

    // Four bytes: the lists of a full table run to several hundred kilobytes, and a photograph
    // visits them all over. In a pixel's byte order, so that eight lanes measure them at once.
    struct Candidate {
        std::uint8_t blue, green, red, index;
    };
    static_assert(sizeof(Candidate) == 4, "gathered as 32-bit words");
    std::vector<Rgb> colors_;
    std::vector<std::uint32_t> cellStart_;  // per cell + 1: ranges in candidates_
    std::vector<Candidate> candidates_;
    // Per cell: its one candidate, or kMany; and one more, so that a 32-bit gather of the last
    // cell stays inside.
    std::vector<std::uint16_t> sole_;
    // The answer to every colour when there is one (no entries, or all of one colour), else -1.
    int everywhere_ = -1;
};

// A matcher for this table, from a small cache keyed on the table's colours.
std::shared_ptr<const PaletteMatcher> MatcherFor(const PALETTEENTRY* entries, int count);

// Same number of entries and the same colours in each (flags ignored).
bool SamePalette(const PALETTEENTRY* a, int countA, const PALETTEENTRY* b, int countB);

}  // namespace platform::gdi
