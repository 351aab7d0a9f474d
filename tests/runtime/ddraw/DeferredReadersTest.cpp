// Drawing is deferred, yet nothing that reads or writes what pending draws involve can tell:
// each way of reading the target or its depth sees the draws before it, and each way of writing
// them comes after those draws. Every case draws a colour and a place of its own over a
// background laid down before the scene, and is run four ways: as it is, with the scene ended
// (everything carried out) before the reader, with the scene ended and its frame held in flight
// undrawn when the reader comes, and with the reader before the draws, which is what a reader
// that does not wait for them would see. The first three must agree, the last two must not.
#include <functional>
#include <string>

#include "RuntimeTest.h"

namespace rt {
namespace {

// 4 x 3 tiles of 64 pixels, the last column and row partial.
constexpr int kWidth = 200, kHeight = 136;
constexpr std::uint32_t kBackground = 0x102030;

class DeferredReaders;

struct ReaderCase {
    const char* name;
    // What the reader saw (empty for a writer, whose work shows in the target and its depth).
    std::function<std::vector<std::uint32_t>(DeferredReaders&, const RECT& place)> read;
    bool textureTarget = false;  // the target is a texture too
};

// What a run saw, and the target and its depth as the scene left them.
struct Seen {
    std::vector<std::uint32_t> read, target, depth;
    bool operator==(const Seen&) const = default;
};

enum class Order { Deferred, DrawsCarriedOutFirst, InFlight, ReaderFirst };

class DeferredReaders : public RuntimeTest {
public:
    // A place of its own for each case: across the tiles' edges at x = 64 and y = 64.
    static RECT PlaceOf(int i) { return RECT{20 + 5 * i, 40 + 2 * i, 90 + 5 * i, 96 + 2 * i}; }
    static D3DCOLOR ColourOf(int i) {
        return 0xFF000000u | ((0x3D1A77u * static_cast<std::uint32_t>(i + 1)) & 0xFFFFFF);
    }

    void TearDown() override {
        s = DrawSetup{};
        RuntimeTest::TearDown();
    }

    Seen Run(const ReaderCase& c, int i, Order order) {
        Seen seen;
        s = DrawSetup{};
        BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32, true, c.textureTarget);
        if (!s.device) return seen;
        EXPECT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        // Laid down before the scene, so that nothing of it is pending.
        Fill(s.target.Get(), nullptr, kBackground);
        DepthFill(s.zbuffer.Get(), nullptr, 0xFFFF);
        const RECT place = PlaceOf(i);
        if (order == Order::ReaderFirst) seen.read = c.read(*this, place);
        EXPECT_EQ(s.device->BeginScene(), D3D_OK);
        // The frame's first clear, over the place's top rows, then the draws: a quad of the
        // case's colour and, behind it where they overlap, one of another.
        D3DRECT top{0, 0, kWidth, place.top + 10};
        EXPECT_EQ(s.viewport->Clear(1, &top, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), D3D_OK);
        Draw(place, 0.3f, ColourOf(i));
        const RECT behind{place.left + 12, place.top + 9, place.right + 12, place.bottom + 9};
        Draw(behind, 0.6f, ColourOf(i + 40));
        if (order == Order::DrawsCarriedOutFirst) {
            EXPECT_EQ(s.device->EndScene(), D3D_OK);
            EXPECT_EQ(s.device->BeginScene(), D3D_OK);
        }
        if (order == Order::InFlight) {
            HeldFrames held;
            EXPECT_EQ(s.device->EndScene(), D3D_OK);  // submitted, nothing of it drawn
            seen.read = c.read(*this, place);
            EXPECT_EQ(s.device->BeginScene(), D3D_OK);
        } else if (order != Order::ReaderFirst) {
            seen.read = c.read(*this, place);
        }
        EXPECT_EQ(s.device->EndScene(), D3D_OK);
        seen.target = AllPixels(s.target.Get());
        seen.depth = AllPixels(s.zbuffer.Get());
        return seen;
    }

    void Draw(const RECT& r, float z, D3DCOLOR colour) {
        std::vector<D3DTLVERTEX> q = Quad(static_cast<float>(r.left), static_cast<float>(r.top),
                                          static_cast<float>(r.right), static_cast<float>(r.bottom),
                                          z, colour);
        EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
                  D3D_OK);
    }

    static void Fill(IDirectDrawSurface* surface, RECT* rect, std::uint32_t value) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = value;
        EXPECT_EQ(surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    }
    static void DepthFill(IDirectDrawSurface* surface, RECT* rect, std::uint32_t value) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillDepth = value;
        EXPECT_EQ(surface->Blt(rect, nullptr, nullptr, DDBLT_DEPTHFILL | DDBLT_WAIT, &fx), DD_OK);
    }

    // A plain surface (a texture) of the target's size and format, filled with a value.
    Ref<IDirectDrawSurface> Beside(std::uint32_t value, bool texture = false) {
        DDSURFACEDESC d = SurfaceDesc(
            DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
            (texture ? DDSCAPS_TEXTURE : DDSCAPS_OFFSCREENPLAIN) | DDSCAPS_SYSTEMMEMORY, kWidth,
            kHeight);
        d.ddpfPixelFormat = rgb32;
        Ref<IDirectDrawSurface> other = MakeSurface(s.dd.Get(), d);
        if (other) Fill(other.Get(), nullptr, value);
        return other;
    }
    Ref<IDirectDrawSurface> ZBesides(std::uint32_t value) {
        Ref<IDirectDrawSurface> z = MakeZBuffer(s.dd.Get(), kWidth, kHeight);
        if (z) DepthFill(z.Get(), nullptr, value);
        return z;
    }
    static Ref<IDirect3DTexture2> TextureOf(IDirectDrawSurface* surface) {
        Ref<IDirect3DTexture2> t;
        EXPECT_EQ(surface->QueryInterface(IID_IDirect3DTexture2, t.OutAs<void>()), DD_OK);
        return t;
    }

    using RuntimeTest::AllPixels;
    using RuntimeTest::WritePixel;

    const DDPIXELFORMAT rgb32 = NamedFormat("rgb32");
    DrawSetup s;
};

std::vector<std::uint32_t> Nothing() { return {}; }

const ReaderCase kCases[] = {
    {"Lock of the target",
     [](DeferredReaders& t, const RECT&) { return t.AllPixels(t.s.target.Get()); }},
    {"Lock of a part of the target",
     [](DeferredReaders& t, const RECT& place) {
         RECT part{place.left + 3, place.top + 3, place.right - 3, place.bottom + 20};
         DDSURFACEDESC d = SurfaceDesc(0, 0);
         std::vector<std::uint32_t> out;
         EXPECT_EQ(t.s.target->Lock(&part, &d, DDLOCK_WAIT, nullptr), DD_OK);
         if (!d.lpSurface) return out;
         for (LONG y = 0; y < part.bottom - part.top; ++y)
             for (LONG x = 0; x < part.right - part.left; ++x) {
                 std::uint32_t v = 0;
                 std::memcpy(
                     &v, static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch + x * 4, 4);
                 out.push_back(v);
             }
         t.s.target->Unlock(nullptr);
         return out;
     }},
    {"GetDC of the target",
     [](DeferredReaders& t, const RECT& place) {
         std::vector<std::uint32_t> out;
         HDC dc = nullptr;
         EXPECT_EQ(t.s.target->GetDC(&dc), DD_OK);
         for (LONG y = place.top - 12; y < place.bottom + 12; y += 3)
             for (LONG x = place.left - 4; x < place.right + 16; x += 2)
                 out.push_back(GetPixel(dc, x, y));
         t.s.target->ReleaseDC(dc);
         return out;
     }},
    {"Blt from the target",
     [](DeferredReaders& t, const RECT&) {
         Ref<IDirectDrawSurface> copy = t.Beside(0);
         EXPECT_EQ(copy->Blt(nullptr, t.s.target.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
         return t.AllPixels(copy.Get());
     }},
    {"Blt from a part of the target, stretched",
     [](DeferredReaders& t, const RECT& place) {
         Ref<IDirectDrawSurface> copy = t.Beside(0);
         RECT from = place, to{5, 7, 5 + 31, 7 + 23};
         EXPECT_EQ(copy->Blt(&to, t.s.target.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
         return t.AllPixels(copy.Get());
     }},
    {"Load from the target, a texture too",
     [](DeferredReaders& t, const RECT&) {
         Ref<IDirectDrawSurface> copy = t.Beside(0, true);
         EXPECT_EQ(t.TextureOf(copy.Get())->Load(t.TextureOf(t.s.target.Get()).Get()), D3D_OK);
         return t.AllPixels(copy.Get());
     },
     true},
    {"Lock of the Z-buffer",
     [](DeferredReaders& t, const RECT&) { return t.AllPixels(t.s.zbuffer.Get()); }},
    {"Blt from the Z-buffer",
     [](DeferredReaders& t, const RECT&) {
         Ref<IDirectDrawSurface> copy = t.ZBesides(0);
         EXPECT_EQ(copy->Blt(nullptr, t.s.zbuffer.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
         return t.AllPixels(copy.Get());
     }},
    // Writers: what they write must land after the draws before them.
    {"Blt fill into the target",
     [](DeferredReaders& t, const RECT& place) {
         RECT half{place.left, place.top - 5, (place.left + place.right) / 2, place.bottom + 5};
         t.Fill(t.s.target.Get(), &half, 0xFF00FF);
         return Nothing();
     }},
    {"Blt into the target from another surface",
     [](DeferredReaders& t, const RECT& place) {
         Ref<IDirectDrawSurface> other = t.Beside(0xABCDEF);
         RECT to{place.left + 10, place.top + 10, place.right + 20, place.top + 30};
         EXPECT_EQ(t.s.target->Blt(&to, other.Get(), &to, DDBLT_WAIT, nullptr), DD_OK);
         return Nothing();
     }},
    {"Blt within the target",
     [](DeferredReaders& t, const RECT& place) {
         RECT from = place,
              to{place.left + 30, place.top - 20, place.right + 30, place.bottom - 20};
         EXPECT_EQ(t.s.target->Blt(&to, t.s.target.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
         return Nothing();
     }},
    {"Lock of the target to write",
     [](DeferredReaders& t, const RECT& place) {
         const LONG y = (place.top + place.bottom) / 2;
         for (LONG x = place.left - 5; x < place.right + 5; ++x)
             t.WritePixel(t.s.target.Get(), x, y, 0x00C0FFEE);
         return Nothing();
     }},
    {"GetDC of the target to draw",
     [](DeferredReaders& t, const RECT& place) {
         HDC dc = nullptr;
         EXPECT_EQ(t.s.target->GetDC(&dc), DD_OK);
         const LONG x = (place.left + place.right) / 2;
         for (LONG y = place.top - 5; y < place.bottom + 5; ++y) SetPixel(dc, x, y, RGB(1, 2, 3));
         t.s.target->ReleaseDC(dc);
         return Nothing();
     }},
    {"Load into the target, a texture too",
     [](DeferredReaders& t, const RECT&) {
         Ref<IDirectDrawSurface> source = t.Beside(0x445566, true);
         EXPECT_EQ(t.TextureOf(t.s.target.Get())->Load(t.TextureOf(source.Get()).Get()), D3D_OK);
         return Nothing();
     },
     true},
    {"Blt depth fill into the Z-buffer",
     [](DeferredReaders& t, const RECT& place) {
         RECT part{place.left + 8, place.top + 8, place.right + 8, place.bottom + 8};
         t.DepthFill(t.s.zbuffer.Get(), &part, 0x1234);
         return Nothing();
     }},
    {"Blt into the Z-buffer from another",
     [](DeferredReaders& t, const RECT& place) {
         Ref<IDirectDrawSurface> other = t.ZBesides(0x2345);
         RECT part{place.left - 8, place.top + 4, place.right - 8, place.bottom + 4};
         EXPECT_EQ(t.s.zbuffer->Blt(&part, other.Get(), &part, DDBLT_WAIT, nullptr), DD_OK);
         return Nothing();
     }},
};

TEST_F(DeferredReaders, EachReaderSeesTheDrawsBeforeItAndEachWriterComesAfterThem) {
    for (const char* threads : kThreadCounts) {
        RasterThreads count(threads);
        int i = 0;
        for (const ReaderCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + ", " + threads + " threads");
            const Seen deferred = Run(c, i, Order::Deferred);
            const Seen drawn = Run(c, i, Order::DrawsCarriedOutFirst);
            const Seen inFlight = Run(c, i, Order::InFlight);
            const Seen early = Run(c, i, Order::ReaderFirst);
            ASSERT_FALSE(drawn.target.empty());
            EXPECT_TRUE(deferred.read == drawn.read) << "what the reader saw";
            EXPECT_TRUE(deferred.target == drawn.target) << "the target";
            EXPECT_TRUE(deferred.depth == drawn.depth) << "the depth";
            EXPECT_TRUE(inFlight.read == drawn.read) << "what the reader saw, frame in flight";
            EXPECT_TRUE(inFlight.target == drawn.target) << "the target, frame in flight";
            EXPECT_TRUE(inFlight.depth == drawn.depth) << "the depth, frame in flight";
            // The case tells a reader that does not wait from one that does.
            if (drawn.read.empty())
                EXPECT_FALSE(early.target == drawn.target && early.depth == drawn.depth);
            else
                EXPECT_FALSE(early.read == drawn.read);
            ++i;
        }
    }
}

// Two devices, each drawing in its own scene, where one's draws involve a surface the other's do.
class TwoDevices : public DeferredReaders {
public:
    void TearDown() override {
        b = DrawSetup{};
        DeferredReaders::TearDown();
    }

    // Device b draws into surface target of s's DirectDraw (s's own target when null), with a
    // viewport over it.
    void BuildSecond(IDirectDrawSurface* target, int width, int height) {
        b = DrawSetup{};
        if (!target) target = s.target.Get();
        target->AddRef();
        b.target = Ref<IDirectDrawSurface>(target);
        ASSERT_EQ(s.d3d->CreateDevice(IID_IDirect3DMMXDevice, target, b.device.Out()), D3D_OK);
        ASSERT_EQ(s.d3d->CreateViewport(b.viewport.Out(), nullptr), D3D_OK);
        ASSERT_EQ(b.device->AddViewport(b.viewport.Get()), D3D_OK);
        D3DVIEWPORT vp;
        std::memset(&vp, 0, sizeof(vp));
        vp.dwSize = sizeof(vp);
        vp.dwWidth = static_cast<DWORD>(width);
        vp.dwHeight = static_cast<DWORD>(height);
        vp.dvScaleX = width / 2.0f;
        vp.dvScaleY = height / 2.0f;
        vp.dvMaxX = vp.dvMaxY = vp.dvMaxZ = 1.0f;
        ASSERT_EQ(b.viewport->SetViewport(&vp), D3D_OK);
        ASSERT_EQ(b.device->SetCurrentViewport(b.viewport.Get()), D3D_OK);
        ASSERT_EQ(b.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(b.device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE), D3D_OK);
    }

    static void DrawOn(IDirect3DDevice2* device, float x0, float y0, float x1, float y1,
                       D3DCOLOR colour, bool texel = false) {
        std::vector<D3DTLVERTEX> q = Quad(x0, y0, x1, y1, 0.5f, colour);
        if (texel) {
            // Each pixel takes the texel at the same place of a texture of the target's size.
            for (D3DTLVERTEX& v : q) {
                v.tu = (v.sx + 0.5f) / kWidth;
                v.tv = (v.sy + 0.5f) / kHeight;
            }
        }
        EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0), D3D_OK);
    }

    std::uint32_t At(IDirectDrawSurface* surface, int x, int y) {
        return ReadPixel(surface, x, y) & 0xFFFFFF;
    }

    DrawSetup b;
};

// Two devices drawing into one target, their scenes interleaved: the pixels are those of the
// draws in the order they were made, whichever device made them.
TEST_F(TwoDevices, DrawIntoOneTargetInTheOrderOfTheirCalls) {
    for (const char* threads : kThreadCounts) {
        SCOPED_TRACE(std::string(threads) + " threads");
        RasterThreads count(threads);
        BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32, false);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        BuildSecond(nullptr, kWidth, kHeight);
        Fill(s.target.Get(), nullptr, kBackground);
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        DrawOn(s.device.Get(), 0, 0, kWidth, kHeight, 0xFFFF0000);
        ASSERT_EQ(b.device->BeginScene(), D3D_OK);
        DrawOn(b.device.Get(), 0, 0, 100, kHeight, 0xFF00FF00);
        DrawOn(s.device.Get(), 50, 0, 150, kHeight, 0xFF0000FF);
        D3DRECT strip{0, 100, kWidth, 110};
        ASSERT_EQ(b.viewport->Clear(1, &strip, D3DCLEAR_TARGET), D3D_OK);
        DrawOn(s.device.Get(), 0, 104, 20, 120, 0xFFFFFFFF);
        ASSERT_EQ(b.device->EndScene(), D3D_OK);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        EXPECT_EQ(At(s.target.Get(), 20, 50), 0x00FF00u) << "b's draw over a's first";
        EXPECT_EQ(At(s.target.Get(), 70, 50), 0x0000FFu) << "a's second over b's";
        EXPECT_EQ(At(s.target.Get(), 170, 50), 0xFF0000u) << "a's first alone";
        EXPECT_EQ(At(s.target.Get(), 100, 105), 0x000000u) << "b's clear over both";
        EXPECT_EQ(At(s.target.Get(), 10, 105), 0xFFFFFFu) << "a's last over b's clear";
        // Scenes one after the other: the second device's draws come after the first's.
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        DrawOn(s.device.Get(), 0, 0, kWidth, 40, 0xFF112233);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        ASSERT_EQ(b.device->BeginScene(), D3D_OK);
        DrawOn(b.device.Get(), 0, 0, 60, 40, 0xFF445566);
        ASSERT_EQ(b.device->EndScene(), D3D_OK);
        EXPECT_EQ(At(s.target.Get(), 30, 20), 0x445566u);
        EXPECT_EQ(At(s.target.Get(), 90, 20), 0x112233u);
        b = DrawSetup{};
        s = DrawSetup{};
    }
}

// A surface that is a texture and a target: one device draws into it and clears it while another
// samples it. Each of the sampling device's draws sees the drawing and clearing that came before
// it, not what came after.
TEST_F(TwoDevices, ATextureDrawnIntoByOneIsSampledByTheOtherAsItWasAtEachDraw) {
    for (const char* threads : kThreadCounts) {
        SCOPED_TRACE(std::string(threads) + " threads");
        RasterThreads count(threads);
        // s draws into the shared surface; b samples it into a target of its own.
        BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32, false, true);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        Ref<IDirectDrawSurface> other = MakeTarget(s.dd.Get(), kWidth, kHeight, &rgb32);
        ASSERT_TRUE(other);
        BuildSecond(other.Get(), kWidth, kHeight);
        Fill(s.target.Get(), nullptr, kBackground);
        Fill(other.Get(), nullptr, 0);
        D3DTEXTUREHANDLE h = 0;
        ASSERT_EQ(TextureOf(s.target.Get())->GetHandle(b.device.Get(), &h), D3D_OK);
        ASSERT_EQ(b.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);

        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        ASSERT_EQ(b.device->BeginScene(), D3D_OK);
        DrawOn(s.device.Get(), 0, 0, 100, kHeight, 0xFFFF0000);  // pending into the texture
        DrawOn(b.device.Get(), 0, 0, kWidth, 60, 0xFFFFFFFF, true);
        DrawOn(s.device.Get(), 100, 0, kWidth, kHeight, 0xFF00FF00);
        DrawOn(b.device.Get(), 0, 60, kWidth, 100, 0xFFFFFFFF, true);
        D3DRECT corner{0, 0, 30, kHeight};
        ASSERT_EQ(s.viewport->Clear(1, &corner, D3DCLEAR_TARGET), D3D_OK);
        DrawOn(b.device.Get(), 0, 100, kWidth, kHeight, 0xFFFFFFFF, true);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        ASSERT_EQ(b.device->EndScene(), D3D_OK);
        EXPECT_EQ(At(other.Get(), 50, 30), 0xFF0000u);
        EXPECT_EQ(At(other.Get(), 150, 30), kBackground) << "sampled before the green was drawn";
        EXPECT_EQ(At(other.Get(), 150, 80), 0x00FF00u) << "sampled after the green";
        EXPECT_EQ(At(other.Get(), 10, 80), 0xFF0000u) << "sampled before the clear";
        EXPECT_EQ(At(other.Get(), 10, 120), 0x000000u) << "sampled after the clear";
        EXPECT_EQ(At(other.Get(), 150, 120), 0x00FF00u);
        // The shared surface itself shows both devices' work.
        EXPECT_EQ(At(s.target.Get(), 50, 50), 0xFF0000u);
        EXPECT_EQ(At(s.target.Get(), 150, 50), 0x00FF00u);
        EXPECT_EQ(At(s.target.Get(), 10, 120), 0x000000u);
        ASSERT_EQ(b.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
        b = DrawSetup{};
        s = DrawSetup{};
    }
}

// A palettized texture that two devices sample, its palette changed between their draws: each
// draw shows the texture through the palette as it was when the draw was made, on both devices.
TEST_F(TwoDevices, ATextureSharedByBothShowsItsPaletteAsItWasAtEachDraw) {
    SetSetting("QUIB_DDRAW_TEXTURE_FORMATS", "pal8");
    for (const char* threads : kThreadCounts) {
        SCOPED_TRACE(std::string(threads) + " threads");
        RasterThreads count(threads);
        BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32, false);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        Ref<IDirectDrawSurface> other = MakeTarget(s.dd.Get(), kWidth, kHeight, &rgb32);
        ASSERT_TRUE(other);
        BuildSecond(other.Get(), kWidth, kHeight);
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 8, 8);
        d.ddpfPixelFormat = NamedFormat("pal8");
        Ref<IDirectDrawSurface> texture = MakeSurface(s.dd.Get(), d);
        ASSERT_TRUE(texture);
        PALETTEENTRY entries[256] = {};
        entries[7] = {255, 0, 0, 0};
        Ref<IDirectDrawPalette> palette;
        ASSERT_EQ(
            s.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, palette.Out(), nullptr),
            DD_OK);
        ASSERT_EQ(texture->SetPalette(palette.Get()), DD_OK);
        Fill(texture.Get(), nullptr, 7);
        for (IDirect3DDevice2* device : {s.device.Get(), b.device.Get()}) {
            D3DTEXTUREHANDLE h = 0;
            ASSERT_EQ(TextureOf(texture.Get())->GetHandle(device, &h), D3D_OK);
            ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
        }
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        ASSERT_EQ(b.device->BeginScene(), D3D_OK);
        DrawOn(s.device.Get(), 0, 0, 100, kHeight, 0xFFFFFFFF);
        DrawOn(b.device.Get(), 0, 0, 100, kHeight, 0xFFFFFFFF);
        PALETTEENTRY blue = {0, 0, 255, 0};
        ASSERT_EQ(palette->SetEntries(0, 7, 1, &blue), DD_OK);
        DrawOn(s.device.Get(), 100, 0, kWidth, kHeight, 0xFFFFFFFF);
        DrawOn(b.device.Get(), 100, 0, kWidth, kHeight, 0xFFFFFFFF);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        ASSERT_EQ(b.device->EndScene(), D3D_OK);
        for (IDirectDrawSurface* target : {s.target.Get(), other.Get()}) {
            EXPECT_EQ(At(target, 50, 60), 0xFF0000u) << (target == other.Get() ? "b" : "a");
            EXPECT_EQ(At(target, 150, 60), 0x0000FFu) << (target == other.Get() ? "b" : "a");
        }
        for (IDirect3DDevice2* device : {s.device.Get(), b.device.Get()})
            ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
        b = DrawSetup{};
        s = DrawSetup{};
    }
}

// Releasing a texture that both devices' pending draws sample carries out the draws of both
// first, with the texture as it was (a draw left for later would read freed texels: the
// sanitizer build sees that).
TEST_F(TwoDevices, ReleasingATextureBothSampleCarriesOutTheDrawsOfBoth) {
    for (const char* threads : kThreadCounts) {
        SCOPED_TRACE(std::string(threads) + " threads");
        RasterThreads count(threads);
        BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32, false);
        ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        Ref<IDirectDrawSurface> other = MakeTarget(s.dd.Get(), kWidth, kHeight, &rgb32);
        ASSERT_TRUE(other);
        BuildSecond(other.Get(), kWidth, kHeight);
        Ref<IDirectDrawSurface> texture = Beside(0x00C08040, true);
        ASSERT_TRUE(texture);
        for (IDirect3DDevice2* device : {s.device.Get(), b.device.Get()}) {
            D3DTEXTUREHANDLE h = 0;
            ASSERT_EQ(TextureOf(texture.Get())->GetHandle(device, &h), D3D_OK);
            ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, h), D3D_OK);
        }
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        ASSERT_EQ(b.device->BeginScene(), D3D_OK);
        DrawOn(s.device.Get(), 0, 0, kWidth, kHeight, 0xFFFFFFFF, true);
        DrawOn(b.device.Get(), 0, 0, kWidth, kHeight, 0xFFFFFFFF, true);
        texture.Reset();
        for (IDirect3DDevice2* device : {s.device.Get(), b.device.Get()})
            ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0), D3D_OK);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        ASSERT_EQ(b.device->EndScene(), D3D_OK);
        for (IDirectDrawSurface* target : {s.target.Get(), other.Get()}) {
            const std::vector<std::uint32_t> pixels = AllPixels(target);
            int wrong = 0;
            for (std::uint32_t p : pixels) wrong += (p & 0xFFFFFF) != 0xC08040;
            EXPECT_EQ(wrong, 0) << (target == other.Get() ? "b" : "a");
        }
        b = DrawSetup{};
        s = DrawSetup{};
    }
}

// A Z-buffer lost with draws pending, or with its frame in flight, is restored after them: what
// they wrote into it is gone.
TEST_F(DeferredReaders, ARestoredZBufferHoldsNothingOfTheDrawsBeforeTheRestore) {
    SetSetting("QUIB_DDRAW_LOSE", "zbuffer:1");
    TestWindow window(0, 0, 32, 32);
    for (const bool inFlight : {false, true})
        for (const char* threads : kThreadCounts) {
            SCOPED_TRACE(std::string(threads) + " threads" + (inFlight ? ", in flight" : ""));
            RasterThreads count(threads);
            SetSetting("QUIB_DDRAW_LOSE", "zbuffer:1");  // counted afresh
            BuildDrawSetup(s, kWidth, kHeight, IID_IDirect3DMMXDevice, &rgb32);
            ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
            DepthFill(s.zbuffer.Get(), nullptr, 0xFFFF);
            // A presentation of another picture loses the Z-buffer.
            Ref<IDirectDrawSurface> primary = MakeSurface(
                s.dd.Get(), SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE));
            Ref<IDirectDrawClipper> clipper;
            ASSERT_EQ(s.dd->CreateClipper(0, clipper.Out(), nullptr), DD_OK);
            ASSERT_EQ(clipper->SetHWnd(0, window.hwnd()), DD_OK);
            ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
            Ref<IDirectDrawSurface> picture = Beside(0x808080);
            ASSERT_EQ(s.device->BeginScene(), D3D_OK);
            Draw(RECT{10, 10, 190, 120}, 0.25f, 0xFF00FF00);
            {
                HeldFrames held;
                if (inFlight) {
                    ASSERT_EQ(s.device->EndScene(), D3D_OK);
                }
                RECT into{0, 0, 32, 32};
                ASSERT_EQ(primary->Blt(&into, picture.Get(), &into, DDBLT_WAIT, nullptr), DD_OK);
                ASSERT_EQ(s.zbuffer->IsLost(), DDERR_SURFACELOST);
                ASSERT_EQ(s.zbuffer->Restore(), DD_OK);
            }
            if (!inFlight) {
                ASSERT_EQ(s.device->EndScene(), D3D_OK);
            }
            const std::vector<std::uint32_t> depth = AllPixels(s.zbuffer.Get());
            ASSERT_FALSE(depth.empty());
            EXPECT_EQ(depth[50 * kWidth + 100], 0u) << "restored after the draw wrote it";
            EXPECT_EQ(Rgb(s.target.Get(), 100, 50), 0x00FF00u) << "the draw itself";
            s = DrawSetup{};
        }
}

}  // namespace
}  // namespace rt
