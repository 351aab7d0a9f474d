// The pictures of the application icon: a red cylinder with a grey lid standing on a green floor
// grid, drawn once at 32 x 32 and once at 16 x 16 in the sixteen standard colours.
#include "res/IconImages.h"

namespace {

// The sixteen standard colours, in palette order (blue, green, red, reserved).
constexpr RGBQUAD kPalette[16] = {
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// One character a pixel: a hexadecimal palette index, or '.' where the icon is transparent.
// clang-format off
constexpr const char* kArt32[32] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "..............8888..............",
    "...........8F77777778...........",
    "..........8FFF77777778..........",
    "..........8FFF77777778..........",
    "..........FFF888888111..........",
    "..........FFF999911111..........",
    "...........FF99991111...........",
    "..........FFF99991111...........",
    ".........22FF9999111112.........",
    ".......8222FF99991111102228.....",
    "......82222FF99991111000222222..",
    ".....222A22FF99991111002002A22..",
    "...82222222FF99991111020002228..",
    "..8222222A2FF9999111122002228...",
    ".222A222A22FF99991112002AA22....",
    "822A22AA222A2999911A2222222.....",
    "..8222A22AA222A222A2222A228.....",
    ".....8222A222A22222222A228......",
    "........8222A222AA222A228.......",
    "..........882222A222A222........",
    ".............82A222AA228........",
    "................8222228.........",
    "..................8228..........",
    "................................",
    "................................",
    "................................",
    "................................",
};

constexpr const char* kArt16[16] = {
    "................",
    "................",
    "................",
    "................",
    ".....8F7778.....",
    ".....FF7771.....",
    ".....F99111.....",
    ".....F99111.....",
    "...22F99111022..",
    "..222F991110022.",
    ".2222299112222..",
    "22222229222228..",
    "...222A222222...",
    "......222222....",
    "........222.....",
    "................",
};
// clang-format on

constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Capitals only: 'A' gives 10 and 'F' gives 15, while 'a' falls through to -1.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // '.' ends here too, so callers test for it before they use the result as an index.
    return -1;
}

// Runs at compile time and accepts a picture only if each of its N rows has exactly N characters,
// all of them '.' or a palette index. A row left out of the array would be a null pointer, which a
// constant expression cannot read, so that stops the build as well.
template <int N>
constexpr bool ArtIsWellFormed(const char* const (&rows)[N])
{
    for (int y = 0; y < N; y++) {
        int x = 0;
        for (; rows[y][x] != '\0'; x++) {
            if (rows[y][x] != '.' && HexValue(rows[y][x]) < 0)
                return false;
        }
        // x has counted to the terminator, so a row of 31 or 33 characters fails a 32-wide
        // picture.
        if (x != N)
            return false;
    }
    return true;
}

// PixelsFromArt relies on these checks: a bad character's -1 would turn into the byte 255, far
// beyond the 16 palette entries.
static_assert(ArtIsWellFormed(kArt32), "the 32 x 32 picture must be 32 rows of 32 pixels");
static_assert(ArtIsWellFormed(kArt16), "the 16 x 16 picture must be 16 rows of 16 pixels");

// Two parallel arrays with one byte a pixel, row after row from the top of the picture.
template <int N>
struct IconPixels {
    BYTE indices[N * N];
    // 1 where the pixel is transparent, 0 where the picture shows.
    BYTE mask[N * N];
};

// The pixel at column x of row y lands at y * N + x. In kArt32 the first '8' of row 5 is at column
// 14, so entry 174 gets index 8 and mask 0, while the '.' at the start of that row gives entry 160
// index 0 and mask 1.
template <int N>
constexpr IconPixels<N> PixelsFromArt(const char* const (&rows)[N])
{
    IconPixels<N> pixels{};
    for (int y = 0; y < N; y++) {
        for (int x = 0; x < N; x++) {
            const char c = rows[y][x];
            // A transparent pixel shares index 0 with drawn black; only the mask tells them apart.
            pixels.indices[y * N + x] = static_cast<BYTE>(c == '.' ? 0 : HexValue(c));
            pixels.mask[y * N + x] = static_cast<BYTE>(c == '.' ? 1 : 0);
        }
    }
    return pixels;
}

// These need static storage, because the images below keep pointers into them instead of copies.
constexpr IconPixels<32> kPixels32 = PixelsFromArt(kArt32);
constexpr IconPixels<16> kPixels16 = PixelsFromArt(kArt16);

// Copies the palette into the image but stores the two pixel pointers as given, so the arrays must
// hold size * size bytes and outlive the image.
constexpr QuibIconImage MakeImage(int size, const BYTE* indices, const BYTE* mask)
{
    QuibIconImage image{};
    image.width = size;
    image.height = size;
    for (int i = 0; i < 16; i++)
        image.colors[i] = kPalette[i];
    image.indices = indices;
    image.mask = mask;
    return image;
}

}  // namespace

// The count 2 also stands in the header and in the icon entry of Resources.cpp; another image
// means changing all three.
const QuibIconImage g_mainIconImages[2] = {
    MakeImage(32, kPixels32.indices, kPixels32.mask),
    MakeImage(16, kPixels16.indices, kPixels16.mask),
};
