// The runtime when the system refuses it threads or memory: fewer drawing threads and the same
// picture, or a clean failure from the call that needed what could not be had, never an
// exception out of a COM method, a crash, or an object left alive. Every case runs in a child
// process under a time limit, so that a regression fails the case instead of ending the tests.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FailingNew.h"
#include "InChild.h"
#include "RuntimeTest.h"
#include "ViewerStack.h"

namespace rt {
namespace {

constexpr int kWidth = 200, kHeight = 150;

// What a child answers.
enum Answer {
    kSame = 0,           // drawn, and the picture is the one expected
    kDifferent = 1,      // drawn, but another picture
    kEscaped = 3,        // an exception left a COM method
    kLeft = 4,           // objects left alive after the teardown
    kNotDrawn = 5,       // a call failed that had everything it needed
    kNothingFailed = 6,  // the sweep is past the last allocation: nothing was refused
    kNoLimit = 77,       // the limit could not be set up here
};

// The back buffer's pixels.
std::vector<std::uint32_t> Pixels(IDirectDrawSurface* back) {
    std::vector<std::uint32_t> pixels;
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    if (back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return pixels;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(d.lpSurface) + y * d.lPitch / 4;
        pixels.insert(pixels.end(), row, row + kWidth);
    }
    back->Unlock(nullptr);
    return pixels;
}

HRESULT CALLBACK CountDevice(GUID*, LPSTR, LPSTR, LPD3DDEVICEDESC, LPD3DDEVICEDESC, LPVOID n) {
    ++*static_cast<int*>(n);
    return D3DENUMRET_OK;
}

HRESULT CALLBACK CountFormat(LPDDSURFACEDESC, LPVOID n) {
    ++*static_cast<int*>(n);
    return D3DENUMRET_OK;
}

// The viewer's calls that the renderer's set-up and frames leave out: the device and format
// searches, a palettized texture loaded through GDI, copies within a surface and stretched onto
// the screen. Their results are the runtime's business here: only that they come back.
void TheViewersOtherCalls(ViewerStack& stack) {
    int count = 0;
    stack.d3d->EnumDevices(&CountDevice, &count);
    stack.device->EnumTextureFormats(&CountFormat, &count);
    stack.rm->SetDefaultTextureShades(32);
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2),
                      0};
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = d.dwHeight = 16;
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    d.ddpfPixelFormat.dwRGBBitCount = 8;
    IDirectDrawSurface* source = nullptr;
    IDirectDrawSurface* texture = nullptr;
    IDirectDrawPalette* palette = nullptr;
    stack.dd->CreateSurface(&d, &source, nullptr);
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
    stack.dd->CreateSurface(&d, &texture, nullptr);
    stack.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, &palette, nullptr);
    if (source && texture && palette) {
        source->SetPalette(palette);
        texture->SetPalette(palette);
        // The device context alone: drawing through it is the platform's work, not the
        // runtime's.
        HDC dc = nullptr;
        if (source->GetDC(&dc) == DD_OK) source->ReleaseDC(dc);
        IDirect3DTexture2* from = nullptr;
        IDirect3DTexture2* to = nullptr;
        source->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&from));
        texture->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&to));
        if (from && to) {
            to->Load(from);
            D3DTEXTUREHANDLE handle = 0;
            to->GetHandle(stack.device, &handle);
            stack.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, handle);
            stack.device->BeginScene();
            const std::vector<D3DTLVERTEX> quad = Quad(0, 0, 50, 50, 0.5f, 0xFFFFFFFF);
            std::vector<D3DTLVERTEX> fan = quad;
            stack.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, fan.data(), 4, 0);
            stack.device->EndScene();
            stack.device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0);
        }
        if (from) from->Release();
        if (to) to->Release();
    }
    if (palette) palette->Release();
    if (source) source->Release();
    if (texture) texture->Release();
    // A copy within the back buffer, overlapping itself, and one stretched onto the screen.
    RECT from{0, 0, 100, 100}, to{10, 10, 110, 110};
    stack.back->Blt(&to, stack.back, &from, DDBLT_WAIT, nullptr);
    RECT screen{0, 0, kWidth / 2, kHeight / 2};
    stack.primary->Blt(&screen, stack.back, nullptr, DDBLT_WAIT, nullptr);
}

struct Drawn {
    HRESULT built = E_FAIL;
    HRESULT presented = E_FAIL;
    std::vector<std::uint32_t> pixels;
};

// The viewer's renderer built, two frames drawn and presented, the picture read, all released.
// armed runs once the renderer is built (or, with armBefore, before it is).
template <class Arm>
Drawn DrawTwoFrames(const Runtime& runtime, HWND window, Arm arm, bool armBefore,
                    bool otherCalls = false) {
    Drawn drawn;
    ViewerStack stack;
    StackOptions options;
    options.device = IID_IDirect3DMMXDevice;
    options.window = window;
    options.width = kWidth;
    options.height = kHeight;
    options.textureSize = 64;
    if (armBefore) arm();
    drawn.built = stack.Build(runtime, options);
    if (drawn.built == DD_OK) {
        if (!armBefore) arm();
        if (otherCalls) TheViewersOtherCalls(stack);
        stack.RenderFrame(true);
        drawn.presented = stack.RenderFrame(true);
        drawn.pixels = Pixels(stack.back);
    }
    stack.Teardown();
    return drawn;
}

// The allocations a sweep refuses from: each of the first 64 (where the calls differ from one
// to the next), then a sample of the rest (the drawing threads' bins growing again and again).
std::uint64_t NextFrom(std::uint64_t from) { return from < 64 ? from + 1 : from + from / 8; }

class OutOfResources : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        const char* given = std::getenv("QUIB_RASTER_THREADS");
        kept_ = given ? std::optional<std::string>(given) : std::nullopt;
    }
    void TearDown() override {
        SetSetting("QUIB_RASTER_THREADS", kept_ ? kept_->c_str() : nullptr);
        RuntimeTest::TearDown();
    }
    // The picture with nothing refused, on the calling thread alone.
    std::vector<std::uint32_t> Reference(HWND window) {
        SetSetting("QUIB_RASTER_THREADS", "1");
        const Drawn d = DrawTwoFrames(
            *runtime, window, [] {}, false);
        EXPECT_EQ(d.built, DD_OK);
        EXPECT_EQ(d.pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
        return d.pixels;
    }
    std::optional<std::string> kept_;
};

// No worker thread can start (each would need more stack than the address space holds): the
// frames are drawn by the calling thread alone, and the same.
TEST_F(OutOfResources, WorkersThatCannotStartMeanFewerThreadsAndTheSamePicture) {
    TestWindow window(0, 0, kWidth, kHeight);
    const std::vector<std::uint32_t> reference = Reference(window.hwnd());
    for (const char* threads : {"2", "4", "0"}) {
        SCOPED_TRACE(std::string(threads) + " threads asked for");
        SetSetting("QUIB_RASTER_THREADS", threads);
        const int code = quibtest::RunInChild([&] {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, std::size_t{1} << 47);
            if (pthread_setattr_default_np(&attr) != 0) return kNoLimit;
            try {
                std::thread([] {}).join();
                return kNoLimit;  // a thread still starts: no limit to test against
            } catch (const std::system_error&) {
            }
            try {
                const Drawn d = DrawTwoFrames(
                    *runtime, window.hwnd(), [] {}, false);
                if (runtime->LiveObjects() != 0) return kLeft;
                if (d.built != DD_OK || d.presented != DD_OK) return kNotDrawn;
                return d.pixels == reference ? kSame : kDifferent;
            } catch (...) {
                return kEscaped;
            }
        });
        if (code == kNoLimit) GTEST_SKIP() << "thread creation cannot be made to fail here";
        EXPECT_EQ(code, kSame) << "1: another picture, 3: an exception escaped, 4: objects left, "
                               << "5: not drawn, -1: crashed or hung";
    }
}

// Each allocation that the drawing threads make in turn (NextFrom) is refused, and every one
// after it (memory run out while a frame is binned): what could not be binned is drawn by the
// calling thread, and the picture is the same.
TEST_F(OutOfResources, MemoryTheDrawingThreadsCannotGetLeavesThePictureTheSame) {
    TestWindow window(0, 0, kWidth, kHeight);
    const std::vector<std::uint32_t> reference = Reference(window.hwnd());
    SetSetting("QUIB_RASTER_THREADS", "4");
    std::uint64_t refused = 0;
    for (std::uint64_t from = 1;; from = NextFrom(from)) {
        SCOPED_TRACE("from the drawing threads' allocation " + std::to_string(from) + " on");
        auto run = [&] {
            return quibtest::RunInChild([&] {
                try {
                    const Drawn d = DrawTwoFrames(
                        *runtime, window.hwnd(),
                        [from] { FailAllocations(FailWhich::OtherThreads, from); }, false);
                    const std::uint64_t seen = StopFailingAllocations();
                    if (runtime->LiveObjects() != 0) return kLeft;
                    if (seen < from) return kNothingFailed;
                    if (d.built != DD_OK || d.presented != DD_OK) return kNotDrawn;
                    return d.pixels == reference ? kSame : kDifferent;
                } catch (...) {
                    return kEscaped;
                }
            });
        };
        int code = run();
        // The drawing threads take part in a flush only when they are scheduled in time for it:
        // on a busy machine the calling thread may do all of a run's work, and the run tests
        // nothing. The first run is tried again until they took part.
        for (int again = 0; from == 1 && code == kNothingFailed && again < 100; ++again)
            code = run();
        if (code == kNothingFailed) break;
        EXPECT_EQ(code, kSame) << "1: another picture, 3: an exception escaped, 4: objects left, "
                               << "5: not drawn, -1: crashed or hung";
        if (code != kSame) break;
        ++refused;
    }
    EXPECT_GT(refused, 0u) << "the drawing threads allocated nothing: the case tests nothing";
}

// Each allocation that the runtime's libraries make in turn (NextFrom), from building the renderer
// through the viewer's other calls to the second frame, is refused, and every one after it:
// whatever call needed it fails or draws less, but no exception leaves a COM method, nothing
// crashes, and the teardown releases every object. Drawn at one thread and at several.
TEST_F(OutOfResources, MemoryTheRuntimeCannotGetIsAFailedCallNeverAnException) {
    TestWindow window(0, 0, kWidth, kHeight);
    for (const char* threads : {"1", "4"}) {
        SetSetting("QUIB_RASTER_THREADS", threads);
        std::uint64_t refused = 0;
        for (std::uint64_t from = 1;; from = NextFrom(from)) {
            SCOPED_TRACE(std::string(threads) + " threads, from the runtime's allocation " +
                         std::to_string(from) + " on");
            const int code = quibtest::RunInChild([&] {
                try {
                    DrawTwoFrames(
                        *runtime, window.hwnd(),
                        [from] { FailAllocations(FailWhich::Runtime, from); }, true, true);
                    const std::uint64_t seen = StopFailingAllocations();
                    if (runtime->LiveObjects() != 0) return kLeft;
                    return seen < from ? kNothingFailed : kSame;
                } catch (...) {
                    return kEscaped;
                }
            });
            if (code == kNothingFailed) break;
            EXPECT_EQ(code, kSame) << "3: an exception escaped, 4: objects left, -1: crashed";
            if (code != kSame) break;
            ++refused;
        }
        EXPECT_GT(refused, 10u) << threads << " threads: too few allocations to test";
    }
}

// A device that can have no place on the list of pending draws (no memory for it) carries its
// draws out at once: what reads its target finds them there, with no flush asked for.
TEST_F(OutOfResources, ADrawWithoutRoomOnThePendingListIsCarriedOutAtOnce) {
    SetSetting("QUIB_RASTER_THREADS", "4");
    const int code = quibtest::RunInChild([&] {
        // More devices with draws pending at once than any test before: the list must grow.
        constexpr int kDevices = 40;
        std::vector<DrawSetup> setups(kDevices);
        for (DrawSetup& s : setups) {
            BuildDrawSetup(s, 16, 16, IID_IDirect3DRGBDevice, nullptr, false);
            // Whatever the set-up left pending is carried out: one device on the list at a time.
            if (s.target) ReadPixel(s.target.Get(), 0, 0);
        }
        for (DrawSetup& s : setups)
            if (!s.device || s.device->BeginScene() != D3D_OK) return kNotDrawn;
        FailAllocations(FailWhich::Runtime, 1);
        bool drawn = true;
        for (DrawSetup& s : setups) {
            std::vector<D3DTLVERTEX> quad = Quad(0, 0, 16, 16, 0.5f, 0xFF00FF00);
            drawn = s.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, quad.data(), 4, 0) ==
                        D3D_OK &&
                    drawn;
        }
        const std::uint64_t seen = StopFailingAllocations();
        if (seen == 0) return kNothingFailed;
        if (!drawn) return kNotDrawn;
        // Read with every scene still open.
        bool same = true;
        for (DrawSetup& s : setups) same = Rgb(s.target.Get(), 8, 8) == 0x00FF00 && same;
        for (DrawSetup& s : setups) s.device->EndScene();
        setups.clear();
        if (runtime->LiveObjects() != 0) return kLeft;
        return same ? kSame : kDifferent;
    });
    EXPECT_EQ(code, kSame) << "1: a draw missing, 4: objects left, 5: a draw failed, 6: nothing "
                           << "was refused, -1: crashed";
}

struct CallCase {
    const char* what;
    HRESULT expected;
};

// The calls that make objects answer that memory is out, with their own library's code.
TEST_F(OutOfResources, ObjectsThatCannotBeMadeAnswerOutOfMemory) {
    const int code = quibtest::RunInChild([&] {
        Ref<IDirectDraw> dd = MakeDirectDraw();
        Ref<IDirect3D2> d3d = Direct3D(dd.Get());
        Ref<IDirectDrawSurface> target = MakeTarget(dd.Get(), 64, 64);
        IDirect3DRM* base = nullptr;
        IDirect3DRM2* rm = nullptr;
        if (runtime->Direct3DRMCreate(&base) != D3DRM_OK) return 10;
        base->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&rm));
        base->Release();
        if (!rm) return 10;
        FailAllocations(FailWhich::Runtime, 1);
        IDirect3DDevice2* device = nullptr;
        const HRESULT created = d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), &device);
        IDirectDrawSurface* surface = nullptr;
        DDSURFACEDESC d = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                      DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 8, 8);
        const HRESULT surfaceMade = dd->CreateSurface(&d, &surface, nullptr);
        IDirect3DRMFrame2* frame = nullptr;
        const HRESULT frameMade = rm->CreateFrame(nullptr, &frame);
        StopFailingAllocations();
        rm->Release();
        if (created != DDERR_OUTOFMEMORY || device) return 1;
        if (surfaceMade != DDERR_OUTOFMEMORY || surface) return 2;
        if (frameMade != D3DRMERR_BADALLOC || frame) return 3;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: CreateDevice, 2: CreateSurface, 3: CreateFrame answered otherwise, "
                       << "-1: crashed";
}

}  // namespace
}  // namespace rt
