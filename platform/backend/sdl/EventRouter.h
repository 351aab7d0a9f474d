// Turns SDL events into the window layer's input: keys by virtual-key code (auto-repeats are
// downs), focus, moves and sizes the window manager made, minimise/maximise/restore, the close
// request (SC_CLOSE, which the window layer turns into WM_CLOSE), mouse moves and buttons.
// Exposure stays with the backend, which shows the window's pixels again. Positions and sizes
// on the real screen reach the window layer in its own pixels, each an S x S block at the
// desktop's scale S. Moves, sizes and show
// states the window layer already has (the echo of its own requests) are not passed back.
#pragma once

#include <unordered_map>

#include <SDL.h>

#include "backend/HeldKeys.h"
#include "backend/WindowLayerPort.h"

namespace platform::backend::sdl {

class EventRouter {
public:
    explicit EventRouter(WindowLayerPort& layer, int scale = 1)
        : layer_(layer), scale_(scale < 1 ? 1 : scale) {}

    void AddWindow(Uint32 windowId, HWND hWnd) { windows_[windowId] = hWnd; }
    void RemoveWindow(Uint32 windowId) { windows_.erase(windowId); }
    HWND WindowFor(Uint32 windowId) const;

    // True when the event reached the window layer. The window layer may run the program from
    // inside (even a modal loop that routes further events), so nothing is held across a call.
    bool Handle(const SDL_Event& event);
    // The keyboard went to a grab SDL does not tell of (a window manager's keyboard move or
    // size): every key held now goes up, since its release goes to the grab. True when any did.
    bool KeyboardTaken() { return ReleaseHeldKeys(); }

private:
    bool HandleKey(const SDL_KeyboardEvent& key);
    bool HandleWindow(const SDL_WindowEvent& window);
    bool ReleaseHeldKeys();
    bool ChangeShowState(HWND hWnd, ShowState state);

    WindowLayerPort& layer_;
    int scale_;
    std::unordered_map<Uint32, HWND> windows_;
    HeldKeys held_;
};

}  // namespace platform::backend::sdl
