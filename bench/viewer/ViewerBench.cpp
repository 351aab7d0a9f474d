// The viewer's costs: a whole headless run to its first presented frame, one renderer set-up as
// after a resize, and one frame with its presentation, on the real runtime in this process.
#include "app/Viewer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <quibtest.h>

#include "app/ViewerDlg.h"
#include "backend/headless/HeadlessBackend.h"
#include "direct3z/Direct3z.h"
#include "res/Resources.h"

extern char** environ;

namespace {

// Runs the headless program with this script once per iteration, its standard error silenced;
// the largest resident set any run reached, in kilobytes.
long RunHeadlessProgram(benchmark::State& state, const char* scriptName, const char* steps) {
    const std::string script = std::string("/tmp/") + scriptName;
    std::ofstream(script) << steps;
    std::string program = QUIB_HEADLESS;
    std::string scriptFlag = "--script";
    char* argv[] = {program.data(), scriptFlag.data(), const_cast<char*>(script.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the viewer");
            break;
        }
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the viewer failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::remove(script.c_str());
    return peakKb;
}

// The headless program from its start to its first frame, and its exit.
void Startup(benchmark::State& state) {
    RunHeadlessProgram(state, "quib-bench-startup.txt", "frames 1\n");
}
BENCHMARK(Startup)->Unit(benchmark::kMillisecond)->UseRealTime();

// The headless program's peak memory (resident set) with a 1920x1080 picture: the window
// resized, one frame drawn and shown. Reported as the counter peak_MB.
void PeakMemory(benchmark::State& state) {
    const long peakKb = RunHeadlessProgram(state, "quib-bench-memory.txt",
                                           "resize 1920 1080\nframes 1\n");
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(PeakMemory)->Name("PeakMemory/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window on a headless screen, its renderer built once, its debugger lines silenced.
class Viewer {
public:
    Viewer(int width, int height) : backend_({2560, 1600, 32}) {
        platform::backend::SetBackend(&backend_);
        // The dialog's template and the photographs, as the program's entry point registers
        // them.
        QuibRegisterResources(&g_resources);
        QuibSetModuleDirectory(QUIB_RUNTIME_DIR);
        Quiet quiet;
        dlg_ = new CViewerDlg();
        dlg_->Create(CViewerDlg::IDD, NULL);
        hWnd_ = dlg_->GetSafeHwnd();
        RECT window{}, client{};
        ::GetWindowRect(hWnd_, &window);
        ::GetClientRect(hWnd_, &client);
        ::SetWindowPos(hWnd_, NULL, 0, 0, width + (window.right - window.left) - client.right,
                       height + (window.bottom - window.top) - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dlg_->RenderFrame();
        ::GetClientRect(hWnd_, &client);
        ok_ = dlg_->m_bNeedSetup == 0 && client.right == width && client.bottom == height;
    }
    ~Viewer() {
        Quiet quiet;
        dlg_->DestroyWindow();
        QuibResetWindowState();
        platform::backend::SetBackend(nullptr);
    }
    bool ok() const { return ok_; }
    CViewerDlg& dlg() { return *dlg_; }
    HWND hWnd() const { return hWnd_; }

    // Debugger output goes to standard error: keep it off the benchmark's own output.
    class Quiet {
    public:
        Quiet() : saved_(dup(2)) {
            std::fflush(stderr);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(null);
        }
        ~Quiet() {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
        }

    private:
        int saved_;
    };

private:
    platform::backend::headless::HeadlessBackend backend_;
    CViewerDlg* dlg_ = nullptr;
    HWND hWnd_ = nullptr;
    bool ok_ = false;
};

// The runtime reads its settings as it loads, and again through its reload hook: the texture
// formats offered are set for one benchmark and cleared after it.
void TextureFormats(const char* formats) {
    if (formats)
        setenv("QUIB_DDRAW_TEXTURE_FORMATS", formats, 1);
    else
        unsetenv("QUIB_DDRAW_TEXTURE_FORMATS");
    const std::string path = std::string(QUIB_RUNTIME_DIR) + "/libddraw.so";
    if (void* ddraw = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        if (auto reload = reinterpret_cast<void (*)()>(dlsym(ddraw, "QuibDDrawReloadSettings")))
            reload();
        dlclose(ddraw);
    }
}

// One set-up as the first frame after a resize runs it: new rendering-layer state, window
// objects, devices, scene frames, viewport, the four photographs loaded again, the background;
// with the default texture formats (RGB) and with palettized ones.
void Setup(benchmark::State& state, const char* formats) {
    TextureFormats(formats);
    {
        Viewer viewer(640, 480);
        if (!viewer.ok()) {
            state.SkipWithError("no renderer");
            TextureFormats(nullptr);
            return;
        }
        CViewerDlg& dlg = viewer.dlg();
        Viewer::Quiet quiet;
        for (auto _ : state) {
            // What the size handler does, outside the measurement.
            state.PauseTiming();
            for (Texture& t : dlg.m_tex) t.Release();
            D3ZResizeWindow(viewer.hWnd(), 640, 480);
            dlg.m_bNeedSetup = 1;
            state.ResumeTiming();
            dlg.SetupRenderer();
        }
    }
    TextureFormats(nullptr);
}
BENCHMARK_CAPTURE(Setup, rgb, nullptr)->Name("Setup/640x480")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Setup, pal8, "pal8")->Name("Setup/640x480/pal8")->Unit(benchmark::kMillisecond);

void Frame(benchmark::State& state, int width, int height) {
    Viewer viewer(width, height);
    if (!viewer.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    CViewerDlg& dlg = viewer.dlg();
    Viewer::Quiet quiet;
    for (auto _ : state) dlg.RenderFrame();
}
BENCHMARK_CAPTURE(Frame, 640x480, 640, 480)
    ->Name("RenderFrame/640x480")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, 1920x1080, 1920, 1080)
    ->Name("RenderFrame/1920x1080")
    ->Unit(benchmark::kMicrosecond);

// The viewer's whole step as its idle processing runs it, with the focus: the keys, the camera,
// the projection, the fans recorded, the tiles drawn and the picture presented; the pause at
// its end is the headless clock's and costs nothing. /T1 runs pinned to one core (one drawing
// thread), /Tall on every processor with the default thread count.
void Step(benchmark::State& state, int width, int height) {
    Viewer viewer(width, height);
    if (!viewer.ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    CViewerDlg& dlg = viewer.dlg();
    ::SetFocus(viewer.hWnd());
    if (::GetFocus() != viewer.hWnd()) {
        state.SkipWithError("the window has no focus");
        return;
    }
    Viewer::Quiet quiet;
    for (auto _ : state) dlg.Tick();
}
BENCHMARK_CAPTURE(Step, 640x480, 640, 480)
    ->Name("Viewer/640x480/T1")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Step, 640x480, 640, 480)
    ->Name("Viewer/640x480/Tall")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Step, 1920x1080, 1920, 1080)
    ->Name("Viewer/1920x1080/T1")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Step, 1920x1080, 1920, 1080)
    ->Name("Viewer/1920x1080/Tall")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
