// Blt: between surfaces with format conversion, stretching, fills, and onto the primary surface,
// where the picture lands in the clipper's window, cut to its client area.
#include "RuntimeTest.h"

namespace rt {
namespace {

// The raw value of a colour (0xAARRGGBB) in an RGB format: each channel's top bits.
std::uint32_t Pack(const DDPIXELFORMAT& f, std::uint32_t argb) {
    // Finds the mask's lowest bit and its width, then moves the top bits of the 8-bit value there.
    // Green 0x8C under mask 0x07E0: shift 5, 6 bits, 0x8C >> 2 = 0x23, which lands as 0x0460. A
    // zero mask must leave early, as the search for its first set bit would find none. Masks may
    // be at most 8 bits wide, or 8 - bits turns negative.
    auto channel = [](std::uint32_t value8, DWORD mask) -> std::uint32_t {
        if (!mask) return 0;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
        return ((value8 >> (8 - bits)) << shift) & mask;
    };
    std::uint32_t v = channel((argb >> 16) & 0xFF, f.dwRBitMask) |
                      channel((argb >> 8) & 0xFF, f.dwGBitMask) |
                      channel(argb & 0xFF, f.dwBBitMask);
    // Formats without the flag keep zeros in their unused bits, so rgb32 packs with a zero top
    // byte.
    if (f.dwFlags & DDPF_ALPHAPIXELS) v |= channel(argb >> 24, f.dwRGBAlphaBitMask);
    return v;
}

// What a channel of a raw value reads as when widened back to 8 bits: its bits repeated.
std::uint32_t Widen(std::uint32_t raw, DWORD mask) {
    // A channel the format lacks reads as full; for alpha that means opaque.
    if (!mask) return 0xFF;
    int shift = 0, bits = 0;
    while (!((mask >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    std::uint32_t v = (raw & mask) >> shift, out = 0;
    // The value is aligned to the top of the byte and repeated below itself until 8 bits are
    // filled. Five bits 0x11 give 0x88, then 0x88 >> 5 = 0x04, together 0x8C. A single set bit
    // fills the whole byte, 0xFF.
    for (int filled = 0; filled < 8; filled += bits) out |= ((v << (8 - bits)) & 0xFF) >> filled;
    return out;
}

// Through rgb565, 0x88F7F000 comes back as 0xFFF7F300: the alpha is lost and reads as opaque, and
// green's six bits 0x3C widen to 0xF3.
std::uint32_t Unpack(const DDPIXELFORMAT& f, std::uint32_t raw) {
    DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    return (Widen(raw, alpha) << 24) | (Widen(raw, f.dwRBitMask) << 16) |
           (Widen(raw, f.dwGBitMask) << 8) | Widen(raw, f.dwBBitMask);
}

// The tests write these to a row 8 pixels wide, so the count must stay 8. The last two have
// partial and zero alpha: in argb1555 their alpha bits become 1 and 0, and the colour channels
// must come through unchanged by alpha.
const std::uint32_t kColours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                                  0xFF0000FF, 0xFF8C4A21, 0x88F7F000, 0x00FF10FF};

class BltTest : public RuntimeTest {
protected:
    // Names its pixel format outright, so the surface does not depend on the depth of the test
    // screen.
    Ref<IDirectDrawSurface> Plain(IDirectDraw* dd, int w, int h, const DDPIXELFORMAT& f) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                                      static_cast<DWORD>(w), static_cast<DWORD>(h));
        d.ddpfPixelFormat = f;
        return MakeSurface(dd, d);
    }
};

// The expected values come from Pack and Unpack above, which work from the masks alone and not
// through the runtime under test.
TEST_F(BltTest, ConvertsIntoEveryRgbFormat) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    const DDPIXELFORMAT argb = NamedFormat("argb8888");
    Ref<IDirectDrawSurface> src = Plain(dd.Get(), 8, 1, argb);
    for (int x = 0; x < 8; ++x) WritePixel(src.Get(), x, 0, kColours[x]);
    for (const char* name :
         {"rgb555", "rgb565", "rgb24", "rgb32", "argb1555", "argb4444", "argb8888"}) {
        SCOPED_TRACE(name);
        const DDPIXELFORMAT f = NamedFormat(name);
        Ref<IDirectDrawSurface> dst = Plain(dd.Get(), 8, 1, f);
        // Null rectangles stand for the whole of each surface; both are 8 x 1, so nothing is
        // stretched.
        ASSERT_EQ(dst->Blt(nullptr, src.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ReadPixel(dst.Get(), x, 0), Pack(f, kColours[x])) << x;
        // And back to 32 bits: the narrow channels widen by repeating their bits.
        Ref<IDirectDrawSurface> back = Plain(dd.Get(), 8, 1, argb);
        ASSERT_EQ(back->Blt(nullptr, dst.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        for (int x = 0; x < 8; ++x) {
            // The expected value is packed first and then unpacked, because the bits dropped on
            // the way into dst cannot come back.
            EXPECT_EQ(ReadPixel(back.Get(), x, 0), Unpack(f, Pack(f, kColours[x]))) << x;
        }
    }
}

// Entries not set here are black. 0xF01010 is closest to the red of entry 1, 0x0000FF misses entry
// 2 by only 5 in blue, and white has nothing nearer than the grey of entry 3. Black matches entry
// 0 and also 4 to 255, so the expected 0 means the first of equals wins.
TEST_F(BltTest, ConvertsIntoAPaletteByNearestEntry) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    PALETTEENTRY entries[256] = {};
    entries[1] = {255, 0, 0, 0};
    entries[2] = {0, 0, 250, 0};
    entries[3] = {200, 200, 200, 0};
    Ref<IDirectDrawPalette> palette;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
              DD_OK);
    Ref<IDirectDrawSurface> src = Plain(dd.Get(), 4, 1, NamedFormat("rgb32"));
    Ref<IDirectDrawSurface> dst = Plain(dd.Get(), 4, 1, NamedFormat("pal8"));
    // The palette has to be on the destination before the Blt, as its entries are what the colours
    // are matched against.
    ASSERT_EQ(dst->SetPalette(palette.Get()), DD_OK);
    const std::uint32_t colours[] = {0xF01010, 0x0000FF, 0xFFFFFF, 0x000000};
    for (int x = 0; x < 4; ++x) WritePixel(src.Get(), x, 0, colours[x]);
    ASSERT_EQ(dst->Blt(nullptr, src.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadPixel(dst.Get(), 0, 0), 1u);
    EXPECT_EQ(ReadPixel(dst.Get(), 1, 0), 2u);
    EXPECT_EQ(ReadPixel(dst.Get(), 2, 0), 3u);
    EXPECT_EQ(ReadPixel(dst.Get(), 3, 0), 0u);
}

// Into and out of 4-bit pixels (two to a byte, the leftmost in the high nibble), from and to a
// column inside a byte: each colour becomes its nearest of the 16 entries, the first of equals.
TEST_F(BltTest, ConvertsIntoAndOutOfFourBitPixels) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    PALETTEENTRY entries[16] = {};
    entries[1] = {255, 0, 0, 0};
    entries[2] = {0, 0, 250, 0};
    entries[5] = {0x70, 0x70, 0x70, 0};
    entries[7] = {0x90, 0x90, 0x90, 0};  // as near to 0x808080 as entry 5
    entries[15] = {255, 255, 255, 0};
    Ref<IDirectDrawPalette> palette;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_4BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
              DD_OK);
    Ref<IDirectDrawSurface> src = Plain(dd.Get(), 4, 1, NamedFormat("rgb32"));
    Ref<IDirectDrawSurface> four = Plain(dd.Get(), 6, 1, NamedFormat("pal4"));
    ASSERT_EQ(four->SetPalette(palette.Get()), DD_OK);
    const std::uint32_t colours[] = {0xF01010, 0x0000FF, 0x808080, 0xFAFAFA};
    for (int x = 0; x < 4; ++x) WritePixel(src.Get(), x, 0, colours[x]);
    // Columns 1 to 4 start in the low nibble of byte 0 and end in the high nibble of byte 2, so
    // both end bytes are only half written.
    RECT to{1, 0, 5, 1};
    ASSERT_EQ(four->Blt(&to, src.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    const std::vector<std::uint32_t> indices = AllPixels(four.Get());
    // Columns 0 and 5 share bytes with written pixels and must keep their zeros. 0x808080 is 0x10
    // from entries 5 and 7 in each channel, and the lower index is taken.
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 5, 15, 0}));

    RECT from{1, 0, 5, 1};
    Ref<IDirectDrawSurface> back = Plain(dd.Get(), 4, 1, NamedFormat("rgb32"));
    ASSERT_EQ(back->Blt(nullptr, four.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    // The way back gives the palette's colours, not the source's: 0x0000FF went in and 0x0000FA
    // comes out. The top byte of rgb32 is unused and is masked off.
    EXPECT_EQ(ReadPixel(back.Get(), 0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(ReadPixel(back.Get(), 1, 0) & 0xFFFFFF, 0x0000FAu);
    EXPECT_EQ(ReadPixel(back.Get(), 2, 0) & 0xFFFFFF, 0x707070u);
    EXPECT_EQ(ReadPixel(back.Get(), 3, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// Neither surface has a palette, so there are no colours to match and the index itself has to be
// carried over.
TEST_F(BltTest, SameFormatCopiesIndicesAsTheyAre) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> a = Plain(dd.Get(), 4, 2, NamedFormat("pal8"));
    Ref<IDirectDrawSurface> b = Plain(dd.Get(), 4, 2, NamedFormat("pal8"));
    WritePixel(a.Get(), 3, 1, 200);
    // Column 2 of the source goes to column 0, so the 200 written at (3, 1) is looked for at (1,
    // 1).
    RECT from{2, 0, 4, 2}, to{0, 0, 2, 2};
    ASSERT_EQ(b->Blt(&to, a.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(ReadPixel(b.Get(), 1, 1), 200u);
}

TEST_F(BltTest, StretchesByNearestPixel) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    const DDPIXELFORMAT f = NamedFormat("rgb565");
    Ref<IDirectDrawSurface> src = Plain(dd.Get(), 2, 2, f);
    Ref<IDirectDrawSurface> dst = Plain(dd.Get(), 4, 4, f);
    const std::uint32_t v[2][2] = {{0x1111, 0x2222}, {0x3333, 0x4444}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) WritePixel(src.Get(), x, y, v[y][x]);
    ASSERT_EQ(dst->Blt(nullptr, src.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Twice the size each way turns each source pixel into a 2 x 2 block: (3, 1) shows v[0][1],
    // which is 0x2222.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ReadPixel(dst.Get(), x, y), v[y / 2][x / 2]) << x << "," << y;
}

// The row 1, 2, 3, 4 has its first three pixels moved one to the right and must become 1, 1, 2, 3.
// A plain copy from left to right would read pixels it had just written and give 1, 1, 1, 1.
TEST_F(BltTest, OverlappingCopyWithinASurfaceReadsTheOldPixels) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> s = Plain(dd.Get(), 4, 1, NamedFormat("rgb32"));
    for (int x = 0; x < 4; ++x) WritePixel(s.Get(), x, 0, static_cast<std::uint32_t>(x + 1));
    RECT from{0, 0, 3, 1}, to{1, 0, 4, 1};
    ASSERT_EQ(s->Blt(&to, s.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(ReadPixel(s.Get(), x, 0), static_cast<std::uint32_t>(x == 0 ? 1 : x));
}

TEST_F(BltTest, FillsColourAndDepth) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> s = Plain(dd.Get(), 4, 4, NamedFormat("rgb565"));
    Ref<IDirectDrawSurface> z = MakeZBuffer(dd.Get(), 4, 4);
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xF81F;
    fx.dwFillDepth = 0x8000;
    // Right and bottom are exclusive: this covers columns and rows 1 and 2, so (0, 0) stays as it
    // was and (2, 2) is filled.
    RECT part{1, 1, 3, 3};
    ASSERT_EQ(s->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(ReadPixel(s.Get(), 0, 0), 0u);
    EXPECT_EQ(ReadPixel(s.Get(), 2, 2), 0xF81Fu);
    ASSERT_EQ(z->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL, &fx), DD_OK);
    EXPECT_EQ(ReadPixel(z.Get(), 3, 3), 0x8000u);
    // A depth fill on a colour surface and a copy from a Z-buffer into one are both refused for
    // their format.
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL, &fx), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(s->Blt(nullptr, z.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPIXELFORMAT);
    // Its right edge, 5, is past the 4 columns of the surface. Off screen such a rectangle is an
    // error and is not cut to fit, unlike one on the primary surface, which the clipper cuts.
    RECT outside{2, 2, 5, 3};
    EXPECT_EQ(s->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
}

struct WindowCase {
    int screenBits;
};

// Runs its tests once for each screen depth, with a primary surface, a 40 x 30 back surface and a
// clipper that has no window yet. Each test attaches its own window where it needs one.
class PrimaryBltTest : public BltTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // RuntimeTest::SetUp asks for this when it sets the screen, before any surface is made.
    int ScreenBits() const override { return GetParam().screenBits; }

    void SetUp() override {
        BltTest::SetUp();
        // A fatal failure in the base SetUp returns only from there, so without this check the
        // lines below would use a runtime that may be incomplete.
        if (HasFatalFailure()) return;
        dd = MakeDirectDraw();
        primary = MakeSurface(dd.Get(), SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE));
        // No format is given, so back takes the desktop's, and window pixels can be compared with
        // Value without any conversion.
        back = MakeTarget(dd.Get(), 40, 30);
        ASSERT_EQ(dd->CreateClipper(0, clipper.Out(), nullptr), DD_OK);
        // A picture where every pixel tells its place.
        DDSURFACEDESC d = SurfaceDesc(0, 0);
        ASSERT_EQ(back->GetSurfaceDesc(&d), DD_OK);
        // Value reads this member, so it must be set before the loop that paints the picture.
        format = d.ddpfPixelFormat;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) WritePixel(back.Get(), x, y, Value(x, y));
    }
    // The fixture's members outlive TearDown, so the references are dropped by hand before the
    // base class counts live objects; otherwise each would be reported as a leak.
    void TearDown() override {
        clipper.Reset();
        back.Reset();
        primary.Reset();
        dd.Reset();
        BltTest::TearDown();
    }
    // On an 8-bit screen these are palette indices from 16 to 215: (10, 5) gives 16 + 85 = 101.
    // Otherwise red follows x and green follows y, reaching 234 and 232 and so staying within 8
    // bits. No result equals 1, the value the tests fill the window with, so a pixel that was not
    // copied stands out.
    std::uint32_t Value(int x, int y) const {
        if (format.dwRGBBitCount == 8)
            return static_cast<std::uint32_t>(16 + (x * 7 + y * 3) % 200);
        return Pack(format, 0xFF000000u | (static_cast<std::uint32_t>(x * 6) << 16) |
                                (static_cast<std::uint32_t>(y * 8) << 8) | 0x40);
    }

    Ref<IDirectDraw> dd;
    Ref<IDirectDrawSurface> primary, back;
    Ref<IDirectDrawClipper> clipper;
    DDPIXELFORMAT format{};
};

// The destination on the primary surface is in screen coordinates, and here it matches the
// window's client area exactly: from (100, 50), 40 by 30.
TEST_P(PrimaryBltTest, LandsInTheClientAreaOfTheClippersWindow) {
    TestWindow window(100, 50, 40, 30);
    window.Fill(1);
    ASSERT_EQ(clipper->SetHWnd(0, window.hwnd()), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    RECT screen{100, 50, 140, 80};
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // ASSERT stops at the first wrong pixel, where EXPECT could report all 1200.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(window.Pixel(x, y), Value(x, y)) << x << ", " << y;
}

TEST_P(PrimaryBltTest, IsCutToTheClientArea) {
    TestWindow window(100, 50, 40, 30);
    window.Fill(1);
    ASSERT_EQ(clipper->SetHWnd(0, window.hwnd()), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    // Up and left of the window by (10, 5): the window shows the picture from (10, 5) on.
    RECT screen{90, 45, 130, 75};
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Window pixel (x, y) is at screen (100 + x, 50 + y), which is picture pixel (x + 10,
            // y + 5). The picture ends at screen column 130 and row 75, so window columns from 30
            // and rows from 25 keep the fill.
            bool covered = x < 30 && y < 25;
            ASSERT_EQ(window.Pixel(x, y), covered ? Value(x + 10, y + 5) : 1u) << x << ", " << y;
        }
    }
    // Entirely beside the window: nothing lands, and that is no failure.
    window.Fill(1);
    // Still on the 1024 x 768 screen, but clear of the window, which ends at (140, 80).
    RECT away{300, 300, 340, 330};
    ASSERT_EQ(primary->Blt(&away, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(window.Pixel(0, 0), 1u);
    EXPECT_EQ(window.Pixel(39, 29), 1u);
}

TEST_P(PrimaryBltTest, FollowsTheWindowWhenItMoves) {
    TestWindow window(100, 50, 40, 30);
    ASSERT_EQ(clipper->SetHWnd(0, window.hwnd()), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    // The window moves after the clipper was given it and attached, so the Blt passes only if the
    // client area is looked up when copying and not remembered from SetHWnd.
    ASSERT_TRUE(MoveWindow(window.hwnd(), 200, 10, 40, 30, FALSE));
    window.Fill(1);
    RECT screen{200, 10, 240, 40};
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Two opposite corners are enough to show that neither the position nor the size is off.
    EXPECT_EQ(window.Pixel(0, 0), Value(0, 0));
    EXPECT_EQ(window.Pixel(39, 29), Value(39, 29));
}

// The steps build on each other: first no clipper at all, then a clipper without a window, each
// with its own error code. SetUp makes the clipper but gives it no window, which the second step
// relies on.
TEST_P(PrimaryBltTest, NeedsAClipperWithAWindow) {
    RECT screen{0, 0, 40, 30};
    EXPECT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr),
              DDERR_NOCLIPPERATTACHED);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    EXPECT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_NOHWND);
    Ref<IDirectDrawSurface> other;
    EXPECT_EQ(back->Blt(nullptr, primary.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED)
        << "the screen is not read back";
}

TEST_P(PrimaryBltTest, AnEmptyAreaCopiesNothingAndAnInvertedOneIsRefused) {
    TestWindow window(100, 50, 40, 30);
    window.Fill(1);
    ASSERT_EQ(clipper->SetHWnd(0, window.hwnd()), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    // What a minimised window's client area gives: nothing to copy, and no failure.
    RECT empty{100, 50, 100, 50}, none{0, 0, 0, 0};
    // Both rectangles are empty, so this succeeds and the window keeps its fill.
    EXPECT_EQ(primary->Blt(&empty, back.Get(), &none, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(window.Pixel(0, 0), 1u);
    // Left 140 is greater than right 100. That is an error, while equal edges only mean an empty
    // area.
    RECT inverted{140, 50, 100, 80};
    EXPECT_EQ(primary->Blt(&inverted, back.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // One column more than the 40 of the back surface. Clipping applies to the destination only,
    // so the source is refused and not cut.
    RECT beyond{0, 0, 41, 30};
    EXPECT_EQ(primary->Blt(nullptr, back.Get(), &beyond, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT)
        << "a source rectangle must lie inside its surface";
}

// Each PrimaryBltTest runs at 32, 16, 24 and 8 bits; the 8-bit run is the one that takes the
// palette branch of Value.
INSTANTIATE_TEST_SUITE_P(ScreenDepths, PrimaryBltTest,
                         ::testing::Values(WindowCase{32}, WindowCase{16}, WindowCase{24},
                                           WindowCase{8}),
                         [](const auto& info) {
                             // Gives readable names such as 16bit. GoogleTest needs them unique
                             // within the suite, so a second case of the same depth would need
                             // more in its name.
                             return std::to_string(info.param.screenBits) + "bit";
                         });

}  // namespace
}  // namespace rt
