// Direct3D Immediate Mode through its interfaces: the device enumeration contract, device
// creation, the states a device keeps, scenes, clearing and drawing.
#include "RuntimeTest.h"

namespace rt {
namespace {

// Holds one enumerated device by value. CollectDevices copies the GUID, the name and both
// descriptions out of the callback's arguments, so the tests can look at them after EnumDevices
// has returned without relying on how long the driver's pointers stay good.
struct Enumerated {
    GUID guid;
    std::string name;
    D3DDEVICEDESC hardware, software;
};

// The context is the address of the caller's vector, and each call appends one record, so the
// order of the vector is the order of enumeration. The first string is ignored. Returning
// D3DENUMRET_OK asks for the next device; any test that passes something other than a vector of
// Enumerated here breaks the cast.
HRESULT CALLBACK CollectDevices(GUID* guid, LPSTR, LPSTR name, LPD3DDEVICEDESC hw,
                                LPD3DDEVICEDESC sw, LPVOID context) {
    static_cast<std::vector<Enumerated>*>(context)->push_back({*guid, name, *hw, *sw});
    return D3DENUMRET_OK;
}

using DeviceTest = RuntimeTest;

TEST_F(DeviceTest, EnumeratesTheSoftwareDevicesWithTheirModels) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d = Direct3D(dd.Get());
    std::vector<Enumerated> devices;
    ASSERT_EQ(d3d->EnumDevices(CollectDevices, &devices), D3D_OK);
    struct Expected {
        const char* name;
        const GUID* guid;
        DWORD model;
    };
    // The order of the rows is part of the contract, since the loop below compares by index. A new
    // software device needs a row at the place where it is enumerated.
    const Expected expected[] = {{"Ramp Emulation", &IID_IDirect3DRampDevice, D3DCOLOR_MONO},
                                 {"RGB Emulation", &IID_IDirect3DRGBDevice, D3DCOLOR_RGB},
                                 {"MMX HEL Driver", &IID_IDirect3DMMXDevice, D3DCOLOR_RGB}};
    // This must stop the test on a mismatch, because the loop runs to devices.size() and indexes
    // expected with the same i. A fourth device would otherwise read past the three rows.
    ASSERT_EQ(devices.size(), std::size(expected));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(devices[i].name, expected[i].name);
        EXPECT_TRUE(devices[i].guid == *expected[i].guid);
        EXPECT_EQ(devices[i].hardware.dwSize, sizeof(D3DDEVICEDESC));
        // The hardware description is still passed with its dwSize filled in. What marks a
        // software device is a zero colour model there and a nonzero one in the software
        // description.
        EXPECT_EQ(devices[i].hardware.dcmColorModel, 0u) << "software devices offer no hardware";
        EXPECT_EQ(devices[i].software.dcmColorModel, expected[i].model);
        // The mask leaves just the 16, 24 and 32 bit flags, so the test asks for 16 and neither of
        // the others. Flags outside the mask may be set without failing it.
        EXPECT_EQ(devices[i].software.dwDeviceZBufferBitDepth & (DDBD_16 | DDBD_24 | DDBD_32),
                  static_cast<DWORD>(DDBD_16));
    }
}

// Counts its calls in the int behind the context and cancels at once, so a count above 1 means the
// enumeration went on after the cancel.
HRESULT CALLBACK StopAfterFirst(GUID*, LPSTR, LPSTR, LPD3DDEVICEDESC, LPD3DDEVICEDESC,
                                LPVOID context) {
    ++*static_cast<int*>(context);
    return D3DENUMRET_CANCEL;
}

TEST_F(DeviceTest, EnumerationStopsWhenTheCallbackCancels) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d = Direct3D(dd.Get());
    int calls = 0;
    // Cancelling is a normal way to end the enumeration, so the result is D3D_OK and not an error.
    EXPECT_EQ(d3d->EnumDevices(StopAfterFirst, &calls), D3D_OK);
    EXPECT_EQ(calls, 1);
}

TEST_F(DeviceTest, CreatesEachSoftwareDeviceOnA3DDeviceSurfaceOnly) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d = Direct3D(dd.Get());
    Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 32, 32);
    for (const GUID* guid :
         {&IID_IDirect3DRampDevice, &IID_IDirect3DRGBDevice, &IID_IDirect3DMMXDevice}) {
        // Declared inside the loop so that each round starts with an empty pointer and a device
        // from the round before can't be mistaken for the new one.
        Ref<IDirect3DDevice2> device;
        EXPECT_EQ(d3d->CreateDevice(*guid, target.Get(), device.Out()), D3D_OK);
        Ref<IDirectDrawSurface> rt;
        ASSERT_EQ(device->GetRenderTarget(rt.Out()), D3D_OK);
        // Compares interface pointers: the device must hand back the very surface it was created
        // on, not a copy or another interface of it.
        EXPECT_EQ(rt.Get(), target.Get());
    }
    Ref<IDirect3DDevice2> none;
    // IID_IDirect3D2 is a well-formed GUID that names an interface and no device. The target is
    // the one that worked above, so the GUID alone causes the refusal.
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3D2, target.Get(), none.Out()), D3DERR_INVALID_DEVICE);
    EXPECT_FALSE(none);
    // The reverse case: the GUID is good, but the surface has no capability other than
    // DDSCAPS_OFFSCREENPLAIN. The error differs from the one for an unknown device, so a caller
    // can tell which argument was refused.
    Ref<IDirectDrawSurface> plain = MakeSurface(
        dd.Get(),
        SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 32, 32));
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, plain.Get(), none.Out()),
              DDERR_INVALIDCAPS);
}

TEST_F(DeviceTest, StartsWithTheDocumentedDefaults) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    // Read right after BuildDrawSetup, so a state changed in that helper would show up here as a
    // wrong default. Other tests lean on these values: culling starts as D3DCULL_CCW, which is why
    // several of them turn it off before drawing.
    const std::pair<D3DRENDERSTATETYPE, DWORD> defaults[] = {
        {D3DRENDERSTATE_TEXTUREHANDLE, 0},
        {D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE},
        {D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST},
        {D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_NEAREST},
        {D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_WRAP},
        {D3DRENDERSTATE_TEXTUREMAPBLEND, D3DTBLEND_MODULATE},
        {D3DRENDERSTATE_ZENABLE, TRUE},
        {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
        {D3DRENDERSTATE_ALPHABLENDENABLE, FALSE},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
    };
    for (const auto& [state, value] : defaults) {
        // 0xDEAD matches none of the defaults, so a GetRenderState that returns D3D_OK without
        // writing its result is caught.
        DWORD got = 0xDEAD;
        ASSERT_EQ(s.device->GetRenderState(state, &got), D3D_OK) << state;
        EXPECT_EQ(got, value) << "state " << state;
    }
}

TEST_F(DeviceTest, RenderStatesTakeOnlyTheirValues) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    struct Case {
        D3DRENDERSTATETYPE state;
        DWORD value;
        HRESULT expected;
    };
    // The rows run in order on one device, and the check after the loop depends on it: culling is
    // first set to D3DCULL_NONE, then 0 and 4 are refused. The refused values 4, 9 and 14 lie one
    // past the end of their enumerations; D3DCMP_ALWAYS, for example, is 8, so 9 is the first bad
    // comparison.
    const Case cases[] = {
        {D3DRENDERSTATE_CULLMODE, D3DCULL_NONE, D3D_OK},
        {D3DRENDERSTATE_CULLMODE, 0, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_CULLMODE, 4, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS, D3D_OK},
        {D3DRENDERSTATE_ZFUNC, 9, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA, D3D_OK},
        {D3DRENDERSTATE_DESTBLEND, 14, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_SHADEMODE, 4, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_TEXTUREMAPBLEND, 9, DDERR_INVALIDPARAMS},
        {D3DRENDERSTATE_TEXTUREHANDLE, 12345, DDERR_INVALIDPARAMS},  // no such texture
        {D3DRENDERSTATE_ZWRITEENABLE, TRUE, D3D_OK},
        {static_cast<D3DRENDERSTATETYPE>(0), 0, DDERR_INVALIDPARAMS},
        {static_cast<D3DRENDERSTATETYPE>(42), 0, DDERR_INVALIDPARAMS},
        {static_cast<D3DRENDERSTATETYPE>(1000), 0, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.device->SetRenderState(c.state, c.value), c.expected)
            << "state " << c.state << " value " << c.value;
    }
    // A rejected value leaves the state as it was.
    DWORD cull = 0;
    s.device->GetRenderState(D3DRENDERSTATE_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_NONE));
    // TEXTUREADDRESS sets both directions.
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_CLAMP), D3D_OK);
    // Both start at 0, which is not D3DTADDRESS_CLAMP, so each of the two reads has to deliver the
    // value itself.
    DWORD u = 0, v = 0;
    s.device->GetRenderState(D3DRENDERSTATE_TEXTUREADDRESSU, &u);
    s.device->GetRenderState(D3DRENDERSTATE_TEXTUREADDRESSV, &v);
    EXPECT_EQ(u, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(v, static_cast<DWORD>(D3DTADDRESS_CLAMP));
}

TEST_F(DeviceTest, MaterialLightStateTakesLiveHandlesOnly) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    EXPECT_EQ(s.device->SetLightState(D3DLIGHTSTATE_MATERIAL, s.hBackground), D3D_OK);
    DWORD got = 0;
    EXPECT_EQ(s.device->GetLightState(D3DLIGHTSTATE_MATERIAL, &got), D3D_OK);
    EXPECT_EQ(got, s.hBackground);
    // Handle 0 stands for no material and is accepted, unlike a nonzero handle that names nothing.
    // It also takes the background material out of the device state before that material is
    // released below.
    EXPECT_EQ(s.device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0), D3D_OK);
    EXPECT_EQ(s.device->SetLightState(D3DLIGHTSTATE_MATERIAL, s.hBackground + 1000),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(s.device->SetLightState(static_cast<D3DLIGHTSTATETYPE>(0), 0), DDERR_INVALIDPARAMS);
    // A released material's handle is no longer taken.
    D3DMATERIALHANDLE old = s.hBackground;
    // The viewport gives up the handle before the material goes, so neither the viewport nor the
    // light state names it at the release. The copy in old is just a number and outlives the
    // object it stood for.
    ASSERT_EQ(s.viewport->SetBackground(0), D3D_OK);
    s.background.Reset();
    EXPECT_EQ(s.device->SetLightState(D3DLIGHTSTATE_MATERIAL, old), DDERR_INVALIDPARAMS);
}

TEST_F(DeviceTest, ScenesMustPairUpAndFrameTheDrawing) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    // Covers the whole 16 by 16 target, so pixel (8, 8) shows whether a draw took place. It is
    // drawn here with the default culling, so the corners taken as a fan wind in the direction
    // that is kept.
    std::vector<D3DTLVERTEX> q = Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(s.device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(Rgb(s.target.Get(), 8, 8), 0u) << "nothing is drawn outside a scene";
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    // The refused second BeginScene must not disturb the open scene: the draw that follows still
    // works, and a single EndScene closes it.
    EXPECT_EQ(s.device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0), D3D_OK);
    EXPECT_EQ(s.device->EndScene(), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 8, 8), 0xFFFFFFu);
}

TEST_F(DeviceTest, DrawingNeedsACurrentViewportAndTriangles) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    std::vector<D3DTLVERTEX> q = Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    // The two unsupported draws come while the viewport is still current and a scene is open, so
    // the primitive type and then the vertex type are the sole reasons for refusal.
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_LINELIST, D3DVT_TLVERTEX, q.data(), 4, 0),
              DDERR_UNSUPPORTED);
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_VERTEX, q.data(), 4, 0),
              DDERR_UNSUPPORTED);
    // Removing the viewport from the device also ends its being current. The same fan that needs a
    // scene and triangles now fails for want of a viewport, and the scene stays open for the
    // EndScene at the end.
    ASSERT_EQ(s.device->DeleteViewport(s.viewport.Get()), D3D_OK);
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
              D3DERR_NOCURRENTVIEWPORT);
    EXPECT_EQ(s.device->SetCurrentViewport(s.viewport.Get()), DDERR_INVALIDPARAMS)
        << "only a viewport added to the device can be current";
    EXPECT_EQ(s.device->EndScene(), D3D_OK);
}

TEST_F(DeviceTest, ListsStripsAndFansCoverTheSameQuad) {
    DrawSetup s;
    BuildDrawSetup(s, 8, 8);
    // With culling off the winding of the three shapes plays no part, and the test looks at
    // coverage alone.
    s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    std::vector<D3DTLVERTEX> q = Quad(2, 2, 6, 6, 0.5f, 0xFF00FF00);
    const std::vector<D3DTLVERTEX> list = {q[0], q[1], q[2], q[0], q[2], q[3]};
    // A strip takes its corners in zigzag order, so the last two are swapped. It forms the
    // triangles 0, 1, 3 and 1, 3, 2, split along the diagonal from 1 to 3, while the fan and the
    // list form 0, 1, 2 and 0, 2, 3, split along the other one.
    const std::vector<D3DTLVERTEX> strip = {q[0], q[1], q[3], q[2]};
    struct Case {
        D3DPRIMITIVETYPE type;
        const std::vector<D3DTLVERTEX>* vertices;
    };
    for (const Case& c : {Case{D3DPT_TRIANGLEFAN, &q}, Case{D3DPT_TRIANGLELIST, &list},
                          Case{D3DPT_TRIANGLESTRIP, &strip}}) {
        SCOPED_TRACE(c.type);
        // Clears in every round, or pixels left by the shape before would hide a gap in this one.
        // The temporary vector lives until the whole call has finished, so its data pointer is
        // good throughout.
        ASSERT_EQ(s.viewport->Clear(1, std::vector<D3DRECT>{{0, 0, 8, 8}}.data(),
                                    D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER),
                  D3D_OK);
        ASSERT_EQ(s.device->BeginScene(), D3D_OK);
        // A copy, because the case holds a pointer to const vertices and DrawPrimitive takes a
        // pointer that is not const.
        auto verts = *c.vertices;
        ASSERT_EQ(s.device->DrawPrimitive(c.type, D3DVT_TLVERTEX, verts.data(),
                                          static_cast<DWORD>(verts.size()), 0),
                  D3D_OK);
        ASSERT_EQ(s.device->EndScene(), D3D_OK);
        int covered = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The right and bottom edges are left out: a quad from 2 to 6 covers pixels 2, 3,
                // 4 and 5 each way, 4 by 4 in all.
                bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
                std::uint32_t p = Rgb(s.target.Get(), x, y);
                EXPECT_EQ(p, inside ? 0x00FF00u : 0u) << x << ", " << y;
                covered += inside;
            }
        }
        EXPECT_EQ(covered, 16);
    }
}

TEST_F(DeviceTest, ClearFillsTheViewportWithTheBackgroundAndFarDepth) {
    DrawSetup s;
    BuildDrawSetup(s, 8, 8);
    Ref<IDirect3DMaterial2> red;
    ASSERT_EQ(s.d3d->CreateMaterial(red.Out(), nullptr), D3D_OK);
    // The channels round to the nearest step: 1.0 gives 0xFF, 0.5 gives 127.5 and so 0x80, and 0.0
    // gives 0, which makes the 0xFF8000 expected below.
    D3DMATERIAL m = MaterialOf(1.0f, 0.5f, 0.0f);
    ASSERT_EQ(red->SetMaterial(&m), D3D_OK);
    D3DMATERIALHANDLE h = 0;
    ASSERT_EQ(red->GetHandle(s.device.Get(), &h), D3D_OK);
    ASSERT_EQ(s.viewport->SetBackground(h), D3D_OK);
    // Marks one depth outside the cleared rectangle and one inside it. The first must survive as
    // 0x1234, and the second must become 0xFFFF, the farthest depth 16 bits can hold.
    WritePixel(s.zbuffer.Get(), 1, 1, 0x1234);
    WritePixel(s.zbuffer.Get(), 7, 7, 0x1234);
    D3DRECT part{2, 2, 100, 100};  // beyond the target: cut to the viewport
    ASSERT_EQ(s.viewport->Clear(1, &part, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 1, 1), 0u);
    EXPECT_EQ(Rgb(s.target.Get(), 2, 2), 0xFF8000u);
    EXPECT_EQ(Rgb(s.target.Get(), 7, 7), 0xFF8000u);
    EXPECT_EQ(ReadPixel(s.zbuffer.Get(), 1, 1), 0x1234u);
    EXPECT_EQ(ReadPixel(s.zbuffer.Get(), 7, 7), 0xFFFFu);
    // The local material is destroyed before the setup, as it was declared later, so the viewport
    // is made to drop its handle while both still exist.
    ASSERT_EQ(s.viewport->SetBackground(0), D3D_OK);
}

TEST_F(DeviceTest, DrawingStaysInsideTheViewport) {
    DrawSetup s;
    BuildDrawSetup(s, 16, 16);
    D3DVIEWPORT vp;
    std::memset(&vp, 0, sizeof(vp));
    vp.dwSize = sizeof(vp);
    // The rectangle covers columns 4 to 9 and rows 5 to 7, 18 pixels. Its offsets and sizes all
    // differ, so swapping x with y or width with height would show.
    vp.dwX = 4;
    vp.dwY = 5;
    vp.dwWidth = 6;
    vp.dwHeight = 3;
    vp.dvMaxZ = 1.0f;
    ASSERT_EQ(s.viewport->SetViewport(&vp), D3D_OK);
    s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // A triangle far larger than any target.
    D3DTLVERTEX huge[3] = {{-1e6f, -1e6f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {1e6f, -1e6f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {0, 1e6f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    ASSERT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DVT_TLVERTEX, huge, 3, 0), D3D_OK);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 10 && y >= 5 && y < 8;
            EXPECT_EQ(Rgb(s.target.Get(), x, y), inside ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

TEST_F(DeviceTest, DepthTestKeepsTheNearerQuad) {
    DrawSetup s;
    BuildDrawSetup(s, 8, 8);
    s.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    D3DRECT all{0, 0, 8, 8};
    ASSERT_EQ(s.viewport->Clear(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), D3D_OK);
    // The nearer quad is drawn first on purpose: without a depth test the later blue one would
    // cover it, so red at the end proves that the test rejected the farther pixels.
    std::vector<D3DTLVERTEX> near = Quad(0, 0, 8, 8, 0.25f, 0xFFFF0000);
    std::vector<D3DTLVERTEX> far = Quad(0, 0, 8, 8, 0.75f, 0xFF0000FF);
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, near.data(), 4, 0);
    s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, far.data(), 4, 0);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 3, 3), 0xFF0000u);
    // With the test turned off the later quad wins.
    ASSERT_EQ(s.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS), D3D_OK);
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, far.data(), 4, 0);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 3, 3), 0x0000FFu);
}

// Keeps just the pixel format of each description, in the order of the calls.
HRESULT CALLBACK CollectFormats(LPDDSURFACEDESC desc, LPVOID context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(desc->ddpfPixelFormat);
    return D3DENUMRET_OK;
}

TEST_F(DeviceTest, OffersTheTextureFormatsInItsFixedOrder) {
    DrawSetup s;
    BuildDrawSetup(s, 8, 8);
    std::vector<DDPIXELFORMAT> formats;
    ASSERT_EQ(s.device->EnumTextureFormats(CollectFormats, &formats), D3D_OK);
    const char* expected[] = {"pal8",  "rgb555",   "rgb565",   "rgb24",
                              "rgb32", "argb1555", "argb4444", "argb8888"};
    ASSERT_EQ(formats.size(), std::size(expected));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        DDPIXELFORMAT want = NamedFormat(expected[i]);
        // Compares every byte of the record, so fields that a format does not use must also agree
        // with what NamedFormat gives.
        EXPECT_EQ(std::memcmp(&formats[i], &want, sizeof(want)), 0) << expected[i];
    }
}

}  // namespace
}  // namespace rt
