// The SDL backend with the real window layer, on SDL's off-screen video driver: windows become
// SDL windows, their pixels reach the window surfaces, and SDL's events come back as the window
// layer's messages.
#include "backend/sdl/SdlBackend.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include <quibtest.h>
#include <windows.h>

#include "user/Surface.h"

namespace {

using platform::backend::sdl::SdlBackend;

std::vector<UINT> g_messages;
LPARAM g_lastMouse = -1;
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_messages.push_back(msg);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) g_lastMouse = lParam;
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

int Count(UINT msg) {
    int n = 0;
    for (UINT m : g_messages) n += m == msg;
    return n;
}

class SdlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The plain framebuffer, as the desktop program has it (and no GL driver loaded).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "SdlBackendTestWindow";
        RegisterClassA(&wc);
    }
    static void TearDownTestSuite() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        ::unsetenv("SDL_VIDEODRIVER");
    }

    void SetUp() override { Start(1); }
    void Start(int scale) {
        QuibResetWindowState();
        backend = scale == 1 ? std::make_unique<SdlBackend>() : std::make_unique<SdlBackend>(scale);
        platform::backend::SetBackend(backend.get());
        g_messages.clear();
    }
    void TearDown() override {
        QuibResetWindowState();
        platform::backend::SetBackend(nullptr);
        backend.reset();
    }

    HWND MainWindow(int x = 40, int y = 30, int w = 160, int h = 120) {
        HWND hWnd = CreateWindowExA(WS_EX_APPWINDOW, "SdlBackendTestWindow", "Quib テスト",
                                    WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr, nullptr,
                                    nullptr);
        EXPECT_NE(hWnd, nullptr);
        return hWnd;
    }

    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    SDL_Event KeyEvent(HWND hWnd, bool down, SDL_Scancode sc, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(backend->SdlWindowOf(hWnd));
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        return e;
    }

    SDL_Event WindowEvent(HWND hWnd, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(backend->SdlWindowOf(hWnd));
        e.window.event = what;
        return e;
    }

    std::uint32_t SurfacePixel(HWND hWnd, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(backend->SdlWindowOf(hWnd));
        if (!s) return 0xDEADBEEF;
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch +
                        x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }

    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, ATopLevelWindowIsAHiddenSdlWindowUntilShown) {
    HWND hWnd = MainWindow();
    SDL_Window* window = backend->SdlWindowOf(hWnd);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quib テスト");
    RECT client{};
    GetClientRect(hWnd, &client);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, client.right);
    EXPECT_EQ(h, client.bottom);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);

    ShowWindow(hWnd, SW_SHOW);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    SetWindowTextA(hWnd, "Quib");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Quib");
}

TEST_F(SdlBackendTest, MenusAndOwnedWindowsGetTheirKindOfSdlWindow) {
    HWND main = MainWindow();
    HWND menu = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "SdlBackendTestWindow", "",
                                WS_POPUP, 50, 50, 80, 60, main, nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowExA(0, "SdlBackendTestWindow", "About",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 90, 40, main, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(backend->SdlWindowOf(menu), nullptr);
    ASSERT_NE(backend->SdlWindowOf(dialog), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(backend->SdlWindowOf(menu)) & SDL_WINDOW_POPUP_MENU);
    EXPECT_FALSE(SDL_GetWindowFlags(backend->SdlWindowOf(dialog)) & SDL_WINDOW_POPUP_MENU);
    EXPECT_FALSE(SDL_GetWindowFlags(backend->SdlWindowOf(dialog)) & SDL_WINDOW_RESIZABLE);

    DestroyWindow(menu);
    EXPECT_EQ(backend->SdlWindowOf(menu), nullptr);
    EXPECT_NE(backend->SdlWindowOf(main), nullptr);
}

TEST_F(SdlBackendTest, PixelsReachTheWindowSurfaceAndFollowAResize) {
    HWND hWnd = MainWindow();
    ShowWindow(hWnd, SW_SHOW);
    platform::user::FillClientRect(hWnd, RECT{0, 0, 160, 120}, RGB(0, 0, 0));
    platform::user::FillClientRect(hWnd, RECT{10, 20, 30, 25}, RGB(200, 10, 20));
    backend->Pump(0);
    EXPECT_EQ(SurfacePixel(hWnd, 10, 20), 0xC80A14u);
    EXPECT_EQ(SurfacePixel(hWnd, 29, 24), 0xC80A14u);
    EXPECT_EQ(SurfacePixel(hWnd, 30, 24), 0u);
    EXPECT_EQ(SurfacePixel(hWnd, 10, 25), 0u);

    // The window manager makes the window larger: the surface is a new one, and the kept
    // pixels are shown in it at once.
    SDL_SetWindowSize(backend->SdlWindowOf(hWnd), 200, 150);
    backend->Pump(0);
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_EQ(SurfacePixel(hWnd, 15, 22), 0xC80A14u);
    platform::user::FillClientRect(hWnd, RECT{190, 140, 200, 150}, RGB(1, 2, 3));
    backend->Pump(0);
    EXPECT_EQ(SurfacePixel(hWnd, 199, 149), 0x010203u);
}

// While an edge is dragged, the surface has the new size before the window layer hears of it,
// and the program paints only later: the old picture stays, the rest is the dialog face.
// However the window grows (wider, taller or both), what lies beyond the window layer's pixels
// shows the dialog face until the program paints there, never black.
TEST_F(SdlBackendTest, AGrowingWindowShowsItsPictureAndTheFaceButNoBlack) {
    constexpr std::uint32_t kFace = 0xD4D0C8, kPicture = 0x0A78C8;
    for (auto [w, h] : {std::pair{200, 150}, std::pair{200, 120}, std::pair{160, 150}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        HWND hWnd = MainWindow();
        ShowWindow(hWnd, SW_SHOW);
        backend->Pump(0);
        Drain();
        platform::user::FillClientRect(hWnd, RECT{0, 0, 160, 120}, RGB(10, 120, 200));
        backend->Pump(0);

        SDL_SetWindowSize(backend->SdlWindowOf(hWnd), w, h);
        platform::user::FillClientRect(hWnd, RECT{0, 0, 1, 1}, RGB(10, 120, 200));  // a present
        // Before the window layer knows of the size, then once it does.
        for (const char* when : {"before", "after"}) {
            EXPECT_EQ(SurfacePixel(hWnd, 159, 119), kPicture) << when;
            EXPECT_EQ(SurfacePixel(hWnd, w - 1, h - 1), kFace) << when;
            if (w > 160) {
                EXPECT_EQ(SurfacePixel(hWnd, w - 1, 10), kFace) << when;
            }
            if (h > 120) {
                EXPECT_EQ(SurfacePixel(hWnd, 10, h - 1), kFace) << when;
            }
            backend->Pump(0);
        }
        Drain();  // and the program paints what was uncovered
        backend->Pump(0);
        EXPECT_EQ(SurfacePixel(hWnd, 0, 0), kPicture);
        EXPECT_EQ(SurfacePixel(hWnd, 159, 119), kPicture);
        if (w > 160) {
            EXPECT_EQ(SurfacePixel(hWnd, 160, 119), kFace);
        }
        if (h > 120) {
            EXPECT_EQ(SurfacePixel(hWnd, 159, 120), kFace);
        }
        DestroyWindow(hWnd);
        Drain();
    }
}

TEST_F(SdlBackendTest, SizesTheWindowManagerMadeBecomeWmSizeButEchoesDoNot) {
    HWND hWnd = MainWindow();
    ShowWindow(hWnd, SW_SHOW);
    backend->Pump(0);
    Drain();
    g_messages.clear();

    MoveWindow(hWnd, 40, 30, 180, 140, TRUE);  // the program's own resize: one WM_SIZE
    backend->Pump(0);                          // SDL's SIZE_CHANGED for it is the echo
    Drain();
    EXPECT_EQ(Count(WM_SIZE), 1);

    g_messages.clear();
    SDL_SetWindowSize(backend->SdlWindowOf(hWnd), 220, 160);  // as the window manager would
    backend->Pump(0);
    Drain();
    EXPECT_EQ(Count(WM_SIZE), 1);
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, 220);
    EXPECT_EQ(client.bottom, 160);
}

TEST_F(SdlBackendTest, KeysAndTheCloseRequestArriveAsMessages) {
    HWND hWnd = MainWindow();
    ShowWindow(hWnd, SW_SHOW);
    SetFocus(hWnd);
    Drain();
    g_messages.clear();

    Push(KeyEvent(hWnd, true, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP));
    backend->Pump(0);
    EXPECT_TRUE(GetAsyncKeyState(VK_PRIOR) & 0x8000);
    Push(KeyEvent(hWnd, false, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP));
    backend->Pump(0);
    EXPECT_FALSE(GetAsyncKeyState(VK_PRIOR) & 0x8000);
    Drain();
    EXPECT_EQ(Count(WM_KEYDOWN), 1);
    EXPECT_EQ(Count(WM_KEYUP), 1);

    const Uint32 id = SDL_GetWindowID(backend->SdlWindowOf(hWnd));
    Push(WindowEvent(hWnd, SDL_WINDOWEVENT_CLOSE));
    backend->Pump(0);
    Drain();
    EXPECT_GE(Count(WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(backend->SdlWindowOf(hWnd), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

// At scale 2 the program sees the screen at half its size and each of its pixels is a 2 x 2
// block; sizes, places and the pointer are converted both ways.
TEST_F(SdlBackendTest, AtScaleTwoEveryPixelIsABlockAndGeometryIsHalved) {
    platform::backend::SetBackend(nullptr);
    Start(2);
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), bounds.w / 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), bounds.h / 2);

    HWND hWnd = MainWindow(40, 30, 160, 120);
    SDL_Window* window = backend->SdlWindowOf(hWnd);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 60);

    ShowWindow(hWnd, SW_SHOW);
    platform::user::FillClientRect(hWnd, RECT{0, 0, 160, 120}, RGB(0, 0, 0));
    platform::user::FillClientRect(hWnd, RECT{10, 20, 11, 21}, RGB(200, 10, 20));
    backend->Pump(0);
    for (auto [px, py, colour] :
         {std::tuple{20, 40, 0xC80A14u}, std::tuple{21, 41, 0xC80A14u}, std::tuple{19, 40, 0u},
          std::tuple{22, 41, 0u}, std::tuple{20, 42, 0u}})
        EXPECT_EQ(SurfacePixel(hWnd, px, py), colour) << px << "," << py;

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = 25;
    motion.motion.y = 41;
    Push(motion);
    backend->Pump(0);
    Drain();
    EXPECT_EQ(GET_X_LPARAM(g_lastMouse), 12);
    EXPECT_EQ(GET_Y_LPARAM(g_lastMouse), 20);

    // The program moves and sizes the window in its pixels; the window manager in the screen's.
    MoveWindow(hWnd, 50, 35, 100, 80, TRUE);
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 70);
    SDL_SetWindowSize(window, 301, 201);  // an odd size: the last screen column is left over
    backend->Pump(0);
    RECT client{};
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, 150);
    EXPECT_EQ(client.bottom, 100);
    EXPECT_EQ(SurfacePixel(hWnd, 21, 41), 0xC80A14u);
    EXPECT_EQ(SurfacePixel(hWnd, 300, 200), 0xD4D0C8u) << "beyond the blocks: the dialog face";

    // An owned window is placed relative to its owner, even where the owner is at an odd place
    // on the screen: the program's pixels and the screen's stay in step.
    SDL_Event moved = WindowEvent(hWnd, SDL_WINDOWEVENT_MOVED);  // as the window manager says
    moved.window.data1 = 101;
    moved.window.data2 = 71;
    Push(moved);
    backend->Pump(0);
    RECT onScreen{};
    GetWindowRect(hWnd, &onScreen);
    EXPECT_EQ(onScreen.left, 50);
    EXPECT_EQ(onScreen.top, 35);
    HWND menu = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "SdlBackendTestWindow", "",
                                WS_POPUP, 50 + 12, 35 + 20, 40, 30, hWnd, nullptr, nullptr,
                                nullptr);
    SDL_GetWindowPosition(backend->SdlWindowOf(menu), &x, &y);
    EXPECT_EQ(x, 101 + 24) << "where the pointer at the program's (12, 20) is on the screen";
    EXPECT_EQ(y, 71 + 40);
    DestroyWindow(menu);
}

// A scale given outside 1 to the largest is taken as the nearest of them.
TEST_F(SdlBackendTest, AScaleOutsideItsRangeIsTheNearestInIt) {
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    for (auto [given, taken] :
         {std::pair{20, 8}, std::pair{9, 8}, std::pair{0, 1}, std::pair{-2, 1}}) {
        platform::backend::SetBackend(nullptr);
        Start(given);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), bounds.w / taken) << given;
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), bounds.h / taken) << given;
    }
}

// The window manager may put the window left of and above the screen's origin, at an odd place:
// the program sees it in the block that holds that place, and a window the program places beside
// it lands as far from it on the screen as the program asked, at double the distance.
TEST_F(SdlBackendTest, AtScaleTwoAMoveToANegativeOddPlaceKeepsOwnedWindowsInStep) {
    platform::backend::SetBackend(nullptr);
    Start(2);
    HWND hWnd = MainWindow(40, 30, 160, 120);
    ShowWindow(hWnd, SW_SHOW);
    backend->Pump(0);
    SDL_Event moved = WindowEvent(hWnd, SDL_WINDOWEVENT_MOVED);
    moved.window.data1 = -3;
    moved.window.data2 = -7;
    Push(moved);
    backend->Pump(0);
    Drain();
    RECT onScreen{};
    GetWindowRect(hWnd, &onScreen);
    EXPECT_EQ(onScreen.left, -2);
    EXPECT_EQ(onScreen.top, -4);
    HWND owned = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "SdlBackendTestWindow", "",
                                 WS_POPUP, onScreen.left + 12, onScreen.top + 20, 40, 30, hWnd,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    int x = 0, y = 0;
    SDL_GetWindowPosition(backend->SdlWindowOf(owned), &x, &y);
    EXPECT_EQ(x, -3 + 24);
    EXPECT_EQ(y, -7 + 40);
    // Placed again by the program, it keeps in step.
    MoveWindow(owned, onScreen.left - 5, onScreen.top + 1, 40, 30, TRUE);
    SDL_GetWindowPosition(backend->SdlWindowOf(owned), &x, &y);
    EXPECT_EQ(x, -3 - 10);
    EXPECT_EQ(y, -7 + 2);
    DestroyWindow(owned);
}

TEST_F(SdlBackendTest, PumpWaitsForInputOnlyAsLongAsAsked) {
    HWND hWnd = MainWindow();
    ShowWindow(hWnd, SW_SHOW);
    backend->Pump(0);
    Drain();

    const Uint64 before = SDL_GetTicks64();
    backend->Pump(30);
    EXPECT_GE(SDL_GetTicks64() - before, 25u);

    // Waiting without end comes back once something arrives.
    Push(KeyEvent(hWnd, true, SDL_SCANCODE_2, SDLK_2));
    backend->Pump(INFINITE);
    EXPECT_TRUE(GetAsyncKeyState('2') & 0x8000);
}

}  // namespace
