// What DCs report of their device: the screen's depth and palette for screen, window and memory
// DCs, a driver buffer's own depth for buffer DCs.
#include <gtest/gtest.h>

#include <quibddi.h>
#include <quibpixels.h>

#include "GdiTestSupport.h"
#include "gdi/WindowLayer.h"

namespace {

// Expected values come from the current screen format, so the test holds at whatever depth the
// screen has.
TEST(GetDeviceCaps, ScreenAndMemoryDcsReportTheScreensDepth) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    int bpp = platform::gdi::ScreenBitsPerPixel();
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), bpp);
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), bpp);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), platform::gdi::ScreenFormat().width);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), platform::gdi::ScreenFormat().height);
    // An 8-bit screen must report 1 << 8 = 256 palette entries, and a deeper one 0 without the
    // RC_PALETTE bit.
    bool palettized = bpp <= 8;
    EXPECT_EQ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0, palettized);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), palettized ? 1 << bpp : 0);
    DeleteDC(mem);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(GetDeviceCaps, BufferDcsReportTheirOwnDepth) {
    for (int bpp : {8, 16, 24, 32}) {
        // Two rows of 8 bytes need 16 of these bytes. The pitch fits two pixels even at 32 bits,
        // so one buffer shape serves all depths.
        std::vector<std::uint8_t> memory(64);
        PALETTEENTRY palette[2] = {};
        platform::PixelBuffer buffer;
        buffer.top = memory.data();
        buffer.width = 2;
        buffer.height = 2;
        buffer.pitch = 8;
        buffer.bitsPerPixel = bpp;
        buffer.palette = bpp == 8 ? palette : nullptr;
        buffer.paletteSize = bpp == 8 ? 2 : 0;
        HDC dc = QuibCreateBufferDC(&buffer);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), bpp);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2);
        // The size follows from the depth, 256 for 8 bits, although the buffer supplies only two
        // entries.
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), bpp == 8 ? 256 : 0);
        // The refused DeleteObject must leave the DC alive, since the next call has to succeed. A
        // second deletion of the same handle then fails.
        EXPECT_FALSE(DeleteObject(dc));
        EXPECT_TRUE(QuibDeleteBufferDC(dc));
        EXPECT_FALSE(QuibDeleteBufferDC(dc));
    }
    EXPECT_EQ(QuibCreateBufferDC(nullptr), nullptr);
}

TEST(GetSystemPaletteEntries, CopiesTheScreensPaletteWhenItHasOne) {
    HDC screen = GetDC(nullptr);
    PALETTEENTRY entries[256];
    // A recognisable filler, so entries that were never written do not pass for a black palette.
    std::memset(entries, 0xCD, sizeof entries);
    UINT n = GetSystemPaletteEntries(screen, 0, 256, entries);
    if (platform::gdi::ScreenBitsPerPixel() > 8) {
        EXPECT_EQ(n, 0u);
    } else {
        ASSERT_EQ(n, 256u);
        const PALETTEENTRY* system = platform::gdi::SystemPalette();
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(entries[i].peRed, system[i].peRed) << i;
            EXPECT_EQ(entries[i].peGreen, system[i].peGreen) << i;
            EXPECT_EQ(entries[i].peBlue, system[i].peBlue) << i;
        }
        // Only 256 - 250 = 6 entries remain from there. They are written from the start of the
        // array, so entries[0] now holds system entry 250.
        EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, entries), 6u);
        EXPECT_EQ(entries[0].peRed, system[250].peRed);
        // A start just past the last entry copies nothing.
        EXPECT_EQ(GetSystemPaletteEntries(screen, 256, 1, entries), 0u);
    }
    EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 0u);
    ReleaseDC(nullptr, screen);
}

}  // namespace
