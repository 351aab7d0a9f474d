// Surfaces: what they are made of (desktop format, formats asked for, placement), the limits of
// memory, locking, the Z-buffer attachment, the one primary surface.
#include "RuntimeTest.h"

namespace rt {
namespace {

// The two fields have to describe one depth: bits becomes the screen's depth and the measure for
// the pitch, while format is the name from which the expected pixel format is built.
struct DepthCase {
    int bits;
    const char* format;
};

class DesktopFormatTest : public RuntimeTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    // GetParam() has a value only inside an instantiated parameterised test, so this must not be
    // called from static set-up.
    int ScreenBits() const override { return GetParam().bits; }
};

// Neither description carries a pixel format, so whatever GetSurfaceDesc reports was filled in
// from the screen depth that ScreenBits() gives. The on-screen and the off-screen surface go
// through the same check, since a mismatch between them would make every copy to the screen a
// conversion.
TEST_P(DesktopFormatTest, SurfacesWithoutAFormatTakeTheDesktops) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> primary = MakeSurface(dd.Get(),
                                                  SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE));
    Ref<IDirectDrawSurface> back = MakeTarget(dd.Get(), 40, 30);
    const DDPIXELFORMAT want = NamedFormat(GetParam().format);
    for (IDirectDrawSurface* s : {primary.Get(), back.Get()}) {
        DDSURFACEDESC d = SurfaceDesc(0, 0);
        ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
        // The whole structure is compared byte for byte, so its size, flags and unused masks have
        // to agree with NamedFormat's as well as the bit count.
        EXPECT_EQ(std::memcmp(&d.ddpfPixelFormat, &want, sizeof(want)), 0);
    }
    DDSURFACEDESC d = SurfaceDesc(0, 0);
    ASSERT_EQ(primary->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, 1024u) << "the primary is the screen";
    EXPECT_EQ(d.dwHeight, 768u);
    ASSERT_EQ(back->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, 40u);
    // Only a lower bound, because rows may be padded: at 24 bits, 40 pixels need 40 * 24 / 8 = 120
    // bytes.
    EXPECT_GE(d.lPitch, static_cast<LONG>(40 * GetParam().bits / 8));
}

// The generator names the instances 8bit, 16bit, 24bit and 32bit. Test names must be unique, so a
// second case at one of these depths would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(Depths, DesktopFormatTest,
                         ::testing::Values(DepthCase{8, "pal8"}, DepthCase{16, "rgb565"},
                                           DepthCase{24, "rgb24"}, DepthCase{32, "rgb32"}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

using SurfaceTest = RuntimeTest;

TEST_F(SurfaceTest, TakesEverySupportedFormatAndRefusesOthers) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    struct Case {
        const char* what;
        DDPIXELFORMAT format;
        HRESULT expected;
    };
    // Bit count and masks stay those of the accepted rgb32 format and only the flags are replaced,
    // so the flag alone can cause the refusal.
    DDPIXELFORMAT fourcc = NamedFormat("rgb32");
    fourcc.dwFlags = DDPF_FOURCC;
    // Each bad mask breaks one rule. 0xFC00 and 0x07E0 share bit 0x0400; 0xF000 | 0x0400 leaves
    // 0x0800 clear in its middle; 0x1F0000 starts at bit 16 of a 16-bit pixel. Reversed colour
    // order is taken at 32 bits but not at 24. The all-zero structure has no valid size either,
    // and is answered as a bad parameter instead of a bad format.
    const Case cases[] = {
        {"pal4", NamedFormat("pal4"), DD_OK},
        {"pal8", NamedFormat("pal8"), DD_OK},
        {"rgb555", NamedFormat("rgb555"), DD_OK},
        {"rgb565", NamedFormat("rgb565"), DD_OK},
        {"rgb24", NamedFormat("rgb24"), DD_OK},
        {"rgb32", NamedFormat("rgb32"), DD_OK},
        {"argb1555", NamedFormat("argb1555"), DD_OK},
        {"argb4444", NamedFormat("argb4444"), DD_OK},
        {"argb8888", NamedFormat("argb8888"), DD_OK},
        {"bgr32", RgbFormat(32, 0xFF, 0xFF00, 0xFF0000), DD_OK},
        {"rgb332", RgbFormat(8, 0xE0, 0x1C, 0x03), DDERR_INVALIDPIXELFORMAT},
        {"overlapping masks", RgbFormat(16, 0xFC00, 0x07E0, 0x001F), DDERR_INVALIDPIXELFORMAT},
        {"gapped mask", RgbFormat(16, 0xF000 | 0x0400, 0x03E0, 0x001F), DDERR_INVALIDPIXELFORMAT},
        {"mask past the bits", RgbFormat(16, 0x1F0000, 0x07E0, 0x001F), DDERR_INVALIDPIXELFORMAT},
        {"bgr24", RgbFormat(24, 0xFF, 0xFF00, 0xFF0000), DDERR_INVALIDPIXELFORMAT},
        {"fourcc", fourcc, DDERR_INVALIDPIXELFORMAT},
        {"all zero", DDPIXELFORMAT{}, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 8, 8);
        d.ddpfPixelFormat = c.format;
        Ref<IDirectDrawSurface> s;
        EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), c.expected) << c.what;
        // The result and the out-pointer have to agree: a refused creation must leave the
        // reference empty, or its destructor would release something that was never handed over.
        EXPECT_EQ(static_cast<bool>(s), c.expected == DD_OK) << c.what;
    }
}

TEST_F(SurfaceTest, RowsAreWholeBytesAlignedToFour) {
    // Sub-byte pixels round a row up to whole bytes, and every pitch to a multiple of four
    // (what a caller copying rows by words, and GDI's rows, count on).
    Ref<IDirectDraw> dd = MakeDirectDraw();
    // rowBytes is the row before padding: nine pal4 pixels take 4.5 bytes, rounded up to 5.
    struct Case {
        const char* format;
        DWORD width;
        LONG rowBytes;
    };
    const Case cases[] = {
        {"pal4", 1, 1},   {"pal4", 9, 5},   {"pal4", 16, 8}, {"pal8", 3, 3},   {"pal8", 5, 5},
        {"rgb565", 3, 6}, {"rgb565", 4, 8}, {"rgb24", 3, 9}, {"rgb24", 5, 15}, {"rgb32", 1, 4},
    };
    for (const Case& c : cases) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, c.width, 2);
        d.ddpfPixelFormat = NamedFormat(c.format);
        Ref<IDirectDrawSurface> s;
        ASSERT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), DD_OK) << c.format << " " << c.width;
        DDSURFACEDESC locked = SurfaceDesc(0, 0);
        ASSERT_EQ(s->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        // Together the three checks allow exactly one pitch, the next multiple of four at or above
        // rowBytes: 5 gives 8, 15 gives 16, and 8 stays 8.
        EXPECT_EQ(locked.lPitch % 4, 0) << c.format << " " << c.width;
        EXPECT_GE(locked.lPitch, c.rowBytes) << c.format << " " << c.width;
        EXPECT_LT(locked.lPitch, c.rowBytes + 4) << c.format << " " << c.width;
        EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    }
}

TEST_F(SurfaceTest, ASurfaceTooLargeForMemoryIsRefused) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    // 65536 * 65536 is 2^32 pixels, which wraps to 0 in 32-bit arithmetic and would pass for a
    // tiny surface. The two larger sides also overflow when a row is turned into bytes or rounded
    // up.
    for (DWORD side : {65536u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Ref<IDirectDrawSurface> s;
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                      DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, side, side);
        EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), DDERR_OUTOFMEMORY) << side;
        EXPECT_FALSE(s);
    }
    // The one object left is the DirectDraw object itself; anything above that would be a remnant
    // of a refused creation.
    EXPECT_EQ(runtime->DDrawLiveObjects(), 1) << "nothing half-made stays behind";
}

// Known caps that cannot go together are answered with DDERR_INVALIDCAPS, whereas the lone bit
// 0x00000001 gets DDERR_INVALIDPARAMS, so callers can tell the two kinds of refusal apart.
TEST_F(SurfaceTest, CapsThatContradictOrNeedFlippingAreRefused) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    struct Case {
        DWORD caps;
        HRESULT expected;
    };
    for (const Case& c :
         {Case{DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_OFFSCREENPLAIN,
               DDERR_INVALIDCAPS},
          Case{DDSCAPS_ZBUFFER | DDSCAPS_TEXTURE, DDERR_INVALIDCAPS},
          Case{DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_OFFSCREENPLAIN, DDERR_INVALIDCAPS},
          Case{0x00000001, DDERR_INVALIDPARAMS}}) {
        Ref<IDirectDrawSurface> s;
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH,
                                      c.caps, 8, 8);
        d.dwZBufferBitDepth = 16;
        // The depth field is declared valid only for the Z-buffer case; left on for the others, it
        // could be the reason for the refusal in place of the caps.
        if (!(c.caps & DDSCAPS_ZBUFFER)) d.dwFlags &= ~DDSD_ZBUFFERBITDEPTH;
        EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), c.expected) << std::hex << c.caps;
    }
    // A primary surface takes no size.
    Ref<IDirectDrawSurface> s;
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_PRIMARYSURFACE, 8,
                                  8);
    EXPECT_EQ(dd->CreateSurface(&d, s.Out(), nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceTest, OnlyOnePrimaryLivesAtATime) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> first = MakeSurface(dd.Get(),
                                                SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE));
    Ref<IDirectDrawSurface> second = MakeSurface(dd.Get(),
                                                 SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE),
                                                 DDERR_PRIMARYSURFACEALREADYEXISTS);
    // This was the only reference, so the primary is destroyed here and its place becomes free.
    // Without it the next creation would fail as the one above did.
    first.Reset();
    second = MakeSurface(dd.Get(), SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE));
    DDSURFACEDESC locked = SurfaceDesc(0, 0);
    EXPECT_EQ(second->Lock(nullptr, &locked, 0, nullptr), DDERR_CANTLOCKSURFACE)
        << "the screen is not locked";
}

TEST_F(SurfaceTest, LockGivesThePixelsToOneHolderAtATime) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    DDPIXELFORMAT f = NamedFormat("rgb565");
    Ref<IDirectDrawSurface> s = MakeTarget(dd.Get(), 10, 6, &f);
    DDSURFACEDESC d = SurfaceDesc(0, 0);
    RECT part{2, 1, 5, 3};
    ASSERT_EQ(s->Lock(&part, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // The pitch is the whole surface's, at least 10 pixels * 2 bytes = 20, and not the 3 * 2 = 6
    // bytes of the locked part. Stepping down a row inside the part therefore uses the same pitch.
    EXPECT_GE(d.lPitch, 20);
    // lpSurface points at the locked rectangle's top left corner, not at the surface's, so no
    // offset is added; the ReadPixel further down confirms it in whole-surface coordinates.
    auto* first = static_cast<std::uint16_t*>(d.lpSurface);
    *first = 0xBEEF;  // pixel (2, 1)
    DDSURFACEDESC again = SurfaceDesc(0, 0);
    // One lock holds the whole surface, even though only a part was asked for, and it keeps GetDC
    // out as well. The failed attempts take no hold of their own: a single Unlock frees the
    // surface and a second one finds nothing locked.
    EXPECT_EQ(s->Lock(nullptr, &again, 0, nullptr), DDERR_SURFACEBUSY);
    HDC dc = nullptr;
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(ReadPixel(s.Get(), 2, 1), 0xBEEFu);
    // The right edge is exclusive, so 11 reaches one column past the width of 10. Such a rectangle
    // is refused, not clipped.
    RECT outside{8, 0, 11, 2};
    EXPECT_EQ(s->Lock(&outside, &d, 0, nullptr), DDERR_INVALIDRECT);
}

// Each refused surface fails for one reason: small is a Z-buffer of the wrong size, other has the
// right size but is no Z-buffer. Once attached, z is refused by its own target and by any second
// one, until it is detached.
TEST_F(SurfaceTest, AZBufferOfTheSameSizeAttachesOnce) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 16, 16);
    Ref<IDirectDrawSurface> other = MakeTarget(dd.Get(), 16, 16);
    Ref<IDirectDrawSurface> small = MakeZBuffer(dd.Get(), 8, 8);
    Ref<IDirectDrawSurface> z = MakeZBuffer(dd.Get(), 16, 16, 24);
    EXPECT_EQ(target->AddAttachedSurface(small.Get()), DDERR_CANNOTATTACHSURFACE);
    EXPECT_EQ(target->AddAttachedSurface(other.Get()), DDERR_CANNOTATTACHSURFACE)
        << "not a Z-buffer";
    EXPECT_EQ(target->AddAttachedSurface(z.Get()), DD_OK);
    EXPECT_EQ(target->AddAttachedSurface(z.Get()), DDERR_SURFACEALREADYATTACHED);
    EXPECT_EQ(other->AddAttachedSurface(z.Get()), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS caps{DDSCAPS_ZBUFFER};
    Ref<IDirectDrawSurface> found;
    ASSERT_EQ(target->GetAttachedSurface(&caps, found.Out()), DD_OK);
    EXPECT_EQ(found.Get(), z.Get());
    // The depth asked for is reported; the words are 16 bits.
    DDSURFACEDESC d = SurfaceDesc(0, 0);
    ASSERT_EQ(z->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwZBufferBitDepth, 24u);
    EXPECT_NE(d.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER, 0u);
    EXPECT_EQ(target->DeleteAttachedSurface(0, z.Get()), DD_OK);
    EXPECT_EQ(target->DeleteAttachedSurface(0, z.Get()), DDERR_SURFACENOTATTACHED);
    // Out() first releases the reference that found still held from the successful query.
    EXPECT_EQ(target->GetAttachedSurface(&caps, found.Out()), DDERR_NOTFOUND);
}

TEST_F(SurfaceTest, RestoreBringsBackZeroedMemory) {
    // Set before the objects are made, so that the Z-buffer is already lost at its first Lock.
    SetSetting("QUIB_DDRAW_LOSE", "zbuffer");
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> z = MakeZBuffer(dd.Get(), 4, 4);
    DDSURFACEDESC d = SurfaceDesc(0, 0);
    EXPECT_EQ(z->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(z->IsLost(), DDERR_SURFACELOST);
    // Restore ends the loss for good although the setting is still in force, so the reads below
    // reach real memory. Pixel (3, 3) is the last one of the 4 by 4 surface.
    EXPECT_EQ(z->Restore(), DD_OK);
    EXPECT_EQ(z->IsLost(), DD_OK);
    EXPECT_EQ(ReadPixel(z.Get(), 3, 3), 0u);
    EXPECT_EQ(z->Restore(), DD_OK) << "restoring a surface that is not lost does nothing";
}

TEST_F(SurfaceTest, PalettesHoldTheirEntriesAndSizes) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    // Red rises and blue falls with the index, so a shifted or swapped entry shows up in the
    // comparison.
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0x40};
    Ref<IDirectDrawPalette> p8, p4, blank;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, p8.Out(), nullptr),
              DD_OK);
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_4BIT | DDPCAPS_INITIALIZE, entries, p4.Out(), nullptr),
              DD_OK);
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, nullptr, blank.Out(), nullptr), DD_OK);
    PALETTEENTRY got[256];
    ASSERT_EQ(p8->GetEntries(0, 0, 256, got), DD_OK);
    EXPECT_EQ(std::memcmp(got, entries, sizeof(got)), 0) << "flags kept too";
    // A 4-bit palette has 16 entries: asking for 17 is refused as a whole, while entry 15 alone is
    // the last valid request.
    EXPECT_EQ(p4->GetEntries(0, 0, 17, got), DDERR_INVALIDPARAMS);
    ASSERT_EQ(p4->GetEntries(0, 15, 1, got), DD_OK);
    EXPECT_EQ(got[0].peRed, 15);
    ASSERT_EQ(blank->GetEntries(0, 200, 1, got), DD_OK);
    // The previous call left 255 - 15 = 240 in this field, so the zero must come from the palette
    // created without entries.
    EXPECT_EQ(got[0].peBlue, 0);
    DWORD caps = 0;
    ASSERT_EQ(p4->GetCaps(&caps), DD_OK);
    EXPECT_NE(caps & DDPCAPS_4BIT, 0u);
    // Only palettized surfaces take one.
    DDPIXELFORMAT rgb = NamedFormat("rgb565"), pal = NamedFormat("pal8");
    Ref<IDirectDrawSurface> direct = MakeTarget(dd.Get(), 4, 4, &rgb);
    Ref<IDirectDrawSurface> indexed = MakeTarget(dd.Get(), 4, 4, &pal);
    EXPECT_EQ(direct->SetPalette(p8.Get()), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(indexed->SetPalette(p8.Get()), DD_OK);
    Ref<IDirectDrawPalette> attached;
    ASSERT_EQ(indexed->GetPalette(attached.Out()), DD_OK);
    EXPECT_EQ(attached.Get(), p8.Get());
    // A null palette detaches the current one; GetPalette then reports an error instead of
    // succeeding with a null pointer.
    EXPECT_EQ(indexed->SetPalette(nullptr), DD_OK);
    EXPECT_EQ(indexed->GetPalette(attached.Out()), DDERR_NOPALETTEATTACHED);
}

}  // namespace
}  // namespace rt
