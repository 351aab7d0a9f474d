// The whole viewer as a program on the headless screen: the rendering layer's debugger lines
// through a start, a resize, a move and a close; the device it picks with simulated hardware;
// and what resizes rebuild.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "ViewerRun.h"

using namespace viewertest;

namespace {

// The software devices as the runtime reports them.
const std::string kRgbNoted = "D3Z:DeviceName :RGB Emulation a4665c60\n";
const std::string kRampNoted = "D3Z:DeviceName :Ramp Emulation f2086b20\n";

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string Size(int w, int h) {
    return "D3Z:Viewport width:" + std::to_string(w) + " height:" + std::to_string(h) + "\n";
}

class Lifecycle : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& f : folders) std::filesystem::remove_all(f);
    }
    Outcome Start(const Launch& run) {
        Outcome o = RunViewer(run);
        folders.push_back(o.folder);
        return o;
    }
    std::vector<std::string> folders;
};

// The first set-up's lines for a software device, with the client size it found.
std::vector<std::string> FirstSetUp(int w, int h) {
    return {"D3Z:Direct3Z Initialize\n",
            "D3Z:CreateDirectDrawWin\n",
            "D3Z:Direct3Z Cleanup\n",
            "D3Z:CreateD3DRM\n",
            kRgbNoted,
            "D3Z:DeviceGuid 0\n",
            "D3Z:Created Direct3DDevice with MMX(HEL)\n",
            "D3Z:D3ZViewport\n",
            Size(w, h),
            "phase 3\n",
            "phase 4\n"};
}

// QUIB_RASTER_THREADS=1 runs the program on its one thread; a count of 3 gives it two more
// while it draws. (The program pauses for real a while after its frames, so that the threads
// it has then are seen.)
TEST_F(Lifecycle, TheProgramHasTheDrawingThreadsItIsToldAndNoMore) {
    for (const auto& [threads, most] : {std::pair{"1", 1}, std::pair{"3", 3}}) {
        Launch run{
            "frames 3\nwait 400\nframes 1\n", {"--realtime"}, {{"QUIB_RASTER_THREADS", threads}}};
        run.watchThreads = true;
        const Outcome o = Start(run);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.mostThreads, most) << "QUIB_RASTER_THREADS=" << threads;
    }
}

TEST_F(Lifecycle, DebugLinesOfAStartAResizeAMoveAndAClose) {
    const Outcome o = Start(
        Launch{"resize 640 480\nframes 1\nresize 800 600\nframes 1\nmove 100 80\nframes 1\n"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.MessageBoxes().empty());

    const std::vector<std::string> lines = o.DebugLines();
    // The window's own first size, before anything is built, and the script's first resize.
    ASSERT_GE(lines.size(), 2u);
    const std::vector<std::string> expected = Join({
        {"D3Z:Resize Window\n", "D3Z:Resize Window\n"},
        FirstSetUp(640, 480),
        // The resize rebuilds the window objects and, the Retained Mode object being there,
        // the devices too, with the mono model: the ramp device is the one noted.
        {"D3Z:Resize Window\n", " D3z:800,600 - param 800,600 \n", "D3Z:CreateD3DRM\n", kRampNoted,
         "D3Z:DeviceGuid 0\n", "D3Z:Created Direct3DDevice with MMX(HEL)\n"},
        // The next frame builds everything again at the new size.
        FirstSetUp(800, 600),
        // The move writes nothing; the close releases everything.
        {"D3Z:Direct3Z Cleanup\n"},
    });
    EXPECT_EQ(lines, expected);
}

TEST_F(Lifecycle, TwoResizesBetweenFramesGiveOneSetUpWithTheLastSize) {
    const Outcome o = Start(Launch{"frames 1\nresize 700 500\nresize 720 560\nframes 3\n"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.Count("D3Z:Direct3Z Initialize\n"), 2);
    EXPECT_EQ(o.Count(Size(720, 560)), 1);
    EXPECT_EQ(o.Count(Size(700, 500)), 0);
    EXPECT_EQ(o.Count(" D3z:700,500 - param 700,500 \n"), 1);
    EXPECT_EQ(o.Count(" D3z:720,560 - param 720,560 \n"), 1);
}

TEST_F(Lifecycle, MinimisingRebuildsNothing) {
    const Outcome o = Start(Launch{"frames 1\nminimize\nrestore\nframes 1\n"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Restoring gives the old size back: one rebuild for it, none for the 0 x 0.
    EXPECT_EQ(o.Count("D3Z:Direct3Z Initialize\n"), 2);
}

// A texture whose material cannot be made is left out, and the program goes on without it.
TEST_F(Lifecycle, ATextureWithoutItsMaterialIsLeftOut) {
    const Outcome o = Start(
        Launch{"frames 3\n", {}, {{"QUIB_DDRAW_FAIL", "IDirect3D2::CreateMaterial:2:0x887602EE"}}});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.MessageBoxes().empty());
    EXPECT_EQ(o.Count("ruzo: Failed to CreateMaterial\n"), 1);
}

struct DeviceCase {
    const char* what;
    const char* devices;
    std::vector<std::string> firstSearch;   // from the enumeration to the device line
    std::vector<std::string> resizeSearch;  // the same in the rebuild after a resize
};

TEST_F(Lifecycle, DeviceChoiceWithSimulatedHardware) {
    const std::string hal = "D3Z:I'll use HAL\n";
    const std::string guid = "D3Z:DeviceGuid 4c414851\n";
    const std::string mmx = "D3Z:Created Direct3DDevice with MMX(HEL)\n";
    const DeviceCase cases[] = {
        {"the first qualifying device is taken",
         "First HAL:rgb:16+32;Second HAL:rgb:16",
         {kRgbNoted, "D3Z:HAL DeviceName :First HAL 4c414851\n", hal, guid},
         // Mono after the resize: no hardware device offers it, software is made, and the
         // line still names the hardware device chosen before.
         {kRampNoted, guid, mmx}},
        {"a device without a Z-buffer is skipped",
         "No Z:rgb:none;With Z:rgb:24",
         {kRgbNoted, "D3Z:HAL DeviceName :With Z 4c414851\n", hal, guid},
         {kRampNoted, guid, mmx}},
        {"a mono device is taken after the resize",
         "Colour:rgb:16;Mono:mono:16",
         {kRgbNoted, "D3Z:HAL DeviceName :Colour 4c414851\n", hal, guid},
         {kRampNoted, "D3Z:HAL DeviceName :Mono 4c414851\n", hal, guid}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Start(Launch{
            "frames 1\nresize 600 400\nframes 1\n", {}, {{"QUIB_DDRAW_HW_DEVICES", c.devices}}});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        const std::vector<std::string> lines = o.DebugLines();

        // Each search runs from its CreateD3DRM line to the line before the viewport or the
        // next Resize, and the device lines between are the ones expected.
        std::vector<std::vector<std::string>> searches;
        for (size_t i = 0; i < lines.size(); i++) {
            if (lines[i] != "D3Z:CreateD3DRM\n") continue;
            std::vector<std::string> s;
            for (size_t k = i + 1;
                 k < lines.size() && lines[k] != "D3Z:D3ZViewport\n" &&
                 lines[k] != "D3Z:Direct3Z Initialize\n" && lines[k] != "D3Z:Direct3Z Cleanup\n";
                 k++)
                s.push_back(lines[k]);
            searches.push_back(s);
        }
        ASSERT_EQ(searches.size(), 3u) << "start, resize, set-up after the resize";
        EXPECT_EQ(searches[0], c.firstSearch);
        EXPECT_EQ(searches[1], c.resizeSearch);
        EXPECT_EQ(searches[2], c.firstSearch) << "a new start clears the hardware flag";
    }
}

TEST_F(Lifecycle, AnEightBitDesktopGetsItsPaletteAndDraws) {
    const Outcome o = Start(
        Launch{"frames 2\ncapture-client frame.png\n", {"--screen", "640x480x8"}});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.Count("D3Z:palettized \n"), 1);
    const Picture p = ReadPng(o.folder + "/frame.png");
    ASSERT_GT(p.width, 0);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < p.height; y += 3)
        for (int x = 0; x < p.width; x += 3) colours.insert(p.At(x, y));
    EXPECT_GT(colours.size(), 8u) << "a picture, not a flat fill";
}

}  // namespace
