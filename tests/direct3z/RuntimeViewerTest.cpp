// The rendering layer and the viewer's window on the real runtime, in this process: the device
// search against simulated hardware, what a resize rebuilds, and the runtime's live objects
// coming back to the same count however many resizes there are.
#include <cstdlib>

#include <quibtest.h>

#include "RenderTestSupport.h"
#include "app/Viewer.h"
#include "app/ViewerDlg.h"

using namespace rendertest;

namespace {

typedef long (*LiveObjectsFn)();
typedef void (*ReloadFn)();

template <class T>
T Entry(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class RealRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        TakeMessageBoxes();
        QuibSetModuleDirectory(QUIB_RUNTIME_DIR);
        g_d3z = D3ZState{};
        ASSERT_EQ(D3ZLoadRuntime(), 0);
        liveDD = Entry<LiveObjectsFn>(g_d3z.hDDraw, "QuibDDrawLiveObjects");
        liveRM = Entry<LiveObjectsFn>(g_d3z.hD3DRM, "QuibD3DRMLiveObjects");
        reloadDD = Entry<ReloadFn>(g_d3z.hDDraw, "QuibDDrawReloadSettings");
        ASSERT_TRUE(liveDD && liveRM && reloadDD);
        dlg = new CViewerDlg();
        ASSERT_TRUE(dlg->Create(CViewerDlg::IDD, NULL));
        hWnd = dlg->GetSafeHwnd();
    }
    void TearDown() override {
        if (::IsWindow(hWnd)) dlg->DestroyWindow();
        D3ZCleanup();
        unsetenv("QUIB_DDRAW_HW_DEVICES");
        reloadDD();
        theApp.m_pViewer = nullptr;
        QuibResetWindowState();
        QuibSetModuleDirectory(nullptr);
    }

    // The window objects and devices for the dialog, as the first set-up builds them.
    void BuildDevices() {
        ASSERT_EQ(D3ZInitialize(), 1);
        D3ZPreferRGB(1);
        ASSERT_EQ(CreateDirectDrawWin(hWnd), 1);
        ASSERT_EQ(D3ZCreateD3DRM(), 1);
    }
    DDSURFACEDESC ZBufferDesc() {
        DDSURFACEDESC d{};
        d.dwSize = sizeof(d);
        EXPECT_NE(g_d3z.pZBuffer, nullptr);
        if (g_d3z.pZBuffer) g_d3z.pZBuffer->GetSurfaceDesc(&d);
        return d;
    }
    void SimulateHardware(const char* devices) {
        setenv("QUIB_DDRAW_HW_DEVICES", devices, 1);
        reloadDD();
    }

    LiveObjectsFn liveDD = nullptr, liveRM = nullptr;
    ReloadFn reloadDD = nullptr;
    CViewerDlg* dlg = nullptr;  // deletes itself with its window
    HWND hWnd = nullptr;
};

TEST_F(RealRuntime, HardwareDeviceThenSoftwareAfterAResizeWithTheFlagKept) {
    SimulateHardware("Quib HAL:rgb:24+32");
    DebugOutput([this] { BuildDevices(); });
    EXPECT_STREQ(g_d3z.deviceName, "Quib HAL");
    EXPECT_EQ(g_d3z.bHardwareDevice, 1);
    EXPECT_EQ(g_d3z.colorModel, (DWORD)D3DCOLOR_RGB);
    DDSURFACEDESC z = ZBufferDesc();
    EXPECT_EQ(z.dwZBufferBitDepth, 24u);
    EXPECT_TRUE(z.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
    // The hardware quality preset.
    ASSERT_NE(g_d3z.pRMDevice, nullptr);
    EXPECT_EQ(g_d3z.pRMDevice->GetQuality(), (D3DRMRENDERQUALITY)D3DRMRENDER_GOURAUD);
    EXPECT_EQ(g_d3z.pRMDevice->GetShades(), 16u);

    // A resize asks for the mono model, which the device does not offer: software, with the
    // hardware flag and so the hardware preset kept.
    const std::string out = DebugOutput([this] { EXPECT_EQ(D3ZResizeWindow(hWnd, 10, 20), 1); });
    EXPECT_NE(out.find("D3Z:Created Direct3DDevice with MMX(HEL)\n"), std::string::npos) << out;
    EXPECT_EQ(g_d3z.colorModel, (DWORD)D3DCOLOR_MONO);
    EXPECT_STREQ(g_d3z.deviceName, "MMX HEL Driver");
    EXPECT_EQ(g_d3z.bHardwareDevice, 1);
    z = ZBufferDesc();
    EXPECT_EQ(z.dwZBufferBitDepth, 16u);
    EXPECT_TRUE(z.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    ASSERT_NE(g_d3z.pRMDevice, nullptr);
    EXPECT_EQ(g_d3z.pRMDevice->GetQuality(), (D3DRMRENDERQUALITY)D3DRMRENDER_GOURAUD);
    EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(RealRuntime, SoftwareDeviceGetsTheSoftwarePreset) {
    DebugOutput([this] { BuildDevices(); });
    EXPECT_STREQ(g_d3z.deviceName, "MMX HEL Driver");
    EXPECT_EQ(g_d3z.bHardwareDevice, 0);
    EXPECT_EQ(ZBufferDesc().dwZBufferBitDepth, 16u);
    ASSERT_NE(g_d3z.pRMDevice, nullptr);
    EXPECT_EQ(g_d3z.pRMDevice->GetQuality(), (D3DRMRENDERQUALITY)D3DRMRENDER_FLAT);
    EXPECT_EQ(g_d3z.pRMDevice->GetShades(), 32u);
    EXPECT_EQ(g_d3z.pRMDevice->GetBufferCount(), 2u);
}

TEST_F(RealRuntime, ClientRectangleFollowsTheWindowAndCleanupKeepsTheWindowReady) {
    DebugOutput([this] { BuildDevices(); });
    const RECT before = g_d3z.clientRect;
    const int width = g_d3z.width, height = g_d3z.height;
    RECT window{};
    ::GetWindowRect(hWnd, &window);
    ::SetWindowPos(hWnd, NULL, window.left + 40, window.top + 30, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(D3ZMoveWindow(hWnd), 1);
    EXPECT_EQ(g_d3z.clientRect.left, before.left + 40);
    EXPECT_EQ(g_d3z.clientRect.top, before.top + 30);
    EXPECT_EQ(g_d3z.width, width);
    EXPECT_EQ(g_d3z.height, height);

    DebugOutput([] { D3ZCleanup(); });
    EXPECT_EQ(g_d3z.pBackBuffer, nullptr);
    EXPECT_EQ(g_d3z.bWindowReady, 1);
    // A resize now rebuilds the window objects only: no Retained Mode object, so no devices.
    DebugOutput([this] { EXPECT_EQ(D3ZResizeWindow(hWnd, 1, 1), 1); });
    EXPECT_NE(g_d3z.pPrimary, nullptr);
    EXPECT_NE(g_d3z.pBackBuffer, nullptr);
    EXPECT_NE(g_d3z.pClipper, nullptr);
    EXPECT_EQ(g_d3z.pZBuffer, nullptr);
    EXPECT_EQ(g_d3z.pD3DDevice, nullptr);
}

// The viewer's own frames and resizes, through its window's handlers.
TEST_F(RealRuntime, ManyResizesLeaveTheSameLiveObjects) {
    DebugOutput([this] { dlg->RenderFrame(); });
    ASSERT_EQ(dlg->m_bNeedSetup, 0);
    for (int i = 0; i < 4; i++) {
        EXPECT_NE(dlg->m_tex[i].hTexture, 0u) << i;
        EXPECT_NE(dlg->m_tex[i].hMaterial, 0u) << i;
    }
    ASSERT_NE(dlg->m_pCamera, nullptr);
    ASSERT_NE(dlg->m_pBgMaterial, nullptr);
    const long dd = liveDD(), rm = liveRM();
    EXPECT_GT(dd, 0);
    EXPECT_GT(rm, 0);

    RECT window{};
    ::GetWindowRect(hWnd, &window);
    for (int n = 0; n < 12; n++) {
        // Every size differs from the one before, so that each is a size change.
        const int w = window.right - window.left + (n % 2 + 1) * 17;
        const int h = window.bottom - window.top + (n % 3) * 23;
        DebugOutput([&] {
            ::SetWindowPos(hWnd, NULL, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        // The size handler let go of the textures and asked for a set-up.
        EXPECT_EQ(dlg->m_bNeedSetup, 1) << n;
        for (int i = 0; i < 4; i++) EXPECT_EQ(dlg->m_tex[i].pTexSurface, nullptr) << n << " " << i;

        DebugOutput([this] { dlg->RenderFrame(); });
        EXPECT_EQ(dlg->m_bNeedSetup, 0);
        EXPECT_EQ(liveDD(), dd) << "after resize " << n;
        EXPECT_EQ(liveRM(), rm) << "after resize " << n;
        RECT client{};
        ::GetClientRect(hWnd, &client);
        EXPECT_EQ(g_d3z.width, client.right);
        EXPECT_EQ(g_d3z.height, client.bottom);
    }
    EXPECT_TRUE(TakeMessageBoxes().empty());
}

}  // namespace
