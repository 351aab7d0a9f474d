// Reference counting: every object a full set-up makes is released exactly once by the viewer's
// teardown, interfaces of one object share its count, and objects keep what they need alive.
#include "RuntimeTest.h"
#include "ViewerStack.h"

namespace rt {
namespace {

using LifetimeTest = RuntimeTest;

TEST_F(LifetimeTest, FullSetUpAndTeardownLeaveNothingAlive) {
    TestWindow window(0, 0, 320, 240);
    for (const GUID* device :
         {&IID_IDirect3DMMXDevice, &IID_IDirect3DRGBDevice, &IID_IDirect3DRampDevice}) {
        ViewerStack stack;
        StackOptions options;
        options.device = *device;
        options.window = window.hwnd();
        options.width = 320;
        options.height = 240;
        ASSERT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        }
        // DirectDraw object, primary, back buffer, Z-buffer, clipper, device, IM viewport, four
        // textures, five materials.
        EXPECT_EQ(runtime->DDrawLiveObjects(), 16);
        // Retained Mode object, device, two frames, viewport.
        EXPECT_EQ(runtime->D3DRMLiveObjects(), 5);
        stack.Teardown();
        EXPECT_EQ(runtime->DDrawLiveObjects(), 0);
        EXPECT_EQ(runtime->D3DRMLiveObjects(), 0);
    }
}

TEST_F(LifetimeTest, InterfacesOfOneObjectShareItsCount) {
    Ref<IDirectDraw> dd = MakeDirectDraw();
    EXPECT_EQ(dd->AddRef(), 2u);
    IDirect3D2* d3d = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&d3d)), DD_OK);
    EXPECT_EQ(d3d->Release(), 2u);
    EXPECT_EQ(dd->Release(), 1u);

    Ref<IDirectDrawSurface> texture = MakeSurface(dd.Get(), [] {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 8, 8);
        d.ddpfPixelFormat = NamedFormat("rgb565");
        return d;
    }());
    IDirect3DTexture2* tex = nullptr;
    ASSERT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&tex)),
              DD_OK);
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(tex->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), DD_OK);
    ASSERT_EQ(texture->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), DD_OK);
    EXPECT_EQ(a, b) << "one identity for both interfaces";
    EXPECT_EQ(a->Release(), 3u);
    EXPECT_EQ(b->Release(), 2u);
    EXPECT_EQ(tex->Release(), 1u);

    // A plain surface is no texture.
    Ref<IDirectDrawSurface> plain = MakeSurface(
        dd.Get(), SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8));
    EXPECT_EQ(plain->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&tex)),
              E_NOINTERFACE);
    EXPECT_EQ(tex, nullptr);
}

TEST_F(LifetimeTest, ObjectsKeepWhatTheyUseAlive) {
    // Released in the "wrong" order, everything still works until the last reference goes.
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d = Direct3D(dd.Get());
    Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 8, 8);
    Ref<IDirectDrawSurface> z = MakeZBuffer(dd.Get(), 8, 8);
    ASSERT_EQ(target->AddAttachedSurface(z.Get()), DD_OK);
    Ref<IDirect3DDevice2> device;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), device.Out()), D3D_OK);
    z.Reset();
    target.Reset();
    d3d.Reset();
    dd.Reset();
    EXPECT_EQ(runtime->DDrawLiveObjects(), 4) << "device, target, Z-buffer and DirectDraw object";
    Ref<IDirectDrawSurface> rt;
    ASSERT_EQ(device->GetRenderTarget(rt.Out()), D3D_OK);
    DDSCAPS caps{DDSCAPS_ZBUFFER};
    Ref<IDirectDrawSurface> attached;
    EXPECT_EQ(rt->GetAttachedSurface(&caps, attached.Out()), DD_OK);
    attached.Reset();
    rt.Reset();
    device.Reset();
    EXPECT_EQ(runtime->DDrawLiveObjects(), 0);
}

}  // namespace
}  // namespace rt
