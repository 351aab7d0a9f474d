// Each driver setting does what it says: reported hardware devices, offered texture formats,
// injected failures, lost surfaces, no MMX device, the video memory budget.
#include <cstdint>
#include <cstdlib>
#include <sched.h>
#include <string>

#include "RuntimeTest.h"
#include "ThreadIds.h"
#include "ViewerStack.h"

namespace rt {
namespace {

// Drives the runtime's DirectDraw, Direct3D and retained mode interfaces under different settings
// and checks what a caller then sees. A fixture test sets a value first and then makes the objects
// it affects, because several settings act at creation or count calls from then on. Device lists
// go through one enumeration callback that copies each entry, so they can be compared after the
// interfaces are gone. The thread tests compare the process's thread ids before and after drawing.
// The last test works outside the fixture, in a process of its own, because it checks settings
// read at load time.
struct Enumerated {
    GUID guid;
    std::string name;
    D3DDEVICEDESC hardware, software;
};

// The context is the vector to fill. The descriptions are copied by value, so an entry does not
// depend on the enumerator's pointers after the call. Returning D3DENUMRET_OK asks for the next
// device; any early cancel would shorten the lists that the tests index and count.
HRESULT CALLBACK Collect(GUID* guid, LPSTR, LPSTR name, LPD3DDEVICEDESC hw, LPD3DDEVICEDESC sw,
                         LPVOID context) {
    static_cast<std::vector<Enumerated>*>(context)->push_back({*guid, name, *hw, *sw});
    return D3DENUMRET_OK;
}

class DriverSettingsTest : public RuntimeTest {
protected:
    // Makes its own DirectDraw object on each call, so a test can change a setting and call again
    // without an older object in the way. A failed enumeration is recorded, and whatever was
    // collected is still returned, so callers assert the size before indexing.
    std::vector<Enumerated> Devices() {
        Ref<IDirectDraw> dd = MakeDirectDraw();
        Ref<IDirect3D2> d3d = Direct3D(dd.Get());
        std::vector<Enumerated> list;
        EXPECT_EQ(d3d->EnumDevices(Collect, &list), D3D_OK);
        return list;
    }
    DDCAPS DriverCaps() {
        Ref<IDirectDraw> dd = MakeDirectDraw();
        DDCAPS caps;
        std::memset(&caps, 0, sizeof(caps));
        // DirectDraw tells the version of the structure by dwSize, so it has to be filled in
        // before GetCaps, after the memset that would wipe it.
        caps.dwSize = sizeof(caps);
        EXPECT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
        return caps;
    }
};

TEST_F(DriverSettingsTest, HardwareDevicesAreReportedAfterTheSoftwareOnes) {
    // The baseline without the setting: neither 3D nor texture support is claimed, so the bits
    // found at the end of the test can only come from the hardware devices.
    DDCAPS plain = DriverCaps();
    EXPECT_EQ(plain.dwCaps & DDCAPS_3D, 0u);
    EXPECT_EQ(plain.ddsCaps.dwCaps & DDSCAPS_TEXTURE, 0u);

    // Items are separated by semicolons and their fields by colons: name, colour models, z-buffer
    // depths. A plus sign joins several values, and "none" leaves the depth mask at 0.
    SetSetting("QUIB_DDRAW_HW_DEVICES", "Quib HAL:rgb:16+32;Mono Card:mono:none;Both:rgb+mono:24");
    std::vector<Enumerated> list = Devices();
    // Three software devices come first, then the three from the setting. This must stop the test
    // on failure, since the loop below reads list[3] to list[5].
    ASSERT_EQ(list.size(), 6u);
    struct Expected {
        const char* name;
        DWORD models, depths;
    };
    const Expected hw[] = {{"Quib HAL", D3DCOLOR_RGB, DDBD_16 | DDBD_32},
                           {"Mono Card", D3DCOLOR_MONO, 0},
                           {"Both", D3DCOLOR_RGB | D3DCOLOR_MONO, DDBD_24}};
    for (int i = 0; i < 3; ++i) {
        const Enumerated& e = list[3 + i];
        EXPECT_EQ(e.name, hw[i].name);
        EXPECT_EQ(e.hardware.dcmColorModel, hw[i].models);
        EXPECT_EQ(e.hardware.dwDeviceZBufferBitDepth, hw[i].depths);
        // A hardware device has an empty colour model in its software description, which is how a
        // caller tells the two kinds apart.
        EXPECT_EQ(e.software.dcmColorModel, 0u);
        EXPECT_EQ(e.guid.Data1, 0x4C414851u);
        // The devices share Data1, and Data2 is the position in the setting: 0 for "Quib HAL", 1
        // for "Mono Card", 2 for "Both". This keeps their GUIDs distinct.
        EXPECT_EQ(e.guid.Data2, i);
    }
    DDCAPS caps = DriverCaps();
    EXPECT_NE(caps.dwCaps & DDCAPS_3D, 0u);
    EXPECT_NE(caps.ddsCaps.dwCaps & DDSCAPS_TEXTURE, 0u);
}

TEST_F(DriverSettingsTest, AHardwareDeviceDrawsTheSoftwarePixels) {
    SetSetting("QUIB_DDRAW_HW_DEVICES", "Quib HAL:rgb:16");
    std::vector<Enumerated> list = Devices();
    ASSERT_EQ(list.size(), 4u);
    TestWindow window(0, 0, 320, 240);
    // Builds a whole new stack for the given device, so nothing drawn by one device can reach the
    // picture of the other. If no device was made the result is empty, but the failed Build has
    // been recorded by then.
    auto draw = [&](const GUID& guid) {
        ViewerStack stack;
        StackOptions options;
        options.device = guid;
        options.window = window.hwnd();
        options.width = 320;
        options.height = 240;
        // Both devices get a z-buffer in video memory, so the two stacks differ in the device
        // alone.
        options.zPlacement = DDSCAPS_VIDEOMEMORY;
        EXPECT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        std::vector<std::uint32_t> pixels;
        if (!stack.device) return pixels;
        stack.RenderFrame(false);
        // Samples every third pixel both ways: 80 rows of 107, so 8560 pixels stand for the
        // picture.
        for (int y = 0; y < 240; y += 3) {
            for (int x = 0; x < 320; x += 3) pixels.push_back(ReadPixel(stack.back, x, y));
        }
        return pixels;
    };
    // Index 3 is the first entry after the three software devices, so this compares the hardware
    // device with the software RGB one.
    EXPECT_EQ(draw(list[3].guid), draw(IID_IDirect3DRGBDevice));
}

TEST_F(DriverSettingsTest, TextureFormatsComeInTheOrderGiven) {
    SetSetting("QUIB_DDRAW_TEXTURE_FORMATS", "rgb565,pal4,argb4444,nonsense,rgb24");
    DrawSetup s;
    BuildDrawSetup(s, 4, 4);
    std::vector<DDPIXELFORMAT> formats;
    // The lambda captures nothing, so it converts to the plain function pointer the enumeration
    // takes; the vector has to travel through the context pointer.
    auto collect = [](LPDDSURFACEDESC d, LPVOID ctx) -> HRESULT {
        static_cast<std::vector<DDPIXELFORMAT>*>(ctx)->push_back(d->ddpfPixelFormat);
        return D3DENUMRET_OK;
    };
    ASSERT_EQ(s.device->EnumTextureFormats(collect, &formats), D3D_OK);
    ASSERT_EQ(formats.size(), 4u) << "unknown names are left out";
    const char* expected[] = {"rgb565", "pal4", "argb4444", "rgb24"};
    for (int i = 0; i < 4; ++i) {
        DDPIXELFORMAT want = NamedFormat(expected[i]);
        // Compares the whole structure, so the size, flags and unused masks must agree as well,
        // not only the bit count.
        EXPECT_EQ(std::memcmp(&formats[i], &want, sizeof(want)), 0) << expected[i];
    }
    SetSetting("QUIB_DDRAW_TEXTURE_FORMATS", "");
    // The callback only appends, so the four formats of the first enumeration must go before the
    // second. The device is still the one built earlier: its list follows the setting at the time
    // of the call.
    formats.clear();
    ASSERT_EQ(s.device->EnumTextureFormats(collect, &formats), D3D_OK);
    EXPECT_TRUE(formats.empty());
}

TEST_F(DriverSettingsTest, TheNthCallOfAMethodFails) {
    // A rule is method, call number and result code, and commas separate rules. A plain number
    // hits that one call: here the second CreateSurface fails, while the first and third succeed.
    SetSetting("QUIB_DDRAW_FAIL",
               "CreateSurface:2:0x8876017C,IDirectDraw::QueryInterface:1+:0x80004005");
    Ref<IDirectDraw> dd = MakeDirectDraw();
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4,
                                  4);
    Ref<IDirectDrawSurface> a, b, c;
    EXPECT_EQ(dd->CreateSurface(&d, a.Out(), nullptr), DD_OK);
    EXPECT_EQ(dd->CreateSurface(&d, b.Out(), nullptr), DDERR_OUTOFVIDEOMEMORY);
    // A failed call must leave no object behind, or the caller would hold a surface it was told it
    // did not get.
    EXPECT_FALSE(b);
    EXPECT_EQ(dd->CreateSurface(&d, c.Out(), nullptr), DD_OK);
    // "1+": the first call and every later one.
    Ref<IDirect3D2> d3d;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>()), E_FAIL);
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>()), E_FAIL);
    EXPECT_FALSE(d3d);
    // The qualified name matches only that interface.
    Ref<IDirectDrawSurface> other;
    EXPECT_EQ(a->QueryInterface(IID_IDirectDrawSurface, other.OutAs<void>()), DD_OK);
}

TEST_F(DriverSettingsTest, RetainedModeCallsFailOnDemand) {
    // Both rules name the first call only. The refused call counts as that first one, so simply
    // asking again succeeds, and the object from the second Direct3DRMCreate is the one queried
    // below.
    SetSetting("QUIB_D3DRM_FAIL",
               "Direct3DRMCreate:1:0x88760316,IDirect3DRM2::QueryInterface:1:0x8876030D");
    Ref<IDirect3DRM> base;
    EXPECT_EQ(runtime->Direct3DRMCreate(base.Out()), D3DRMERR_BADVALUE);
    EXPECT_FALSE(base);
    ASSERT_EQ(runtime->Direct3DRMCreate(base.Out()), D3DRM_OK);
    Ref<IDirect3DRM2> rm;
    EXPECT_EQ(base->QueryInterface(IID_IDirect3DRM2, rm.OutAs<void>()), D3DRMERR_BADOBJECT);
    EXPECT_EQ(base->QueryInterface(IID_IDirect3DRM2, rm.OutAs<void>()), D3DRM_OK);
}

// A slot for an object that shows whether a call wrote it.
void* const kUnwritten = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A});

// "null" in place of a code: a call that hands out an object answers success and hands out
// nothing (making nothing), counted like any rule; a call that hands out none does its work.
TEST_F(DriverSettingsTest, ANullRuleAnswersSuccessWithoutTheObject) {
    // Calls are counted for each method, so the calls below must keep their order. CreateSurface
    // carries two rules, for calls 2 and 4; an added surface before them would shift both.
    SetSetting("QUIB_DDRAW_FAIL",
               "DirectDrawCreate:1:null,SetCooperativeLevel:1:null,CreateSurface:2:null,"
               "IDirectDraw::QueryInterface:1:null,CreateClipper:1:null,CreatePalette:1:null,"
               "IDirectDrawSurface::QueryInterface:1:null,GetDC:1:null,"
               "IDirect3D2::CreateDevice:1:null,CreateMaterial:1:null,"
               "IDirect3D2::CreateViewport:1:null,CreateSurface:4:0");
    // Starting from the marker tells two outcomes apart: a call that stored null leaves nullptr,
    // and a call that ignored its output leaves 0x5A5A5A5A.
    void* slot = kUnwritten;
    EXPECT_EQ(runtime->DirectDrawCreate(nullptr, reinterpret_cast<IDirectDraw**>(&slot), nullptr),
              DD_OK);
    EXPECT_EQ(slot, nullptr);
    Ref<IDirectDraw> dd;
    ASSERT_EQ(runtime->DirectDrawCreate(nullptr, dd.Out(), nullptr), DD_OK);
    ASSERT_TRUE(dd);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                  DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 4, 4);
    Ref<IDirectDrawSurface> a, c, plain;
    // DirectDraw refuses to create surfaces until a cooperative level is set, so this success is
    // the evidence that the call under the null rule still took effect.
    EXPECT_EQ(dd->CreateSurface(&d, a.Out(), nullptr), DD_OK) << "did its work: cooperation set";
    ASSERT_TRUE(a);
    slot = kUnwritten;
    // The second CreateSurface call. It uses up its rule although no surface is made, so the next
    // call is number 3 and goes through.
    EXPECT_EQ(dd->CreateSurface(&d, reinterpret_cast<IDirectDrawSurface**>(&slot), nullptr), DD_OK);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(dd->CreateSurface(&d, c.Out(), nullptr), DD_OK);
    EXPECT_TRUE(c);
    EXPECT_EQ(dd->CreateSurface(&d, plain.Out(), nullptr), DD_OK) << "0 is no code: ignored";
    EXPECT_TRUE(plain);
    slot = kUnwritten;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D2, &slot), DD_OK);
    EXPECT_EQ(slot, nullptr);
    Ref<IDirect3D2> d3d;
    // The real interface is needed from here on, because CreateDevice, CreateMaterial and
    // CreateViewport are called on it further down.
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>()), DD_OK);
    ASSERT_TRUE(d3d);
    slot = kUnwritten;
    EXPECT_EQ(dd->CreateClipper(0, reinterpret_cast<IDirectDrawClipper**>(&slot), nullptr), DD_OK);
    EXPECT_EQ(slot, nullptr);
    PALETTEENTRY entries[256] = {};
    slot = kUnwritten;
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries,
                                reinterpret_cast<IDirectDrawPalette**>(&slot), nullptr),
              DD_OK);
    EXPECT_EQ(slot, nullptr);
    slot = kUnwritten;
    EXPECT_EQ(a->QueryInterface(IID_IDirect3DTexture2, &slot), DD_OK);
    EXPECT_EQ(slot, nullptr);
    HDC dc = reinterpret_cast<HDC>(kUnwritten);
    EXPECT_EQ(a->GetDC(&dc), DD_OK);
    EXPECT_EQ(dc, nullptr);
    // Success from GetDC normally leaves a DC open until ReleaseDC. The DDERR_NODC answer shows
    // that the surface was not left in that state.
    EXPECT_EQ(a->ReleaseDC(dc), DDERR_NODC) << "no DC was made";
    // Four CreateSurface calls have been made by now, so the rules for calls 2 and 4 are spent and
    // the target is a real surface.
    Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 8, 8);
    slot = kUnwritten;
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(),
                                reinterpret_cast<IDirect3DDevice2**>(&slot)),
              DD_OK);
    EXPECT_EQ(slot, nullptr);
    slot = kUnwritten;
    EXPECT_EQ(d3d->CreateMaterial(reinterpret_cast<IDirect3DMaterial2**>(&slot), nullptr), DD_OK);
    EXPECT_EQ(slot, nullptr);
    slot = kUnwritten;
    EXPECT_EQ(d3d->CreateViewport(reinterpret_cast<IDirect3DViewport2**>(&slot), nullptr), DD_OK);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(DriverSettingsTest, ANullRuleOfRetainedModeAnswersSuccessWithoutTheObject) {
    SetSetting("QUIB_D3DRM_FAIL",
               "Direct3DRMCreate:1:null,IDirect3DRM2::QueryInterface:1:null,CreateFrame:1:null");
    // Each method below is called twice: the first call meets its null rule, and the second gives
    // the real object on which the next method is called.
    void* slot = kUnwritten;
    EXPECT_EQ(runtime->Direct3DRMCreate(reinterpret_cast<IDirect3DRM**>(&slot)), D3DRM_OK);
    EXPECT_EQ(slot, nullptr);
    Ref<IDirect3DRM> base;
    ASSERT_EQ(runtime->Direct3DRMCreate(base.Out()), D3DRM_OK);
    ASSERT_TRUE(base);
    slot = kUnwritten;
    EXPECT_EQ(base->QueryInterface(IID_IDirect3DRM2, &slot), D3DRM_OK);
    EXPECT_EQ(slot, nullptr);
    Ref<IDirect3DRM2> rm;
    ASSERT_EQ(base->QueryInterface(IID_IDirect3DRM2, rm.OutAs<void>()), D3DRM_OK);
    ASSERT_TRUE(rm);
    slot = kUnwritten;
    EXPECT_EQ(rm->CreateFrame(nullptr, reinterpret_cast<IDirect3DRMFrame2**>(&slot)), D3DRM_OK);
    EXPECT_EQ(slot, nullptr);
    Ref<IDirect3DRMFrame2> frame;
    EXPECT_EQ(rm->CreateFrame(nullptr, frame.Out()), D3DRM_OK);
    EXPECT_TRUE(frame);
}

TEST_F(DriverSettingsTest, MmxCanBeTurnedOff) {
    SetSetting("QUIB_DDRAW_NO_MMX", "1");
    // The device must be gone from the list; the refusal by GUID below is a separate check, since
    // a program can ask for a device without enumerating.
    for (const Enumerated& e : Devices()) EXPECT_NE(e.name, "MMX HEL Driver");
    Ref<IDirectDraw> dd = MakeDirectDraw();
    Ref<IDirect3D2> d3d = Direct3D(dd.Get());
    Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 4, 4);
    Ref<IDirect3DDevice2> device;
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DMMXDevice, target.Get(), device.Out()),
              D3DERR_INVALID_DEVICE);
    // The same target and the still empty slot are used again, so the refusal above was due to the
    // device asked for and not to the surface.
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), device.Out()), D3D_OK);
}

TEST_F(DriverSettingsTest, VideoMemoryBudgetRunsOut) {
    SetSetting("QUIB_DDRAW_VIDMEM", "1M");
    Ref<IDirectDraw> dd = MakeDirectDraw();
    DDCAPS caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    // The suffix M multiplies by 2^20, so "1M" is reported as 1048576 bytes.
    EXPECT_EQ(caps.dwVidMemTotal, 1u << 20);
    DDPIXELFORMAT rgb32 = NamedFormat("rgb32");
    // 512 x 256 pixels of 4 bytes are 524288 bytes, so exactly two such surfaces fill the budget.
    // The pixel format is given explicitly to keep that sum independent of the desktop depth.
    auto desc = [&](DWORD placement) {
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_OFFSCREENPLAIN | placement, 512, 256);  // 512 KiB
        d.ddpfPixelFormat = rgb32;
        return d;
    };
    Ref<IDirectDrawSurface> a = MakeSurface(dd.Get(), desc(DDSCAPS_VIDEOMEMORY));
    Ref<IDirectDrawSurface> b = MakeSurface(dd.Get(), desc(DDSCAPS_VIDEOMEMORY));
    // The last argument is the result MakeSurface should expect. With a and b still held nothing
    // is left, and the explicit video memory flag rules out a fallback.
    Ref<IDirectDrawSurface> c = MakeSurface(dd.Get(), desc(DDSCAPS_VIDEOMEMORY),
                                            DDERR_OUTOFVIDEOMEMORY);
    // Without a placement flag the surface goes to system memory when video memory is spent.
    Ref<IDirectDrawSurface> d = MakeSurface(dd.Get(), desc(0));
    DDSCAPS placed{};
    ASSERT_EQ(d->GetCaps(&placed), DD_OK);
    EXPECT_NE(placed.dwCaps & DDSCAPS_SYSTEMMEMORY, 0u);
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    // Still 0 and not less or wrapped: the surface that went to system memory is not charged to
    // the budget.
    EXPECT_EQ(caps.dwVidMemFree, 0u);
    // Releasing gives the memory back.
    a.Reset();
    // Releasing a frees 524288 bytes, exactly what this surface needs, so the request refused
    // before now succeeds in video memory.
    c = MakeSurface(dd.Get(), desc(DDSCAPS_VIDEOMEMORY));
    ASSERT_EQ(c->GetCaps(&placed), DD_OK);
    EXPECT_NE(placed.dwCaps & DDSCAPS_VIDEOMEMORY, 0u);
}

// A budget that does not fit in 64 bits, with or without its suffix, is malformed: ignored like
// any other malformed item, so the default budget (256 MiB) stays instead of a wrapped value.
TEST_F(DriverSettingsTest, AVideoMemoryBudgetThatDoesNotFitIsIgnored) {
    // The reported total is a 32-bit field, so a valid budget above its range shows as 0xFFFFFFFF.
    // 2^64 - 1 fits in 64 bits and gives that value, one more does not fit and gives the default,
    // and "3K" shows an ordinary value: 3 x 1024 = 3072.
    const struct {
        const char* value;
        DWORD total;
    } cases[] = {
        {"17179869184G", 256u << 20},          // 2^34 GiB: 2^64 bytes, once wrapped to 0
        {"17179869183G", 0xFFFFFFFFu},         // the largest that fits (reported as 4 GiB - 1)
        {"18014398509481984K", 256u << 20},    // 2^54 KiB
        {"18446744073709551616", 256u << 20},  // 2^64 without a suffix
        {"0x10000000000000000", 256u << 20},  {"18446744073709551615", 0xFFFFFFFFu}, {"3K", 3072u},
    };
    for (const auto& c : cases) {
        SetSetting("QUIB_DDRAW_VIDMEM", c.value);
        // DriverCaps makes a new DirectDraw object for each case, so the total comes from the
        // value just set.
        EXPECT_EQ(DriverCaps().dwVidMemTotal, c.total) << c.value;
    }
}

TEST_F(DriverSettingsTest, BackBufferWithoutVideoMemoryFailsTheViewersWay) {
    // A back buffer of 320 x 240 needs 153600 bytes even at two bytes a pixel, more than the
    // 100000 allowed.
    SetSetting("QUIB_DDRAW_VIDMEM", "100000");
    TestWindow window(0, 0, 320, 240);
    ViewerStack stack;
    StackOptions options;
    options.device = IID_IDirect3DMMXDevice;
    options.window = window.hwnd();
    options.width = 320;
    options.height = 240;
    EXPECT_EQ(stack.Build(*runtime, options), DDERR_OUTOFVIDEOMEMORY);
    // Checking the step as well as the code makes sure the budget ran out at the back buffer and
    // not at another surface, which could give the same error.
    EXPECT_EQ(stack.FailedStep(), "CreateSurface(back)");
}

TEST_F(DriverSettingsTest, PrimaryIsLostAfterNPresentations) {
    // The number counts presentations that succeed: the first two return DD_OK, the loss shows
    // right after the second, and the third is refused.
    SetSetting("QUIB_DDRAW_LOSE", "primary:2");
    TestWindow window(0, 0, 64, 48);
    ViewerStack stack;
    StackOptions options;
    options.device = IID_IDirect3DRGBDevice;
    options.window = window.hwnd();
    options.width = 64;
    options.height = 48;
    options.textureSize = 16;
    ASSERT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
    EXPECT_EQ(stack.primary->IsLost(), DD_OK);
    EXPECT_EQ(stack.Present(), DD_OK);
    EXPECT_EQ(stack.primary->IsLost(), DD_OK);
    EXPECT_EQ(stack.Present(), DD_OK);
    EXPECT_EQ(stack.primary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(stack.Present(), DDERR_SURFACELOST);
    EXPECT_EQ(stack.zbuffer->IsLost(), DD_OK) << "only the primary";
    // Restore ends the lost state, and presenting works again without rebuilding the stack.
    EXPECT_EQ(stack.primary->Restore(), DD_OK);
    EXPECT_EQ(stack.primary->IsLost(), DD_OK);
    EXPECT_EQ(stack.Present(), DD_OK);
    EXPECT_EQ(stack.Present(), DD_OK) << "lost once only";
}

TEST_F(DriverSettingsTest, ALostZBufferStopsDrawingUntilRestored) {
    // Set before the setup is built, because without a count the loss happens at the moment the
    // z-buffer is created.
    SetSetting("QUIB_DDRAW_LOSE", "zbuffer");
    DrawSetup s;
    BuildDrawSetup(s, 8, 8);
    EXPECT_EQ(s.zbuffer->IsLost(), DDERR_SURFACELOST) << "lost as it is made";
    std::vector<D3DTLVERTEX> q = Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(s.device->BeginScene(), D3D_OK);
    // The draw is refused as a whole: the pixel read next is still black, so nothing reached the
    // target although the target itself is not lost.
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
              DDERR_SURFACELOST);
    EXPECT_EQ(Rgb(s.target.Get(), 4, 4), 0u);
    EXPECT_EQ(s.zbuffer->Restore(), DD_OK);
    D3DRECT all{0, 0, 8, 8};
    // Restoring a surface gives back its memory, not its contents. The depths are cleared to the
    // far end so that the quad at 0.5 passes the depth test.
    ASSERT_EQ(s.viewport->Clear(1, &all, D3DCLEAR_ZBUFFER), D3D_OK);
    // The scene begun before the refusal is still open, so the same call can be repeated without a
    // new BeginScene.
    EXPECT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0), D3D_OK);
    ASSERT_EQ(s.device->EndScene(), D3D_OK);
    EXPECT_EQ(Rgb(s.target.Get(), 4, 4), 0xFFFFFFu);
}

// More threads than processors would only take turns: such a count is said on standard error
// and the processors draw, however large the number.
TEST_F(DriverSettingsTest, AThreadCountAboveTheProcessorsIsSaidAndNotStarted) {
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has, for example under taskset.
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    const int processors = CPU_COUNT(&set);
    TestWindow window(0, 0, 640, 480);
    for (int asked : {processors + 1, 1025, 5000}) {
        const std::string value = std::to_string(asked);
        SCOPED_TRACE(value + " asked for");
        ::testing::internal::CaptureStderr();
        // The message is written while the count is being set, so the capture has to begin before
        // this object is made and end right after it.
        RasterThreads count(value.c_str());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("QUIB_RASTER_THREADS=" + value + " asks for more threads than the " +
                            std::to_string(processors) + " processors"),
                  std::string::npos)
            << said;
        // Taken before the stack is built, so threads that already ran, including any left from an
        // earlier pass, are not counted as started by this one.
        const std::set<long> before = ThreadIds();
        ViewerStack stack;
        StackOptions options;
        options.device = IID_IDirect3DMMXDevice;
        options.window = window.hwnd();
        ASSERT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        // A frame is drawn before the threads are compared, so those started only once there is
        // work are seen too.
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        // Workers join the calling thread: one fewer than the processors.
        EXPECT_LE(NewThreads(before, ThreadIds()), processors - 1);
    }
}

// QUIB_RASTER_THREADS is the number of threads that draw, the calling one among them: a device
// drawing on a target of many tiles starts one fewer threads than that, none for 1. Unset, 0 or
// malformed, a frame takes the threads it pays for: a large one starts one fewer than the
// processors, a small one (drawn at once by the calling thread) none.
TEST_F(DriverSettingsTest, TheRasterThreadsSettingIsTheNumberOfThreadsThatDraw) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    const int processors = CPU_COUNT(&set);
    // An explicit count applies even to a 640 x 480 target, where an unset one starts no threads.
    // "6" is capped by the processors: with 4 of them 3 threads start, with 8 of them 5.
    const struct {
        const char* value;
        int width, height;
        int started;
    } cases[] = {{"1", 640, 480, 0},
                 {"2", 640, 480, 1},
                 {"3", 640, 480, 2},
                 {"6", 640, 480, std::min(6, processors) - 1},
                 {"0", 3840, 2160, processors - 1},
                 {nullptr, 3840, 2160, processors - 1},
                 {"three", 3840, 2160, processors - 1},
                 {"-2", 3840, 2160, processors - 1},
                 {"1025", 3840, 2160, processors - 1},
                 {nullptr, 640, 480, 0},
                 {"0", 320, 240, 0}};
    const DDPIXELFORMAT rgb32 = NamedFormat("rgb32");
    for (const auto& c : cases) {
        // A null value means the variable is unset, and a std::string cannot be built from null,
        // hence the substitute word.
        SCOPED_TRACE(std::string(c.value ? c.value : "unset") + " at " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        RasterThreads count(c.value);
        const std::set<long> before = ThreadIds();
        {
            // The inner block releases the device before the thread setting goes out of scope and
            // before the next case takes its list of thread ids.
            DrawSetup s;
            BuildDrawSetup(s, c.width, c.height, IID_IDirect3DMMXDevice, &rgb32);
            ASSERT_TRUE(s.device);
            // The quad reaches past the 320 x 240 target and is clipped there; the pixel at (100,
            // 100), read below, lies inside it at every size in the table.
            std::vector<D3DTLVERTEX> q = Quad(10, 10, 630, 470, 0.5f, 0xFF00FF00);
            ASSERT_EQ(s.device->BeginScene(), D3D_OK);
            ASSERT_EQ(s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, q.data(), 4, 0),
                      D3D_OK);
            ASSERT_EQ(s.device->EndScene(), D3D_OK);
            EXPECT_EQ(Rgb(s.target.Get(), 100, 100), 0x00FF00u);
            // Counted while the setup is still alive, since threads that ended with the device
            // would be missed after the block.
            EXPECT_EQ(NewThreads(before, ThreadIds()), c.started);
        }
    }
}

// The settings are read as the library loads: in a fresh process, set before loading.
TEST(DriverSettingsAtLoad, AreReadWhenTheLibraryLoads) {
    // The threadsafe style runs the test program anew for the child. A plain fork would inherit a
    // library that earlier tests had already loaded, with its settings already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child the variable is set before LoadRuntime, which is the order being tested. Of the
    // three software devices the MMX one must be missing, so a list of 2 exits with 0 and any
    // other size with 1.
    EXPECT_EXIT(
        {
            setenv("QUIB_DDRAW_NO_MMX", "1", 1);
            UseScreen(640, 480, 32);
            const Runtime& r = LoadRuntime();
            Ref<IDirectDraw> dd;
            r.DirectDrawCreate(nullptr, dd.Out(), nullptr);
            dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
            Ref<IDirect3D2> d3d;
            dd->QueryInterface(IID_IDirect3D2, d3d.OutAs<void>());
            std::vector<Enumerated> list;
            d3d->EnumDevices(Collect, &list);
            std::exit(list.size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rt
