// BitBlt SRCCOPY between DIB sections of different formats: each case gives source pixels and
// the exact destination pixels, worked out by hand from the conversion rules (channels widened
// by repeating their bits, narrowed by keeping their top bits, indexed destinations taking the
// nearest entry, the first of equals).
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;
using gditest::Surface;

const Layout k24{24};
const Layout k32{32};
const Layout k565{16, 0xF800, 0x07E0, 0x001F};
const Layout k555{16};
const Layout k32Bgr{32, 0x0000FF, 0x00FF00, 0xFF0000};  // red in the low byte
const Layout kMono{1, 0, 0, 0, {0x000000, 0xFFFFFF}};
// Duplicated grey at 5 and 6; 7 and 8 equally far from 0x000020.
const Layout k8Basic{
    8,
    0,
    0,
    0,
    {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x808080, 0x000010, 0x000030}};
const Layout k8Other{8, 0, 0, 0, {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0x808080}};
// Entry 0 lies outside the colour cell of 0x0F0F0F, exactly as far from it as entry 1 inside.
const Layout k8CellTie{8, 0, 0, 0, {0x171717, 0x070707}};
const Layout k4Basic{4, 0, 0, 0, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}};
const Layout k8Twenty{8, 0, 0, 0, {0x000000, 0xFF8040, 0x102030, 0, 0, 0, 0, 0, 0, 0,
                                   0,        0,        0,        0, 0, 0, 0, 0, 0, 0x0A0B0C}};

struct ConversionCase {
    const char* name;
    Layout src, dst;
    std::vector<std::uint32_t> pixels;    // source raw values
    std::vector<std::uint32_t> expected;  // destination raw values
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

const ConversionCase kCases[] = {
    {"24to565",
     k24,
     k565,
     {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x070307},
     {0xF800, 0x07E0, 0x001F, 0x11AA, 0xFFFF, 0x0000}},
    {"24to555",
     k24,
     k555,
     {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x080808},
     {0x7C00, 0x03E0, 0x001F, 0x08CA, 0x7FFF, 0x0421}},
    {"565to24",
     k565,
     k24,
     {0xF800, 0x07E0, 0x001F, 0x11AA, 0x0000, 0x0821},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x103452, 0x000000, 0x080408}},
    {"555to32",
     k555,
     k32,
     {0x7FFF, 0x08CA, 0x7C00, 0x0001},
     {0xFFFFFF, 0x103152, 0xFF0000, 0x000008}},
    {"32to24", k32, k24, {0xFF123456, 0x00ABCDEF, 0x80000000}, {0x123456, 0xABCDEF, 0x000000}},
    {"32to565", k32, k565, {0x00123456, 0xFFFFFFFF}, {0x11AA, 0xFFFF}},
    {"32bgrTo24", k32Bgr, k24, {0x00563412, 0x000000FF}, {0x123456, 0xFF0000}},
    {"24to32bgr", k24, k32Bgr, {0x123456}, {0x00563412}},
    {"565to555", k565, k555, {0xFFFF, 0x11AA, 0x07E0}, {0x7FFF, 0x08CA, 0x03E0}},
    {"24to8Nearest",
     k24,
     k8Basic,
     {0xF01010, 0x7F7F7F, 0x10F020, 0xC0C0C0, 0xA0A0A0, 0x000020, 0x0000FF},
     {1, 5, 2, 4, 5, 7, 3}},
    {"24to8TieAcrossCells", k24, k8CellTie, {0x0F0F0F, 0x0E0F0F, 0x101010}, {0, 1, 0}},
    {"8to32", k8Twenty, k32, {1, 2, 19, 0, 25, 255}, {0xFF8040, 0x102030, 0x0A0B0C, 0, 0, 0}},
    {"8to8OtherTable", k8Basic, k8Other, {0, 1, 2, 3, 4, 6}, {4, 3, 2, 1, 0, 5}},
    {"8to8SameTableCopiesIndices", k8Basic, k8Basic, {6, 5, 8, 7, 200}, {6, 5, 8, 7, 200}},
    {"4to8", k4Basic, k8Other, {0, 1, 2, 3, 9}, {4, 3, 2, 1, 4}},
    {"4to24", k4Basic, k24, {3, 2, 1, 0, 15}, {0x0000FF, 0x00FF00, 0xFF0000, 0, 0}},
    {"24to4", k24, k4Basic, {0x0000F0, 0xFF1010, 0x202020, 0x00C000}, {3, 1, 0, 2}},
    {"1to24",
     kMono,
     k24,
     {1, 0, 1, 1, 0, 0, 0, 1, 1},
     {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0xFFFFFF}},
    {"24to1",
     k24,
     kMono,
     {0x808080, 0x7F7F7F, 0xFF0000, 0xFFFF00, 0x000000, 0xFFFFFF, 0x010101, 0xF0F0F0, 0x101010},
     {1, 0, 0, 1, 0, 1, 0, 1, 0}},
    {"8to1", k8Basic, kMono, {4, 0, 5, 1, 2, 3}, {1, 0, 1, 0, 0, 0}},
    {"1to8", kMono, k8Other, {0, 1}, {4, 0}},
};

class BitBltConversion : public testing::TestWithParam<ConversionCase> {};

// Two rows, the second the first reversed, from a bottom-up source into a top-down destination
// at an offset, so that row order, column order and positions all show.
TEST_P(BitBltConversion, GivesExactPixels) {
    const ConversionCase& c = GetParam();
    int n = static_cast<int>(c.pixels.size());
    Surface src(c.src, n, 2, false);
    Surface dst(c.dst, n + 2, 3, true);
    for (int x = 0; x < n; ++x) {
        src.Set(x, 0, c.pixels[x]);
        src.Set(n - 1 - x, 1, c.pixels[x]);
    }
    dst.Fill(0);
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, n, 2, src.dc(), 0, 0, SRCCOPY));
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(dst.Get(1 + x, 1), c.expected[x]) << "pixel " << x;
        EXPECT_EQ(dst.Get(n - x, 2), c.expected[x]) << "pixel " << x << ", second row";
    }
    for (int x = 0; x < n + 2; ++x) EXPECT_EQ(dst.Get(x, 0), 0u) << "row above, column " << x;
    EXPECT_EQ(dst.Get(0, 1), 0u);
    EXPECT_EQ(dst.Get(n + 1, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitBltConversion, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             return info.param.name;
                         });

// The destination's table is read at each blit: changing it changes where colours land.
TEST(BitBltPalette, FollowsTheDestinationTableAsItChanges) {
    Surface src(k24, 1, 1);
    Surface dst(k8Basic, 1, 1);
    src.Set(0, 0, 0x00FF00);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.Get(0, 0), 2u);
    RGBQUAD green{0, 0xFF, 0, 0}, black{0, 0, 0, 0};
    ASSERT_EQ(SetDIBColorTable(dst.dc(), 2, 1, &black), 1u);
    ASSERT_EQ(SetDIBColorTable(dst.dc(), 8, 1, &green), 1u);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.Get(0, 0), 8u);
}

int BruteForceNearest(const std::vector<std::uint32_t>& table, std::uint32_t c) {
    int best = 0, bestD = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint32_t e = table[i];
        int dr = int((e >> 16) & 0xFF) - int((c >> 16) & 0xFF);
        int dg = int((e >> 8) & 0xFF) - int((c >> 8) & 0xFF);
        int db = int(e & 0xFF) - int(c & 0xFF);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

// A photograph-like source into a full 256-colour table: every pixel must match a brute-force
// nearest search, ties going to the lower index.
TEST(BitBltPalette, MatchesBruteForceNearestOnAFullTable) {
    Layout table{8};
    for (int i = 0; i < 256; ++i) {
        // Shuffled, clustered and duplicated entries.
        std::uint32_t r = (i * 37) & 0xFF, g = (i * 91 + 13) & 0xF0, b = (i % 7) * 40;
        table.palette.push_back((r << 16) | (g << 8) | b);
    }
    table.palette[200] = table.palette[10];
    const int w = 64, h = 64;
    Surface src(k24, w, h);
    Surface dst(table, w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245 + 12345;
            src.Set(x, y, (seed >> 8) & 0xFFFFFF);
        }
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(dst.Get(x, y),
                      static_cast<std::uint32_t>(BruteForceNearest(table.palette, src.Get(x, y))))
                << "at " << x << "," << y;
}

// Photographs of each direct depth into a full table, at offsets on both sides and into a
// table of a few entries (most colour cells with one candidate) and of 256 (many with
// several): every pixel matches a brute-force nearest search, and the pixels around the
// destination rectangle keep their value.
TEST(BitBltPalette, EveryDirectDepthMatchesBruteForceAtOffsets) {
    std::vector<std::uint32_t> few = {0x000000, 0xFFFFFF, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<std::uint32_t> full;
    for (int i = 0; i < 256; ++i)
        full.push_back(((i * 53) & 0xFF) << 16 | ((i * 29 + 7) & 0xF8) << 8 | ((i * 11) & 0xFF));
    // The colour each source value shows.
    auto plain = [](std::uint32_t v) { return v & 0xFFFFFF; };
    auto bgr = [](std::uint32_t v) { return (v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF); };
    auto wide565 = [](std::uint32_t v) {
        std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    };
    const struct {
        const char* name;
        Layout src;
        const std::vector<std::uint32_t>* palette;
        std::uint32_t (*color)(std::uint32_t);
    } cases[] = {
        {"24 to few", k24, &few, plain},        {"24 to full", k24, &full, plain},
        {"32 to few", k32, &few, plain},        {"32 to full", k32, &full, plain},
        {"32 BGR to full", k32Bgr, &full, bgr}, {"565 to full", k565, &full, wide565},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 37, h = 23;
        Surface src(c.src, w + 5, h + 3);
        Layout table{8, 0, 0, 0, *c.palette};
        Surface dst(table, w + 9, h + 4);
        std::uint32_t seed = 99;
        for (int y = 0; y < h + 3; ++y)
            for (int x = 0; x < w + 5; ++x) {
                seed = seed * 1103515245 + 12345;
                src.Set(x, y, (seed >> 8) & (c.src.bpp == 16 ? 0xFFFF : 0xFFFFFF));
            }
        for (int y = 0; y < h + 4; ++y)
            for (int x = 0; x < w + 9; ++x) dst.Set(x, y, 3);
        ASSERT_TRUE(BitBlt(dst.dc(), 6, 2, w, h, src.dc(), 4, 3, SRCCOPY));
        for (int y = 0; y < h + 4; ++y)
            for (int x = 0; x < w + 9; ++x) {
                const bool inside = x >= 6 && x < 6 + w && y >= 2 && y < 2 + h;
                const std::uint32_t expected =
                    inside ? static_cast<std::uint32_t>(BruteForceNearest(
                                 *c.palette, c.color(src.Get(x - 6 + 4, y - 2 + 3))))
                           : 3u;
                ASSERT_EQ(dst.Get(x, y), expected) << "at " << x << "," << y;
            }
    }
}

// Every 5-6-5 value, in one blit large enough to go through a whole-table conversion.
TEST(BitBlt16Bit, EveryValueWidensAndMatchesInALargeBlit) {
    Surface src(k565, 256, 256);
    for (int v = 0; v < 65536; ++v) src.Set(v % 256, v / 256, static_cast<std::uint32_t>(v));
    Surface wide(k24, 256, 256);
    ASSERT_TRUE(BitBlt(wide.dc(), 0, 0, 256, 256, src.dc(), 0, 0, SRCCOPY));
    Layout table{8};
    for (int i = 0; i < 256; ++i)
        table.palette.push_back(((i * 53) & 0xFF) << 16 | ((i * 29) & 0xFF) << 8 |
                                ((i * 11) & 0xFF));
    Surface indexed(table, 256, 256);
    ASSERT_TRUE(BitBlt(indexed.dc(), 0, 0, 256, 256, src.dc(), 0, 0, SRCCOPY));
    for (int v = 0; v < 65536; ++v) {
        std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        std::uint32_t rgb = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) |
                            (b << 3 | b >> 2);
        ASSERT_EQ(wide.Get(v % 256, v / 256), rgb) << "value " << v;
        ASSERT_EQ(indexed.Get(v % 256, v / 256),
                  static_cast<std::uint32_t>(BruteForceNearest(table.palette, rgb)))
            << "value " << v;
    }
}

TEST(BitBltRop, OnlySourceCopyIsOffered) {
    Surface a(k24, 2, 2), b(k24, 2, 2);
    a.Fill(0x112233);
    b.Fill(0);
    EXPECT_FALSE(BitBlt(b.dc(), 0, 0, 2, 2, a.dc(), 0, 0, 0x00EE0086));  // SRCPAINT
    EXPECT_EQ(b.Get(0, 0), 0u);
    EXPECT_FALSE(BitBlt(b.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

// A DC blitting onto itself with overlapping rectangles reads the source as it was.
TEST(BitBltOverlap, CopiesWithinOneBitmapAsThroughATemporary) {
    for (int bpp : {4, 24}) {
        Layout layout = bpp == 4 ? k4Basic : k24;
        Surface s(layout, 6, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                s.Set(x, y, bpp == 4 ? (x + y) % 4 : std::uint32_t(y * 16 + x));
        std::vector<std::uint32_t> before;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) before.push_back(s.Get(x, y));
        ASSERT_TRUE(BitBlt(s.dc(), 1, 2, 4, 4, s.dc(), 0, 0, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                bool moved = x >= 1 && x < 5 && y >= 2;
                std::uint32_t want = moved ? before[(y - 2) * 6 + (x - 1)] : before[y * 6 + x];
                EXPECT_EQ(s.Get(x, y), want) << bpp << " bpp at " << x << "," << y;
            }
    }
}

}  // namespace
