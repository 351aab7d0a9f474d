// Retained Mode through its interfaces: the object and its IDirect3DRM2, frames and their
// positions, the device wrapper and its settings, viewports that clear through Immediate Mode.
#include <cmath>

#include "RuntimeTest.h"

namespace rt {
namespace {

// Drives Retained Mode through a fixture that holds one IDirect3DRM2, which the tests use to
// create frames, devices and viewports. Tests that need a device call MakeDevice, which builds an
// Immediate Mode setup in draw and wraps its device, so calls go in through the wrapper while
// pixels and depths are read from the surfaces in draw. TearDown must empty all three members
// before the base fixture checks that nothing is left alive. Refused arguments are tested beside
// accepted ones.
class RetainedModeTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this test
        // the code below could run with runtime still null.
        if (HasFatalFailure()) return;
        // The base interface lives only as long as SetUp; rm is the reference kept for the test.
        Ref<IDirect3DRM> base;
        ASSERT_EQ(runtime->Direct3DRMCreate(base.Out()), D3DRM_OK);
        ASSERT_EQ(base->QueryInterface(IID_IDirect3DRM2, rm.OutAs<void>()), D3DRM_OK);
    }
    void TearDown() override {
        // gtest destroys the fixture's members only after TearDown, too late for the base
        // fixture's check of live objects, so they are released by hand first.
        device.Reset();
        draw = DrawSetup();
        rm.Reset();
        RuntimeTest::TearDown();
    }
    // An Immediate Mode device on a width x height target, wrapped.
    void MakeDevice(int width, int height) {
        // The defaults matter here: they give the setup the Z-buffer that the clearing test writes
        // and reads.
        BuildDrawSetup(draw, width, height);
        ASSERT_EQ(rm->CreateDeviceFromD3D(draw.d3d.Get(), draw.device.Get(), device.Out()),
                  D3DRM_OK);
    }

    Ref<IDirect3DRM2> rm;
    DrawSetup draw;
    Ref<IDirect3DRMDevice2> device;
};

TEST_F(RetainedModeTest, BothInterfacesShareOneObject) {
    Ref<IDirect3DRM> first;
    ASSERT_EQ(rm->QueryInterface(IID_IDirect3DRM, first.OutAs<void>()), D3DRM_OK);
    Ref<IUnknown> a, b;
    ASSERT_EQ(rm->QueryInterface(IID_IUnknown, a.OutAs<void>()), D3DRM_OK);
    ASSERT_EQ(first->QueryInterface(IID_IUnknown, b.OutAs<void>()), D3DRM_OK);
    // COM identity: IUnknown must come back as the same pointer whichever interface it is asked
    // from, while pointers to other interfaces of one object may differ.
    EXPECT_EQ(a.Get(), b.Get());
    Ref<IUnknown> none;
    EXPECT_EQ(rm->QueryInterface(IID_IDirectDraw, none.OutAs<void>()), E_NOINTERFACE);
    // A refused query must also leave the out pointer null.
    EXPECT_FALSE(none);
}

TEST_F(RetainedModeTest, ChildFramePositionsFollowTheirReference) {
    // scene and other are both roots, so other belongs to a different scene than camera does.
    Ref<IDirect3DRMFrame2> scene, camera, other;
    ASSERT_EQ(rm->CreateFrame(nullptr, scene.Out()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(scene.Get(), camera.Out()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(nullptr, other.Out()), D3DRM_OK);
    Ref<IDirect3DRMFrame> parent;
    ASSERT_EQ(camera->GetParent(parent.Out()), D3DRM_OK);
    // GetParent hands out the older frame interface, so the newer pointer is converted before the
    // two are compared.
    EXPECT_EQ(parent.Get(), static_cast<IDirect3DRMFrame*>(scene.Get()));
    ASSERT_EQ(scene->GetParent(parent.Out()), D3DRM_OK);
    EXPECT_FALSE(parent) << "a root frame has no parent";

    ASSERT_EQ(scene->SetPosition(nullptr, 1.0f, 2.0f, 3.0f), D3DRM_OK);
    // Zero relative to the scene puts the camera on the scene's own origin, which is (1, 2, 3) in
    // the world.
    ASSERT_EQ(camera->SetPosition(scene.Get(), 0.0f, 0.0f, 0.0f), D3DRM_OK);
    D3DVECTOR p{};
    ASSERT_EQ(camera->GetPosition(scene.Get(), &p), D3DRM_OK);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    // A null reference asks for the world position: 0 + 1 = 1 for x and 0 + 3 = 3 for z.
    ASSERT_EQ(camera->GetPosition(nullptr, &p), D3DRM_OK);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
    // Moving the parent carries the child along.
    ASSERT_EQ(scene->SetPosition(nullptr, 5.0f, 0.0f, 0.0f), D3DRM_OK);
    ASSERT_EQ(camera->GetPosition(nullptr, &p), D3DRM_OK);
    EXPECT_EQ(p.x, 5.0f);
    // Positions relative to a frame of another scene mean nothing.
    EXPECT_EQ(camera->SetPosition(other.Get(), 0, 0, 0), D3DRMERR_BADVALUE);
    // The reference is valid this time, so the refusal can only come from the NaN coordinate.
    EXPECT_EQ(camera->SetPosition(scene.Get(), NAN, 0, 0), D3DRMERR_BADVALUE);
}

TEST_F(RetainedModeTest, AParentKeepsItsChildren) {
    Ref<IDirect3DRMFrame2> scene, camera;
    ASSERT_EQ(rm->CreateFrame(nullptr, scene.Out()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(scene.Get(), camera.Out()), D3DRM_OK);
    // Counted with both frames alive, so the checks below are differences and don't depend on what
    // else exists.
    const long live = runtime->D3DRMLiveObjects();
    camera.Reset();
    EXPECT_EQ(runtime->D3DRMLiveObjects(), live) << "the scene frame still holds the camera";
    // This drops the last reference to the scene, which in turn lets go of the camera: two objects
    // fewer.
    scene.Reset();
    EXPECT_EQ(runtime->D3DRMLiveObjects(), live - 2);
}

TEST_F(RetainedModeTest, DeviceTakesTheTargetsSizeAndChecksItsSettings) {
    MakeDevice(40, 30);
    EXPECT_EQ(device->GetWidth(), 40u);
    EXPECT_EQ(device->GetHeight(), 30u);
    Ref<IDirect3DDevice2> im;
    ASSERT_EQ(device->GetDirect3DDevice2(im.Out()), D3DRM_OK);
    // The wrapper must hand back the very device it was made from, not another one.
    EXPECT_EQ(im.Get(), draw.device.Get());

    EXPECT_EQ(device->SetBufferCount(2), D3DRM_OK);
    EXPECT_EQ(device->GetBufferCount(), 2u);
    EXPECT_EQ(device->SetBufferCount(0), D3DRMERR_BADVALUE);
    // 16 is a power of two and 24 is not.
    EXPECT_EQ(device->SetShades(16), D3DRM_OK);
    EXPECT_EQ(device->GetShades(), 16u);
    EXPECT_EQ(device->SetShades(24), D3DRMERR_BADVALUE);
    EXPECT_EQ(device->SetQuality(D3DRMRENDER_GOURAUD), D3DRM_OK);
    EXPECT_EQ(device->GetQuality(), static_cast<DWORD>(D3DRMRENDER_GOURAUD));
    EXPECT_EQ(device->SetQuality(0x1000), D3DRMERR_BADVALUE);
    EXPECT_EQ(device->SetTextureQuality(D3DRMTEXTURE_LINEAR), D3DRM_OK);
    EXPECT_EQ(device->GetTextureQuality(), D3DRMTEXTURE_LINEAR);
    // The named qualities run from 0 to 5, so 6 is the first value past them.
    EXPECT_EQ(device->SetTextureQuality(static_cast<D3DRMTEXTUREQUALITY>(6)), D3DRMERR_BADVALUE);
    EXPECT_EQ(device->SetDither(FALSE), D3DRM_OK);
    EXPECT_EQ(device->GetDither(), FALSE);
    EXPECT_EQ(device->Update(), D3DRM_OK);
    EXPECT_EQ(rm->SetDefaultTextureColors(16), D3DRM_OK);
    EXPECT_EQ(rm->SetDefaultTextureShades(16), D3DRM_OK);
    EXPECT_EQ(rm->SetDefaultTextureColors(0), D3DRMERR_BADVALUE);
}

TEST_F(RetainedModeTest, ViewportMustFitTheDevice) {
    MakeDevice(64, 48);
    Ref<IDirect3DRMFrame2> scene, camera;
    ASSERT_EQ(rm->CreateFrame(nullptr, scene.Out()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(scene.Get(), camera.Out()), D3DRM_OK);
    struct Case {
        DWORD x, y, w, h;
        HRESULT expected;
    };
    // A viewport may touch the far edges (10 + 54 = 64, 8 + 40 = 48) but not pass them (1 + 64 =
    // 65), and may not be empty. In the last case x + w wraps round to 1 in 32 bits, so a plain
    // sum compared with the width would let it through.
    for (const Case& c :
         {Case{0, 0, 64, 48, D3DRM_OK}, Case{10, 8, 54, 40, D3DRM_OK},
          Case{0, 0, 65, 48, D3DRMERR_BADVALUE}, Case{1, 0, 64, 48, D3DRMERR_BADVALUE},
          Case{0, 0, 0, 48, D3DRMERR_BADVALUE}, Case{0xFFFFFFFF, 0, 2, 2, D3DRMERR_BADVALUE}}) {
        // Fresh for each case, so whether it is filled tells about this call alone.
        Ref<IDirect3DRMViewport> vp;
        EXPECT_EQ(rm->CreateViewport(device.Get(), camera.Get(), c.x, c.y, c.w, c.h, vp.Out()),
                  c.expected)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(static_cast<bool>(vp), c.expected == D3DRM_OK);
    }
}

TEST_F(RetainedModeTest, ViewportClearsThroughItsImmediateModeViewport) {
    MakeDevice(16, 12);
    Ref<IDirect3DRMFrame2> scene, camera;
    ASSERT_EQ(rm->CreateFrame(nullptr, scene.Out()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(scene.Get(), camera.Out()), D3DRM_OK);
    Ref<IDirect3DRMViewport> vp;
    ASSERT_EQ(rm->CreateViewport(device.Get(), camera.Get(), 0, 0, 16, 12, vp.Out()), D3DRM_OK);
    EXPECT_EQ(vp->SetBack(5000.0f), D3DRM_OK);
    EXPECT_EQ(vp->GetBack(), 5000.0f);
    // No front plane is set in this test, so the refusal rests on the default one.
    EXPECT_EQ(vp->SetBack(0.5f), D3DRMERR_BADVALUE) << "the back plane lies behind the front";
    EXPECT_EQ(vp->GetWidth(), 16u);
    EXPECT_EQ(vp->GetHeight(), 12u);
    Ref<IDirect3DRMFrame> cam;
    ASSERT_EQ(vp->GetCamera(cam.Out()), D3DRM_OK);
    EXPECT_EQ(cam.Get(), static_cast<IDirect3DRMFrame*>(camera.Get()));

    Ref<IDirect3DViewport> im;
    ASSERT_EQ(vp->GetDirect3DViewport(im.Out()), D3DRM_OK);
    Ref<IDirect3DViewport2> im2;
    ASSERT_EQ(im->QueryInterface(IID_IDirect3DViewport2, im2.OutAs<void>()), D3D_OK);
    D3DVIEWPORT data;
    std::memset(&data, 0, sizeof(data));
    // DirectX structures carry their size, which must be filled in before the call.
    data.dwSize = sizeof(data);
    ASSERT_EQ(im2->GetViewport(&data), D3D_OK);
    EXPECT_EQ(data.dwWidth, 16u);
    EXPECT_EQ(data.dwHeight, 12u);

    // Colour to the background material, depth to far, over the whole viewport.
    Ref<IDirect3DMaterial2> white;
    ASSERT_EQ(draw.d3d->CreateMaterial(white.Out(), nullptr), D3D_OK);
    D3DMATERIAL m = MaterialOf(1, 1, 1);
    white->SetMaterial(&m);
    D3DMATERIALHANDLE h = 0;
    ASSERT_EQ(white->GetHandle(draw.device.Get(), &h), D3D_OK);
    // The background is set on the Immediate Mode viewport but cleared through the Retained Mode
    // one, so white pixels prove that both are the same viewport. The setup's own background is
    // black.
    ASSERT_EQ(im2->SetBackground(h), D3D_OK);
    // A depth other than far in the last pixel of the 16 x 12 area, so that 0xFFFF afterwards can
    // only come from the clear.
    WritePixel(draw.zbuffer.Get(), 15, 11, 0x1234);
    ASSERT_EQ(vp->Clear(), D3DRM_OK);
    EXPECT_EQ(Rgb(draw.target.Get(), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(draw.target.Get(), 15, 11), 0xFFFFFFu);
    EXPECT_EQ(ReadPixel(draw.zbuffer.Get(), 15, 11), 0xFFFFu);
    EXPECT_EQ(vp->ForceUpdate(0, 0, 16, 12), D3DRM_OK);
    // The arguments are two corners, and here the right edge 4 lies left of the left edge 5.
    EXPECT_EQ(vp->ForceUpdate(5, 0, 4, 12), D3DRMERR_BADVALUE);
    // Takes the material off the viewport before white is released at the end of the test.
    ASSERT_EQ(im2->SetBackground(0), D3D_OK);
}

TEST_F(RetainedModeTest, ColourHelpersSplitAndMakeColours) {
    // Each channel is its byte over 255, so 0x33 gives 51 / 255 = 0.2; the alpha byte plays no
    // part.
    EXPECT_FLOAT_EQ(runtime->ColorGetRed(0xFF336699), 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(runtime->ColorGetGreen(0xFF336699), 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(runtime->ColorGetBlue(0xFF336699), 0x99 / 255.0f);
    // Half of 255 is 127.5, which must round up to 0x80; alpha is set to full.
    EXPECT_EQ(runtime->CreateColorRGB(1.0f, 0.5f, 0.0f), 0xFFFF8000u);
    // NaN fails every ordered comparison, so a clamp must be written to turn it into 0 as expected
    // here.
    EXPECT_EQ(runtime->CreateColorRGB(2.0f, -1.0f, NAN), 0xFFFF0000u) << "channels are clamped";
}

}  // namespace
}  // namespace rt
