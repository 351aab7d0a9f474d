// One frame of the viewer's scene as the frame draws it: clear through the Retained Mode
// viewport, the seven render states, the 1961 fans at their real sizes from the starting camera,
// EndScene, the Retained Mode update and the Blt into a window on a 32-bit screen. Against it,
// the floor any renderer pays per frame: clearing the colour and Z buffers and one copy of the
// colour buffer.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "RuntimeLoader.h"
#include "TestScreen.h"
#include "ViewerScene.h"
#include "ViewerStack.h"

namespace {

void Frame(benchmark::State& state, const GUID& device, int width, int height) {
    rt::UseScreen(1920, 1080, 32);
    const rt::Runtime& runtime = rt::LoadRuntime();
    if (!runtime.Complete()) {
        state.SkipWithError("runtime libraries not found");
        return;
    }
    rt::TestWindow window(0, 0, width, height);
    rt::ViewerStack stack;
    rt::StackOptions options;
    options.device = device;
    options.window = window.hwnd();
    options.width = width;
    options.height = height;
    if (stack.Build(runtime, options) != DD_OK) {
        state.SkipWithError(("set-up failed at " + stack.FailedStep()).c_str());
        return;
    }
    const std::vector<rt::Fan> fans = rt::ViewerFans(width, height);
    for (auto _ : state) {
        if (stack.RenderFrame(fans, true) != DD_OK) {
            state.SkipWithError("the Blt to the window failed");
            break;
        }
    }
    state.counters["fans"] = static_cast<double>(fans.size());
}

void Floor(benchmark::State& state, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> colour(pixels), shown(pixels);
    std::vector<std::uint16_t> depth(pixels);
    for (auto _ : state) {
        std::memset(colour.data(), 0xFF, pixels * sizeof(std::uint32_t));
        std::memset(depth.data(), 0xFF, pixels * sizeof(std::uint16_t));
        std::memcpy(shown.data(), colour.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(Frame, 640x480 / MMX, IID_IDirect3DMMXDevice, 640, 480)
    ->Name("Frame/640x480/MMX")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, 640x480 / RGB, IID_IDirect3DRGBDevice, 640, 480)
    ->Name("Frame/640x480/RGB")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, 1920x1080 / MMX, IID_IDirect3DMMXDevice, 1920, 1080)
    ->Name("Frame/1920x1080/MMX")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, 1920x1080 / RGB, IID_IDirect3DRGBDevice, 1920, 1080)
    ->Name("Frame/1920x1080/RGB")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor, 640x480, 640, 480)->Name("Floor/640x480")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor, 1920x1080, 1920, 1080)
    ->Name("Floor/1920x1080")
    ->Unit(benchmark::kMillisecond);

}  // namespace
