// SetDIBitsToDevice into a buffer DC, as the DirectDraw runtime copies its back buffer into a
// window: row order, the lower-left source origin, bands of scan lines, conversions.
#include <gtest/gtest.h>

#include <quibddi.h>
#include <quibpixels.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Layout;

// A destination of any layout in caller-owned memory, top row first.
class BufferTarget {
public:
    BufferTarget(const Layout& layout, int w, int h) : w_(w), h_(h), layout_(layout) {
        // Rows are padded to a multiple of 32 bits: three 16-bit pixels take 48 bits, (48 + 31) /
        // 32 = 2 words, so the pitch is 8 bytes.
        pitch_ = ((w * layout.bpp + 31) / 32) * 4;
        // Filled with zeros, so a pixel that no call has drawn reads back as 0; the tests for
        // partial copies rely on that.
        memory_.assign(static_cast<std::size_t>(pitch_) * h, 0);
        // Layout colours are 0xRRGGBB: red is in bits 16 to 23, and the casts cut off whatever
        // lies above each channel.
        for (std::uint32_t c : layout.palette)
            palette_.push_back(
                {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0});
        // The buffer only points into memory_ and palette_, so both must have their final size by
        // now; growing either one later would leave these pointers dangling.
        buffer_.top = memory_.data();
        buffer_.width = w;
        buffer_.height = h;
        buffer_.pitch = pitch_;
        buffer_.bitsPerPixel = layout.bpp;
        buffer_.redMask = layout.red;
        buffer_.greenMask = layout.green;
        buffer_.blueMask = layout.blue;
        buffer_.palette = palette_.empty() ? nullptr : palette_.data();
        buffer_.paletteSize = static_cast<int>(palette_.size());
        // The DC is made from the address of the member itself, so buffer_ has to stay where it is
        // for as long as the DC exists.
        dc_ = QuibCreateBufferDC(&buffer_);
    }
    // The destructor's body runs before the members go away, so the DC is deleted while buffer_
    // and the pixels still exist.
    ~BufferTarget() { QuibDeleteBufferDC(dc_); }
    HDC dc() const { return dc_; }
    // Gives the stored value, not a colour: a palette index at 8 bits, a packed word at 16. Rows
    // count from the top.
    std::uint32_t Get(int x, int y) const {
        return gditest::ReadRaw(buffer_.Row(y), x, layout_.bpp);
    }
    // The same object the DC was made from, so a test can change it between two calls.
    platform::PixelBuffer& buffer() { return buffer_; }

private:
    int w_, h_, pitch_;
    Layout layout_;
    std::vector<std::uint8_t> memory_;
    std::vector<PALETTEENTRY> palette_;
    platform::PixelBuffer buffer_;
    HDC dc_;
};

// A DIB's bytes for pixels given top row first, in the DIB's own row order.
std::vector<std::uint8_t> DibBytes(const Layout& layout, int w, int h, bool topDown,
                                   const std::vector<std::uint32_t>& topFirst) {
    // The same rounding to 32 bits as for the target: three 24-bit pixels are 72 bits, hence 3
    // words or 12 bytes, the last 3 being padding that stays zero.
    int stride = ((w * layout.bpp + 31) / 32) * 4;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * h);
    // Only the row is flipped, never the pixels within it. With h = 5, top row 0 is written to row
    // 4 of a bottom-up DIB and to row 0 of a top-down one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gditest::WriteRaw(&bytes[static_cast<std::size_t>(topDown ? y : h - 1 - y) * stride], x,
                              layout.bpp, topFirst[static_cast<std::size_t>(y) * w + x]);
    return bytes;
}

// Every pixel gets its own value, row + 1 in the upper half and column + 1 in the lower: x = 2, y
// = 3 gives 0x00040003. None is 0, so a copied pixel can't be mistaken for an untouched one, and a
// wrong value tells where it came from.
std::vector<std::uint32_t> Numbered(int w, int h) {
    std::vector<std::uint32_t> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v.push_back(0x00010000u * (y + 1) + x + 1);
    return v;
}

TEST(SetDIBitsToDevice, CopiesAWholeImageUprightWhateverItsRowOrder) {
    const int w = 7, h = 5;
    std::vector<std::uint32_t> pixels = Numbered(w, h);
    for (bool topDown : {false, true}) {
        std::vector<std::uint8_t> bits = DibBytes(Layout{32}, w, h, topDown, pixels);
        gditest::Info info = gditest::MakeInfo(Layout{32}, w, h, topDown);
        BufferTarget dst(Layout{32}, w, h);
        EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, w, h, 0, 0, 0, h, bits.data(), info.get(),
                                    DIB_RGB_COLORS),
                  h);
        // Both row orders were built from the same top-first pixels, so both must give the same
        // upright picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(dst.Get(x, y), pixels[y * w + x])
                    << (topDown ? "top-down " : "bottom-up ") << x << "," << y;
    }
}

// (xSrc, ySrc) is the source rectangle's lower-left corner, measured from the DIB's bottom-left.
TEST(SetDIBitsToDevice, TakesTheSourceRectangleFromItsLowerLeftCorner) {
    const int w = 6, h = 5;
    std::vector<std::uint32_t> pixels = Numbered(w, h);
    for (bool topDown : {false, true}) {
        std::vector<std::uint8_t> bits = DibBytes(Layout{32}, w, h, topDown, pixels);
        gditest::Info info = gditest::MakeInfo(Layout{32}, w, h, topDown);
        // One row and one column are free above and to the left of the copied rectangle and one
        // row below it, so drawing too much there shows up as a value other than 0.
        BufferTarget dst(Layout{32}, 4, 4);
        // Columns 2..4, rows 1..2 from the bottom = rows 2..3 from the top; placed at (1, 1).
        ASSERT_EQ(SetDIBitsToDevice(dst.dc(), 1, 1, 3, 2, 2, 1, 0, h, bits.data(), info.get(),
                                    DIB_RGB_COLORS),
                  h);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // No right bound on x is needed: the rectangle is three wide from column 1, so it
                // ends at column 3, the last one of the target.
                bool inside = x >= 1 && y >= 1 && y < 3;
                // The top source row is h - ySrc - height = 5 - 1 - 2 = 2 and the left column is
                // 2. Target pixel (1, 1) therefore expects pixels[2 * 6 + 2], which is 0x00030003.
                std::uint32_t want = inside ? pixels[(y - 1 + 2) * w + (x - 1 + 2)] : 0;
                EXPECT_EQ(dst.Get(x, y), want)
                    << (topDown ? "top-down " : "bottom-up ") << x << "," << y;
            }
    }
}

// A band of scan lines: bits holds only `lines` scans starting at startScan (counted from the
// bottom for a bottom-up DIB); rows outside the band are not drawn.
TEST(SetDIBitsToDevice, DrawsOnlyTheBandOfScanLinesGiven) {
    const int w = 3, h = 6;
    std::vector<std::uint32_t> pixels = Numbered(w, h);
    std::vector<std::uint8_t> bits = DibBytes(Layout{32}, w, h, false, pixels);
    // 32-bit pixels fill whole words, so the rows have no padding.
    int stride = w * 4;
    gditest::Info info = gditest::MakeInfo(Layout{32}, w, h, false);
    BufferTarget dst(Layout{32}, w, h);
    // Scans 2 and 3 from the bottom are rows 3 and 2 from the top.
    EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, w, h, 0, 0, 2, 2, bits.data() + 2 * stride,
                                info.get(), DIB_RGB_COLORS),
              2);
    // The call asks for the full height but supplies two scans, so the other four rows must still
    // hold the zeros of the fresh target.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(dst.Get(x, y), (y == 2 || y == 3) ? pixels[y * w + x] : 0u) << x << "," << y;
}

TEST(SetDIBitsToDevice, ConvertsIntoTheDestinationFormat) {
    const Layout k565{16, 0xF800, 0x07E0, 0x001F};
    const Layout k8{8, 0, 0, 0, {0x000000, 0xFFFFFF, 0xFF0000}};
    // The first and last colours are not in the 8-bit table, so the indexed target has to pick the
    // nearest entry for them.
    std::vector<std::uint32_t> pixels = {0x123456, 0xFFFFFF, 0xF00000};
    std::vector<std::uint8_t> bits = DibBytes(Layout{24}, 3, 1, false, pixels);
    gditest::Info info = gditest::MakeInfo(Layout{24}, 3, 1, false);
    BufferTarget wide(k565, 3, 1);
    ASSERT_EQ(SetDIBitsToDevice(wide.dc(), 0, 0, 3, 1, 0, 0, 0, 1, bits.data(), info.get(),
                                DIB_RGB_COLORS),
              1);
    // 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 = 10, packed as 2 << 11 | 13 << 5 | 10 = 0x11AA.
    EXPECT_EQ(wide.Get(0, 0), 0x11AAu);
    EXPECT_EQ(wide.Get(1, 0), 0xFFFFu);
    EXPECT_EQ(wide.Get(2, 0), 0xF000u);
    BufferTarget indexed(k8, 3, 1);
    ASSERT_EQ(SetDIBitsToDevice(indexed.dc(), 0, 0, 3, 1, 0, 0, 0, 1, bits.data(), info.get(),
                                DIB_RGB_COLORS),
              1);
    EXPECT_EQ(indexed.Get(0, 0), 0u);
    EXPECT_EQ(indexed.Get(1, 0), 1u);
    // 0xF00000 is 15 away from the red entry and 240 from black, so index 2 wins.
    EXPECT_EQ(indexed.Get(2, 0), 2u);
}

// The runtime may hand the buffer a new palette between calls; each call reads the current one.
TEST(SetDIBitsToDevice, ReadsTheBufferPaletteAtEachCall) {
    Layout k8{8, 0, 0, 0, {0xFF0000, 0x00FF00}};
    BufferTarget dst(k8, 1, 1);
    std::vector<std::uint8_t> bits = DibBytes(Layout{24}, 1, 1, false, {0x00FF00});
    gditest::Info info = gditest::MakeInfo(Layout{24}, 1, 1, false);
    ASSERT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 1, 1, 0, 0, 0, 1, bits.data(), info.get(),
                                DIB_RGB_COLORS),
              1);
    EXPECT_EQ(dst.Get(0, 0), 1u);
    PALETTEENTRY swapped[2] = {{0, 255, 0, 0}, {255, 0, 0, 0}};
    // Only the pointer changes; paletteSize stays 2, which is why the new table has two entries as
    // well.
    dst.buffer().palette = swapped;
    ASSERT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 1, 1, 0, 0, 0, 1, bits.data(), info.get(),
                                DIB_RGB_COLORS),
              1);
    // The source pixel is still green, but green is now entry 0. An index of 1 would mean that the
    // old palette had been kept.
    EXPECT_EQ(dst.Get(0, 0), 0u);
}

// An 8-bit back buffer whose table lists indices into the destination's palette.
TEST(SetDIBitsToDevice, TakesPaletteIndexColourTables) {
    Layout k8{8, 0, 0, 0, {0x000000, 0x0000FF, 0x00FF00, 0xFF0000}};
    BufferTarget dst(k8, 2, 1);
    // With DIB_PAL_COLORS the table after the header holds 16-bit indices in place of RGBQUADs, so
    // the struct puts two WORDs right behind the header.
    struct {
        BITMAPINFOHEADER header;
        WORD indices[2];
    } info{};
    info.header = gditest::MakeInfo(Layout{8}, 2, 1, false).header;
    // Needed because 0 would mean a full table of 256 entries, far more than the struct holds.
    info.header.biClrUsed = 2;
    info.indices[0] = 3;  // source index 0 shows destination entry 3 (red)
    info.indices[1] = 1;  // source index 1 shows entry 1 (blue)
    // Two pixels, then two bytes that pad the row to 32 bits.
    std::uint8_t bits[4] = {1, 0, 0, 0};
    ASSERT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 2, 1, 0, 0, 0, 1, bits,
                                reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS),
              1);
    // The first pixel is source index 1, whose table entry is 1; the second is source index 0,
    // whose entry is 3.
    EXPECT_EQ(dst.Get(0, 0), 1u);
    EXPECT_EQ(dst.Get(1, 0), 3u);
}

TEST(SetDIBitsToDevice, RefusesWhatItCannotRead) {
    BufferTarget dst(Layout{32}, 2, 2);
    std::uint32_t bits[4] = {};
    gditest::Info good = gditest::MakeInfo(Layout{32}, 2, 2, false);
    // Each bad header is a copy of the good one with one field changed, so the refusal can only
    // come from that field.
    gditest::Info badDepth = good;
    badDepth.header.biBitCount = 7;
    gditest::Info compressed = good;
    compressed.header.biCompression = BI_RLE8;
    // The red mask is two separate runs, and its lower one, bits 12 to 15, also lies inside the
    // blue mask.
    gditest::Info badMasks = gditest::MakeInfo(Layout{32, 0xF0F000, 0xFF, 0xFF00}, 2, 2, false);
    EXPECT_EQ(
        SetDIBitsToDevice(dst.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, badDepth.get(), DIB_RGB_COLORS),
        0);
    EXPECT_EQ(
        SetDIBitsToDevice(dst.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, compressed.get(), DIB_RGB_COLORS),
        0);
    EXPECT_EQ(
        SetDIBitsToDevice(dst.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, badMasks.get(), DIB_RGB_COLORS),
        0);
    EXPECT_EQ(
        SetDIBitsToDevice(dst.dc(), 0, 0, 2, 2, 0, 0, 0, 2, nullptr, good.get(), DIB_RGB_COLORS),
        0);
    // The header is good here, but the band starts at scan 5 of an image with two rows.
    EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 2, 2, 0, 0, 5, 2, bits, good.get(), DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, bits, good.get(), DIB_RGB_COLORS),
              0);
}

}  // namespace
