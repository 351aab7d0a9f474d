// Drawing is deferred, yet nothing can tell: writes to the target come after the draws before
// them, clears keep their place, each draw shows its texture and palette as they were when it
// was drawn, and releasing with draws pending frees everything. (Every reader and writer of the
// target and its depth, each in a case of its own: DeferredReadersTest.cpp.)
#include <functional>

#include "RuntimeTest.h"

namespace rt {
namespace {

// Public members: the tables of cases below reach them.
class DeferredDrawTest : public RuntimeTest {
public:
    static constexpr int kSize = 16;

    void SetUp() override {
        RuntimeTest::SetUp();
        if (HasFatalFailure()) return;
        BuildDrawSetup(s, kSize, kSize, IID_IDirect3DMMXDevice, &rgb32);
        if (HasFatalFailure()) return;
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    }
    void TearDown() override {
        s = DrawSetup{};
        RuntimeTest::TearDown();
    }

    // An 8 x 8 rgb32 texture of one colour, with its handle.
    Ref<IDirectDrawSurface> MakeTexture(std::uint32_t rgb, D3DTEXTUREHANDLE& handle) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 8, 8);
        d.ddpfPixelFormat = rgb32;
        Ref<IDirectDrawSurface> t = MakeSurface(s.dd.Get(), d);
        if (!t) return t;
        Paint(t.Get(), rgb);
        Ref<IDirect3DTexture2> tex;
        EXPECT_EQ(t->QueryInterface(IID_IDirect3DTexture2, tex.OutAs<void>()), DD_OK);
        EXPECT_EQ(tex->GetHandle(s.device.Get(), &handle), D3D_OK);
        return t;
    }

    static void Paint(IDirectDrawSurface* surface, std::uint32_t rgb) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) WritePixel(surface, x, y, rgb);
    }

    // A quad over columns x0..x1 of the target.
    void DrawColumns(float x0, float x1, D3DCOLOR color = 0xFFFFFFFF) {
        std::vector<D3DTLVERTEX> q = Quad(x0, 0, x1, kSize, 0.5f, color);
        ASSERT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
                  D3D_OK);
    }

    using RuntimeTest::MakeTarget;

    const DDPIXELFORMAT rgb32 = NamedFormat("rgb32");
    DrawSetup s;
};

TEST_F(DeferredDrawTest, WritesToTheTargetComeAfterTheDrawsBeforeThem) {
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    DrawColumns(0, kSize, 0xFF00FF00);
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x0000FF;
    RECT left{0, 0, 8, kSize};
    ASSERT_EQ(s.target->Blt(&left, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    WritePixel(s.target.Get(), 12, 4, 0xFF0000);
    DrawColumns(0, 4, 0xFFFFFFFF);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 2, 4), 0xFFFFFFu) << "the last draw";
    EXPECT_EQ(Rgb(s.target.Get(), 6, 4), 0x0000FFu) << "the fill over the first draw";
    EXPECT_EQ(Rgb(s.target.Get(), 12, 4), 0xFF0000u) << "the write through Lock";
    EXPECT_EQ(Rgb(s.target.Get(), 13, 4), 0x00FF00u) << "the first draw";
}

TEST_F(DeferredDrawTest, ClearsKeepTheirPlaceAmongTheDraws) {
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    DrawColumns(0, 12, 0xFF00FF00);
    D3DRECT middle{4, 0, 8, kSize};
    ASSERT_EQ(s.viewport->Clear(1, &middle, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), D3D_OK);
    DrawColumns(6, kSize, 0xFFFF0000);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    const std::uint32_t expected[] = {0x00FF00, 0x00FF00, 0x000000, 0xFF0000, 0xFF0000};
    const int columns[] = {1, 3, 5, 7, 13};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Rgb(s.target.Get(), columns[i], 8), expected[i]) << "column " << columns[i];
}

// Draw with a texture, change the texture, draw again: the left half shows the texture as it
// was, the right half as it became, for every way of changing it.
TEST_F(DeferredDrawTest, EachDrawShowsItsTextureAsItWasWhenDrawn) {
    struct Case {
        const char* name;
        std::function<void(DeferredDrawTest&, IDirectDrawSurface*, std::uint32_t rgb)> change;
    };
    const Case cases[] = {
        {"Lock",
         [](DeferredDrawTest&, IDirectDrawSurface* t, std::uint32_t rgb) { Paint(t, rgb); }},
        {"Blt fill",
         [](DeferredDrawTest&, IDirectDrawSurface* t, std::uint32_t rgb) {
             DDBLTFX fx;
             std::memset(&fx, 0, sizeof(fx));
             fx.dwSize = sizeof(fx);
             fx.dwFillColor = rgb;
             EXPECT_EQ(t->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
         }},
        {"Load",
         [](DeferredDrawTest& test, IDirectDrawSurface* t, std::uint32_t rgb) {
             D3DTEXTUREHANDLE unused = 0;
             Ref<IDirectDrawSurface> other = test.MakeTexture(rgb, unused);
             Ref<IDirect3DTexture2> from, to;
             ASSERT_EQ(other->QueryInterface(IID_IDirect3DTexture2, from.OutAs<void>()), DD_OK);
             ASSERT_EQ(t->QueryInterface(IID_IDirect3DTexture2, to.OutAs<void>()), DD_OK);
             EXPECT_EQ(to->Load(from.Get()), D3D_OK);
         }},
        {"GetDC",
         [](DeferredDrawTest&, IDirectDrawSurface* t, std::uint32_t rgb) {
             HDC dc = nullptr;
             ASSERT_EQ(t->GetDC(&dc), DD_OK);
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     SetPixel(dc, x, y, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
             t->ReleaseDC(dc);
         }},
    };
    std::uint32_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colours of the case's own, over a target that shows none of the case before.
        const std::uint32_t before = 0xC00000 + 0x11 * i, after = 0x0000C0 + 0x1100 * i;
        ++i;
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        ASSERT_EQ(s.target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
                  DD_OK);
        D3DTEXTUREHANDLE h = 0;
        Ref<IDirectDrawSurface> texture = MakeTexture(before, h);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        DrawColumns(0, 8);
        c.change(*this, texture.Get(), after);
        DrawColumns(8, kSize);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        EXPECT_EQ(Rgb(s.target.Get(), 3, 3), before);
        EXPECT_EQ(Rgb(s.target.Get(), 12, 3), after);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
    }
}

// An 8-bit target maps colours through its palette as it is at each draw.
TEST_F(DeferredDrawTest, APaletteChangeComesAfterTheDrawsBeforeIt) {
    DrawSetup p;
    const DDPIXELFORMAT pal8 = NamedFormat("pal8");
    BuildDrawSetup(p, kSize, kSize, IID_IDirect3DMMXDevice, &pal8, false);
    PALETTEENTRY entries[256] = {};
    entries[1] = {255, 0, 0, 0};
    entries[2] = {0, 255, 0, 0};
    Ref<IDirectDrawPalette> palette;
    ASSERT_EQ(
        p.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
        DD_OK);
    ASSERT_EQ(p.target->SetPalette(palette.Get()), DD_OK);
    ASSERT_EQ(p.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    std::vector<D3DTLVERTEX> left = Quad(0, 0, 8, kSize, 0.5f, 0xFFFF0000);
    std::vector<D3DTLVERTEX> right = Quad(8, 0, kSize, kSize, 0.5f, 0xFFFF0000);
    ASSERT_EQ(p.device->BeginScene(), D3D_OK);
    ASSERT_EQ(p.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, left.data(), 4, 0),
              D3D_OK);
    // Red moves to entry 2.
    PALETTEENTRY swapped[2] = {{0, 255, 0, 0}, {255, 0, 0, 0}};
    ASSERT_EQ(palette->SetEntries(0, 1, 2, swapped), DD_OK);
    ASSERT_EQ(p.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, right.data(), 4, 0),
              D3D_OK);
    ASSERT_EQ(p.device->EndScene(), D3D_OK);
    EXPECT_EQ(ReadPixel(p.target.Get(), 3, 3), 1u);
    EXPECT_EQ(ReadPixel(p.target.Get(), 12, 3), 2u);
}

// Releasing a texture, then the device, with draws pending: the draws are carried out with the
// texture as it was, and nothing is left alive (the fixture checks the count, the sanitizer
// build the memory).
TEST_F(DeferredDrawTest, ReleasingWithDrawsPendingCarriesThemOutAndFreesEverything) {
    D3DTEXTUREHANDLE h = 0;
    Ref<IDirectDrawSurface> texture = MakeTexture(0xFF0000, h);
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    DrawColumns(0, 8);
    texture.Reset();
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
    DrawColumns(8, kSize, 0xFF00FF00);
    // The scene is never ended.
    Ref<IDirectDrawSurface> target = std::move(s.target);
    s = DrawSetup{};
    EXPECT_EQ(Rgb(target.Get(), 3, 3), 0xFF0000u);
    EXPECT_EQ(Rgb(target.Get(), 12, 3), 0x00FF00u);
}

}  // namespace
}  // namespace rt
