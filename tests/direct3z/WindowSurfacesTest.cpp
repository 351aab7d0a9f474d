// Building and rebuilding the window objects: which surfaces are asked for and how, the colour
// model wanted of the 3D device, and what a resize does before and after a build.
#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

// The DirectDraw object that CreateFakeDirectDraw hands out next. The entry point is a plain
// function pointer and can carry no state of its own, so the fixture passes the object through
// this global.
fakes::FakeDirectDraw* g_nextDD = nullptr;

HRESULT WINAPI CreateFakeDirectDraw(GUID* driver, LPDIRECTDRAW* dd, IUnknown* outer) {
    // A driver or outer argument changes the logged text, so the exact call lists below also check
    // that both were null.
    fakes::Log().push_back(std::string("DirectDrawCreate") + (driver || outer ? " with args" : ""));
    // The caller receives a reference of its own, as from the real entry point. Releasing the
    // record's pointer then leaves the fixture's own reference to dd in place.
    g_nextDD->AddRef();
    *dd = g_nextDD;
    return DD_OK;
}

class WindowSurfaces : public RecordTest {
protected:
    void SetUp() override {
        // The base class comes first because it empties the record; an entry point stored before
        // that would be lost.
        RecordTest::SetUp();
        g_nextDD = &dd;
        g_d3z.pfnDirectDrawCreate = CreateFakeDirectDraw;
    }
    void TearDown() override {
        g_nextDD = nullptr;
        RecordTest::TearDown();
    }

    fakes::FakeDirectDraw dd{"DD"};
};

TEST_F(WindowSurfaces, ResizeBeforeAnyBuildOnlyNotesTheWindow) {
    HWND window = reinterpret_cast<HWND>(0x4242);
    // Starts at a value other than the expected 0, so that the 0 has to come from the call.
    int result = -1;
    const std::string out = DebugOutput([&] { result = D3ZResizeWindow(window, 800, 600); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "D3Z:Resize Window\n");
    EXPECT_EQ(g_d3z.hWnd, window);
    EXPECT_TRUE(fakes::Log().empty());
    EXPECT_EQ(g_d3z.bWindowReady, 0);
}

TEST_F(WindowSurfaces, BuildAsksForAPrimaryAndAVideoMemoryBackBufferOfTheClientSize) {
    const std::string out = DebugOutput([] { EXPECT_EQ(CreateDirectDrawWin(NULL), 1); });
    // The build runs a cleanup of its own. The record holds no objects yet, so no release shows up
    // in the call list below.
    EXPECT_EQ(out, "D3Z:CreateDirectDrawWin\nD3Z:Direct3Z Cleanup\n");

    // The driver's capabilities are read before any surface exists, and the clipper goes to
    // Surface1, the first surface made, which is the primary.
    const std::vector<std::string> calls = {
        "DirectDrawCreate", "DD.GetCaps",       "DD.SetCooperativeLevel 8", "DD.CreateSurface",
        "DD.CreateSurface", "DD.CreateClipper", "Clipper.SetHWnd",          "Surface1.SetClipper",
    };
    EXPECT_EQ(fakes::Log(), calls);
    ASSERT_EQ(dd.surfaces.size(), 2u);
    const DDSURFACEDESC& primary = dd.surfaces[0]->desc;
    const DDSURFACEDESC& back = dd.surfaces[1]->desc;
    EXPECT_EQ(primary.dwSize, 108u);
    EXPECT_EQ(primary.dwFlags, 0x1u);
    EXPECT_EQ(primary.ddsCaps.dwCaps, 0x200u);
    EXPECT_EQ(back.dwSize, 108u);
    // 0x7 is the caps, height and width flags together (1 + 2 + 4); the primary gives caps alone,
    // since its size is that of the display.
    EXPECT_EQ(back.dwFlags, 0x7u);
    // 0x4000 (video memory) + 0x2000 (3D device) + 0x40 (offscreen plain).
    EXPECT_EQ(back.ddsCaps.dwCaps, 0x6040u);
    EXPECT_EQ(back.dwWidth, (DWORD)g_d3z.width);
    EXPECT_EQ(back.dwHeight, (DWORD)g_d3z.height);

    EXPECT_EQ(g_d3z.pDD, &dd);
    EXPECT_EQ(g_d3z.pPrimary, dd.surfaces[0].get());
    EXPECT_EQ(g_d3z.pBackBuffer, dd.surfaces[1].get());
    EXPECT_EQ(g_d3z.pClipper, dd.clippers[0].get());
    EXPECT_EQ(g_d3z.bWindowReady, 1);
}

struct ModelCase {
    int preferRGB;
    DWORD caps, surfaceCaps;
    D3DCOLORMODEL model;
};

TEST_F(WindowSurfaces, ColourModelFollowsThePreferenceUnlessTheDriverTexturesIn3D) {
    // With no preference for RGB, one capability bit alone still gives mono; only DDCAPS_3D and
    // DDSCAPS_TEXTURE together turn the 0 of the last row into RGB.
    const ModelCase cases[] = {
        {1, 0, 0, D3DCOLOR_RGB},
        {0, 0, 0, D3DCOLOR_MONO},
        {0, DDCAPS_3D, 0, D3DCOLOR_MONO},
        {0, 0, DDSCAPS_TEXTURE, D3DCOLOR_MONO},
        {0, DDCAPS_3D, DDSCAPS_TEXTURE, D3DCOLOR_RGB},
    };
    for (const ModelCase& c : cases) {
        // Starts from empty capabilities in each round, so that no bit of the previous row is left
        // in the same fake.
        dd.driverCaps = DDCAPS{};
        dd.driverCaps.dwSize = sizeof(DDCAPS);
        dd.driverCaps.dwCaps = c.caps;
        dd.driverCaps.ddsCaps.dwCaps = c.surfaceCaps;
        g_d3z.bPreferRGB = c.preferRGB;
        g_d3z.colorModel = 0xDEAD;  // not what the case before left
        DebugOutput([] { CreateDirectDrawWin(NULL); });
        EXPECT_EQ(g_d3z.colorModel, c.model)
            << c.preferRGB << " " << c.caps << " " << c.surfaceCaps;
    }
}

TEST_F(WindowSurfaces, ResizeAfterCleanupRebuildsTheWindowObjectsButNoDevices) {
    // RGB is preferred here, yet the resize must end with the mono model: a rebuild does not
    // follow the preference as a first build does.
    g_d3z.bPreferRGB = 1;
    DebugOutput([] { CreateDirectDrawWin(NULL); });
    DebugOutput([] { D3ZCleanup(); });
    fakes::ClearLog();
    // The fake keeps the surfaces it has made even after their release, so the new ones are found
    // by position: with 2 from the first build, the resize adds Surface3 and Surface4, and the
    // clipper goes to Surface3.
    const size_t before = dd.surfaces.size();

    int result = 0;
    const std::string out = DebugOutput([&] { result = D3ZResizeWindow(NULL, 800, 600); });
    EXPECT_EQ(result, 1);
    // Put together after the call, because the line reports the size the rebuild stored in the
    // record beside the two parameters.
    const std::string size = " D3z:" + std::to_string(g_d3z.width) + "," +
                             std::to_string(g_d3z.height) + " - param 800,600 \n";
    EXPECT_EQ(out, "D3Z:Resize Window\n" + size);

    // Unlike the first build, there is no GetCaps call between creating the object and setting the
    // cooperative level.
    const std::vector<std::string> calls = {
        "DirectDrawCreate",
        "DD.SetCooperativeLevel 8",
        "DD.CreateSurface",
        "DD.CreateSurface",
        "DD.CreateClipper",
        "Clipper.SetHWnd",
        "Surface" + std::to_string(before + 1) + ".SetClipper",
    };
    EXPECT_EQ(fakes::Log(), calls);
    ASSERT_EQ(dd.surfaces.size(), before + 2);
    // DirectDraw places the new back buffer; the device search will ask for the mono model.
    EXPECT_EQ(dd.surfaces[before + 1]->desc.ddsCaps.dwCaps, 0x2040u);
    EXPECT_EQ(dd.surfaces[before + 1]->desc.dwFlags, 0x7u);
    EXPECT_EQ(g_d3z.colorModel, (DWORD)D3DCOLOR_MONO);
    EXPECT_EQ(g_d3z.pZBuffer, nullptr);
    EXPECT_EQ(g_d3z.pD3DDevice, nullptr);
    EXPECT_EQ(g_d3z.bResizing, 0);
}

TEST_F(WindowSurfaces, ResizeReleasesAllButRetainedModeAndRebuildsTheDevices) {
    FakeRecord record;
    record.Install();
    // Stands in for an earlier build; a resize with no build behind it only notes the window and
    // returns 0.
    g_d3z.bWindowReady = 1;
    g_d3z.bRenderingEnabled = 1;
    // The rebuild is to get the fixture's dd, not record.dd. Both log under the name DD, so the
    // DD.Release expected below is that of the old object.
    g_d3z.pfnDirectDrawCreate = CreateFakeDirectDraw;
    // The rebuilt DirectDraw object gives a Direct3D whose software device can be made.
    fakes::FakeD3D d3d{"NewD3D"};
    dd.Answer(IID_IDirect3D2, &d3d);

    const std::string out = DebugOutput([] { D3ZResizeWindow(NULL, 320, 200); });
    // Objects go before the ones they were made from: the viewport and devices first, the
    // DirectDraw object last.
    const std::vector<std::string> releases = {
        "Viewport.Release",       "RMDevice.Release", "Device.Release",     "D3D.Release",
        "DesktopPalette.Release", "ZBuffer.Release",  "BackBuffer.Release", "Clipper.Release",
        "Primary.Release",        "DD.Release",
    };
    const auto log = fakes::Log();
    ASSERT_GE(log.size(), releases.size());
    // Only the start of the log is compared, since the calls of the rebuild follow the releases.
    // The size check above keeps the end iterator inside the log.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + releases.size()), releases);
    EXPECT_EQ(record.rm.refs, 1) << "the Retained Mode object survives";
    EXPECT_EQ(g_d3z.pD3DRM, &record.rm);
    EXPECT_NE(out.find("D3Z:CreateD3DRM\n"), std::string::npos);
    ASSERT_FALSE(d3d.created.empty());
    // The first device asked for is the MMX one, in line with the mono model a resize wants.
    EXPECT_EQ(d3d.created[0], IID_IDirect3DMMXDevice);
    EXPECT_EQ(g_d3z.pViewport, nullptr) << "the next set-up makes the viewport";
    EXPECT_EQ(g_d3z.bRenderingEnabled, 1);
    EXPECT_EQ(g_d3z.bResizing, 0);
    // What was rebuilt belongs to the record now; let go of it before the fakes go.
    DebugOutput([] { D3ZCleanup(); });
}

}  // namespace
