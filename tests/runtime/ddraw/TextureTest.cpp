// Textures: every format the device offers draws its texels as they are meant (palettized
// through the palette, narrow channels widened), Load copies between textures, handles die with
// their texture.
#include "RuntimeTest.h"

namespace rt {
namespace {

// Widens one channel of a raw pixel to 8 bits by repeating its bits from the top down, so that
// zero stays 0 and a full channel becomes 255. The mask must have at least one bit, and its bits
// must be adjacent: the first loop looks for the lowest set bit, and the second counts up to the
// first gap.
std::uint32_t Widen(std::uint32_t raw, DWORD mask) {
    int shift = 0, bits = 0;
    while (!((mask >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    std::uint32_t v = (raw & mask) >> shift, out = 0;
    // For 5 bits and v = 22, the first pass gives 22 << 3 = 0xB0 and the second adds 0xB0 >> 5 =
    // 5, making 0xB5. An 8-bit channel takes one pass and is unchanged.
    for (int filled = 0; filled < 8; filled += bits) out |= ((v << (8 - bits)) & 0xFF) >> filled;
    return out;
}

class TextureTest : public RuntimeTest {
protected:
    static constexpr int kSize = 16;

    // Draws a texture of the format over a 32-bit target, one texel to a pixel, and returns the
    // target's colours; texels are written as raw values raw(x, y).
    template <class Raw>
    std::vector<std::uint32_t> DrawTexels(const char* name, Raw raw,
                                          IDirectDrawPalette** palette = nullptr) {
        // Declared before the texture and its interface, so it is destroyed after them and the
        // device outlives both.
        DrawSetup s;
        const DDPIXELFORMAT rgb32 = NamedFormat("rgb32");
        // A 32-bit target keeps 8 bits per channel, so the drawn colours can be compared exactly.
        BuildDrawSetup(s, kSize, kSize, IID_IDirect3DMMXDevice, &rgb32, false);
        // A fatal assertion in a helper returns only from that helper. The empty result makes the
        // caller's size check stop the test.
        if (HasFatalFailure()) return {};
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, kSize, kSize);
        d.ddpfPixelFormat = NamedFormat(name);
        Ref<IDirectDrawSurface> texture = MakeSurface(s.dd.Get(), d);
        if (!texture) return {};
        if (palette) {
            *palette = nullptr;
            PALETTEENTRY entries[256];
            // The three channels differ for most indexes, which exposes swapped channels. Blue
            // wraps at 256: entry 100 is (100, 155, 188), as 700 - 512 = 188.
            for (int i = 0; i < 256; ++i) {
                entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                              static_cast<BYTE>(i * 7), 0};
            }
            DWORD size = d.ddpfPixelFormat.dwRGBBitCount == 4 ? DDPCAPS_4BIT : DDPCAPS_8BIT;
            // The new reference goes out through the pointer, so the caller has to release it.
            EXPECT_EQ(s.dd->CreatePalette(size | DDPCAPS_INITIALIZE, entries, palette, nullptr),
                      DD_OK);
            EXPECT_EQ(texture->SetPalette(*palette), DD_OK);
        }
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) WritePixel(texture.Get(), x, y, raw(x, y));
        Ref<IDirect3DTexture2> tex;
        EXPECT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, tex.OutAs<void>()), DD_OK);
        D3DTEXTUREHANDLE h = 0;
        EXPECT_EQ(tex->GetHandle(s.device.Get(), &h), D3D_OK);
        EXPECT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
        // With culling off, the winding of the quad does not matter.
        EXPECT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        // The vertices are already in screen coordinates, so no matrices are set; the fan of four
        // makes two triangles.
        std::vector<D3DTLVERTEX> q = TexelQuad(kSize, kSize);
        EXPECT_EQ(s.device->BeginScene(), D3D_OK);
        EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
                  D3D_OK);
        EXPECT_EQ(s.device->EndScene(), D3D_OK);
        std::vector<std::uint32_t> out;
        // Row by row, so the pixel (5, 2) is at index 2 * 16 + 5 = 37.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out.push_back(Rgb(s.target.Get(), x, y));
        // Takes the texture off the device before the local references release it.
        s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0);
        return out;
    }
};

TEST_F(TextureTest, EveryDirectColourFormatDrawsItsTexels) {
    for (const char* name :
         {"rgb555", "rgb565", "rgb24", "rgb32", "argb1555", "argb4444", "argb8888"}) {
        SCOPED_TRACE(name);
        const DDPIXELFORMAT f = NamedFormat(name);
        // Every texel a different raw value, alpha full (blending is off anyway).
        auto raw = [&](int x, int y) {
            // The unsigned products wrap modulo 2^32, which scatters small coordinates over all
            // channels. The value depends on x and y alone, so the check below can compute it
            // again.
            std::uint32_t v = static_cast<std::uint32_t>((x * 2654435761u + y * 40503u) *
                                                         2246822519u);
            // Bits outside the colour masks are cleared, then the alpha bits, where the format has
            // them, are all set.
            v &= f.dwRBitMask | f.dwGBitMask | f.dwBBitMask;
            return v | ((f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0);
        };
        std::vector<std::uint32_t> drawn = DrawTexels(name, raw);
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kSize * kSize));
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                std::uint32_t r = raw(x, y);
                // Puts the widened channels together as 0xRRGGBB: a raw rgb565 value of 0xF800
                // must be drawn as 0xFF0000.
                std::uint32_t expected = (Widen(r, f.dwRBitMask) << 16) |
                                         (Widen(r, f.dwGBitMask) << 8) | Widen(r, f.dwBBitMask);
                ASSERT_EQ(drawn[y * kSize + x], expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextureTest, PalettizedFormatsDrawThroughThePalette) {
    SetSetting("QUIB_DDRAW_TEXTURE_FORMATS", "pal4,pal8");  // offered, so usable as textures
    for (const char* name : {"pal8", "pal4"}) {
        SCOPED_TRACE(name);
        // Indexes must stay below the palette's size. For pal4 the texel (3, 2) gives (15 + 22) %
        // 16 = 5; for pal8 the largest sum is 240, so nothing wraps.
        const std::uint32_t range = std::string(name) == "pal4" ? 16 : 256;
        auto raw = [&](int x, int y) {
            return static_cast<std::uint32_t>((x * 5 + y * 11) % range);
        };
        IDirectDrawPalette* palette = nullptr;
        std::vector<std::uint32_t> drawn = DrawTexels(name, raw, &palette);
        // Takes over the reference before the first assertion, so an early return still releases
        // it.
        Ref<IDirectDrawPalette> held(palette);
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kSize * kSize));
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                std::uint32_t i = raw(x, y);
                // Repeats the palette formula of DrawTexels: index 5 gives red 5, green 250 and
                // blue 35, or 0x05FA23.
                std::uint32_t expected = (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
                ASSERT_EQ(drawn[y * kSize + x], expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextureTest, LoadCopiesAnotherTexturesPixels) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    auto make = [&](const char* format, DWORD w) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, w, 4);
        d.ddpfPixelFormat = NamedFormat(format);
        return MakeSurface(dd.Get(), d);
    };
    // Each of the last two differs from the source in one way. rgb555 has 16-bit pixels just like
    // rgb565, so comparing the bit counts would not tell them apart.
    Ref<IDirectDrawSurface> src = make("rgb565", 4), dst = make("rgb565", 4),
                            wide = make("rgb565", 8), other = make("rgb555", 4);
    // The last pixel is marked, so a copy that stops short is noticed.
    WritePixel(src.Get(), 3, 3, 0xABCD);
    Ref<IDirect3DTexture2> s, d, w, o;
    ASSERT_EQ(src->QueryInterface(IID_IDirect3DTexture2, s.OutAs<void>()), DD_OK);
    ASSERT_EQ(dst->QueryInterface(IID_IDirect3DTexture2, d.OutAs<void>()), DD_OK);
    ASSERT_EQ(wide->QueryInterface(IID_IDirect3DTexture2, w.OutAs<void>()), DD_OK);
    ASSERT_EQ(other->QueryInterface(IID_IDirect3DTexture2, o.OutAs<void>()), DD_OK);
    // Load is called on the destination and takes the source.
    ASSERT_EQ(d->Load(s.Get()), D3D_OK);
    EXPECT_EQ(ReadPixel(dst.Get(), 3, 3), 0xABCDu);
    EXPECT_EQ(w->Load(s.Get()), D3DERR_TEXTURE_LOAD_FAILED) << "sizes differ";
    EXPECT_EQ(o->Load(s.Get()), D3DERR_TEXTURE_LOAD_FAILED) << "formats differ";
}

TEST_F(TextureTest, AReleasedTexturesHandleIsRefused) {
    DrawSetup s;
    BuildDrawSetup(s, 4, 4);
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                  DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 4, 4);
    d.ddpfPixelFormat = NamedFormat("rgb565");
    Ref<IDirectDrawSurface> texture = MakeSurface(s.dd.Get(), d);
    Ref<IDirect3DTexture2> tex;
    ASSERT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, tex.OutAs<void>()), DD_OK);
    D3DTEXTUREHANDLE h = 0, again = 0;
    ASSERT_EQ(tex->GetHandle(s.device.Get(), &h), D3D_OK);
    ASSERT_EQ(tex->GetHandle(s.device.Get(), &again), D3D_OK);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(h, again) << "one handle for one texture";
    EXPECT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
    // Unselects the texture first, so the device does not have it as the current one when it goes.
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
    // The interface and the surface are references to one object, so both must be released before
    // the texture dies. The number in h is then stale and must be refused.
    tex.Reset();
    texture.Reset();
    EXPECT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), DDERR_INVALIDPARAMS);
}

}  // namespace
}  // namespace rt
