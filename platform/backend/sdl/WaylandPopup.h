// Menus on a Wayland compositor. A menu there must be an xdg popup of its owner's surface,
// placed by a positioner relative to it; SDL 2's popup windows cannot be (they take the window
// under the pointer as the parent, misread a parent that libdecor decorates, and give the
// positioner no size: the compositor ends the connection). So a menu is a surface of our own on
// SDL's connection: an xdg popup of the owner, drawn from shared memory, that leaves the keyboard
// with the owner as menus here do, and hears the pointer through a pointer of our own (SDL hears
// nothing of surfaces it did not make), whose input comes back as SDL events for the menu.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "backend/Backend.h"

struct wl_display;

namespace platform::backend::sdl {

class NativeWindow;
class WaylandPopup;
struct PointerEvents;
struct PopupEvents;

// The Wayland connection SDL's windows use, or null when they are not on Wayland.
wl_display* WaylandDisplayOf(SDL_Window* window);
// Its socket (-1 when not on Wayland), and whether it failed (a protocol error, a hang-up).
int WaylandConnectionFd(SDL_Window* window);
bool WaylandConnectionFailed(SDL_Window* window);

// What the menus share: the compositor's globals bound on SDL's connection, a pointer and its
// cursor.
class WaylandShell {
public:
    // Null when the window is not on Wayland, or the compositor lacks what menus need.
    static std::unique_ptr<WaylandShell> Connect(SDL_Window* window);
    ~WaylandShell();
    WaylandShell(const WaylandShell&) = delete;
    WaylandShell& operator=(const WaylandShell&) = delete;

    struct Globals;

private:
    WaylandShell(wl_display* display, std::unique_ptr<Globals> globals);
    friend class WaylandPopup;
    friend struct PointerEvents;
    WaylandPopup* PopupOf(const void* surface) const;

    wl_display* display_;
    std::unique_ptr<Globals> globals_;
    std::vector<WaylandPopup*> popups_;
    WaylandPopup* pointerIn_ = nullptr;
};

// One menu. Its input arrives as SDL events (mouse motion and buttons in its pixels, the close
// request when the compositor dismisses it) with a window id of its own that no SDL window has.
class WaylandPopup {
public:
    // Null when the owner's surface cannot be a parent (not shown, not on this connection).
    static std::unique_ptr<WaylandPopup> Create(WaylandShell& shell, HWND hWnd,
                                                const TopLevelInfo& info, const NativeWindow& owner,
                                                int scale);
    ~WaylandPopup();
    WaylandPopup(const WaylandPopup&) = delete;
    WaylandPopup& operator=(const WaylandPopup&) = delete;

    Uint32 Id() const { return id_; }
    void Show(bool visible);
    // The program placed the menu (the window layer's screen): it is placed anew.
    void SetClientRect(const RECT& client);
    // Pixels changed: the next Flush shows the whole picture again.
    void Present() { dirty_ = true; }
    void Flush();

    struct Parts;

private:
    WaylandPopup(WaylandShell& shell, HWND hWnd, const NativeWindow& owner, int scale);
    friend class WaylandShell;
    friend struct PointerEvents;
    friend struct PopupEvents;
    void Map();
    void Unmap();
    void Configured(unsigned serial);
    void Dismissed();
    // Pointer input in the menu's pixels, as an SDL event for it (buttons where it last moved).
    void Send(Uint32 type, int button, int x, int y);

    WaylandShell& shell_;
    HWND hWnd_;
    const NativeWindow& owner_;
    int scale_;
    Uint32 id_;
    RECT client_{};
    bool visible_ = false;
    bool configured_ = false;
    bool dirty_ = true;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::backend::sdl
