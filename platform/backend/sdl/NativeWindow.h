// One SDL window standing for one top-level window of the window layer, and the way its pixels
// reach the screen: a present copies the changed part of the window layer's client buffer into
// the SDL window surface at once and remembers it; Flush shows what was copied since the last
// flush in one update, so the many small presents of a painting cost one trip to the display.
//
// At a desktop scale S every pixel of the window layer is an S x S block of the screen. Where a
// window lies is kept as one screen point and the window layer's point it stands for, so that
// the window layer's whole pixels map to screen pixels exactly even where the window manager
// put the window at a place that is no multiple of S.
#pragma once

#include <memory>

#include <SDL.h>

#include "backend/Backend.h"

namespace platform::backend::sdl {

class NativeWindow {
public:
    // Null if SDL cannot make the window. owner: the owner's window or null; an owned window is
    // placed on the screen relative to it.
    static std::unique_ptr<NativeWindow> Create(HWND hWnd, const TopLevelInfo& info,
                                                const NativeWindow* owner, int scale);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* Sdl() const { return window_; }
    Uint32 Id() const { return id_; }
    bool IsPopupMenu() const { return popupMenu_; }

    int Scale() const { return scale_; }
    // A point of the window layer's screen as a point of the real one.
    SDL_Point ToScreen(int x, int y) const;
    // The window manager moved the client area to (x, y) on the real screen.
    void NoteMoved(int x, int y);
    // Where the client area is on the real screen, as last noted.
    SDL_Point Origin() const { return anchorScreen_; }

    // On X11 the window's place comes from the X server itself (SDL's idea of it goes wrong in
    // a frame, and under Xwayland), after every event that may have changed it.
    bool PlacedByServer() const { return x11Window_ != 0; }
    // Whether an X window is this window or the frame a window manager put it in.
    bool IsOrFrames(unsigned long x11Window) const {
        return x11Window != 0 && (x11Window == x11Window_ || x11Window == x11Frame_);
    }
    // Reads the place from the server; true when it changed.
    bool RefreshPlace();
    // A window manager reparented the window: listen to its new frame, and read the place.
    bool Reparented();

    void Show(bool visible);
    // The program placed the window: its client area on the window layer's screen.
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
    NativeWindow(HWND hWnd, SDL_Window* window, SDL_Window* owner, bool popupMenu, int scale,
                 SDL_Point screen, POINT layer);
    SDL_Surface* CurrentSurface();
    void AddDirty(const SDL_Rect& rect);
    void ApplyIcon();

    HWND hWnd_;
    SDL_Window* window_;
    SDL_Window* owner_;  // the owner's window, for windows that stay above it
    Uint32 id_;
    unsigned long x11Window_ = 0;  // X11 only: the window ...
    unsigned long x11Frame_ = 0;   // ... and the window manager's frame around it
    // A window manager brings a window it maximised back to its place itself: the window
    // layer's word on that place, which follows the restore, is not needed (and the frame's
    // extents, those of the maximised window still, would misplace it).
    bool backByWindowManager_ = false;
    bool popupMenu_;
    bool visible_ = false;
    int scale_;
    SDL_Point anchorScreen_;  // a point on the real screen ...
    POINT anchorLayer_;       // ... and the window layer's point it stands for

    SDL_Surface* surface_ = nullptr;  // the surface the dirty part was copied into
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    bool surfaceStale_ = true;
    SDL_Rect dirty_{0, 0, 0, 0};

    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};

}  // namespace platform::backend::sdl
