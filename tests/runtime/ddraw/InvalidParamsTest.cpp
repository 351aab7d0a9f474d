// Every call checks what it is given: null pointers, a wrong dwSize and unknown flags are
// answered with DDERR_INVALIDPARAMS (D3DRMERR_BADVALUE in Retained Mode), never a crash, and no
// object is made.
#include <cmath>
#include <functional>

#include "RuntimeTest.h"

namespace rt {
namespace {

// One bad call with its label for failure messages. The call is wrapped in a function so that it
// runs inside Check, between the two object counts, and not while the table is being built.
// Entries that name no result expect DDERR_INVALIDPARAMS; the Retained Mode table gives its own.
struct Call {
    const char* what;
    std::function<HRESULT()> call;
    HRESULT expected = DDERR_INVALIDPARAMS;
};

class InvalidParamsTest : public RuntimeTest {
protected:
    // Makes one valid object of each kind the tables need, so that a refused call can be blamed on
    // the one bad argument it is given.
    void SetUp() override {
        RuntimeTest::SetUp();
        // A fatal failure in a called function only returns from that function, so it has to be
        // asked for here before building on the result. The same holds after BuildDrawSetup.
        if (HasFatalFailure()) return;
        BuildDrawSetup(draw, 8, 8);
        if (HasFatalFailure()) return;
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 4, 4);
        d.ddpfPixelFormat = NamedFormat("pal8");
        texture = MakeSurface(draw.dd.Get(), d);
        ASSERT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, tex.OutAs<void>()), DD_OK);
        PALETTEENTRY e[256] = {};
        ASSERT_EQ(
            draw.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, e, palette.Out(), nullptr),
            DD_OK);
        ASSERT_EQ(draw.dd->CreateClipper(0, clipper.Out(), nullptr), DD_OK);
        // The first Retained Mode interface is only a step to IDirect3DRM2; base drops its
        // reference when SetUp ends, and rm keeps its own.
        Ref<IDirect3DRM> base;
        ASSERT_EQ(runtime->Direct3DRMCreate(base.Out()), D3DRM_OK);
        ASSERT_EQ(base->QueryInterface(IID_IDirect3DRM2, rm.OutAs<void>()), D3DRM_OK);
        ASSERT_EQ(rm->CreateDeviceFromD3D(draw.d3d.Get(), draw.device.Get(), rmDevice.Out()),
                  D3DRM_OK);
        ASSERT_EQ(rm->CreateFrame(nullptr, frame.Out()), D3DRM_OK);
        ASSERT_EQ(rm->CreateViewport(rmDevice.Get(), frame.Get(), 0, 0, 8, 8, rmViewport.Out()),
                  D3DRM_OK);
    }
    // Runs even when SetUp stopped half way, so some of these may still be empty. Users are
    // released before what they were made from: the viewport before its frame and device, those
    // before the Retained Mode object, and the Direct3D set-up last.
    void TearDown() override {
        rmViewport.Reset();
        frame.Reset();
        rmDevice.Reset();
        rm.Reset();
        clipper.Reset();
        palette.Reset();
        tex.Reset();
        texture.Reset();
        // Assigning an empty set-up drops the references the old one held, before the base class
        // tears down the runtime.
        draw = DrawSetup();
        RuntimeTest::TearDown();
    }

    // Runs the calls in order and compares the result and the number of live objects for each. The
    // count is read afresh every time, so an object made by one call is reported under that call's
    // label and not under the later ones. The checks are not fatal: one wrong answer does not hide
    // the rest of the table. A lambda must therefore not leave a new object of its own behind.
    void Check(const std::vector<Call>& calls) {
        for (const Call& c : calls) {
            const long before = runtime->LiveObjects();
            EXPECT_EQ(c.call(), c.expected) << c.what;
            EXPECT_EQ(runtime->LiveObjects(), before) << c.what << " made an object";
        }
    }

    DrawSetup draw;
    Ref<IDirectDrawSurface> texture;
    Ref<IDirect3DTexture2> tex;
    Ref<IDirectDrawPalette> palette;
    Ref<IDirectDrawClipper> clipper;
    Ref<IDirect3DRM2> rm;
    Ref<IDirect3DRMDevice2> rmDevice;
    Ref<IDirect3DRMFrame2> frame;
    Ref<IDirect3DRMViewport> rmViewport;
};

TEST_F(InvalidParamsTest, DirectDrawObject) {
    IDirectDraw* dd = draw.dd.Get();
    IDirectDrawSurface* s = nullptr;
    IDirectDrawPalette* p = nullptr;
    IDirectDrawClipper* c = nullptr;
    PALETTEENTRY e[256] = {};
    // A description with nothing wrong in it: a 4 by 4 plain surface. Every CreateSurface case
    // with a changed description starts from a copy of it.
    DDSURFACEDESC ok = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4,
                                   4);
    // Copies the good description, lets the caller spoil the copy and returns it. As ok itself
    // never changes, the cases do not affect each other and their order does not matter.
    auto with = [&](auto change) {
        DDSURFACEDESC d = ok;
        change(d);
        return d;
    };
    // Zeroed, so its dwSize is 0; that is the fault the GetCaps case tests.
    DDCAPS caps{};
    Check({
        {"DirectDrawCreate(null out)",
         [&] { return runtime->DirectDrawCreate(nullptr, nullptr, nullptr); }},
        {"DirectDrawEnumerateA(null)",
         [&] { return runtime->DirectDrawEnumerateA(nullptr, nullptr); }},
        {"CreateSurface(null desc)", [&] { return dd->CreateSurface(nullptr, &s, nullptr); }},
        {"CreateSurface(null out)", [&] { return dd->CreateSurface(&ok, nullptr, nullptr); }},
        {"CreateSurface(dwSize 0)",
         [&] {
             auto d = with([](auto& x) { x.dwSize = 0; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(dwSize 124)",
         [&] {
             // A size larger than the structure must be refused just as zero is; the check cannot
             // be a mere minimum.
             auto d = with([](auto& x) { x.dwSize = 124; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(unknown flag)",
         [&] {
             // The bit is added to the valid flags and replaces none, so nothing required is
             // missing and only the unknown bit can be the reason for refusal.
             auto d = with([](auto& x) { x.dwFlags |= 0x80000000; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(unknown caps)",
         [&] {
             auto d = with([](auto& x) { x.ddsCaps.dwCaps |= 0x80000000; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(no width)",
         [&] {
             // dwWidth still holds 4 here. Without its flag the member does not count, so the
             // width is missing all the same.
             auto d = with([](auto& x) { x.dwFlags &= ~DDSD_WIDTH; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(zero height)",
         [&] {
             // The opposite case: the flag says the height is given, but the value is zero.
             auto d = with([](auto& x) { x.dwHeight = 0; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(format dwSize 0)",
         [&] {
             // Setting the flag makes the pixel format count, although nothing has filled it in.
             auto d = with([](auto& x) { x.dwFlags |= DDSD_PIXELFORMAT; });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"CreateSurface(Z depth 15)",
         [&] {
             auto d = with([](auto& x) {
                 x.dwFlags |= DDSD_ZBUFFERBITDEPTH;
                 // The caps are replaced, not added to, so the description asks for a Z-buffer
                 // alone and the depth of 15 is the only thing wrong with it.
                 x.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
                 x.dwZBufferBitDepth = 15;
             });
             return dd->CreateSurface(&d, &s, nullptr);
         }},
        {"GetCaps(null, null)", [&] { return dd->GetCaps(nullptr, nullptr); }},
        {"GetCaps(dwSize 0)", [&] { return dd->GetCaps(&caps, nullptr); }},
        {"SetCooperativeLevel(0)", [&] { return dd->SetCooperativeLevel(nullptr, 0); }},
        {"SetCooperativeLevel(unknown)",
         [&] { return dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | 0x100000); }},
        {"CreatePalette(null out)",
         [&] { return dd->CreatePalette(DDPCAPS_8BIT, e, nullptr, nullptr); }},
        {"CreatePalette(no size)",
         [&] { return dd->CreatePalette(DDPCAPS_INITIALIZE, e, &p, nullptr); }},
        {"CreatePalette(two sizes)",
         [&] { return dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_4BIT, e, &p, nullptr); }},
        {"CreatePalette(no entries)",
         [&] {
             // DDPCAPS_INITIALIZE says that the entries are to be read, so a null pointer for them
             // contradicts the flag.
             return dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, nullptr, &p, nullptr);
         }},
        {"CreatePalette(unknown)",
         [&] { return dd->CreatePalette(DDPCAPS_8BIT | 0x10000000, e, &p, nullptr); }},
        {"CreateClipper(null out)", [&] { return dd->CreateClipper(0, nullptr, nullptr); }},
        {"CreateClipper(flags)", [&] { return dd->CreateClipper(1, &c, nullptr); }},
        {"QueryInterface(null out)", [&] { return dd->QueryInterface(IID_IDirect3D2, nullptr); }},
    });
    // Check has counted the objects; this makes sure that no refused call left a pointer in its
    // out parameter either.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(c, nullptr);
}

TEST_F(InvalidParamsTest, SurfacePaletteAndClipper) {
    IDirectDrawSurface* t = draw.target.Get();
    // The description is right except for its size. It is shared by the GetSurfaceDesc and Lock
    // cases, both of which must refuse it.
    DDSURFACEDESC bad = SurfaceDesc(0, 0);
    bad.dwSize = 100;
    // Zeroed structures have a dwSize of 0, which is the fault in the cases that pass fx and pf.
    DDBLTFX fx{};
    DDPIXELFORMAT pf{};
    // Room for a whole palette, so the range is what fails in the GetEntries case: 7 entries from
    // 250 would be 250 to 256, one past the last index, 255.
    PALETTEENTRY e[256] = {};
    Check({
        {"GetSurfaceDesc(null)", [&] { return t->GetSurfaceDesc(nullptr); }},
        {"GetSurfaceDesc(dwSize 100)", [&] { return t->GetSurfaceDesc(&bad); }},
        {"Lock(null desc)", [&] { return t->Lock(nullptr, nullptr, 0, nullptr); }},
        {"Lock(dwSize 100)", [&] { return t->Lock(nullptr, &bad, 0, nullptr); }},
        {"Lock(unknown flag)",
         [&] {
             // A fresh description of the right size, so that only the flag can be refused.
             DDSURFACEDESC d = SurfaceDesc(0, 0);
             return t->Lock(nullptr, &d, 0x40000000, nullptr);
         }},
        {"Blt(unknown flag)",
         [&] { return t->Blt(nullptr, texture.Get(), nullptr, 0x00000002, nullptr); }},
        {"Blt(no source)", [&] { return t->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr); }},
        {"Blt(fill, no fx)",
         [&] { return t->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr); }},
        {"Blt(fill, fx dwSize 0)",
         [&] { return t->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }},
        {"GetDC(null)", [&] { return t->GetDC(nullptr); }},
        {"AddAttachedSurface(null)", [&] { return t->AddAttachedSurface(nullptr); }},
        {"GetCaps(null)", [&] { return t->GetCaps(nullptr); }},
        {"GetPixelFormat(dwSize 0)", [&] { return t->GetPixelFormat(&pf); }},
        {"GetAttachedSurface(null)", [&] { return t->GetAttachedSurface(nullptr, nullptr); }},
        {"QueryInterface(null out)",
         [&] { return t->QueryInterface(IID_IDirectDrawSurface, nullptr); }},
        {"Texture GetHandle(null device)",
         [&] {
             // Left without a value, as the call must fail and nothing reads the handle
             // afterwards.
             D3DTEXTUREHANDLE h;
             return tex->GetHandle(nullptr, &h);
         }},
        {"Texture GetHandle(null out)", [&] { return tex->GetHandle(draw.device.Get(), nullptr); }},
        {"Texture Load(null)", [&] { return tex->Load(nullptr); }},
        {"Palette GetEntries(null)", [&] { return palette->GetEntries(0, 0, 1, nullptr); }},
        {"Palette GetEntries(past the end)", [&] { return palette->GetEntries(0, 250, 7, e); }},
        {"Palette SetEntries(flags)", [&] { return palette->SetEntries(1, 0, 1, e); }},
        {"Palette GetCaps(null)", [&] { return palette->GetCaps(nullptr); }},
        {"Clipper SetHWnd(null)", [&] { return clipper->SetHWnd(0, nullptr); }},
        {"Clipper GetHWnd(null)", [&] { return clipper->GetHWnd(nullptr); }},
    });
}

TEST_F(InvalidParamsTest, Direct3DDeviceMaterialAndViewport) {
    IDirect3DDevice2* dev = draw.device.Get();
    IDirect3D2* d3d = draw.d3d.Get();
    // These three structures stay zeroed, so their dwSize of 0 is what GetCaps, SetMaterial,
    // GetMaterial and SetViewport have to refuse.
    D3DDEVICEDESC hw{}, sw{};
    D3DMATERIAL m{};
    D3DVIEWPORT vp{};
    // Three vertices are enough for one triangle, so in the cases with a count of 3 the type or
    // the flag is at fault. The case with a count of 0x7FFFFFFF has the same three behind it and
    // must be refused before the vertices are read.
    D3DTLVERTEX v[3] = {};
    // Covers the whole 8 by 8 target, so the Clear cases that pass it fail for their flags and not
    // for the rectangle.
    D3DRECT r{0, 0, 8, 8};
    // The drawing cases run inside a scene, so that a refusal comes from their arguments and not
    // from a missing BeginScene.
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    Check({
        {"EnumDevices(null)", [&] { return d3d->EnumDevices(nullptr, nullptr); }},
        {"CreateDevice(null target)",
         [&] {
             IDirect3DDevice2* o;
             return d3d->CreateDevice(IID_IDirect3DRGBDevice, nullptr, &o);
         }},
        {"CreateDevice(null out)",
         [&] { return d3d->CreateDevice(IID_IDirect3DRGBDevice, draw.target.Get(), nullptr); }},
        {"CreateMaterial(null)", [&] { return d3d->CreateMaterial(nullptr, nullptr); }},
        {"CreateViewport(null)", [&] { return d3d->CreateViewport(nullptr, nullptr); }},
        {"GetCaps(dwSize 0)", [&] { return dev->GetCaps(&hw, &sw); }},
        {"EnumTextureFormats(null)", [&] { return dev->EnumTextureFormats(nullptr, nullptr); }},
        {"SetCurrentViewport(null)", [&] { return dev->SetCurrentViewport(nullptr); }},
        {"AddViewport(null)", [&] { return dev->AddViewport(nullptr); }},
        {"GetRenderState(null)",
         [&] { return dev->GetRenderState(D3DRENDERSTATE_ZENABLE, nullptr); }},
        {"SetLightState(99)",
         [&] { return dev->SetLightState(static_cast<D3DLIGHTSTATETYPE>(99), 0); }},
        {"DrawPrimitive(null)",
         [&] { return dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, nullptr, 3, 0); }},
        {"DrawPrimitive(type 0)",
         [&] {
             // The primitive types run from 1, the point list, to 6, the triangle fan. This case
             // and the next try the values just outside both ends.
             return dev->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(0), D3DVT_TLVERTEX, v, 3, 0);
         }},
        {"DrawPrimitive(type 7)",
         [&] {
             return dev->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), D3DVT_TLVERTEX, v, 3, 0);
         }},
        {"DrawPrimitive(vertex type 9)",
         [&] {
             return dev->DrawPrimitive(D3DPT_TRIANGLEFAN, static_cast<D3DVERTEXTYPE>(9), v, 3, 0);
         }},
        {"DrawPrimitive(unknown flag)",
         [&] { return dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, v, 3, 0x100); }},
        {"DrawPrimitive(too many)",
         [&] { return dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DVT_TLVERTEX, v, 0x7FFFFFFF, 0); }},
        {"SetMaterial(null)", [&] { return draw.background->SetMaterial(nullptr); }},
        {"SetMaterial(dwSize 0)", [&] { return draw.background->SetMaterial(&m); }},
        {"GetMaterial(dwSize 0)", [&] { return draw.background->GetMaterial(&m); }},
        {"Material GetHandle(null device)",
         [&] {
             D3DMATERIALHANDLE h;
             return draw.background->GetHandle(nullptr, &h);
         }},
        {"SetViewport(null)", [&] { return draw.viewport->SetViewport(nullptr); }},
        {"SetViewport(dwSize 0)", [&] { return draw.viewport->SetViewport(&vp); }},
        {"SetViewport(zero width)",
         [&] {
             // The size and the height are good; the width is left at zero as the single fault.
             D3DVIEWPORT z{};
             z.dwSize = sizeof(z);
             z.dwHeight = 4;
             return draw.viewport->SetViewport(&z);
         }},
        {"Clear(no flags)", [&] { return draw.viewport->Clear(1, &r, 0); }},
        {"Clear(unknown flag)", [&] { return draw.viewport->Clear(1, &r, 0x8); }},
        {"Clear(null rects)", [&] { return draw.viewport->Clear(1, nullptr, D3DCLEAR_TARGET); }},
        {"SetBackground(unknown handle)", [&] { return draw.viewport->SetBackground(0x7777); }},
        {"GetBackground(null)", [&] { return draw.viewport->GetBackground(nullptr, nullptr); }},
    });
    // The scene must still be open: none of the refused calls may have ended it.
    EXPECT_EQ(dev->EndScene(), D3D_OK);
}

// The same checks for Retained Mode, which has its own error code, so each entry names
// D3DRMERR_BADVALUE. Besides null pointers the table tries values out of range: a front plane at
// 0, a dither switch that is neither 0 nor 1, and an update rectangle whose second corner lies
// before its first. NaN is there because every ordered comparison with it is false, so a test such
// as "back <= front" alone would let it through.
TEST_F(InvalidParamsTest, RetainedMode) {
    IDirect3DRMFrame2* f = nullptr;
    IDirect3DRMDevice2* d = nullptr;
    IDirect3DRMViewport* v = nullptr;
    Check({
        {"Direct3DRMCreate(null)", [&] { return runtime->Direct3DRMCreate(nullptr); },
         D3DRMERR_BADVALUE},
        {"QueryInterface(null)", [&] { return rm->QueryInterface(IID_IDirect3DRM2, nullptr); },
         D3DRMERR_BADVALUE},
        {"CreateFrame(null out)", [&] { return rm->CreateFrame(nullptr, nullptr); },
         D3DRMERR_BADVALUE},
        {"CreateDeviceFromD3D(null d3d)",
         [&] { return rm->CreateDeviceFromD3D(nullptr, draw.device.Get(), &d); },
         D3DRMERR_BADVALUE},
        {"CreateDeviceFromD3D(null device)",
         [&] { return rm->CreateDeviceFromD3D(draw.d3d.Get(), nullptr, &d); }, D3DRMERR_BADVALUE},
        {"CreateViewport(null camera)",
         [&] { return rm->CreateViewport(rmDevice.Get(), nullptr, 0, 0, 8, 8, &v); },
         D3DRMERR_BADVALUE},
        {"CreateViewport(null out)",
         [&] { return rm->CreateViewport(rmDevice.Get(), frame.Get(), 0, 0, 8, 8, nullptr); },
         D3DRMERR_BADVALUE},
        {"SetDefaultTextureShades(0)", [&] { return rm->SetDefaultTextureShades(0); },
         D3DRMERR_BADVALUE},
        {"SetBack(NaN)", [&] { return rmViewport->SetBack(NAN); }, D3DRMERR_BADVALUE},
        {"SetFront(0)", [&] { return rmViewport->SetFront(0.0f); }, D3DRMERR_BADVALUE},
        {"GetDirect3DViewport(null)", [&] { return rmViewport->GetDirect3DViewport(nullptr); },
         D3DRMERR_BADVALUE},
        {"GetCamera(null)", [&] { return rmViewport->GetCamera(nullptr); }, D3DRMERR_BADVALUE},
        {"ForceUpdate(reversed)", [&] { return rmViewport->ForceUpdate(8, 8, 0, 0); },
         D3DRMERR_BADVALUE},
        {"SetDither(2)", [&] { return rmDevice->SetDither(2); }, D3DRMERR_BADVALUE},
        {"SetBufferCount(4)", [&] { return rmDevice->SetBufferCount(4); }, D3DRMERR_BADVALUE},
        {"GetDirect3DDevice2(null)", [&] { return rmDevice->GetDirect3DDevice2(nullptr); },
         D3DRMERR_BADVALUE},
        {"Frame GetParent(null)", [&] { return frame->GetParent(nullptr); }, D3DRMERR_BADVALUE},
        {"Frame GetPosition(null)", [&] { return frame->GetPosition(nullptr, nullptr); },
         D3DRMERR_BADVALUE},
    });
    EXPECT_EQ(f, nullptr);
    // Both were handed over as out pointers in calls refused for another argument, and must not
    // have received an object.
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(v, nullptr);
}

}  // namespace
}  // namespace rt
