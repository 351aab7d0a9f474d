#include "backend/sdl/EventRouter.h"

#include "backend/DesktopScale.h"
#include "backend/sdl/KeyMap.h"

namespace platform::backend::sdl {

namespace {

int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Other buttons, such as the side ones, have no index; Handle drops them on the negative
    // value.
    default: return -1;
    }
}

}  // namespace

HWND EventRouter::WindowFor(Uint32 windowId) const {
    auto it = windows_.find(windowId);
    return it == windows_.end() ? nullptr : it->second;
}

bool EventRouter::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key);
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    case SDL_MOUSEMOTION: {
        HWND hWnd = WindowFor(event.motion.windowID);
        if (!hWnd) return false;
        // At scale 2, x = 5 becomes 2 and x = -1 becomes -1, not 0, so a point just outside the
        // client area stays outside.
        layer_.MouseMove(hWnd, ScreenToLayer(event.motion.x, scale_),
                         ScreenToLayer(event.motion.y, scale_));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        HWND hWnd = WindowFor(event.button.windowID);
        const int button = MouseButtonIndex(event.button.button);
        if (!hWnd || button < 0) return false;
        layer_.MouseButton(hWnd, button, event.type == SDL_MOUSEBUTTONDOWN,
                           ScreenToLayer(event.button.x, scale_),
                           ScreenToLayer(event.button.y, scale_));
        return true;
    }
    default: return false;
    }
}

bool EventRouter::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (key.type == SDL_KEYDOWN) {
        const UINT vk = VirtualKeyFor(key.keysym);
        if (vk == 0) return false;
        // A key let go of when the keyboard went elsewhere counts again once pressed anew: its
        // repeats, which SDL goes on sending while it is held, are not a press.
        if (key.repeat && !held_.IsHeld(scancode)) return false;
        held_.Press(scancode, vk);
        layer_.Key(vk, true);
        return true;
    }
    const UINT vk = held_.Release(scancode);
    if (vk == 0) return false;
    layer_.Key(vk, false);
    return true;
}

bool EventRouter::ReleaseHeldKeys() {
    bool any = false;
    for (UINT vk : held_.ReleaseAll()) {
        layer_.Key(vk, false);
        any = true;
    }
    return any;
}

bool EventRouter::ChangeShowState(HWND hWnd, ShowState state) {
    if (layer_.StateOf(hWnd) == state) return false;
    layer_.ShowStateChanged(hWnd, state);
    return true;
}

bool EventRouter::HandleWindow(const SDL_WindowEvent& window) {
    HWND hWnd = WindowFor(window.windowID);
    if (!hWnd) return false;

    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: layer_.Focus(hWnd, true); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // SDL lets go of the keys it saw held; whatever is left would stay down for good.
        ReleaseHeldKeys();
        // The key releases above go first, while the layer has not yet been told that the focus is
        // gone.
        layer_.Focus(hWnd, false);
        return true;
    case SDL_WINDOWEVENT_MOVED: {
        const int x = ScreenToLayer(window.data1, scale_), y = ScreenToLayer(window.data2, scale_);
        RECT known{};
        // The comparison is in layer pixels: at scale 2 a move from 100 to 101 is still 50 and is
        // not reported.
        if (layer_.ClientRect(hWnd, known) && known.left == x && known.top == y) return false;
        layer_.Moved(hWnd, x, y);
        return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A partial block at the edge is dropped: 801 screen pixels at scale 2 make a width of
        // 400.
        const int w = window.data1 / scale_, h = window.data2 / scale_;
        RECT known{};
        if (layer_.ClientRect(hWnd, known) && known.right - known.left == w &&
            known.bottom - known.top == h)
            return false;
        layer_.Resized(hWnd, w, h);
        return true;
    }
    case SDL_WINDOWEVENT_MINIMIZED: return ChangeShowState(hWnd, ShowState::Minimized);
    case SDL_WINDOWEVENT_MAXIMIZED: return ChangeShowState(hWnd, ShowState::Maximized);
    case SDL_WINDOWEVENT_RESTORED: return ChangeShowState(hWnd, ShowState::Normal);
    // No window is destroyed here; the close is handed on as a system command.
    case SDL_WINDOWEVENT_CLOSE: layer_.SysCommand(hWnd, SC_CLOSE); return true;
    default:
        // SHOWN and HIDDEN follow the program's own requests or a minimise; RESIZED always
        // comes with SIZE_CHANGED; an exposure is the backend's to answer with the pixels it
        // has; ENTER, LEAVE and TAKE_FOCUS mean nothing to the window layer.
        return false;
    }
}

}  // namespace platform::backend::sdl
