// One frame of the viewer's scene as the frame draws it: clear through the Retained Mode
// viewport, the seven render states, the 1961 fans at their real sizes from the starting camera,
// EndScene, the Retained Mode update and the Blt into a window on a 32-bit screen. Each at one
// drawing thread (/T1, run pinned to one core) and at all of them (/Tall). Against it, the floor
// any renderer pays per frame on one core: clearing the colour and Z buffers and one copy of the
// colour buffer. CpuPerFrame draws the same frames and reports the CPU time of every thread of
// the process per frame (cpu_ms), so that what the threads cost stands beside what they save.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "RuntimeLoader.h"
#include "TestScreen.h"
#include "ViewerStack.h"
#include "scene/SceneFrame.h"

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

// The device's recording alone: the viewer's 1961 fans as DrawPrimitive calls (each view's
// texture and material made current first, as the frame does) between BeginScene and EndScene,
// its vertices made once. /T1 on one drawing thread; /Tall at a count of every processor, so
// that each frame is drawn by the workers while the next is recorded. Only the calls from
// BeginScene to the last DrawPrimitive are timed (per_draw: a call's share).
void DrawPrimitive(benchmark::State& state, bool allThreads) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWidth = 640, kHeight = 480;
    rt::UseScreen(3840, 2160, 32);
    const rt::Runtime& runtime = rt::LoadRuntime();
    if (!runtime.Complete()) {
        state.SkipWithError("runtime libraries not found");
        return;
    }
    const std::string processors = std::to_string(
        std::max(1u, std::thread::hardware_concurrency()));
    rt::SetSetting("QUIB_RASTER_THREADS", allThreads ? processors.c_str() : "1");
    {
        rt::TestWindow window(0, 0, kWidth, kHeight);
        rt::ViewerStack stack;
        rt::StackOptions options;
        options.device = IID_IDirect3DMMXDevice;
        options.window = window.hwnd();
        options.width = kWidth;
        options.height = kHeight;
        if (stack.Build(runtime, options) != DD_OK) {
            state.SkipWithError(("set-up failed at " + stack.FailedStep()).c_str());
            return;
        }
        struct Fan {
            int texture;
            DWORD count;
            D3DTLVERTEX v[4];
        };
        std::vector<Fan> fans;
        for (const scene::Fan& f : scene::StartFrame(kWidth, kHeight)) {
            Fan fan{f.texture, static_cast<DWORD>(f.count), {}};
            for (int i = 0; i < f.count; ++i)
                fan.v[i] = D3DTLVERTEX{f.v[i].sx,           f.v[i].sy,
                                       f.v[i].sz,           f.v[i].rhw,
                                       scene::kVertexColor, scene::kVertexSpecular,
                                       f.v[i].tu,           f.v[i].tv};
            fans.push_back(fan);
        }
        // The frame's states and viewport, and the threads started.
        stack.RenderFrame(true);
        IDirect3DDevice2* device = stack.device;
        double recorded = 0;
        for (auto _ : state) {
            state.PauseTiming();
            stack.viewport->Clear();
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            device->BeginScene();
            int current = -1;
            for (const Fan& f : fans) {
                if (f.texture != current) {
                    current = f.texture;
                    device->SetLightState(D3DLIGHTSTATE_MATERIAL,
                                          stack.textures[current].hMaterial);
                    device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE,
                                           stack.textures[current].hTexture);
                }
                device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX,
                                      const_cast<D3DTLVERTEX*>(f.v), f.count, 0);
            }
            recorded += std::chrono::duration<double>(Clock::now() - start).count();
            state.PauseTiming();
            device->EndScene();
            const HRESULT presented = stack.Present();
            state.ResumeTiming();
            if (presented != DD_OK) {
                state.SkipWithError("the Blt to the window failed");
                break;
            }
        }
        const double n = static_cast<double>(
            std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["per_draw"] = recorded * 1e9 / (n * static_cast<double>(fans.size()));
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
    for (bool all : {false, true})
        benchmark::RegisterBenchmark(
            all ? "DrawPrimitive/640x480/Tall" : "DrawPrimitive/640x480/T1", DrawPrimitive, all)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
