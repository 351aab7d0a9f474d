// The fatal paths of the program: each failure the driver settings can cause, the message boxes
// it shows in order, and exit code 1.
#include <filesystem>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;
namespace fs = std::filesystem;

namespace {

const std::string kSetUpFailed = "DirectXの初期化に失敗しました";

struct FatalCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> boxes;
};

TEST(Fatal, EachFailureShowsItsMessageAndEndsWithCodeOne) {
    const FatalCase cases[] = {
        {"a back buffer without video memory",
         {{"QUIB_DDRAW_VIDMEM", "64K"}},
         {"DirectDraw Error "
          "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください"}},
        {"a lost primary at the copy to the screen",
         {{"QUIB_DDRAW_FAIL", "IDirectDrawSurface::Blt:1+:0x887601C2"}},
         {"DirectDraw Error DDERR_SURFACELOST"}},
        {"a failure code nobody names",
         {{"QUIB_DDRAW_FAIL", "SetCooperativeLevel:1:0x12345678"}},
         {"DirectDraw Error Unknown Error"}},
        {"no DirectDraw object",
         {{"QUIB_DDRAW_FAIL", "DirectDrawCreate:1:0x88760233"}},
         {"DirectDraw Error DDERR_NODIRECTDRAWHW"}},
        {"Direct3DRMCreate failing: its own box, then the set-up's",
         {{"QUIB_D3DRM_FAIL", "Direct3DRMCreate:1:0x80004005"}},
         {"IDirect3DRMの取得に失敗しました", kSetUpFailed}},
        {"no IDirect3DRM2",
         {{"QUIB_D3DRM_FAIL", "IDirect3DRM2::QueryInterface:1:0x80004002"}},
         {"IDirect3DRM2の取得に失敗しました。DirectX5以上がインストールされているか確認してください"
          "。",
          kSetUpFailed}},
        {"no software device",
         {{"QUIB_DDRAW_NO_MMX", "1"},
          {"QUIB_DDRAW_FAIL", "IDirect3D2::CreateDevice:1+:0x887602C1"}},
         {"Direct3DDeviceの生成に失敗しました", kSetUpFailed}},
        {"no Z-buffer",
         {{"QUIB_DDRAW_FAIL", "CreateSurface:3:0x8876017C"}},
         {"Zバッファの生成に失敗しました", kSetUpFailed}},
        {"the Retained Mode viewport",
         {{"QUIB_D3DRM_FAIL", "CreateViewport:1:0x88760316"}},
         {"Direct3D-RM Error : D3DRMERR_BADVALUE"}},
        {"the Retained Mode device",
         {{"QUIB_D3DRM_FAIL", "CreateDeviceFromD3D:1:0x12345678"}},
         {"Direct3D-RM Error : Unknown Error"}},
        {"the scene frame: the set-up stops rather than use a missing object",
         {{"QUIB_D3DRM_FAIL", "CreateFrame:1:0x8876030F"}},
         {kSetUpFailed}},
        {"the camera frame: likewise",
         {{"QUIB_D3DRM_FAIL", "CreateFrame:2:0x8876030F"}},
         {kSetUpFailed}},
        {"the camera's position: likewise",
         {{"QUIB_D3DRM_FAIL", "IDirect3DRMFrame2::SetPosition:1:0x88760316"}},
         {kSetUpFailed}},
        {"the background material: likewise",
         {{"QUIB_DDRAW_FAIL", "IDirect3D2::CreateMaterial:5:0x887602EE"}},
         {kSetUpFailed}},
        {"the background's description: likewise",
         {{"QUIB_DDRAW_FAIL", "IDirect3DMaterial2::SetMaterial:5:0x80004005"}},
         {kSetUpFailed}},
        {"the background's handle: likewise",
         {{"QUIB_DDRAW_FAIL", "IDirect3DMaterial2::GetHandle:5:0x80004005"}},
         {kSetUpFailed}},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = RunViewer(Launch{"frames 1\n", {}, c.env});
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(o.MessageBoxes(), c.boxes) << o.err;
        fs::remove_all(o.folder);
    }
}

// Without the runtime libraries beside it the program never gets to its window objects.
TEST(Fatal, AMissingRuntimeLibraryShowsTheSetUpsBoxOnly) {
    const std::string folder = NewFolder();
    const fs::path exe = fs::path(folder) / "quib-headless";
    fs::copy_file(QUIB_HEADLESS, exe);
    for (const auto& entry : fs::directory_iterator(fs::path(QUIB_HEADLESS).parent_path())) {
        const std::string name = entry.path().filename().string();
        // Everything the program links, but not the two libraries it loads by name.
        if (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos &&
            name.rfind("libddraw", 0) != 0 && name.rfind("libd3drm", 0) != 0)
            fs::create_symlink(entry.path(), fs::path(folder) / name);
    }
    const Outcome o = RunViewer(Launch{"frames 1\n", {}, {}, folder, exe.string()});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(o.MessageBoxes(), std::vector<std::string>{kSetUpFailed});
    EXPECT_EQ(o.Count("D3Z:Direct3Z Initialize\n"), 1);
    EXPECT_EQ(o.Count("D3Z:CreateDirectDrawWin\n"), 0);
    // The window was destroyed on the way out: its clean-up ran.
    EXPECT_EQ(o.Count("D3Z:Direct3Z Cleanup\n"), 1);
    fs::remove_all(folder);
}

}  // namespace
