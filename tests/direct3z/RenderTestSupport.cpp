/*
 * Runs the rendering-layer tests on a headless screen and gives them ways to see what the code
 * did. A global gtest environment installs the backend; its observer stores the text of a message
 * box in a shared list, prints it to standard error and sets a flag, and its driver answers the
 * box at a later wait. TakeMessageBoxes empties that list and DebugOutput captures standard error,
 * while FakeRecord fills the global g_d3z and RecordTest resets it around each test.
 */
#include "RenderTestSupport.h"

#include <cstdio>
#include <cstring>

#include <windows.h>

#include "backend/headless/HeadlessBackend.h"
#include "res/Resources.h"

namespace rendertest {

namespace {

// Made on first use, so the list does not depend on the order in which static objects are built.
std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

// A 640 x 480 screen for the whole run, with the program's resources registered as its entry
// point registers them; a box that opens is closed with OK at the next wait.
class HeadlessScreen : public ::testing::Environment {
public:
    void SetUp() override {
        QuibRegisterResources(&g_resources);
        backend_.SetMessageBoxObserver([this](const char*, const char* text) {
            Boxes().push_back(text);
            // Also where a test of a dying process can see it.
            std::fprintf(stderr, "messagebox: %s\n", text);
            pending_ = true;
        });
        // The flag stays set while no window is active, so a box that is not up yet is answered at
        // a later wait. It is cleared after one OK, so that no further window is sent the command.
        backend_.SetDriver([this](DWORD) {
            if (!pending_) return;
            if (HWND box = GetActiveWindow()) {
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                pending_ = false;
            }
        });
        platform::backend::SetBackend(&backend_);
    }
    void TearDown() override { platform::backend::SetBackend(nullptr); }

private:
    platform::backend::headless::HeadlessBackend backend_{{640, 480, 32}};
    bool pending_ = false;
};

// This initializer registers the environment before gtest runs the tests. gtest owns the object
// and deletes it.
const auto* const kScreen = ::testing::AddGlobalTestEnvironment(new HeadlessScreen);

}  // namespace

std::vector<std::string> TakeMessageBoxes() {
    std::vector<std::string> out;
    out.swap(Boxes());
    return out;
}

// gtest allows one capture of standard error at a time, so the code passed in must not call
// DebugOutput itself.
std::string DebugOutput(const std::function<void()>& code) {
    ::testing::internal::CaptureStderr();
    code();
    return ::testing::internal::GetCapturedStderr();
}

std::vector<std::string> RecordDifferences(const D3ZState& a, const D3ZState& b) {
    std::vector<std::string> out;
// Raw bytes are compared, so a pointer field differs when its address does, whatever it points at.
// A field of D3ZState that is not listed below is never reported.
#define D3Z_FIELD(f) \
    if (std::memcmp(&a.f, &b.f, sizeof(a.f)) != 0) out.push_back(#f)
    D3Z_FIELD(pDD);
    D3Z_FIELD(pD3D);
    D3Z_FIELD(pD3DRM);
    D3Z_FIELD(pD3DRMBase);
    D3Z_FIELD(pPrimary);
    D3Z_FIELD(pBackBuffer);
    D3Z_FIELD(pZBuffer);
    D3Z_FIELD(pDesktopPalette);
    D3Z_FIELD(desktopPaletteEntries);
    D3Z_FIELD(pClipper);
    D3Z_FIELD(pD3DDevice);
    D3Z_FIELD(pRMDevice);
    D3Z_FIELD(pViewport);
    D3Z_FIELD(deviceName);
    D3Z_FIELD(colorModel);
    D3Z_FIELD(clientRect);
    D3Z_FIELD(bHardwareDevice);
    D3Z_FIELD(bPreferRGB);
    D3Z_FIELD(bRenderingEnabled);
    D3Z_FIELD(bWindowReady);
    D3Z_FIELD(bResizing);
    D3Z_FIELD(fatalText);
    D3Z_FIELD(width);
    D3Z_FIELD(height);
    D3Z_FIELD(bitsPerPixel);
    D3Z_FIELD(hWnd);
    D3Z_FIELD(bEnumDone);
    D3Z_FIELD(hDDraw);
    D3Z_FIELD(hD3DRM);
    D3Z_FIELD(pfnDirect3DRMCreate);
    D3Z_FIELD(pfnColorGetGreen);
    D3Z_FIELD(pfnColorGetRed);
    D3Z_FIELD(pfnColorGetBlue);
    D3Z_FIELD(pfnCreateColorRGB);
    D3Z_FIELD(pfnDirectDrawCreate);
    D3Z_FIELD(pfnDirectDrawEnumerate);
    D3Z_FIELD(hardwareGuid);
#undef D3Z_FIELD
    return out;
}

FakeRecord::FakeRecord() {
    dd.Answer(IID_IDirect3D2, &d3d);
    backBuffer.desc.dwWidth = 640;
    backBuffer.desc.dwHeight = 480;
}

// Stores plain addresses with no AddRef, so the FakeRecord must outlive their use: g_d3z has to be
// cleared or cleaned up before it goes.
void FakeRecord::Install() {
    g_d3z.pDD = &dd;
    g_d3z.pD3D = &d3d;
    g_d3z.pD3DRM = &rm;
    g_d3z.pPrimary = &primary;
    g_d3z.pBackBuffer = &backBuffer;
    g_d3z.pZBuffer = &zBuffer;
    g_d3z.pDesktopPalette = &palette;
    g_d3z.pClipper = &clipper;
    g_d3z.pD3DDevice = &device;
    g_d3z.pRMDevice = &rmDevice;
    g_d3z.pViewport = &viewport;
}

void RecordTest::SetUp() {
    // The reset comes first so that anything it logs is wiped before the test reads the log.
    D3ZResetRecord();
    fakes::ClearLog();
    TakeMessageBoxes();
}

void RecordTest::TearDown() { D3ZResetRecord(); }

}  // namespace rendertest
