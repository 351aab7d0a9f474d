// A whole frame of the viewer's scene, built and drawn through the interfaces as the viewer
// does: the vectorised device must give the scalar device's pixels exactly, on every desktop
// depth, and the presented picture must be the back buffer's.
#include <map>
#include <string>

#include "RuntimeTest.h"
#include "ViewerStack.h"

namespace rt {
namespace {

struct FrameCase {
    int screenBits;
};

class FrameTest : public RuntimeTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    int ScreenBits() const override { return GetParam().screenBits; }

    // The back buffer's raw pixels after one frame drawn by the given device.
    std::vector<std::uint32_t> DrawFrame(const GUID& device, TestWindow& window) {
        ViewerStack stack;
        StackOptions options;
        options.device = device;
        options.window = window.hwnd();
        EXPECT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        if (!stack.device) return {};
        EXPECT_EQ(stack.RenderFrame(true), DD_OK);
        std::vector<std::uint32_t> pixels;
        pixels.reserve(640 * 480);
        DDSURFACEDESC d = SurfaceDesc(0, 0);
        EXPECT_EQ(stack.back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount) / 8;
        for (int y = 0; y < 480; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch;
            for (int x = 0; x < 640; ++x) {
                std::uint32_t v = 0;
                std::memcpy(&v, row + x * bytes, static_cast<std::size_t>(bytes));
                pixels.push_back(v);
            }
        }
        stack.back->Unlock(nullptr);
        return pixels;
    }
};

TEST_P(FrameTest, MmxDrawsTheScalarDevicesPixels) {
    TestWindow window(20, 10, 640, 480);
    const std::vector<std::uint32_t> rgb = DrawFrame(IID_IDirect3DRGBDevice, window);
    const std::vector<std::uint32_t> mmx = DrawFrame(IID_IDirect3DMMXDevice, window);
    ASSERT_EQ(rgb.size(), 640u * 480u);
    ASSERT_EQ(mmx.size(), rgb.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        if (rgb[i] != mmx[i] && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first difference at (" << first % 640 << ", " << first / 640
                             << "): RGB " << std::hex << rgb[first] << ", MMX " << mmx[first];

    // The frame shows the scene: the white background and many textured colours.
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t p : rgb) ++counts[p];
    int background = 0;
    for (const auto& [value, n] : counts) background = std::max(background, n);
    EXPECT_GT(640 * 480 - background, 30000) << "too few pixels drawn";
    // An 8-bit desktop shows the photographs through its palette's few colours.
    EXPECT_GT(counts.size(), GetParam().screenBits == 8 ? 40u : 200u)
        << "too few colours for textured geometry";
}

TEST_P(FrameTest, RampDeviceDrawsAsRgb) {
    TestWindow window(0, 0, 640, 480);
    EXPECT_EQ(DrawFrame(IID_IDirect3DRampDevice, window),
              DrawFrame(IID_IDirect3DRGBDevice, window));
}

TEST_P(FrameTest, PresentedPictureIsTheBackBuffer) {
    TestWindow window(33, 17, 640, 480);
    window.Fill(0);
    ViewerStack stack;
    StackOptions options;
    options.device = IID_IDirect3DMMXDevice;
    options.window = window.hwnd();
    ASSERT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
    ASSERT_EQ(stack.RenderFrame(true), DD_OK);
    // Back buffer and screen have the desktop's format: the copy is exact.
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 5) {
            ASSERT_EQ(window.Pixel(x, y), ReadPixel(stack.back, x, y)) << x << ", " << y;
        }
    }
}

// The drawing threads are the runtime's own business: the frame is the same at every count.
TEST_P(FrameTest, EveryThreadCountDrawsTheSameFrame) {
    TestWindow window(0, 0, 640, 480);
    for (const GUID* device : {&IID_IDirect3DMMXDevice, &IID_IDirect3DRGBDevice}) {
        std::vector<std::uint32_t> first;
        for (const char* threads : kThreadCounts) {
            RasterThreads count(threads);
            const std::vector<std::uint32_t> pixels = DrawFrame(*device, window);
            ASSERT_EQ(pixels.size(), 640u * 480u);
            if (first.empty()) first = pixels;
            EXPECT_TRUE(pixels == first) << threads << " threads";
        }
    }
}

// A picture large enough for the present to copy its rows on the drawing threads: the window
// shows the back buffer exactly, every pixel, at every thread count.
TEST_P(FrameTest, LargePresentedPictureIsTheBackBufferAtEveryThreadCount) {
    const int w = 1000, h = 700;
    TestWindow window(3, 5, w, h);
    for (const char* threads : kThreadCounts) {
        SCOPED_TRACE(std::string(threads) + " threads");
        RasterThreads count(threads);
        window.Fill(0);
        ViewerStack stack;
        StackOptions options;
        options.device = IID_IDirect3DMMXDevice;
        options.window = window.hwnd();
        options.width = w;
        options.height = h;
        ASSERT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += window.Pixel(x, y) != ReadPixel(stack.back, x, y);
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopDepths, FrameTest,
                         ::testing::Values(FrameCase{32}, FrameCase{16}, FrameCase{24},
                                           FrameCase{8}),
                         [](const auto& info) {
                             return std::to_string(info.param.screenBits) + "bit";
                         });

}  // namespace
}  // namespace rt
