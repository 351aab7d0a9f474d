/*
 * Turns compact descriptions of bitmaps into complete BMP files in memory, each paired with the
 * size, masks, table length and pixels a decoder must produce. Most come from a table of layouts
 * that Build spreads into rows, packs with PackRows and wraps with WriteBmp. BuildRle wraps
 * hand-made RLE streams instead, and EncoderFixture packs or run-length encodes one generated
 * picture. Expected colours are worked out beside the raw values and never read back from a file.
 * The shared palettes and index lists are filled at run time, so functions using them must not be
 * called from another file's static initialisers.
 */
#include "BmpFixtures.h"

#include <array>
#include <initializer_list>

namespace bmptest {
namespace {

// A raw stored value and the colour it must decode to.
struct Sample {
    // At indexed depths this is a palette index; at 16, 24 and 32 bits it is the whole pixel value
    // before any mask is applied.
    std::uint32_t raw;
    std::uint32_t rgb;
};

// All three channels differ within each entry, so a reader that swaps red and blue gives a visibly
// different colour.
const std::vector<std::uint32_t> kPalette2 = {0x102030, 0xF0E0D0};

// Red equals the index, so all 256 entries differ and a wrong index cannot pass unnoticed. Entry 7
// is 0x07, 255 - 7 = 0xF8 and 7 ^ 0x5A = 0x5D, giving 0x07F85D, a value that a layout below spells
// out by hand.
std::vector<std::uint32_t> Palette256() {
    std::vector<std::uint32_t> p(256);
    for (std::uint32_t i = 0; i < 256; ++i) p[i] = (i << 16) | ((255 - i) << 8) | (i ^ 0x5A);
    return p;
}

// Pairs each index with its palette colour, dropping the top byte because expected pixels are
// plain 0xRRGGBB. An index outside the palette throws from at(), so layouts with indices past the
// end of their table list their samples by hand.
std::vector<Sample> IndexSamples(const std::vector<std::uint32_t>& palette,
                                 std::initializer_list<std::uint32_t> indices) {
    std::vector<Sample> s;
    for (std::uint32_t i : indices) s.push_back({i, palette.at(i) & 0xFFFFFF});
    return s;
}

using Masks = std::array<std::uint32_t, 3>;

// One row of the table in ValidFixtures. What is written and what must be decoded are kept apart
// because they can differ: a 16-bit BI_RGB file holds no masks yet decodes with 5-5-5 ones, and a
// 20-entry table at 4 bits decodes to 16 entries.
struct Layout {
    std::string name;
    Header header;
    int width, height;
    bool topDown;
    int bpp;
    std::uint32_t compression;
    Masks fileMasks;     // as written to the file
    Masks decodedMasks;  // as the reader must report them
    std::vector<std::uint32_t> palette;
    std::uint32_t colorsUsed;
    std::size_t tableSize;
    std::vector<Sample> samples;
};

// Spreads the samples over the image so each row starts at a different one.
Fixture Build(const Layout& l) {
    // Both lists are filled from the top row down whatever the file's row order; PackRows does the
    // reordering for raw, while rgb is already in the order Fixture::expected uses.
    std::vector<std::uint32_t> raw, rgb;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            // With five samples, the rows of a 5 x 3 picture start at samples 0, 2 and 4. There x
            // + 2 * y runs from 0 to 8, so a list of up to nine samples is used in full; a longer
            // one would leave some untested.
            const Sample& s = l.samples[(x + 2 * y) % l.samples.size()];
            raw.push_back(s.raw);
            rgb.push_back(s.rgb);
        }
    BmpLayout layout;
    layout.header = l.header;
    layout.width = l.width;
    // A negative height is how a BMP header marks top-down rows. It must agree with the topDown
    // flag given to PackRows below, or the file would hold the picture upside down.
    layout.height = l.topDown ? -l.height : l.height;
    layout.bitsPerPixel = static_cast<std::uint16_t>(l.bpp);
    layout.compression = l.compression;
    layout.colorsUsed = l.colorsUsed;
    for (int i = 0; i < 3; ++i) layout.masks[i] = l.fileMasks[i];
    layout.palette = l.palette;
    layout.pixels = PackRows(raw, l.width, l.height, l.bpp, l.topDown);

    Fixture f;
    f.name = l.name;
    f.file = WriteBmp(layout);
    f.width = l.width;
    // The decoded height is positive even for a top-down file, so the sign stays in the layout.
    f.height = l.height;
    f.bitsPerPixel = l.bpp;
    for (int i = 0; i < 3; ++i) f.masks[i] = l.decodedMasks[i];
    f.tableSize = l.tableSize;
    f.expected = rgb;
    return f;
}

// Wraps one of the two hand-made streams in the given header. The size, the stream and the index
// list belong together: 6 x 4 for RLE8 and 7 x 3 for RLE4, so changing one means changing all
// three.
Fixture BuildRle(const std::string& name, Header header, int bpp) {
    const bool eight = bpp == 8;
    BmpLayout layout;
    layout.header = header;
    layout.width = eight ? 6 : 7;
    layout.height = eight ? 4 : 3;
    layout.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    // 1 is BI_RLE8 and 2 is BI_RLE4; each is valid only with its own bit depth.
    layout.compression = eight ? 1 : 2;
    layout.palette = kPalette16;
    // The count is needed at 8 bits, where zero would mean a full table of 256 entries and the 16
    // written here would not be enough.
    layout.colorsUsed = 16;
    layout.pixels = eight ? Rle8Stream() : Rle4Stream();

    Fixture f;
    f.name = name;
    f.file = WriteBmp(layout);
    f.width = layout.width;
    f.height = layout.height;
    f.bitsPerPixel = bpp;
    f.tableSize = 16;
    for (std::uint32_t index : eight ? kRle8Indices : kRle4Indices)
        f.expected.push_back(kPalette16[index]);
    return f;
}

// 70 is not a multiple of four, so padding a row of 8-bit pixels to whole 32-bit words gives 72.
// That number is passed to EncodeRle in EncoderFixture and has to follow any change of this width.
constexpr int kEncoderWidth = 70;
constexpr int kEncoderHeight = 46;

// Runs of five on the left, differing pixels on the right, and every third row ending in index 0,
// so that some rows end in an encoded run and the others in an absolute block.
std::vector<std::uint32_t> EncoderPicture(int bpp) {
    const std::uint32_t colours = bpp == 8 ? 256 : 16;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < kEncoderHeight; ++y)
        for (int x = 0; x < kEncoderWidth; ++x) {
            // On the left, x / 5 holds a value for five pixels: in row 0 the first runs are 0, 17
            // and 34, or 0, 1 and 2 at 4 bits. On the right, neighbours differ by 7 and pixels two
            // apart by 14, modulo 16 or 256, so neither a plain run nor an RLE4 run of alternating
            // pairs can form.
            std::uint32_t v = x < 40 ? static_cast<std::uint32_t>((x / 5) * 17 + y)
                                     : static_cast<std::uint32_t>(x * 7 + y * 13);
            // These six zeros join the two padding pixels, which are also index 0, so the row
            // closes with an encoded run that crosses its end.
            if (y % 3 == 0 && x >= 64) v = 0;
            indices.push_back(v % colours);
        }
    return indices;
}

// Builds the RLE file and its uncompressed twin from the same palette and indices, so the two
// differ only in compression code and pixel data and must decode alike. The indices are rows from
// the top, and the height is positive, so both files are stored bottom-up.
Fixture EncoderFixture(const std::string& name, int bpp, bool compressed) {
    const std::vector<std::uint32_t> palette = bpp == 8 ? Palette256() : kPalette16;
    const std::vector<std::uint32_t> indices = EncoderPicture(bpp);
    BmpLayout layout;
    layout.width = kEncoderWidth;
    layout.height = kEncoderHeight;
    layout.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    layout.compression = !compressed ? 0 : bpp == 8 ? 1 : 2;
    layout.palette = palette;
    layout.pixels = compressed ? EncodeRle(indices, kEncoderWidth, kEncoderHeight, bpp, 72)
                               : PackRows(indices, kEncoderWidth, kEncoderHeight, bpp, false);
    Fixture f;
    f.name = name;
    f.file = WriteBmp(layout);
    f.width = kEncoderWidth;
    f.height = kEncoderHeight;
    f.bitsPerPixel = bpp;
    f.tableSize = palette.size();
    for (std::uint32_t index : indices) f.expected.push_back(palette[index] & 0xFFFFFF);
    return f;
}

}  // namespace

// Any depth other than 8 takes the 4-bit name, palette and compression code while bpp itself goes
// into the header, so only 8 and 4 give a consistent file.
Fixture EncoderStyleRle(int bpp) {
    return EncoderFixture(bpp == 8 ? "encoder_rle8_70x46" : "encoder_rle4_70x46", bpp, true);
}

Fixture EncoderStyleTwin(int bpp) {
    return EncoderFixture(bpp == 8 ? "encoder_rle8_twin_8bpp" : "encoder_rle4_twin_4bpp", bpp,
                          false);
}

// All sixteen colours differ, so comparing colours also compares indices. Entry 0 is black, which
// is what pixels skipped by an RLE stream show.
const std::vector<std::uint32_t> kPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

const std::vector<std::uint32_t> kRle8Indices = {
    1, 0, 0, 0, 0, 0,   // top row: one run, then end of bitmap
    0, 0, 0, 3, 3, 3,   // reached by the delta
    2, 2, 0, 0, 0, 0,   // run, then a delta over the rest
    1, 1, 1, 2, 3, 1};  // bottom row: run and an odd absolute run

// The stream starts at the bottom row, so it reads in the opposite order to kRle8Indices. The
// absolute run of three bytes takes a fourth as padding to an even length. After the two 2s the
// position is x = 2, so delta (1, 1) moves to x = 3 one row up; the pixels it skips stay 0.
Bytes Rle8Stream() {
    return {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00,  // bottom row, end of line
            0x02, 0x02, 0x00, 0x02, 0x01, 0x01,                          // two 2s, delta (1, 1)
            0x03, 0x03, 0x00, 0x00,                                      // three 3s at x = 3
            0x01, 0x01, 0x00, 0x01};                                     // one 1, end of bitmap
}

const std::vector<std::uint32_t> kRle4Indices = {13, 14, 13, 0, 0, 0, 0, 6, 7, 8, 9,
                                                 10, 11, 12, 1, 2, 1, 2, 3, 4, 5};

// Five absolute indices take three bytes and so one pad byte, while three indices take two bytes
// and need none. The run 0x03 0xDE alternates its nibbles and stops after the third, giving 13 14
// 13.
Bytes Rle4Stream() {
    return {0x04, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x00,  // 1 2 1 2, absolute 3 4 5
            0x00, 0x05, 0x67, 0x89, 0xA0, 0x00,              // absolute 6..10, one pad byte
            0x02, 0xBC, 0x00, 0x00,                          // 11 12, end of line
            0x03, 0xDE, 0x00, 0x01};                         // 13 14 13, end of bitmap
}

// The order matters at the front: a colour table test takes element 1 and expects core_4bpp. The
// names become test names, so they must be unique and made of letters, digits and underscores.
std::vector<Fixture> ValidFixtures() {
    const std::vector<std::uint32_t> p256 = Palette256();
    // Alpha bytes in the table must come through as the reserved byte, not into the colour.
    std::vector<std::uint32_t> p16a = kPalette16;
    for (std::uint32_t& c : p16a) c |= 0xAB000000;

    // Over 13 pixels the top row is 01101011 01011, stored as 0x6B 0x58, so rows end in the middle
    // of a byte.
    const std::vector<Sample> s1 = IndexSamples(kPalette2, {0, 1, 1, 0, 1});
    const std::vector<Sample> s4 = IndexSamples(kPalette16, {15, 0, 9, 4, 7, 1, 12});
    const std::vector<Sample> s8 = IndexSamples(p256, {0, 255, 128, 1, 77, 200});
    const std::vector<Sample> s24 = {{0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF},
                                     {0x123456, 0x123456}, {0xFF0000, 0xFF0000},
                                     {0x00FF00, 0x00FF00}, {0x0000FE, 0x0000FE}};
    // Five bits widen to eight by repeating the high bits at the bottom: 16 becomes 16 << 3 | 16
    // >> 2 = 132, or 0x84, and 31 becomes 255.
    const std::vector<Sample> s555 = {{0x0000, 0x000000}, {0x7FFF, 0xFFFFFF}, {0x7C00, 0xFF0000},
                                      {0x03E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x4210, 0x848484},
                                      {0x8001, 0x000008}};  // the top bit is not a colour
    // Green has six bits here, so the same half-scale level differs by channel: 32 becomes 32 << 2
    // | 32 >> 4 = 0x82, while red and blue give 0x84.
    const std::vector<Sample> s565 = {{0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF},
                                      {0x8410, 0x848284}, {0xFFFF, 0xFFFFFF}, {0x0821, 0x080408}};
    const std::vector<Sample> s444 = {
        {0x0F00, 0xFF0000}, {0x0888, 0x888888}, {0xF001, 0x000011}, {0x0123, 0x112233}};
    const std::vector<Sample> s32 = {{0xFF123456, 0x123456},
                                     {0x00FFFFFF, 0xFFFFFF},
                                     {0x80000000, 0x000000},
                                     {0x00ABCDEF, 0xABCDEF}};
    const std::vector<Sample> s32bgr = {
        {0x00123456, 0x563412}, {0x000000FF, 0xFF0000}, {0xFFFF0000, 0x0000FF}};
    // Ten bits narrow to eight by dropping the low two. The last sample pins this down: its blue
    // is 0x10F = 271, and 271 >> 2 is 67 = 0x43, where scaling with rounding would give 0x44.
    const std::vector<Sample> s1010 = {{0x3FF00000, 0xFF0000},
                                       {0x200FFC00, 0x80FF00},
                                       {0x000003FF, 0x0000FF},
                                       {0x1004010F, 0x404043}};

    const Masks none = {0, 0, 0};
    const Masks k555 = {0x7C00, 0x03E0, 0x001F};
    const Masks k565 = {0xF800, 0x07E0, 0x001F};
    const Masks k444 = {0x0F00, 0x00F0, 0x000F};
    const Masks k888 = {0xFF0000, 0x00FF00, 0x0000FF};
    const Masks kBgr = {0x0000FF, 0x00FF00, 0xFF0000};
    const Masks k1010 = {0x3FF00000, 0x000FFC00, 0x000003FF};
    const Masks kJunk = {0x1, 0x2, 0x4};

    // Compression 0 is BI_RGB and 3 is BI_BITFIELDS. BI_RGB rows at 16 and 32 bits must report the
    // default masks, and palette and 24-bit rows report zeros. Core rows stay bottom-up with
    // colorsUsed 0, because that header has unsigned sizes and no colour count.
    const std::vector<Layout> layouts = {
        // name, header, width, height, top-down, bpp, compression, masks written, masks decoded,
        // palette written, colorsUsed, table size decoded, samples
        {"core_1bpp", Header::Core, 13, 3, false, 1, 0, none, none, kPalette2, 0, 2, s1},
        {"core_4bpp", Header::Core, 5, 3, false, 4, 0, none, none, kPalette16, 0, 16, s4},
        {"core_8bpp", Header::Core, 5, 3, false, 8, 0, none, none, p256, 0, 256, s8},
        {"core_24bpp", Header::Core, 5, 3, false, 24, 0, none, none, {}, 0, 0, s24},
        {"info_1bpp", Header::Info, 13, 3, false, 1, 0, none, none, kPalette2, 2, 2, s1},
        {"info_1bpp_topdown", Header::Info, 13, 3, true, 1, 0, none, none, kPalette2, 0, 2, s1},
        {"info_4bpp", Header::Info, 5, 3, false, 4, 0, none, none, p16a, 0, 16, s4},
        {"info_4bpp_topdown", Header::Info, 5, 3, true, 4, 0, none, none, kPalette16, 16, 16, s4},
        {"info_8bpp", Header::Info, 5, 3, false, 8, 0, none, none, p256, 0, 256, s8},
        {"info_8bpp_topdown", Header::Info, 5, 3, true, 8, 0, none, none, p256, 256, 256, s8},
        {"info_16bpp_rgb", Header::Info, 5, 3, false, 16, 0, none, k555, {}, 0, 0, s555},
        {"info_16bpp_rgb_topdown", Header::Info, 5, 3, true, 16, 0, none, k555, {}, 0, 0, s555},
        {"info_16bpp_565", Header::Info, 5, 3, false, 16, 3, k565, k565, {}, 0, 0, s565},
        {"info_16bpp_444", Header::Info, 3, 3, false, 16, 3, k444, k444, {}, 0, 0, s444},
        {"info_24bpp", Header::Info, 5, 3, false, 24, 0, none, none, {}, 0, 0, s24},
        {"info_24bpp_topdown", Header::Info, 5, 3, true, 24, 0, none, none, {}, 0, 0, s24},
        {"info_32bpp_rgb", Header::Info, 5, 3, false, 32, 0, none, k888, {}, 0, 0, s32},
        {"info_32bpp_rgb_topdown", Header::Info, 5, 3, true, 32, 0, none, k888, {}, 0, 0, s32},
        {"info_32bpp_bgr_fields", Header::Info, 5, 3, false, 32, 3, kBgr, kBgr, {}, 0, 0, s32bgr},
        {"info_32bpp_101010", Header::Info, 5, 3, true, 32, 3, k1010, k1010, {}, 0, 0, s1010},
        {"v4_16bpp_565", Header::V4, 5, 3, false, 16, 3, k565, k565, {}, 0, 0, s565},
        // BI_RGB ignores whatever masks the header holds.
        {"v4_32bpp_rgb", Header::V4, 5, 3, false, 32, 0, kJunk, k888, {}, 0, 0, s32},
        {"v4_8bpp_topdown", Header::V4, 5, 3, true, 8, 0, none, none, p256, 0, 256, s8},
        {"v5_4bpp", Header::V5, 5, 3, false, 4, 0, none, none, kPalette16, 0, 16, s4},
        {"v5_24bpp_topdown", Header::V5, 5, 3, true, 24, 0, none, none, {}, 0, 0, s24},
        {"v5_32bpp_bgr_fields", Header::V5, 5, 3, true, 32, 3, kBgr, kBgr, {}, 0, 0, s32bgr},
        // Tables shorter than the depth allows: indices beyond them show black.
        {"info_8bpp_3_colours",
         Header::Info,
         5,
         3,
         false,
         8,
         0,
         none,
         none,
         {0x112233, 0x445566, 0x778899},
         3,
         3,
         {{0, 0x112233}, {2, 0x778899}, {3, 0}, {1, 0x445566}, {255, 0}}},
        // colorsUsed 0 asks for 16, but the pixels start after two entries.
        {"info_4bpp_table_cut_by_offset",
         Header::Info,
         5,
         3,
         false,
         4,
         0,
         none,
         none,
         {0xFF0000, 0x0000FF},
         0,
         2,
         {{0, 0xFF0000}, {1, 0x0000FF}, {2, 0}, {15, 0}}},
        // More colours than 4 bits can index: only the first 16 are kept.
        {"info_4bpp_20_colours",
         Header::Info,
         5,
         3,
         false,
         4,
         0,
         none,
         none,
         std::vector<std::uint32_t>(p256.begin(), p256.begin() + 20),
         20,
         16,
         {{0, 0x00FF5A}, {15, 0x0FF055}, {7, 0x07F85D}}},
        // A true-colour file may carry a table for palette devices; the pixels follow it.
        {"info_24bpp_with_table",
         Header::Info,
         5,
         3,
         false,
         24,
         0,
         none,
         none,
         {0x111111, 0x222222},
         2,
         0,
         s24},
    };

    std::vector<Fixture> fixtures;
    for (const Layout& l : layouts) fixtures.push_back(Build(l));
    fixtures.push_back(BuildRle("info_rle8", Header::Info, 8));
    fixtures.push_back(BuildRle("v5_rle8", Header::V5, 8));
    fixtures.push_back(BuildRle("info_rle4", Header::Info, 4));
    fixtures.push_back(BuildRle("v4_rle4", Header::V4, 4));
    // Rows whose runs pass the row's end, as encoders write them: the fuzzer's seeds for the cut.
    for (int bpp : {8, 4}) {
        fixtures.push_back(EncoderStyleRle(bpp));
        fixtures.push_back(EncoderStyleTwin(bpp));
    }
    return fixtures;
}

}  // namespace bmptest
