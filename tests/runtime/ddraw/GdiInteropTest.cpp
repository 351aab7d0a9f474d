// GetDC and ReleaseDC: GDI draws straight into a surface, converting into its format, through
// its palette for an 8-bit surface; a texture sees what GDI drew.
#include "RuntimeTest.h"

namespace rt {
namespace {

// A 24-bit top-down DIB section in a memory DC, filled with colours (0xRRGGBB) left to right.
class DibSource {
public:
    // Builds the one-row picture: pixel x takes colours[x], so {0xFF0000, 0x00FF00} gives a red
    // pixel, then a green one. The list must not be empty, since its size becomes the bitmap's
    // width.
    explicit DibSource(const std::vector<std::uint32_t>& colours)
        : width_(static_cast<int>(colours.size())) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width_;
        // One row high; the negative sign asks for a top-down bitmap, whose first byte in memory
        // is the top left pixel.
        info.bmiHeader.biHeight = -1;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<std::uint8_t*>(bits);
        // If the section could not be made, bits is still null and the loop writes nothing. A
        // 24-bit DIB stores blue, green, red, so 0xFF8000 becomes the bytes 00, 80, FF. With a
        // single row the padding to four bytes never matters.
        for (int x = 0; p && x < width_; ++x) {
            p[x * 3] = static_cast<std::uint8_t>(colours[x]);
            p[x * 3 + 1] = static_cast<std::uint8_t>(colours[x] >> 8);
            p[x * 3 + 2] = static_cast<std::uint8_t>(colours[x] >> 16);
        }
        dc_ = CreateCompatibleDC(nullptr);
        // The bitmap a new memory DC starts with is kept, because the destructor has to put it
        // back.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~DibSource() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // in before anything is deleted.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    int width() const { return width_; }

private:
    int width_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class GdiInteropTest : public RuntimeTest {
protected:
    // Makes a system-memory texture of the named format. A "pal8" one gets no palette here; a test
    // that wants one attaches it itself.
    Ref<IDirectDrawSurface> Texture(IDirectDraw* dd, int w, int h, const char* format) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, static_cast<DWORD>(w),
                                      static_cast<DWORD>(h));
        d.ddpfPixelFormat = NamedFormat(format);
        return MakeSurface(dd, d);
    }
    // Blits the DIB's single row to the top left of the surface. Pixels right of dib.width() keep
    // what they held, which the tests with three colours on a four-pixel surface rely on. A failed
    // ASSERT leaves only this helper, not the calling test.
    void Copy(IDirectDrawSurface* s, const DibSource& dib) {
        HDC dc = nullptr;
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(BitBlt(dc, 0, 0, dib.width(), 1, dib.dc(), 0, 0, SRCCOPY));
        // The DC has to go back before the pixels are looked at: while it is out, Lock answers
        // DDERR_SURFACEBUSY.
        ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    }
};

TEST_F(GdiInteropTest, BitBltIntoAPalettizedSurfaceGoesThroughItsPalette) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    // All entries but 5, 6 and 7 are black. Pure red is not in the palette, and entry 5 is
    // nearest: it is off by 5, 10 and 10, while black is off by 255 in red. Green likewise goes to
    // entry 6, and the grey matches entry 7 exactly.
    PALETTEENTRY entries[256] = {};
    entries[5] = {250, 10, 10, 0};
    entries[6] = {10, 240, 10, 0};
    entries[7] = {128, 128, 128, 0};
    Ref<IDirectDrawPalette> palette;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
              DD_OK);
    Ref<IDirectDrawSurface> s = Texture(dd.Get(), 4, 1, "pal8");
    ASSERT_EQ(s->SetPalette(palette.Get()), DD_OK);
    DibSource dib({0xFF0000, 0x00FF00, 0x808080, 0x000000});
    Copy(s.Get(), dib);
    EXPECT_EQ(ReadPixel(s.Get(), 0, 0), 5u);
    EXPECT_EQ(ReadPixel(s.Get(), 1, 0), 6u);
    EXPECT_EQ(ReadPixel(s.Get(), 2, 0), 7u);
    // Black stands at index 0 and at many later ones; the first of the equal entries must be
    // chosen.
    EXPECT_EQ(ReadPixel(s.Get(), 3, 0), 0u);
}

// Without a palette of its own, on a screen without one, an 8-bit surface shows 256 black
// entries: every colour maps to the first, and every index reads back black.
TEST_F(GdiInteropTest, APalettizedSurfaceWithoutAnyPaletteShowsBlack) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> s = Texture(dd.Get(), 4, 1, "pal8");
    // The DIB below has only three colours, so this index survives the blit and shows that an
    // index other than 0 reads black too.
    WritePixel(s.Get(), 3, 0, 200);
    DibSource dib({0xFF0000, 0x00FF00, 0xFFFFFF});
    Copy(s.Get(), dib);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc, x, 0), RGB(0, 0, 0)) << x;
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    // The raw bytes tell the pixels apart where GetPixel cannot: three were mapped to index 0, the
    // last still holds 200.
    const std::uint32_t indices[4] = {0, 0, 0, 200};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(s.Get(), x, 0), indices[x]) << x;
}

// Black entries at the end of a palette, after an earlier black one, are never matched and read
// as black.
TEST_F(GdiInteropTest, TrailingBlackEntriesReadBlackAndAreNeverMatched) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    // Only entry 1 has a colour, so entries 2 to 255 are the trailing black ones behind the black
    // entry 0.
    PALETTEENTRY entries[256] = {};
    entries[0] = {0, 0, 0, 0};
    entries[1] = {255, 0, 0, 0};
    Ref<IDirectDrawPalette> palette;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
              DD_OK);
    Ref<IDirectDrawSurface> s = Texture(dd.Get(), 4, 1, "pal8");
    ASSERT_EQ(s->SetPalette(palette.Get()), DD_OK);
    WritePixel(s.Get(), 3, 0, 250);
    // Black must take entry 0 and none of the later ones. 0xF00000 is 15 away from the red of
    // entry 1 and 240 away from black, so it gets 1. The dark grey 0x101010 is 16 per channel from
    // black, so it gets 0.
    DibSource dib({0x000000, 0xF00000, 0x101010});
    Copy(s.Get(), dib);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    const std::uint32_t indices[4] = {0, 1, 0, 250};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(s.Get(), x, 0), indices[x]) << x;
}

TEST_F(GdiInteropTest, BitBltIntoADirectColourSurfaceConverts) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    DibSource dib({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    struct Case {
        const char* format;
        std::uint32_t expected[4];
    };
    // Each channel is either empty or full, so the expected values are plain bit masks and do not
    // depend on rounding. White in rgb555 is 0x7FFF: the unused top bit stays clear.
    for (const Case& c : {Case{"rgb565", {0xF800, 0x07E0, 0x001F, 0xFFFF}},
                          Case{"rgb555", {0x7C00, 0x03E0, 0x001F, 0x7FFF}},
                          Case{"rgb24", {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}}}) {
        SCOPED_TRACE(c.format);
        Ref<IDirectDrawSurface> s = Texture(dd.Get(), 4, 1, c.format);
        Copy(s.Get(), dib);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(s.Get(), x, 0), c.expected[x]) << x;
    }
}

TEST_F(GdiInteropTest, OneDeviceContextAtATime) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirectDrawSurface> s = Texture(dd.Get(), 4, 4, "rgb565");
    // With no DC out, the missing DC is reported even though the handle is null as well.
    EXPECT_EQ(s->ReleaseDC(nullptr), DDERR_NODC);
    HDC dc = nullptr, again = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(s->GetDC(&again), DDERR_DCALREADYCREATED);
    DDSURFACEDESC d = SurfaceDesc(0, 0);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACEBUSY);
    // A handle the surface did not give out is refused and the real DC stays out, so the next
    // ReleaseDC still succeeds.
    EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(0x1234)), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
    Ref<IDirectDrawSurface> z = MakeZBuffer(dd.Get(), 4, 4);
    EXPECT_EQ(z->GetDC(&dc), DDERR_CANTCREATEDC);
}

TEST_F(GdiInteropTest, ATextureDrawsWhatGdiPutIntoIt) {
    DrawSetup s;
    BuildDrawSetup(s, 4, 1, IID_IDirect3DMMXDevice);
    Ref<IDirectDrawSurface> texture = Texture(s.dd.Get(), 4, 1, "rgb565");
    Ref<IDirect3DTexture2> tex;
    ASSERT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, tex.OutAs<void>()), DD_OK);
    D3DTEXTUREHANDLE h = 0;
    // The handle is taken and bound once, before GDI draws. The second draw binds nothing again,
    // so it passes only if the device notices the changed texels behind the same handle.
    ASSERT_EQ(tex->GetHandle(s.device.Get(), &h), D3D_OK);
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    std::vector<D3DTLVERTEX> q = TexelQuad(4, 1);
    auto draw = [&] {
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        ASSERT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
                  D3D_OK);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
    };
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xFFFFFF;
    // The target is made white first, so the black pixel after the first draw must come from the
    // texture and not from an untouched target.
    ASSERT_EQ(s.target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    draw();
    EXPECT_EQ(Rgb(s.target.Get(), 2, 0), 0u) << "the texture starts black";
    // The temporary DibSource lives until the end of this statement, long enough for the blit.
    Copy(texture.Get(), DibSource({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
    draw();
    EXPECT_EQ(Rgb(s.target.Get(), 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(s.target.Get(), 1, 0), 0x00FF00u);
    EXPECT_EQ(Rgb(s.target.Get(), 2, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(s.target.Get(), 3, 0), 0xFFFFFFu);
    // Unbinds the texture while its handle is still valid; tex and texture are released before the
    // device in s, as locals go in reverse order.
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
}

}  // namespace
}  // namespace rt
