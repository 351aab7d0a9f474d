// The fatal paths of the program: each failure the driver settings can cause, the message boxes
// it shows in order, and exit code 1.
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "ElfFile.h"
#include "ViewerRun.h"

using namespace viewertest;
namespace fs = std::filesystem;

namespace {

// Where this box appears in the tables below it comes last, after any box naming the object that
// could not be had. The failures reported as "DirectDraw Error" or "Direct3D-RM Error" end the
// program without it.
const std::string kSetUpFailed = "DirectXの初期化に失敗しました";

// One way to make the program fail, with the boxes that must result. The exit code is not a field,
// because the loop expects 1 for the whole table.
struct FatalCase {
    const char* what;
    // Variable and value pairs for the child's environment. It is a list because a case can need
    // two: the software device case sets QUIB_DDRAW_NO_MMX as well as the failing call.
    std::vector<std::pair<std::string, std::string>> env;
    // Compared as a whole vector, so a missing, extra or reordered box fails the test, as does a
    // changed character in the text.
    std::vector<std::string> boxes;
};

TEST(Fatal, EachFailureShowsItsMessageAndEndsWithCodeOne) {
    // A failure reads as method, which call of it, then the code returned:
    // "CreateFrame:2:0x8876030F" lets the first CreateFrame (the scene) through and fails the
    // second (the camera). "1+" fails the first call and those after it. The numbers follow the
    // program's order of creation, so CreateSurface:3 is the Z-buffer only while the primary and
    // the back buffer come before it. A new call placed earlier in the set-up shifts these
    // numbers.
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
        // The checks below carry on after a mismatch, so the trace is what tells which case a
        // failure belongs to.
        SCOPED_TRACE(c.what);
        // Launch is filled by position: script, arguments, environment. The script asks for one
        // frame, yet these failures must end the run with code 1.
        const Outcome o = RunViewer(Launch{"frames 1\n", {}, c.env});
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(o.MessageBoxes(), c.boxes) << o.err;
        // The run's folder is left for the caller to delete. The checks above are EXPECT and not
        // ASSERT, so a mismatch still reaches this line.
        fs::remove_all(o.folder);
    }
}

// Without the runtime libraries beside it the program never gets to its window objects.
TEST(Fatal, AMissingRuntimeLibraryShowsTheSetUpsBoxOnly) {
    const std::string folder = NewFolder();
    // The program must sit in a folder that lacks the two libraries, so it is copied out of the
    // build folder instead of being run from there.
    const fs::path exe = fs::path(folder) / "quib-headless";
    fs::copy_file(QUIB_HEADLESS, exe);
    for (const auto& entry : fs::directory_iterator(fs::path(QUIB_HEADLESS).parent_path())) {
        // The test on this name takes a "lib" prefix with ".so" anywhere after it, so versioned
        // names such as libx.so.1 are linked too. The two exclusions are also prefix tests and
        // leave out versioned names of those libraries as well.
        const std::string name = entry.path().filename().string();
        // Everything the program links, but not the two libraries it loads by name.
        if (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos &&
            name.rfind("libddraw", 0) != 0 && name.rfind("libd3drm", 0) != 0)
            fs::create_symlink(entry.path(), fs::path(folder) / name);
    }
    // The fourth and fifth members give the prepared folder and the copied program to run in place
    // of the usual ones.
    const Outcome o = RunViewer(Launch{"frames 1\n", {}, {}, folder, exe.string()});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(o.MessageBoxes(), std::vector<std::string>{kSetUpFailed});
    // Together with the zero count below, this pins where the run stops: after the set-up has
    // begun and before DirectDraw is created.
    EXPECT_EQ(o.Count("D3Z:Direct3Z Initialize\n"), 1);
    EXPECT_EQ(o.Count("D3Z:CreateDirectDrawWin\n"), 0);
    // The window was destroyed on the way out: its clean-up ran.
    EXPECT_EQ(o.Count("D3Z:Direct3Z Cleanup\n"), 1);
    fs::remove_all(folder);
}

// A runtime library cut short (a broken copy, a full disk at install) is a library that cannot
// be loaded: the set-up's box and exit code 1, as for a missing one, never a crash inside the
// loader. Cut after what the loader maps, it still loads and the program runs.
TEST(Fatal, ATruncatedRuntimeLibraryShowsTheSetUpsBoxOnly) {
    const fs::path built = fs::path(QUIB_HEADLESS).parent_path();
    for (const char* library : {"libd3drm.so", "libddraw.so"}) {
        // Used as the length up to which the file must be whole for the loader: a copy cut exactly
        // here must load, and one byte less must not.
        const std::uintmax_t loaded = quibtest::LoadedEnd((built / library).string());
        // Guards the arithmetic below. The type is unsigned, so loaded - 1 would wrap round at
        // zero; and above 20000 the half is at least 10000, which keeps the four lengths distinct
        // and in rising order.
        ASSERT_GT(loaded, 20000u) << library;
        // For a loaded end of 60000 the lengths are 1000, 30000, 59999 and 60000. The last two
        // differ by one byte and hold the boundary between failing and running. The first is
        // spelled as std::uintmax_t because the braced list needs one type throughout.
        for (const std::uintmax_t length : {std::uintmax_t{1000}, loaded / 2, loaded - 1, loaded}) {
            SCOPED_TRACE(std::string(library) + " cut at " + std::to_string(length) + " bytes of " +
                         std::to_string(loaded) + " loaded");
            const std::string folder = NewFolder();
            const fs::path exe = fs::path(folder) / "quib-headless";
            fs::copy_file(QUIB_HEADLESS, exe);
            for (const auto& entry : fs::directory_iterator(built)) {
                const std::string name = entry.path().filename().string();
                // The name is compared whole, so only the library under test is left out. The
                // other runtime library is linked intact, and a failure can then come only from
                // the cut one.
                if (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos &&
                    name != library)
                    fs::create_symlink(entry.path(), fs::path(folder) / name);
            }
            // This has to be a real copy: resizing through a symbolic link would cut the library
            // in the build folder and break the later runs.
            fs::copy_file(built / library, fs::path(folder) / library);
            fs::resize_file(fs::path(folder) / library, length);
            // In a child killed after a minute, as every run here.
            const Outcome o = RunViewer(Launch{"frames 1\n", {}, {}, folder, exe.string()});
            // Only the full loaded length may succeed, and then with no box at all; the three
            // shorter ones must look just like a missing library.
            if (length == loaded) {
                EXPECT_EQ(o.exitCode, 0) << o.err;
                EXPECT_EQ(o.MessageBoxes(), std::vector<std::string>{}) << o.err;
            } else {
                EXPECT_EQ(o.exitCode, 1) << o.err;
                EXPECT_EQ(o.MessageBoxes(), std::vector<std::string>{kSetUpFailed}) << o.err;
                EXPECT_EQ(o.Count("D3Z:CreateDirectDrawWin\n"), 0);
            }
            fs::remove_all(folder);
        }
    }
}

// A call that answers OK without giving its object takes the path of its failure: the same
// boxes, debugger lines, exit code and picture as when it fails with a code that has no name
// (the driver settings answer either way without doing anything; "null" is the success).
struct NullCase {
    const char* what;
    std::string variable;  // QUIB_DDRAW_FAIL or QUIB_D3DRM_FAIL
    std::string call;      // Method:N
    // Settings that both runs of the case share, such as a simulated hardware device; empty for
    // the plain software set-up.
    Settings more;
    std::vector<std::string> args;
    // Zero means the program carries on without the object, and then the two pictures are compared
    // as well.
    int exitCode;
    std::vector<std::string> boxes;
};

// Each case runs the program twice. The run with the empty success is checked against the table,
// and the run with the failure against the first run, so the table states its expectations once.
TEST(Fatal, ASuccessWithoutItsObjectTakesThePathOfAFailure) {
    const std::string dd = "QUIB_DDRAW_FAIL", rm = "QUIB_D3DRM_FAIL";
    // The value gives the device's name, its colour model and its Z-buffer depth. With it the
    // first CreateDevice call is for the hardware device, whose loss is fatal, whereas without it
    // that call is for the MMX device, which the RGB device can replace.
    const Settings hardware = {{"QUIB_DDRAW_HW_DEVICES", "Quib HAL:rgb:16"}};
    // The same device with palettized textures, so that the fifth CreateSurface call makes the
    // system-memory copy of a palettized texture.
    const Settings hardwarePal8 = {{"QUIB_DDRAW_HW_DEVICES", "Quib HAL:rgb:16"},
                                   {"QUIB_DDRAW_TEXTURE_FORMATS", "pal8"}};
    const std::vector<std::string> unnamed = {"DirectDraw Error Unknown Error"};
    const std::vector<std::string> rmUnnamed = {"Direct3D-RM Error : Unknown Error"};
    const NullCase cases[] = {
        {"DirectDrawCreate", dd, "DirectDrawCreate:1", {}, {}, 1, unnamed},
        {"the primary surface", dd, "IDirectDraw::CreateSurface:1", {}, {}, 1, unnamed},
        {"the back buffer", dd, "IDirectDraw::CreateSurface:2", {}, {}, 1, unnamed},
        {"the clipper", dd, "IDirectDraw::CreateClipper:1", {}, {}, 1, unnamed},
        {"IDirect3D2 from DirectDraw",
         dd,
         "IDirectDraw::QueryInterface:1",
         {},
         {},
         1,
         {"Direct3D2インターフェイスの取得に失敗しました", kSetUpFailed}},
        {"the Z-buffer",
         dd,
         "IDirectDraw::CreateSurface:3",
         {},
         {},
         1,
         {"Zバッファの生成に失敗しました", kSetUpFailed}},
        {"the MMX device: the RGB device serves", dd, "IDirect3D2::CreateDevice:1", {}, {}, 0, {}},
        {"every software device",
         dd,
         "IDirect3D2::CreateDevice:1+",
         {},
         {},
         1,
         {"Direct3DDeviceの生成に失敗しました", kSetUpFailed}},
        {"the hardware device",
         dd,
         "IDirect3D2::CreateDevice:1",
         hardware,
         {},
         1,
         {"Direct3DDevice2の取得に失敗しました", kSetUpFailed}},
        {"a texture's surface: that texture stays empty",
         dd,
         "IDirectDraw::CreateSurface:4",
         {},
         {},
         0,
         {}},
        {"a texture's system-memory copy beside a hardware device",
         dd,
         "IDirectDraw::CreateSurface:5",
         hardware,
         {},
         0,
         {}},
        {"a palettized texture's system-memory copy beside a hardware device",
         dd,
         "IDirectDraw::CreateSurface:5",
         hardwarePal8,
         {},
         0,
         {}},
        {"a texture's IDirect3DTexture2",
         dd,
         "IDirectDrawSurface::QueryInterface:1",
         {},
         {},
         0,
         {}},
        // Beside a hardware device the texture is loaded from its system-memory copy: the
        // texture's interface, then the copy's.
        {"the IDirect3DTexture2 a hardware texture is loaded into",
         dd,
         "IDirectDrawSurface::QueryInterface:1",
         hardware,
         {},
         0,
         {}},
        {"the IDirect3DTexture2 a hardware texture is loaded from",
         dd,
         "IDirectDrawSurface::QueryInterface:2",
         hardware,
         {},
         0,
         {}},
        {"a texture's device context", dd, "IDirectDrawSurface::GetDC:1", {}, {}, 0, {}},
        {"a texture's material", dd, "IDirect3D2::CreateMaterial:1", {}, {}, 0, {}},
        {"the background material", dd, "IDirect3D2::CreateMaterial:5", {}, {}, 1, {kSetUpFailed}},
        {"the desktop palette of an 8-bit screen",
         dd,
         "IDirectDraw::CreatePalette:1",
         {},
         {"--screen", "640x480x8"},
         0,
         {}},
        {"the frame's IDirect3DViewport2",
         dd,
         "IDirect3DViewport::QueryInterface:1",
         {},
         {},
         0,
         {}},
        {"Direct3DRMCreate",
         rm,
         "Direct3DRMCreate:1",
         {},
         {},
         1,
         {"IDirect3DRMの取得に失敗しました", kSetUpFailed}},
        {"IDirect3DRM2",
         rm,
         "IDirect3DRM2::QueryInterface:1",
         {},
         {},
         1,
         {"IDirect3DRM2の取得に失敗しました。DirectX5以上がインストールされているか確認してください"
          "。",
          kSetUpFailed}},
        {"the Retained Mode device", rm, "CreateDeviceFromD3D:1", {}, {}, 1, rmUnnamed},
        {"the viewport", rm, "CreateViewport:1", {}, {}, 1, rmUnnamed},
        {"the scene frame", rm, "CreateFrame:1", {}, {}, 1, {kSetUpFailed}},
        {"the camera frame", rm, "CreateFrame:2", {}, {}, 1, {kSetUpFailed}},
        {"the frame's Immediate Mode viewport", rm, "GetDirect3DViewport:1", {}, {}, 0, {}},
    };
    const char kScript[] = "frames 2\ncapture-client frame.png\n";
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Two copies of the shared settings, which then differ in one value: "CreateFrame:2"
        // becomes "CreateFrame:2:null" in one and "CreateFrame:2:0x8000FFFF" in the other.
        Settings success = c.more, failure = c.more;
        success.push_back({c.variable, c.call + ":null"});
        failure.push_back({c.variable, c.call + ":0x8000FFFF"});  // a failure with no name
        const Outcome withSuccess = RunViewer(Launch{kScript, c.args, success});
        const Outcome withFailure = RunViewer(Launch{kScript, c.args, failure});
        EXPECT_EQ(withSuccess.exitCode, c.exitCode) << withSuccess.err;
        EXPECT_EQ(withSuccess.MessageBoxes(), c.boxes) << withSuccess.err;
        EXPECT_EQ(withFailure.exitCode, withSuccess.exitCode) << withFailure.err;
        EXPECT_EQ(withFailure.MessageBoxes(), withSuccess.MessageBoxes());
        // The debugger lines must match in text and order, which catches a run that ends alike but
        // took another path through the set-up.
        EXPECT_EQ(withFailure.DebugLines(), withSuccess.DebugLines());
        if (c.exitCode == 0) {
            const Picture a = ReadPng(withSuccess.folder + "/frame.png");
            const Picture b = ReadPng(withFailure.folder + "/frame.png");
            // The width check is needed because two empty pictures would otherwise count as equal.
            // The pixels must then match exactly, with no tolerance.
            EXPECT_TRUE(a.width > 0 && a.width == b.width && a.height == b.height &&
                        a.rgb == b.rgb);
        }
        fs::remove_all(withSuccess.folder);
        fs::remove_all(withFailure.folder);
    }
}

}  // namespace
