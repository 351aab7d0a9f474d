// One frame of the viewer's scene as the frame draws it: clear through the Retained Mode
// viewport, the seven render states, the 1961 fans at their real sizes from the starting camera,
// EndScene, the Retained Mode update and the Blt into a window on a 32-bit screen. Each at one
// drawing thread (/T1, run pinned to one core) and at all of them (/Tall). Against it, the floor
// any renderer pays per frame on one core: clearing the colour and Z buffers and one copy of the
// colour buffer. CpuPerFrame draws the same frames and reports the CPU time of every thread of
// the process per frame (cpu_ms), so that what the threads cost stands beside what they save.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RuntimeLoader.h"
#include "TestScreen.h"
#include "ViewerStack.h"

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// cpuCounter: the process's CPU time per frame as the counter cpu_ms, the last frame waited
// for (a Lock of the back buffer) before the clock is read.
void Frame(benchmark::State& state, const GUID& device, int width, int height, bool allThreads,
           bool cpuCounter = false) {
    rt::UseScreen(3840, 2160, 32);
    const rt::Runtime& runtime = rt::LoadRuntime();
    if (!runtime.Complete()) {
        state.SkipWithError("runtime libraries not found");
        return;
    }
    // QUIB_BENCH_THREADS gives /Tall another count, for the scaling from one thread to all.
    const char* all = std::getenv("QUIB_BENCH_THREADS");
    rt::SetSetting("QUIB_RASTER_THREADS", allThreads ? (all ? all : "0") : "1");
    {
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
        // One frame first, so that the threads are started and the storage grown.
        stack.RenderFrame(true);
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            if (stack.RenderFrame(true) != DD_OK) {
                state.SkipWithError("the Blt to the window failed");
                break;
            }
        }
        if (cpuCounter && state.iterations() > 0) {
            DDSURFACEDESC desc{};
            desc.dwSize = sizeof(desc);
            if (stack.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK)
                stack.back->Unlock(nullptr);
            state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) /
                                       static_cast<double>(state.iterations());
        }
        state.counters["fans"] = scene::kFrameFans;
    }
    rt::SetSetting("QUIB_RASTER_THREADS", nullptr);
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

const bool registered = [] {
    const struct { int w, h; } sizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};
    const struct {
        const char* name;
        const GUID* guid;
    } devices[] = {{"MMX", &IID_IDirect3DMMXDevice}, {"RGB", &IID_IDirect3DRGBDevice}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const auto& d : devices)
            for (bool all : {false, true})
                benchmark::RegisterBenchmark(
                    ("Frame/" + size + "/" + d.name + (all ? "/Tall" : "/T1")).c_str(),
                    [guid = d.guid, w = s.w, h = s.h, all](benchmark::State& state) {
                        Frame(state, *guid, w, h, all);
                    })
                    ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Floor/" + size).c_str(), Floor, s.w, s.h)
            ->Unit(benchmark::kMillisecond);
        for (bool all : {false, true})
            benchmark::RegisterBenchmark(("CpuPerFrame/" + size + (all ? "/Tall" : "/T1")).c_str(),
                                         [w = s.w, h = s.h, all](benchmark::State& state) {
                                             Frame(state, IID_IDirect3DMMXDevice, w, h, all, true);
                                         })
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
