// One SDL window standing for one top-level window of the window layer, and the way its pixels
// reach the screen: a present copies the changed part of the window layer's client buffer into
// the SDL window surface at once and remembers it; Flush shows what was copied since the last
// flush in one update, so the many small presents of a painting cost one trip to the display.
#pragma once

#include <memory>

#include <SDL.h>

#include "backend/Backend.h"

namespace platform::backend::sdl {

class NativeWindow {
public:
    // Null if SDL cannot make the window. owner: the owner's SDL window or null.
    static std::unique_ptr<NativeWindow> Create(HWND hWnd, const TopLevelInfo& info,
                                                SDL_Window* owner);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* Sdl() const { return window_; }
    Uint32 Id() const { return id_; }
    bool IsPopupMenu() const { return popupMenu_; }

    void Show(bool visible);
    void SetClientRect(const RECT& client);
    void SetShowState(ShowState state);
    void SetTitle(const char* utf8);
    void SetIcon(HICON icon, bool big);
    // Raises the window and asks for the keyboard for it.
    void Raise();
    // A button went down in the window: where no window manager runs, the program gives the
    // window the keyboard itself (a menu keeps it with its owner).
    void FocusOnClick();

    // The window layer changed rect (client coordinates) of the window's pixels.
    void Present(const RECT& rect);
    // The whole client area again: after a resize, an exposure, or showing the window.
    void PresentAll();
    // SDL resized the window, so its surface is a new one.
    void SurfaceChanged() { surfaceStale_ = true; }
    void Flush();

private:
    NativeWindow(HWND hWnd, SDL_Window* window, bool popupMenu);
    SDL_Surface* CurrentSurface();
    void AddDirty(const SDL_Rect& rect);
    void ApplyIcon();

    HWND hWnd_;
    SDL_Window* window_;
    Uint32 id_;
    bool popupMenu_;
    bool visible_ = false;

    SDL_Surface* surface_ = nullptr;  // the surface the dirty part was copied into
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    bool surfaceStale_ = true;
    SDL_Rect dirty_{0, 0, 0, 0};

    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};

}  // namespace platform::backend::sdl
