// CreateDIBSection in every layout, GetObject's description of it, and its colour table.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;

// Creates DIB sections directly and through gditest::Surface, then compares what GDI reports and
// draws with values written out by hand. The shape table feeds one parameterized test, in which
// each row's layout goes through MakeInfo to CreateDIBSection and the row's remaining fields are
// the expected answers. The other tests build their own layouts: for row order, for headers that
// must be refused, and for reading and replacing colour table entries. Tests share no bitmap or
// DC, so they can run in any order.
struct ShapeCase {
    const char* name;
    Layout layout;
    int width, height;
    bool topDown;
    // Expected stride: the row's bits rounded up to whole 32-bit words. For "mono", 33 pixels need
    // 33 bits, so 5 bytes, which rounds up to 8.
    LONG widthBytes;
    DWORD compression;
    // Expected dsBitfields. A 16 or 32 bit layout given without masks must still report the
    // defaults, such as 0x7C00, 0x3E0, 0x1F for "rgb555"; 24 bits and the indexed depths report
    // zeros.
    DWORD masks[3];
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const ShapeCase kShapes[] = {
    {"mono", {1, 0, 0, 0, {0, 0xFFFFFF}}, 33, 2, false, 8, BI_RGB, {0, 0, 0}},
    {"four", {4, 0, 0, 0, {0, 1, 2}}, 9, 3, true, 8, BI_RGB, {0, 0, 0}},
    {"eight", {8, 0, 0, 0, {1, 2, 3, 4, 5}}, 5, 4, false, 8, BI_RGB, {0, 0, 0}},
    {"rgb555", {16}, 3, 2, true, 8, BI_RGB, {0x7C00, 0x3E0, 0x1F}},
    {"rgb565", {16, 0xF800, 0x7E0, 0x1F}, 2, 2, false, 4, BI_BITFIELDS, {0xF800, 0x7E0, 0x1F}},
    {"rgb24", {24}, 5, 3, false, 16, BI_RGB, {0, 0, 0}},
    {"rgb32", {32}, 3, 3, true, 12, BI_RGB, {0xFF0000, 0xFF00, 0xFF}},
    {"bgr32", {32, 0xFF, 0xFF00, 0xFF0000}, 1, 1, false, 4, BI_BITFIELDS, {0xFF, 0xFF00, 0xFF0000}},
};

class DibShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(DibShapes, GetObjectDescribesTheSection) {
    const ShapeCase& c = GetParam();
    gditest::Info info = gditest::MakeInfo(c.layout, c.width, c.height, c.topDown);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    // The pixels are zeroed and all of them writable.
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // The bound comes from the expected stride, so row padding is checked for zero as well.
    for (LONG i = 0; i < c.widthBytes * c.height; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmType, 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    // BITMAP gives the height as positive for both row orders; only the DIBSECTION header below
    // keeps the sign.
    EXPECT_EQ(bm.bmHeight, c.height);
    EXPECT_EQ(bm.bmWidthBytes, c.widthBytes);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, c.layout.bpp);
    EXPECT_EQ(bm.bmBits, bits);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biHeight, c.topDown ? -c.height : c.height);
    EXPECT_EQ(ds.dsBmih.biCompression, c.compression);
    // The count is the number of colours supplied, not the depth's maximum: "four" reports 3
    // rather than 16.
    EXPECT_EQ(ds.dsBmih.biClrUsed, c.layout.palette.size());
    EXPECT_EQ(ds.dsBitfields[0], c.masks[0]);
    EXPECT_EQ(ds.dsBitfields[1], c.masks[1]);
    EXPECT_EQ(ds.dsBitfields[2], c.masks[2]);
    // A buffer one byte short of BITMAP gets 0, not a truncated copy.
    EXPECT_EQ(GetObject(bitmap, sizeof bm - 1, &bm), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DibShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             // GoogleTest builds the test's name from this, so each name in
                             // kShapes must be unique and use only letters, digits and
                             // underscores.
                             return info.param.name;
                         });

// Row order: pixel (0, 0) written through the DC lands at the top row in memory order.
TEST(DibSection, RowOrderFollowsTheSignOfTheHeight) {
    for (bool topDown : {false, true}) {
        gditest::Surface s(Layout{8, 0, 0, 0, {0, 0xFFFFFF}}, 4, 3, topDown);
        ASSERT_NE(SetPixel(s.dc(), 0, 0, RGB(255, 255, 255)), CLR_INVALID);
        // Bottom-up memory starts with the lowest row, so the top one of three is row 2, at byte 8
        // with a stride of 4. White is palette entry 1, hence the raw value 1.
        std::size_t topRow = topDown ? 0 : 2;
        EXPECT_EQ(s.bits()[topRow * s.stride()], 1) << (topDown ? "top-down" : "bottom-up");
    }
}

TEST(DibSection, RefusesLayoutsItCannotDraw) {
    auto refused = [](gditest::Info info, UINT usage = DIB_RGB_COLORS) {
        // Starts non-null so that the check below proves a failed call cleared the pointer, rather
        // than left it alone.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP made = CreateDIBSection(nullptr, info.get(), usage, &bits, nullptr, 0);
        bool ok = made == nullptr && bits == nullptr;
        if (made) DeleteObject(made);
        return ok;
    };
    gditest::Info base = gditest::MakeInfo(Layout{24}, 4, 4, false);
    // Edits a copy of the accepted 24-bit header, so changes never add up from one check to the
    // next.
    auto with = [&](auto change) {
        gditest::Info i = base;
        change(i);
        return i;
    };
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biBitCount = 2; })));
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biWidth = 0; })));
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biWidth = -4; })));
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biHeight = 0; })));
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biWidth = 100000; })));
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biCompression = BI_RLE8; })));
    EXPECT_TRUE(
        refused(with([](gditest::Info& i) { i.header.biCompression = BI_BITFIELDS; })));  // 24 bits
    EXPECT_TRUE(refused(with([](gditest::Info& i) { i.header.biSize = 12; })));
    // Green 0x7E0 and blue 0x3F share bit 0x20.
    EXPECT_TRUE(
        refused(gditest::MakeInfo(Layout{16, 0xF800, 0x7E0, 0x3F}, 2, 2, false)));  // overlap
    EXPECT_TRUE(
        refused(gditest::MakeInfo(Layout{16, 0xF00F, 0x7E0, 0}, 2, 2, false)));  // gaps, zero
    // 0xE800 has bits 15, 14, 13 and 11 but lacks 12. No masks overlap and none is zero, so the
    // hole is the only reason to refuse.
    EXPECT_TRUE(
        refused(gditest::MakeInfo(Layout{16, 0xE800, 0x7E0, 0x1F}, 2, 2, false)));  // a gap only
    EXPECT_TRUE(refused(
        gditest::MakeInfo(Layout{16, 0x1F0000, 0x7E0, 0x1F}, 2, 2, false)));  // past 16 bits
    // The control: the unmodified header is accepted, so the refusals derived from it come from
    // their single change.
    EXPECT_FALSE(refused(base));
    // The header is the one just accepted, yet a non-null section handle with no place for the
    // bits pointer yields no bitmap.
    HBITMAP viaSection = CreateDIBSection(nullptr, base.get(), DIB_RGB_COLORS, nullptr,
                                          reinterpret_cast<HANDLE>(std::uintptr_t{4}), 0);
    EXPECT_EQ(viaSection, nullptr);
}

TEST(DibColorTable, CountsTheEntriesTheSectionHas) {
    struct Case {
        Layout layout;
        UINT entries;
    };
    Layout twenty{8};
    for (int i = 0; i < 20; ++i) twenty.palette.push_back(0x010101u * i);
    Layout fullEight{8};  // biClrUsed 0: the whole 256
    const Case cases[] = {{twenty, 20},
                          {fullEight, 256},
                          {Layout{4, 0, 0, 0, {1, 2, 3}}, 3},
                          {Layout{1, 0, 0, 0, {0, 0xFFFFFF}}, 2},
                          {Layout{24}, 0},
                          {Layout{16}, 0},
                          {Layout{32}, 0}};
    for (const Case& c : cases) {
        gditest::Surface s(c.layout, 2, 2);
        RGBQUAD table[256];
        EXPECT_EQ(GetDIBColorTable(s.dc(), 0, 256, table), c.entries) << c.layout.bpp;
        // Starting at 1 must clip the request to what remains, 19 of 20 for the first case. The
        // guard also keeps the unsigned subtraction from wrapping when there are no entries.
        if (c.entries > 1) {
            EXPECT_EQ(GetDIBColorTable(s.dc(), 1, 256, table), c.entries - 1);
        }
        // A start index equal to the count is already past the end, so nothing is copied.
        EXPECT_EQ(GetDIBColorTable(s.dc(), c.entries, 256, table), 0u);
    }
}

TEST(DibColorTable, ReadsAndWritesEntries) {
    gditest::Surface s(Layout{8, 0, 0, 0, {0x102030, 0x405060, 0x708090}}, 1, 1);
    RGBQUAD got[3] = {};
    ASSERT_EQ(GetDIBColorTable(s.dc(), 0, 3, got), 3u);
    EXPECT_EQ(got[1].rgbRed, 0x40);
    EXPECT_EQ(got[1].rgbGreen, 0x50);
    EXPECT_EQ(got[1].rgbBlue, 0x60);
    // RGBQUAD lists blue first, so {4, 5, 6, 0} is blue 4, green 5, red 6. Writing from index 1
    // puts set[0] in entry 1 and set[1] in entry 2, and leaves entry 0 as it was.
    RGBQUAD set[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    EXPECT_EQ(SetDIBColorTable(s.dc(), 1, 4, set), 2u);  // only two entries from 1 on
    ASSERT_EQ(GetDIBColorTable(s.dc(), 0, 3, got), 3u);
    EXPECT_EQ(got[0].rgbRed, 0x10);
    EXPECT_EQ(got[2].rgbBlue, 4);
    // Stores raw index 2, so GetPixel must look the colour up in the table as just changed.
    s.Set(0, 0, 2);
    EXPECT_EQ(GetPixel(s.dc(), 0, 0), RGB(6, 5, 4));
    // A memory DC holding only its initial bitmap has no table to speak of.
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBColorTable(fresh, 0, 3, got), 0u);
    DeleteDC(fresh);
}

}  // namespace
