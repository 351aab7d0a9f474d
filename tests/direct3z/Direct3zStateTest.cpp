// The rendering layer's record: what a start resets and keeps, what a clean-up releases and in
// which order, and the two flag setters.
#include <cstring>

#include <quibtest.h>

#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

// Release order shared by D3ZCleanup and the reset at D3ZInitialize.
const std::vector<std::string> kReleaseOrder = {
    "Viewport.Release", "RMDevice.Release", "Device.Release", "DesktopPalette.Release",
    "ZBuffer.Release",  "RM.Release",       "D3D.Release",    "BackBuffer.Release",
    "Clipper.Release",  "Primary.Release",  "DD.Release",
};

// The fixture gives each test a module directory holding the complete set of fake libraries, so a
// start can succeed unless the test points elsewhere. Scribble then dirties the record, and the
// tests compare what a call leaves against a whole expected D3ZState rather than a few chosen
// fields.
class RecordLifecycle : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        QuibSetModuleDirectory(QUIB_FAKEDX_DIR "/complete");
    }
    void TearDown() override {
        // Unloading must also cope with tests that loaded nothing, such as the clean-up ones. The
        // steps undo SetUp in reverse, so the base class is torn down last.
        D3ZUnloadRuntime();
        QuibSetModuleDirectory(nullptr);
        RecordTest::TearDown();
    }

    // Every field given a value no start would give it.
    void Scribble() {
        // Installed objects start with one reference, so a single release takes each to 0, which
        // the clean-up test checks on dd and viewport.
        record.Install();
        for (auto& e : g_d3z.desktopPaletteEntries) e = PALETTEENTRY{1, 2, 3, 4};
        std::strcpy(g_d3z.deviceName, "Old Device");
        std::strcpy(g_d3z.fatalText, "old text");
        g_d3z.colorModel = D3DCOLOR_RGB;
        g_d3z.clientRect = RECT{10, 20, 30, 40};
        g_d3z.bHardwareDevice = 1;
        g_d3z.bPreferRGB = 1;
        g_d3z.bRenderingEnabled = 1;
        g_d3z.bWindowReady = 1;
        g_d3z.bResizing = 1;
        g_d3z.width = 1;
        g_d3z.height = 2;
        g_d3z.bitsPerPixel = 32;
        g_d3z.hWnd = reinterpret_cast<HWND>(0x1234);
        g_d3z.bEnumDone = 1;
        // Of the values scribbled here, this is the one the initialize test expects to survive a
        // start.
        g_d3z.hardwareGuid = fakes::MakeGuid(0xABCD0123);
    }

    // A member rather than a local of Scribble, because g_d3z goes on pointing at these objects
    // after Scribble returns.
    FakeRecord record;
};

TEST_F(RecordLifecycle, InitializeReleasesTheLastSetUpAndResetsAllButTheKeptFields) {
    // Loading ahead of the start lets the handles and an entry point be noted now and compared
    // afterwards.
    ASSERT_EQ(D3ZLoadRuntime(), 0);
    const HMODULE ddraw = g_d3z.hDDraw, d3drm = g_d3z.hD3DRM;
    const auto create = g_d3z.pfnDirectDrawCreate;
    Scribble();

    int result = 0;
    const std::string out = DebugOutput([&] { result = D3ZInitialize(); });

    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, "D3Z:Direct3Z Initialize\n");
    // The whole log is compared, so any other logged call made on the fakes during the start would
    // fail here too, not just a wrong order.
    EXPECT_EQ(fakes::Log(), kReleaseOrder);

    // Loaded once: the libraries and entry points are the same.
    EXPECT_EQ(g_d3z.hDDraw, ddraw);
    EXPECT_EQ(g_d3z.hD3DRM, d3drm);
    EXPECT_EQ(g_d3z.pfnDirectDrawCreate, create);
    EXPECT_EQ(g_d3z.hardwareGuid, fakes::MakeGuid(0xABCD0123));

    // Everything else is as at process start, but for the default client size and depth.
    D3ZState expected = {};
    // The expectation starts zeroed and takes from the live record the values that cannot be known
    // beforehand. These fields therefore match by construction in the final comparison; the
    // library handles, one entry point and the identifier are checked on their own above.
    expected.hDDraw = g_d3z.hDDraw;
    expected.hD3DRM = g_d3z.hD3DRM;
    expected.pfnDirect3DRMCreate = g_d3z.pfnDirect3DRMCreate;
    expected.pfnColorGetGreen = g_d3z.pfnColorGetGreen;
    expected.pfnColorGetRed = g_d3z.pfnColorGetRed;
    expected.pfnColorGetBlue = g_d3z.pfnColorGetBlue;
    expected.pfnCreateColorRGB = g_d3z.pfnCreateColorRGB;
    expected.pfnDirectDrawCreate = g_d3z.pfnDirectDrawCreate;
    expected.pfnDirectDrawEnumerate = g_d3z.pfnDirectDrawEnumerate;
    expected.hardwareGuid = g_d3z.hardwareGuid;
    // Scribble left 1 by 2 at 32 bits, so these three numbers can only come from the start itself.
    expected.width = 640;
    expected.height = 480;
    expected.bitsPerPixel = 16;
    EXPECT_EQ(RecordDifferences(g_d3z, expected), std::vector<std::string>{});

    // A second start finds nothing to release.
    fakes::ClearLog();
    EXPECT_EQ(D3ZInitialize(), 1);
    EXPECT_TRUE(fakes::Log().empty());
}

// The load fails in a directory without the libraries, and the start must give up before it
// releases or resets anything. The fake objects stay installed and the scribbled values stay as
// they were.
TEST_F(RecordLifecycle, InitializeWithoutTheRuntimeFailsAndTouchesNothing) {
    QuibSetModuleDirectory(QUIB_FAKEDX_DIR "/none");
    Scribble();
    const D3ZState before = g_d3z;

    // Starts at 1 so that the 0 expected below must come from the call.
    int result = 1;
    const std::string out = DebugOutput([&] { result = D3ZInitialize(); });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "D3Z:Direct3Z Initialize\n");
    EXPECT_TRUE(fakes::Log().empty());
    EXPECT_EQ(RecordDifferences(g_d3z, before), std::vector<std::string>{});
}

TEST_F(RecordLifecycle, CleanupReleasesEverythingOnceAndKeepsTheWindowState) {
    Scribble();
    const D3ZState before = g_d3z;

    std::string out = DebugOutput([] { EXPECT_EQ(D3ZCleanup(), 1); });
    EXPECT_EQ(out, "D3Z:Direct3Z Cleanup\n");
    EXPECT_EQ(fakes::Log(), kReleaseOrder);
    // IUnknown is the common base of these interfaces, so pointers of eleven different types can
    // be checked in one loop.
    for (IUnknown* p : std::initializer_list<IUnknown*>{
             g_d3z.pDD, g_d3z.pD3D, g_d3z.pD3DRM, g_d3z.pPrimary, g_d3z.pBackBuffer, g_d3z.pZBuffer,
             g_d3z.pDesktopPalette, g_d3z.pClipper, g_d3z.pD3DDevice, g_d3z.pRMDevice,
             g_d3z.pViewport})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(g_d3z.bRenderingEnabled, 0);
    EXPECT_EQ(g_d3z.bWindowReady, 1);
    EXPECT_EQ(g_d3z.bHardwareDevice, 1);
    EXPECT_EQ(g_d3z.colorModel, (DWORD)D3DCOLOR_RGB);
    // Only the objects and the rendering flag changed.
    D3ZState expected = before;
    // Starting from the copy taken before the call and changing just these fields makes the
    // comparison fail if the clean-up touches anything else, such as the size or the device name.
    expected.pDD = nullptr;
    expected.pD3D = nullptr;
    expected.pD3DRM = nullptr;
    expected.pPrimary = nullptr;
    expected.pBackBuffer = nullptr;
    expected.pZBuffer = nullptr;
    expected.pDesktopPalette = nullptr;
    expected.pClipper = nullptr;
    expected.pD3DDevice = nullptr;
    expected.pRMDevice = nullptr;
    expected.pViewport = nullptr;
    expected.bRenderingEnabled = 0;
    EXPECT_EQ(RecordDifferences(g_d3z, expected), std::vector<std::string>{});

    // Twice is harmless: the line again, nothing released.
    fakes::ClearLog();
    out = DebugOutput([] { EXPECT_EQ(D3ZCleanup(), 1); });
    EXPECT_EQ(out, "D3Z:Direct3Z Cleanup\n");
    EXPECT_TRUE(fakes::Log().empty());
    // A count of -1 would mean that the second clean-up released an object again.
    EXPECT_EQ(record.dd.refs, 0);
    EXPECT_EQ(record.viewport.refs, 0);
}

// With no objects installed there is nothing to release, but the rendering flag must still drop to
// 0 while the window flag and the width stay.
TEST_F(RecordLifecycle, CleanupOfAnEmptyRecordChangesOnlyTheRenderingFlag) {
    g_d3z.bRenderingEnabled = 1;
    g_d3z.bWindowReady = 1;
    g_d3z.width = 800;
    D3ZState expected = g_d3z;
    expected.bRenderingEnabled = 0;
    DebugOutput([] { EXPECT_EQ(D3ZCleanup(), 1); });
    EXPECT_EQ(RecordDifferences(g_d3z, expected), std::vector<std::string>{});
}

// The two setters treat odd values differently, which is why both are tried with more than 0 and
// 1. Neither needs the runtime, so the plain RecordTest fixture is enough.
TEST_F(RecordTest, FlagSetters) {
    struct Case {
        int before, flag, after;
    };
    // A flag of 0 or 1 is stored, while 2 and -1 leave the earlier value: {0, 2, 0} stays off and
    // {1, 2, 1} stays on. Both rows are needed, since one alone could not tell "ignored" from
    // "forced to a fixed value".
    const Case cases[] = {{0, 1, 1}, {1, 0, 0}, {1, 1, 1}, {0, 2, 0}, {1, 2, 1}, {1, -1, 1}};
    for (const Case& c : cases) {
        g_d3z.bRenderingEnabled = c.before;
        EXPECT_EQ(D3ZEnableRendering(c.flag), 1);
        EXPECT_EQ(g_d3z.bRenderingEnabled, c.after) << c.before << " then " << c.flag;
    }
    // This setter stores its argument unchanged, so 7 is read back as 7 and not as 1.
    for (int flag : {1, 0, 7}) {
        EXPECT_EQ(D3ZPreferRGB(flag), 1);
        EXPECT_EQ(g_d3z.bPreferRGB, flag);
    }
}

}  // namespace
