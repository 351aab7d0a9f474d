// LoadImage of BMP files and bitmap resources into DIB sections, read back the way the texture
// loader reads them: GetObject, GetDIBColorTable through a memory DC, BitBlt into a surface.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <quibres.h>

#include "GdiTestSupport.h"
#include "InChild.h"

namespace {

using gditest::Layout;

// Zero for width and height asks for the image's own size. LR_CREATEDIBSECTION makes the pixels
// reachable through bmBits, which the tests read directly.
HBITMAP LoadFile(const std::string& path) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION | LR_LOADFROMFILE));
}

// One file to write and what loading it should report. widthBytes and tableEntries are written out
// by hand, so they check the loader's row padding and colour count instead of repeating a formula.
struct FileCase {
    const char* name;
    Layout layout;
    int width, height;
    bool topDownFile;
    LONG widthBytes;
    UINT tableEntries;
};

// GoogleTest finds this overload by the argument's type and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Red rises by 10 and green falls by 11 per entry while blue stays 0x11, from 0x00D111 to
// 0xBE0011. No channel exceeds 255, so none carries into the next, and swapped channels or a
// shifted table show up.
Layout TwentyColours() {
    Layout l{8};
    for (int i = 0; i < 20; ++i) l.palette.push_back(0x0A0000u * i + 0x000B00u * (19 - i) + 0x11u);
    return l;
}

Layout SixteenColours() {
    Layout l{4};
    for (int i = 0; i < 16; ++i) l.palette.push_back(0x111111u * i);
    return l;
}

// Every width here leaves padding at the end of a row: 9 bytes become 12, 15 become 16, 5 become
// 8, and the 4-bit row's 2 become 4.
const FileCase kFiles[] = {
    {"rgb24", Layout{24}, 3, 2, false, 12, 0},
    {"rgb24TopDownFile", Layout{24}, 5, 3, true, 16, 0},
    {"indexed8With20Colours", TwentyColours(), 5, 3, false, 8, 20},
    {"indexed4", SixteenColours(), 3, 2, false, 4, 16},
};

// Neighbours differ both along a row and down a column, so mirrored or shifted pixels are noticed.
// At 24 bits, pixel (1, 1) is 0x11203A; at indexed depths it is index 3.
std::uint32_t PixelValue(const FileCase& c, int x, int y) {
    if (c.layout.bpp == 24) return 0x00102030u + 0x00010000u * x + 0x0000000Au * y;
    return static_cast<std::uint32_t>(x + 2 * y) % c.layout.palette.size();
}

class LoadImageFile : public testing::TestWithParam<FileCase> {};

TEST_P(LoadImageFile, GivesADibSectionOfTheFilesLayoutAndPixels) {
    const FileCase& c = GetParam();
    std::vector<std::uint32_t> values;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) values.push_back(PixelValue(c, x, y));
    gditest::TempDir dir;
    dir.Write("picture.bmp",
              gditest::MakeBmpFile(c.layout, c.width, c.height, values, c.topDownFile));

    HBITMAP bitmap = LoadFile(dir.Path("picture.bmp"));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, c.width);
    // The height is positive even when the file stores its rows top-down.
    EXPECT_EQ(bm.bmHeight, c.height);
    EXPECT_EQ(bm.bmBitsPixel, c.layout.bpp);
    EXPECT_EQ(bm.bmWidthBytes, c.widthBytes);
    ASSERT_NE(bm.bmBits, nullptr);
    // bmBits starts with the bottom row, whatever the file's row order.
    const auto* bits = static_cast<const std::uint8_t*>(bm.bmBits);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(
                gditest::ReadRaw(bits + (c.height - 1 - y) * bm.bmWidthBytes, x, c.layout.bpp),
                PixelValue(c, x, y))
                << x << "," << y;

    // The texture loader's palette step.
    HDC dc = CreateCompatibleDC(nullptr);
    // GetDIBColorTable reads the table of the bitmap selected in the DC, so the selection has to
    // come first.
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    RGBQUAD table[256];
    // Room for 256 is offered, but only the entries the bitmap has are reported: 20 for the
    // 20-colour file and none at 24 bits.
    UINT n = GetDIBColorTable(dc, 0, 256, table);
    EXPECT_EQ(n, c.tableEntries);
    for (UINT i = 0; i < n && i < c.layout.palette.size(); ++i) {
        std::uint32_t want = c.layout.palette[i];
        EXPECT_EQ((table[i].rgbRed << 16) | (table[i].rgbGreen << 8) | table[i].rgbBlue, want) << i;
    }
    // And its copy step: the colours survive into a 32-bit surface.
    gditest::Surface surface(Layout{32}, c.width, c.height);
    ASSERT_TRUE(BitBlt(surface.dc(), 0, 0, c.width, c.height, dc, 0, 0, SRCCOPY));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            std::uint32_t v = PixelValue(c, x, y);
            // Indices must arrive as colours. In the 20-colour file, pixel (4, 2) is index 8,
            // which becomes 0x507911. The whole 32-bit value is compared, so the unused top byte
            // has to be 0 as well.
            EXPECT_EQ(surface.Get(x, y), c.layout.bpp == 24 ? v : c.layout.palette[v])
                << x << "," << y;
        }
    EXPECT_FALSE(DeleteObject(bitmap));  // still selected
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadImageFile, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names have to be unique.
                             return info.param.name;
                         });

TEST(LoadImage, MissingOrBrokenFilesGiveNull) {
    gditest::TempDir dir;
    EXPECT_EQ(LoadFile(dir.Path("absent.bmp")), nullptr);
    // Starts with the right two letters but ends after 5 bytes, inside the 14-byte file header.
    dir.Write("broken.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_EQ(LoadFile(dir.Path("broken.bmp")), nullptr);
    EXPECT_EQ(LoadFile(dir.Path("")), nullptr);  // the folder itself
}

// A photograph's name in the current folder may be anything: what is not a regular file gives
// null at once (in a child with a time limit, so that one that blocks fails instead of hanging).
TEST(LoadImage, WhatIsNoRegularFileGivesNullWithoutWaiting) {
    gditest::TempDir dir;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. /dev/zero
    // fails the other way: it opens at once but never reaches an end.
    ASSERT_EQ(mkfifo(dir.Path("Quib1.bmp").c_str(), 0600), 0);
    for (const std::string& path : {dir.Path("Quib1.bmp"), std::string("/dev/zero")}) {
        const int code = quibtest::RunInChild([&] { return LoadFile(path) == nullptr ? 0 : 1; });
        EXPECT_EQ(code, 0) << path << " (1: loaded, -1: blocked)";
    }
}

TEST(LoadImage, AsksForTheImagesOwnSizeOnly) {
    gditest::TempDir dir;
    dir.Write("p.bmp", gditest::MakeBmpFile(Layout{24}, 4, 2, std::vector<std::uint32_t>(8, 0)));
    std::string path = dir.Path("p.bmp");
    // Giving the exact size, 4 by 2, works like giving zeros. Asking for 8 by 4 yields null
    // instead of a scaled picture.
    HANDLE same = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 4, 2,
                             LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    EXPECT_NE(same, nullptr);
    DeleteObject(same);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 8, 4,
                         LR_CREATEDIBSECTION | LR_LOADFROMFILE),
              nullptr);
}

TEST(LoadImage, ReadsABitmapResourceByName) {
    Layout layout = TwentyColours();
    std::vector<std::uint32_t> values = {3, 1, 4, 1, 5, 9};
    // These are static because the table points at them and an ASSERT that fails would return
    // before the table is unregistered. The contents are assigned separately, so a repeated run
    // fills them again.
    static std::vector<std::uint8_t> file;
    file = gditest::MakeBmpFile(layout, 3, 2, values);
    static QuibBitmapResource bitmaps[1];
    bitmaps[0] = {"Quib9.bmp", file.data(), file.size()};
    static QuibResourceTable table{};
    table.bitmaps = bitmaps;
    table.bitmapCount = 1;
    QuibRegisterResources(&table);

    // Any non-null module value will do for this lookup; null is refused further down.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(module, "Quib9.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    const auto* bits = static_cast<const std::uint8_t*>(bm.bmBits);
    EXPECT_EQ(bits[0], 1);  // bottom row first: 1, 5, 9
    EXPECT_EQ(bits[2], 9);
    // Three 8-bit pixels are padded to 4 bytes, so the second row in memory starts at offset 4
    // with 3, the first pixel of the top row.
    EXPECT_EQ(bits[bm.bmWidthBytes], 3);
    DeleteObject(bitmap);

    EXPECT_EQ(LoadImageA(module, "Quib8.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    // Without a module it is not a resource lookup.
    EXPECT_EQ(LoadImageA(nullptr, "Quib9.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    // Takes the table away again so that later tests do not find this bitmap.
    QuibRegisterResources(nullptr);
}

}  // namespace
