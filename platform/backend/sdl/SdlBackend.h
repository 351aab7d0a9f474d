// The desktop backend: one SDL window per top-level window, input from SDL's events, the
// window layer's pixels shown through the SDL window surfaces. SDL's video must be running on a
// real display (DesktopVideo) for as long as the backend lives.
//
// Input as the window layer sees it:
// - Keys by virtual-key code, auto-repeats as further downs (KeyMap.h). Alt+Space arrives as
//   VK_MENU down then VK_SPACE down, Shift+F10 as VK_SHIFT then VK_F10, the menu key as VK_APPS:
//   the window layer opens the system menu for them (and for a right click in the client area),
//   since the window manager's own window menu cannot be extended.
// - Focus gained and lost per window; keys still held when the focus goes are released first.
// - At the desktop's scale S (DesktopScale.h) each pixel is shown as an S x S block and every
//   position and size is converted both ways: the window layer's screen is the real one / S.
// - Moves, sizes, minimise/maximise/restore made by the window manager, the close request as
//   SysCommand SC_CLOSE, mouse moves and buttons in client coordinates. An exposed window is
//   shown again from the pixels the window layer keeps: the program is not asked to paint.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/Backend.h"
#include "backend/sdl/DisplayWatch.h"
#include "backend/sdl/EventRouter.h"
#include "backend/sdl/NativeWindow.h"
#include "backend/sdl/WaylandPopup.h"

namespace platform::backend::sdl {

class SdlBackend final : public Backend {
public:
    // At the desktop's scale (DesktopScale), or at the one given.
    SdlBackend();
    explicit SdlBackend(int scale);
    SdlBackend(WindowLayerPort& layer, int scale);
    ~SdlBackend() override;

    int ScreenWidth() const override { return screenWidth_; }
    int ScreenHeight() const override { return screenHeight_; }
    int ScreenBitsPerPixel() const override { return bitsPerPixel_; }

    void CreateTopLevel(HWND hWnd, const TopLevelInfo& info) override;
    void DestroyTopLevel(HWND hWnd) override;
    void ShowTopLevel(HWND hWnd, bool visible) override;
    void SetTopLevelClientRect(HWND hWnd, const RECT& client) override;
    void SetTopLevelShowState(HWND hWnd, ShowState state) override;
    void SetTopLevelTitle(HWND hWnd, const char* utf8) override;
    void SetTopLevelIcon(HWND hWnd, HICON icon, bool big) override;
    void ActivateTopLevel(HWND hWnd) override;
    void PresentTopLevel(HWND hWnd, const RECT& rect) override;
    bool BeginKeyboardMoveSize(HWND hWnd, bool size) override;

    ULONGLONG NowMs() override;
    void SleepMs(DWORD ms) override;
    void Pump(DWORD timeoutMs) override;
    void IdlePass() override { FlushAll(); }

    // The SDL window of a top-level window, or null (for tests and diagnostics).
    SDL_Window* SdlWindowOf(HWND hWnd) const;
    int Scale() const { return scale_; }

private:
    NativeWindow* Find(HWND hWnd) const;
    WaylandPopup* FindPopup(HWND hWnd) const;
    // A menu on Wayland, if the owner is there.
    bool CreatePopup(HWND hWnd, const TopLevelInfo& info, const NativeWindow* owner);
    bool Dispatch(const SDL_Event& event);
    // An X event SDL passed on: a window's real place, its frame, a grab of the keyboard.
    bool DispatchX11(const SDL_Event& event);
    bool DrainQueue();
    // Waits up to waitMs (-1: no limit) until input is there for DrainQueue; false when waiting
    // failed.
    bool WaitForInput(int waitMs);
    void FlushAll();

    int scale_;
    EventRouter router_;
    std::unique_ptr<DisplayWatch> watch_;  // Wayland: the compositor's hang-up ends the program
    std::unordered_map<HWND, std::unique_ptr<NativeWindow>> windows_;
    // Menus on a Wayland compositor, which are no SDL windows.
    std::unique_ptr<WaylandShell> wayland_;
    std::unordered_map<HWND, std::unique_ptr<WaylandPopup>> popups_;
    // X11 windows destroyed by the program, hidden already: their teardown waits for the next
    // pump, so that a program that ends with them does not wait for the X server.
    std::vector<std::unique_ptr<NativeWindow>> retired_;
    // Wayland windows destroyed by the program: hidden, kept (see DestroyTopLevel).
    static constexpr std::size_t kKeptWindows = 16;
    std::deque<std::unique_ptr<NativeWindow>> kept_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int bitsPerPixel_ = 32;
};

}  // namespace platform::backend::sdl
