// Choosing and creating the 3D device: the first hardware device that offers the wanted colour
// model and a Z-buffer, the Z-buffer that follows from it, the software fall-backs, and what
// CreateD3DRM adds around them (desktop palette, quality presets, failures).
#include "RenderTestSupport.h"

using namespace rendertest;
using fakes::Description;
using fakes::MakeGuid;

namespace {

// The depths the search can use. DDBD_8 is left out, and a device offering just that counts as
// having no Z-buffer.
const DWORD kAnyZ = DDBD_16 | DDBD_24 | DDBD_32;

class DeviceSearch : public RecordTest {
protected:
    // The search expects DirectDraw and both surfaces to be in the global state already. Here they
    // are fakes owned by the record member, which the tests then fill with devices and failures.
    void SetUp() override {
        RecordTest::SetUp();
        g_d3z.pDD = &record.dd;
        g_d3z.pBackBuffer = &record.backBuffer;
        g_d3z.pPrimary = &record.primary;
    }
    void TearDown() override {
        // Whatever the test built belongs to fakes that go with the test.
        g_d3z = D3ZState{};
        RecordTest::TearDown();
    }

    // The tests rely on devices being offered in the order they are added here. hw and sw are the
    // hardware and software descriptions; Description(0, 0) stands for a side that offers nothing.
    void AddDevice(DWORD id, const char* name, D3DDEVICEDESC hw, D3DDEVICEDESC sw) {
        record.d3d.devices.push_back({MakeGuid(id), name, hw, sw});
    }
    // The Z-buffer is the first surface the search creates. at() throws if there is none, so a
    // missing Z-buffer ends the test instead of reading past the end.
    const DDSURFACEDESC& ZBufferDesc() { return record.dd.surfaces.at(0)->desc; }

    // Returns the debug text and passes the function's own result out through the pointer, so that
    // a test can check both from one call.
    std::string Run(D3DCOLORMODEL model, int* result) {
        return DebugOutput([&] { *result = CreateD3DDevice(model); });
    }

    FakeRecord record;
};

// The ramp device is passed over because it has no hardware side and its software side is mono,
// while RGB is wanted. The second HAL would qualify too, but comes after the match.
TEST_F(DeviceSearch, TheFirstQualifyingHardwareDeviceIsTakenAndLaterOnesAreIgnored) {
    AddDevice(0x11, "Ramp Emulation", Description(0, 0), Description(D3DCOLOR_MONO, kAnyZ));
    AddDevice(0xA1, "Fast HAL", Description(D3DCOLOR_RGB, DDBD_16 | DDBD_32), Description(0, 0));
    AddDevice(0xA2, "Other HAL", Description(D3DCOLOR_RGB, DDBD_16), Description(0, 0));

    int result = 0;
    const std::string out = Run(D3DCOLOR_RGB, &result);
    EXPECT_EQ(result, 1);
    // The whole text is compared, so a line about the ramp device or the second HAL would fail the
    // test.
    EXPECT_EQ(out,
              "D3Z:HAL DeviceName :Fast HAL a1\n"
              "D3Z:I'll use HAL\n"
              "D3Z:DeviceGuid a1\n");
    EXPECT_STREQ(g_d3z.deviceName, "Fast HAL");
    EXPECT_EQ(g_d3z.bHardwareDevice, 1);
    EXPECT_EQ(g_d3z.bEnumDone, 1);
    EXPECT_EQ(g_d3z.hardwareGuid, MakeGuid(0xA1));
    ASSERT_EQ(record.d3d.created.size(), 1u);
    EXPECT_EQ(record.d3d.created[0], MakeGuid(0xA1));
    EXPECT_EQ(record.d3d.target, &record.backBuffer);

    // A 16-bit Z-buffer in video memory, of the back buffer's size, attached to it.
    const DDSURFACEDESC& z = ZBufferDesc();
    // The flags are compared as a whole: one field flagged too many fails as surely as one too
    // few.
    EXPECT_EQ(z.dwFlags, 0x47u);
    // The first bit is the same in the software cases below; the second one changes to 0x800
    // there, for system memory.
    EXPECT_EQ(z.ddsCaps.dwCaps, 0x20000u | 0x4000u);
    EXPECT_EQ(z.dwZBufferBitDepth, 16u);
    EXPECT_EQ(z.dwWidth, 640u);
    EXPECT_EQ(z.dwHeight, 480u);
    EXPECT_EQ(record.backBuffer.attached, record.dd.surfaces[0].get());
    EXPECT_EQ(g_d3z.pZBuffer, record.dd.surfaces[0].get());
}

// Each mask is checked twice: straight through D3ZZBufferDepth and then by the surface a complete
// search creates. For example, DDBD_24 | DDBD_32 must give 24 in both places.
TEST_F(DeviceSearch, ZBufferDepthIsTheSmallestTheHardwareOffers) {
    struct Case {
        DWORD depths, bits;
    };
    const Case cases[] = {{DDBD_16 | DDBD_32, 16},
                          {DDBD_24 | DDBD_32, 24},
                          {DDBD_32, 32},
                          {DDBD_16 | DDBD_24 | DDBD_32, 16},
                          {DDBD_24, 24}};
    for (const Case& c : cases) {
        EXPECT_EQ(D3ZZBufferDepth(c.depths), c.bits) << std::hex << c.depths;

        // Devices from the previous case have to go, or the first of them would be chosen again.
        // The surfaces go as well, so that ZBufferDesc finds the new Z-buffer at index 0.
        record.d3d.devices.clear();
        record.dd.surfaces.clear();
        D3ZRelease(g_d3z.pD3D);
        // The fake DirectDraw owns its surfaces through smart pointers and has just dropped them,
        // so this pointer is cleared and not released.
        g_d3z.pZBuffer = nullptr;
        g_d3z.pD3DDevice = nullptr;
        AddDevice(0xB0, "HAL", Description(D3DCOLOR_RGB, c.depths), Description(0, 0));
        int result = 0;
        Run(D3DCOLOR_RGB, &result);
        // Stops here on failure, because the next line needs a surface that a failed search may
        // not have made.
        ASSERT_EQ(result, 1);
        EXPECT_EQ(ZBufferDesc().dwZBufferBitDepth, c.bits) << std::hex << c.depths;
    }
}

TEST_F(DeviceSearch, HardwareWithoutAZBufferIsSkippedWholeAndSoftwareIsMade) {
    // Its software description matches, but is never looked at: the hardware one was.
    AddDevice(0xC1, "No Z HAL", Description(D3DCOLOR_RGB, DDBD_8),
              Description(D3DCOLOR_RGB, kAnyZ));
    // Both emulations match, but the expected text names just the first: the search for a software
    // device also ends at its first match.
    AddDevice(0x21, "RGB Emulation", Description(0, 0), Description(D3DCOLOR_RGB, kAnyZ));
    AddDevice(0x22, "MMX Emulation", Description(0, 0), Description(D3DCOLOR_RGB, kAnyZ));

    int result = 0;
    const std::string out = Run(D3DCOLOR_RGB, &result);
    EXPECT_EQ(result, 1);
    // The GUID line shows 0 because no hardware device was chosen. The emulation found by the
    // search is reported and then not used by its own GUID: the device made is the MMX one.
    EXPECT_EQ(out,
              "D3Z:DeviceName :RGB Emulation 21\n"
              "D3Z:DeviceGuid 0\n"
              "D3Z:Created Direct3DDevice with MMX(HEL)\n");
    // The name is replaced once the MMX device has been made, so it no longer says "RGB Emulation"
    // as the first line of the text does.
    EXPECT_STREQ(g_d3z.deviceName, "MMX HEL Driver");
    EXPECT_EQ(g_d3z.bHardwareDevice, 0);
    // A 16-bit Z-buffer in system memory.
    EXPECT_EQ(ZBufferDesc().ddsCaps.dwCaps, 0x20000u | 0x800u);
    EXPECT_EQ(ZBufferDesc().dwZBufferBitDepth, 16u);
    ASSERT_EQ(record.d3d.created.size(), 1u);
    EXPECT_EQ(record.d3d.created[0], IID_IDirect3DMMXDevice);
}

// The HAL offers RGB while mono is wanted, so it is passed over without a line. The colour model
// also picks the second software attempt: Ramp for mono, RGB in the next test.
TEST_F(DeviceSearch, MonoWithOnlyRGBHardwareFallsBackToRampAfterMMXFails) {
    AddDevice(0xD1, "RGB HAL", Description(D3DCOLOR_RGB, kAnyZ), Description(0, 0));
    AddDevice(0x31, "Ramp Emulation", Description(0, 0), Description(D3DCOLOR_MONO, kAnyZ));
    record.d3d.failingDevices = {IID_IDirect3DMMXDevice};
    // A hardware device chosen earlier in the process: still flagged, still named by the line.
    g_d3z.bHardwareDevice = 1;
    g_d3z.hardwareGuid = MakeGuid(0xD1);

    int result = 0;
    const std::string out = Run(D3DCOLOR_MONO, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out,
              "D3Z:DeviceName :Ramp Emulation 31\n"
              "D3Z:DeviceGuid d1\n"
              "D3Z:Created Direct3DDevice with RAMP(HEL)\n");
    EXPECT_STREQ(g_d3z.deviceName, "Ramp Emulation");
    // The old flag survives a search that ends in software. The Z-buffer does not follow it: the
    // last check of this test expects system memory, as for any software device here.
    EXPECT_EQ(g_d3z.bHardwareDevice, 1);
    // The failed MMX attempt is recorded too, which makes the order of the attempts visible.
    ASSERT_EQ(record.d3d.created.size(), 2u);
    EXPECT_EQ(record.d3d.created[0], IID_IDirect3DMMXDevice);
    EXPECT_EQ(record.d3d.created[1], IID_IDirect3DRampDevice);
    EXPECT_EQ(ZBufferDesc().ddsCaps.dwCaps, 0x20000u | 0x800u);
}

TEST_F(DeviceSearch, RGBFallBackAndItsFailure) {
    record.d3d.failingDevices = {IID_IDirect3DMMXDevice};
    int result = 0;
    std::string out = Run(D3DCOLOR_RGB, &result);
    EXPECT_EQ(result, 1);
    // No devices were added, so there is no DeviceName line. The software devices are tried all
    // the same, by their fixed identifiers.
    EXPECT_EQ(out, "D3Z:DeviceGuid 0\nD3Z:Created Direct3DDevice with RGB(HEL)\n");
    EXPECT_STREQ(g_d3z.deviceName, "RGB Emulation");

    // Neither software device: a message, everything released, 0.
    D3ZRelease(g_d3z.pD3DDevice);
    D3ZRelease(g_d3z.pD3D);
    D3ZRelease(g_d3z.pZBuffer);
    record.d3d.failingDevices = {IID_IDirect3DMMXDevice, IID_IDirect3DRGBDevice};
    out = Run(D3DCOLOR_RGB, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find("D3Z:Failed to Create Direct3DDevice!\n"), std::string::npos);
    EXPECT_EQ(TakeMessageBoxes(), std::vector<std::string>{"Direct3DDeviceの生成に失敗しました"});
    EXPECT_NE(out.find("D3Z:Direct3Z Cleanup\n"), std::string::npos);
    // The clean-up goes beyond what the search made: the DirectDraw object that was there before
    // the call is let go as well.
    EXPECT_EQ(g_d3z.pDD, nullptr);
    EXPECT_EQ(g_d3z.pD3DDevice, nullptr);
}

// Without IDirect3D2, and with a success that brings no object (that call's failure): the same
// messages and the same clean-up.
TEST_F(DeviceSearch, NoDirect3DFromDirectDraw) {
    // The first pass has a DirectDraw that does not know the interface; the second has one that
    // reports success but hands back null. A check of the return code alone would miss the second.
    for (bool answersWithoutObject : {false, true}) {
        SCOPED_TRACE(answersWithoutObject ? "success without the interface" : "no interface");
        FakeRecord fresh;
        fakes::FakeDirectDraw bare{"BareDD"};
        if (answersWithoutObject) bare.Answer(IID_IDirect3D2, nullptr);
        g_d3z = D3ZState{};
        g_d3z.pDD = &bare;
        g_d3z.pBackBuffer = &fresh.backBuffer;
        g_d3z.pPrimary = &fresh.primary;
        // Starts at 1 so that the expected 0 has to come from the call.
        int result = 1;
        const std::string out = Run(D3DCOLOR_RGB, &result);
        EXPECT_EQ(result, 0);
        EXPECT_NE(out.find("D3Z:Error:Failed to QI Direct3D2 from DirectDraw\n"),
                  std::string::npos);
        EXPECT_EQ(TakeMessageBoxes(),
                  std::vector<std::string>{"Direct3D2インターフェイスの取得に失敗しました"});
        EXPECT_EQ(g_d3z.pDD, nullptr);
        EXPECT_EQ(g_d3z.pD3D, nullptr);
        // A null pDD would not show by itself that the object was released; the count of the fake
        // does.
        EXPECT_EQ(bare.refs, 0);
        // The fakes of this pass end with the loop body, so the global state must not keep
        // pointing at them.
        g_d3z = D3ZState{};
    }
}

TEST_F(DeviceSearch, ZBufferAndDevicesWithoutTheirObjects) {
    // Each row lets one or more creation calls succeed without an object, and gives the expected
    // result, message boxes and a piece of the debug text.
    struct Case {
        const char* what;
        bool zBufferWithout, hardware;
        std::vector<GUID> devicesWithout;
        int result;
        std::vector<std::string> boxes;
        const char* line;
    } const cases[] = {
        {"the Z-buffer", true, false, {}, 0, {"Zバッファの生成に失敗しました"}, ""},
        {"the MMX device: the RGB device serves",
         false,
         false,
         {IID_IDirect3DMMXDevice},
         1,
         {},
         "D3Z:Created Direct3DDevice with RGB(HEL)\n"},
        {"both software devices",
         false,
         false,
         {IID_IDirect3DMMXDevice, IID_IDirect3DRGBDevice},
         0,
         {"Direct3DDeviceの生成に失敗しました"},
         "D3Z:Failed to Create Direct3DDevice!\n"},
        {"the hardware device",
         false,
         true,
         {MakeGuid(7)},
         0,
         {"Direct3DDevice2の取得に失敗しました"},
         "D3Z:Can't Create Direct3DDevice2 from Direct3D2\n"},
    };
    // A missing MMX device is made good by the RGB one. A chosen hardware device that brings no
    // object ends the search with 0, although the software devices would have worked in that row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRecord fresh;
        g_d3z = D3ZState{};
        g_d3z.pDD = &fresh.dd;
        g_d3z.pBackBuffer = &fresh.backBuffer;
        g_d3z.pPrimary = &fresh.primary;
        if (c.zBufferWithout) fresh.dd.surfacesWithoutObject = {1};
        if (c.hardware)
            fresh.d3d.devices.push_back(
                {MakeGuid(7), "Quib HAL", Description(D3DCOLOR_RGB, DDBD_16), Description(0, 0)});
        fresh.d3d.devicesWithoutObject = c.devicesWithout;
        // Neither of the two real results, so a value that was never written shows up.
        int result = -1;
        const std::string out = Run(D3DCOLOR_RGB, &result);
        EXPECT_EQ(result, c.result) << out;
        EXPECT_EQ(TakeMessageBoxes(), c.boxes);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // The device pointer has to agree with the result: set on 1, null on 0.
        EXPECT_EQ(g_d3z.pD3DDevice != nullptr, c.result == 1);
        g_d3z = D3ZState{};
    }
}

// CreateD3DRM with the Retained Mode object and a device already there: only the palette step.
class CreateRetainedMode : public DeviceSearch {
protected:
    // The inherited TearDown resets the whole global state, and with it this pointer.
    void SetUp() override {
        DeviceSearch::SetUp();
        g_d3z.pD3DRM = &record.rm;
    }
};

TEST_F(CreateRetainedMode, AnEightBitDesktopGetsAPaletteWithItsStaticColoursKept) {
    g_d3z.bitsPerPixel = 8;
    // With a device in place no search is made, which is why the expected text has no lines
    // between the call and the palette message.
    g_d3z.pD3DDevice = &record.device;
    int result = 0;
    const std::string out = DebugOutput([&] { result = CreateD3DRM(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, "D3Z:CreateD3DRM\nD3Z:palettized \n");

    ASSERT_EQ(record.dd.palettes.size(), 1u);
    const fakes::FakePalette& palette = *record.dd.palettes[0];
    EXPECT_EQ(palette.flags, 0xCu);
    for (int i = 0; i < 256; i++) {
        // The first ten and last ten of the 256 entries are the static colours: 9 and 246 expect
        // 0x40, while 10 and 245 expect 0x01.
        const BYTE expected = (i < 10 || i >= 246) ? 0x40 : 0x01;
        EXPECT_EQ(palette.entries[i].peFlags, expected) << i;
        // The copy in the global state must carry the same flags as the palette that was created
        // from it.
        EXPECT_EQ(g_d3z.desktopPaletteEntries[i].peFlags, expected) << i;
    }
    EXPECT_EQ(g_d3z.pDesktopPalette, &palette);
    EXPECT_EQ(fakes::LogOf("BackBuffer.SetPalette").size(), 1u);
    EXPECT_EQ(fakes::LogOf("Primary.SetPalette").size(), 1u);
    // LogOf selects by the start of an entry, so an empty prefix gives the complete log. The
    // relative order of calls on different objects can be seen only there.
    const auto setPalettes = fakes::LogOf("");
    auto back = std::find(setPalettes.begin(), setPalettes.end(), "BackBuffer.SetPalette");
    auto primary = std::find(setPalettes.begin(), setPalettes.end(), "Primary.SetPalette");
    EXPECT_LT(back, primary) << "the back buffer first";
    EXPECT_EQ(record.backBuffer.palette, &palette);
    EXPECT_EQ(record.primary.palette, &palette);
}

// A display depth, the hardware flag, and the calls expected for them in order.
struct PresetCase {
    int bitsPerPixel, hardware;
    std::vector<std::string> calls;
};

TEST_F(CreateRetainedMode, QualityPresetFollowsTheHardwareFlagExceptOnEightBits) {
    const std::vector<std::string> hardwarePreset = {
        "RMDevice.SetBufferCount 2",     "RMDevice.SetShades 16",
        "RM.SetDefaultTextureColors 16", "RM.SetDefaultTextureShades 16",
        "RMDevice.SetTextureQuality 1",  "RMDevice.SetQuality 137",
        "RMDevice.SetDither 1",
    };
    const std::vector<std::string> softwarePreset = {
        "RMDevice.SetBufferCount 2",    "RMDevice.SetDither 0",  "RMDevice.SetQuality 136",
        "RMDevice.SetTextureQuality 0", "RMDevice.SetShades 32",
    };
    // Eight bits get the software preset whatever the flag says; at 16 and 32 bits the flag
    // decides.
    const PresetCase cases[] = {
        {16, 1, hardwarePreset}, {32, 1, hardwarePreset}, {16, 0, softwarePreset},
        {8, 1, softwarePreset},  {8, 0, softwarePreset},
    };
    for (const PresetCase& c : cases) {
        // Cleared so that each case makes its device again and the preset calls are issued anew.
        // The Retained Mode object itself stays from SetUp.
        g_d3z.pD3DDevice = nullptr;
        g_d3z.pRMDevice = nullptr;
        g_d3z.pD3D = nullptr;
        g_d3z.pZBuffer = nullptr;
        g_d3z.pDesktopPalette = nullptr;
        g_d3z.bitsPerPixel = c.bitsPerPixel;
        // The flag is set by hand while no hardware device is listed. The search then makes a
        // software device and leaves the flag alone, so the hardware preset can be reached without
        // a HAL.
        g_d3z.bHardwareDevice = c.hardware;
        g_d3z.colorModel = D3DCOLOR_RGB;
        // Drops the calls of the previous case, so that the lists below hold those of this case
        // alone.
        fakes::ClearLog();
        int result = 0;
        DebugOutput([&] { result = CreateD3DRM(); });
        EXPECT_EQ(result, 1);
        // Entries starting with "RM." do not match this prefix, so the calls on the Retained Mode
        // object are fetched separately.
        std::vector<std::string> preset = fakes::LogOf("RMDevice.Set");
        const auto rm = fakes::LogOf("RM.SetDefault");
        // The software preset makes no such calls, and its list is compared as it stands.
        if (!rm.empty()) {
            // Restore the order: the two RM calls come after the first SetShades.
            preset.insert(preset.begin() + 2, rm.begin(), rm.end());
        }
        EXPECT_EQ(preset, c.calls) << c.bitsPerPixel << " bits, hardware " << c.hardware;
        EXPECT_EQ(g_d3z.pRMDevice, &record.rm.rmDevice);
    }
}

TEST_F(CreateRetainedMode, ADeviceFailureCleansUpAndSaysSo) {
    g_d3z.bitsPerPixel = 16;
    g_d3z.colorModel = D3DCOLOR_RGB;
    // With no hardware listed and both software devices refused, no device is left to try.
    record.d3d.failingDevices = {IID_IDirect3DMMXDevice, IID_IDirect3DRGBDevice};
    int result = 1;
    const std::string out = DebugOutput([&] { result = CreateD3DRM(); });
    // The first clean-up comes from the failed device search, the second from CreateD3DRM when it
    // sees that failure. The second one therefore runs on a state that has already been emptied.
    EXPECT_EQ(result, 0);
    // The line, the box, then both clean-ups; the last line ends in a space after its newline.
    EXPECT_EQ(out,
              "D3Z:CreateD3DRM\n"
              "D3Z:DeviceGuid 0\n"
              "D3Z:Failed to Create Direct3DDevice!\n"
              "messagebox: Direct3DDeviceの生成に失敗しました\n"
              "D3Z:Direct3Z Cleanup\n"
              "D3Z:Direct3Z Cleanup\n"
              "D3Z:Error:Fail to Direct3D create \n ");
    EXPECT_EQ(TakeMessageBoxes(), std::vector<std::string>{"Direct3DDeviceの生成に失敗しました"});
    // The clean-up also lets go of the Retained Mode object that SetUp had put there.
    EXPECT_EQ(g_d3z.pD3DRM, nullptr);
    EXPECT_EQ(g_d3z.pDD, nullptr);
}

}  // namespace
