// Rows of pixels matched against colour tables, by the eight-lane path and by the one-pixel
// loop: every index must be the brute-force nearest entry, the first of equals, whatever the
// width (tails of fewer than eight), the start (odd byte offsets), the pixel size, and whether a
// lane's cell has one candidate or several; nothing outside the row is written.
#include "gdi/PaletteMatch.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::gdi::PaletteMatcher;

int BruteForceNearest(const std::vector<PALETTEENTRY>& table, int r, int g, int b) {
    int best = 0, bestD = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        int dr = table[i].peRed - r, dg = table[i].peGreen - g, db = table[i].peBlue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

struct TableCase {
    const char* name;
    int count;
    int spread;  // 0: uniform random entries; -1: all of one colour; else clustered within this
};

// From none and one entry (every cell sole) to 256 clustered ones with duplicates (many cells
// with several candidates).
const TableCase kTables[] = {
    {"none", 0, 0},
    {"one", 1, 0},
    {"one colour", 5, -1},
    {"few", 6, 0},
    {"sixteen", 16, 0},
    {"full random", 256, 0},
    {"full clustered", 256, 12},
    {"full tight", 256, 3},
    {"some clustered", 100, 20},
};

std::vector<PALETTEENTRY> MakeTable(const TableCase& c, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<PALETTEENTRY> table(c.count);
    std::vector<PALETTEENTRY> centres(4);
    for (auto& e : centres)
        e = {static_cast<BYTE>(byte(random)), static_cast<BYTE>(byte(random)),
             static_cast<BYTE>(byte(random)), 0};
    for (auto& e : table) {
        if (c.spread < 0) {
            e = centres[0];
            continue;
        }
        if (c.spread == 0) {
            e = {static_cast<BYTE>(byte(random)), static_cast<BYTE>(byte(random)),
                 static_cast<BYTE>(byte(random)), 0};
            continue;
        }
        const PALETTEENTRY& at = centres[random() % centres.size()];
        std::uniform_int_distribution<int> off(-c.spread, c.spread);
        auto near = [&](int v) { return static_cast<BYTE>(std::clamp(v + off(random), 0, 255)); };
        e = {near(at.peRed), near(at.peGreen), near(at.peBlue), 0};
    }
    if (c.count > 10) table[c.count - 1] = table[c.count / 2];  // a duplicate: first of equals
    return table;
}

TEST(PaletteMatchRows, EveryPathMatchesBruteForceAtEveryWidthAndOffset) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.name);
        const std::vector<PALETTEENTRY> table = MakeTable(c, random);
        const PaletteMatcher matcher(table.data(), c.count);
        for (int bytes : {3, 4}) {
            for (int width = 0; width <= 41; ++width) {
                for (int offset = 0; offset < 5; ++offset) {
                    // Pixels half random, half close to entries (where cells hold several).
                    std::vector<std::uint8_t> from(offset + width * bytes);
                    for (auto& v : from) v = static_cast<std::uint8_t>(byte(random));
                    for (int x = 0; x < width; ++x) {
                        if (table.empty() || random() % 2) continue;
                        const PALETTEENTRY& e = table[random() % table.size()];
                        std::uint8_t* p = from.data() + offset + x * bytes;
                        auto near = [&](int v) {
                            return static_cast<std::uint8_t>(
                                std::clamp(v + static_cast<int>(random() % 9) - 4, 0, 255));
                        };
                        p[0] = near(e.peBlue), p[1] = near(e.peGreen), p[2] = near(e.peRed);
                    }
                    for (auto path : {PaletteMatcher::Path::Fastest, PaletteMatcher::Path::Sse2,
                                      PaletteMatcher::Path::Scalar}) {
                        SCOPED_TRACE(path == PaletteMatcher::Path::Scalar ? "scalar"
                                     : path == PaletteMatcher::Path::Sse2 ? "sse2"
                                                                          : "fastest");
                        // Guards on both sides of the row, at an odd start.
                        std::vector<std::uint8_t> to(width + 3 + offset, 0xA5);
                        matcher.NearestRow(from.data() + offset, bytes, width,
                                           to.data() + 1 + offset, path);
                        for (int i = 0; i < 1 + offset; ++i) ASSERT_EQ(to[i], 0xA5);
                        for (int i = width + 1 + offset; i < width + 3 + offset; ++i)
                            ASSERT_EQ(to[i], 0xA5);
                        for (int x = 0; x < width; ++x) {
                            const std::uint8_t* p = from.data() + offset + x * bytes;
                            ASSERT_EQ(to[1 + offset + x],
                                      BruteForceNearest(table, p[2], p[1], p[0]))
                                << "bytes " << bytes << " width " << width << " offset " << offset
                                << " at " << x;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
