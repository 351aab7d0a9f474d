#include "backend/sdl/SdlBackend.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "backend/sdl/DesktopVideo.h"
#include "backend/sdl/WindowKind.h"
#include "backend/sdl/X11Desktop.h"

namespace platform::backend::sdl {

namespace {

// The window layer keeps pixels as x8r8g8b8 unless the display is 5-6-5; SDL's window surface
// matches the display, so presenting is a plain copy either way.
int DisplayBitsPerPixel() {
    SDL_DisplayMode mode{};
    // A failed query or any format other than RGB565 counts as 32 bits.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.format == SDL_PIXELFORMAT_RGB565)
        return 16;
    return 32;
}

int ScaleOfDesktop() {
    const ScaleChoice choice = DesktopScale();
    if (!choice.warning.empty()) std::fprintf(stderr, "%s\n", choice.warning.c_str());
    return choice.scale;
}

}  // namespace

SdlBackend::SdlBackend() : SdlBackend(PlatformWindowLayer(), ScaleOfDesktop()) {}

SdlBackend::SdlBackend(int scale) : SdlBackend(PlatformWindowLayer(), scale) {}

SdlBackend::SdlBackend(WindowLayerPort& layer, int scale)
    : scale_(std::clamp(scale, 1, kMaxScale)), router_(layer, scale_) {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        screenWidth_ = bounds.w / scale_;
        screenHeight_ = bounds.h / scale_;
    }
    bitsPerPixel_ = DisplayBitsPerPixel();
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && std::strcmp(driver, "x11") == 0) {
        // The X events behind SDL's: where windows really are, and grabs of the keyboard.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        X11EndOnLostConnection();
    }
}

SdlBackend::~SdlBackend() {
    watch_.reset();
    popups_.clear();
    wayland_.reset();
    retired_.clear();
    kept_.clear();
    while (!windows_.empty()) {
        auto it = windows_.begin();
        router_.RemoveWindow(it->second->Id());
        windows_.erase(it);
    }
}

NativeWindow* SdlBackend::Find(HWND hWnd) const {
    auto it = windows_.find(hWnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

WaylandPopup* SdlBackend::FindPopup(HWND hWnd) const {
    auto it = popups_.find(hWnd);
    return it == popups_.end() ? nullptr : it->second.get();
}

bool SdlBackend::CreatePopup(HWND hWnd, const TopLevelInfo& info, const NativeWindow* owner) {
    if (!owner || !IsPopupMenu(info) || !WaylandDisplayOf(owner->Sdl())) return false;
    std::unique_ptr<WaylandPopup> popup = wayland_ ? WaylandPopup::Create(*wayland_, hWnd, info,
                                                                          *owner, scale_)
                                                   : nullptr;
    if (!popup) return false;
    router_.AddWindow(popup->Id(), hWnd);
    popups_[hWnd] = std::move(popup);
    return true;
}

SDL_Window* SdlBackend::SdlWindowOf(HWND hWnd) const {
    NativeWindow* window = Find(hWnd);
    return window ? window->Sdl() : nullptr;
}

void SdlBackend::CreateTopLevel(HWND hWnd, const TopLevelInfo& info) {
    const NativeWindow* owner = info.owner ? Find(info.owner) : nullptr;
    if (CreatePopup(hWnd, info, owner)) return;
    std::unique_ptr<NativeWindow> window = NativeWindow::Create(hWnd, info, owner, scale_);
    if (!window) {
        SDL_Log("quib: cannot create a window: %s", SDL_GetError());
        return;
    }
    // On Wayland: the watch on the connection, and the shell for menus.
    if (!watch_)
        if (const int fd = WaylandConnectionFd(window->Sdl()); fd >= 0)
            watch_ = std::make_unique<DisplayWatch>(fd, "Wayland compositor");
    if (!wayland_ && WaylandDisplayOf(window->Sdl()))
        wayland_ = WaylandShell::Connect(window->Sdl());
    router_.AddWindow(window->Id(), hWnd);
    windows_[hWnd] = std::move(window);
}

void SdlBackend::DestroyTopLevel(HWND hWnd) {
    if (auto popup = popups_.find(hWnd); popup != popups_.end()) {
        router_.RemoveWindow(popup->second->Id());
        popups_.erase(popup);
        return;
    }
    auto it = windows_.find(hWnd);
    if (it == windows_.end()) return;
    router_.RemoveWindow(it->second->Id());
    it->second->Show(false);
    if (it->second->PlacedByServer()) {
        retired_.push_back(std::move(it->second));
    } else if (WaylandDisplayOf(it->second->Sdl())) {
        // SDL 2.26 with libdecor 0.1.1 may still call into a window's data after it was
        // destroyed (the program crashed at the first click after the About box had gone): a
        // Wayland window, hidden now, stays until the program ends, the last few of them.
        kept_.push_back(std::move(it->second));
        if (kept_.size() > kKeptWindows) kept_.pop_front();
    }
    windows_.erase(it);
}

void SdlBackend::ShowTopLevel(HWND hWnd, bool visible) {
    if (WaylandPopup* popup = FindPopup(hWnd)) popup->Show(visible);
    if (NativeWindow* window = Find(hWnd)) window->Show(visible);
}

void SdlBackend::SetTopLevelClientRect(HWND hWnd, const RECT& client) {
    if (WaylandPopup* popup = FindPopup(hWnd)) popup->SetClientRect(client);
    if (NativeWindow* window = Find(hWnd)) window->SetClientRect(client);
}

void SdlBackend::SetTopLevelShowState(HWND hWnd, ShowState state) {
    if (NativeWindow* window = Find(hWnd)) window->SetShowState(state);
}

void SdlBackend::SetTopLevelTitle(HWND hWnd, const char* utf8) {
    if (NativeWindow* window = Find(hWnd)) window->SetTitle(utf8);
}

void SdlBackend::SetTopLevelIcon(HWND hWnd, HICON icon, bool big) {
    if (NativeWindow* window = Find(hWnd)) window->SetIcon(icon, big);
}

void SdlBackend::ActivateTopLevel(HWND hWnd) {
    if (NativeWindow* window = Find(hWnd)) window->Raise();
}

void SdlBackend::PresentTopLevel(HWND hWnd, const RECT& rect) {
    if (WaylandPopup* popup = FindPopup(hWnd)) popup->Present();
    if (NativeWindow* window = Find(hWnd)) window->Present(rect);
}

bool SdlBackend::BeginKeyboardMoveSize(HWND hWnd, bool size) {
    // The window manager's own keyboard move holds the keyboard while it runs, so the program's
    // keys rest meanwhile; where there is none, the window layer runs its loop.
    NativeWindow* window = Find(hWnd);
    if (!window || !X11RequestKeyboardMoveSize(window->Sdl(), size)) return false;
    router_.KeyboardTaken();
    return true;
}

ULONGLONG SdlBackend::NowMs() { return SDL_GetTicks64(); }

void SdlBackend::SleepMs(DWORD ms) {
    // No events are handled during the delay, so what was painted has to reach the screen before
    // it.
    FlushAll();
    SDL_Delay(ms);
}

void SdlBackend::FlushAll() {
    for (auto& [hWnd, window] : windows_) window->Flush();
    for (auto& [hWnd, popup] : popups_) popup->Flush();
}

bool SdlBackend::DispatchX11(const SDL_Event& event) {
    const X11Event x = X11EventOf(event);
    if (x.kind == X11Event::Kind::Other) return false;
    for (auto& [hWnd, window] : windows_) {
        if (!window->IsOrFrames(x.window)) continue;
        switch (x.kind) {
        case X11Event::Kind::Grabbed: return router_.KeyboardTaken();
        case X11Event::Kind::Reparented:
            if (!window->Reparented()) return false;
            break;
        default:
            if (!window->RefreshPlace()) return false;
            break;
        }
        SDL_Event moved{};
        moved.type = SDL_WINDOWEVENT;
        moved.window.event = SDL_WINDOWEVENT_MOVED;
        moved.window.windowID = window->Id();
        moved.window.data1 = window->Origin().x;
        moved.window.data2 = window->Origin().y;
        return router_.Handle(moved);
    }
    return false;
}

bool SdlBackend::Dispatch(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) return DispatchX11(event);
    // SDL's word that its Wayland connection broke (the watch may not have seen it yet).
    if (event.type == SDL_QUIT)
        for (auto& [hWnd, window] : windows_)
            if (WaylandConnectionFailed(window->Sdl())) EndOnLostDisplay("Wayland compositor");
    if (event.type == SDL_MOUSEBUTTONDOWN)
        if (NativeWindow* clicked = Find(router_.WindowFor(event.button.windowID)))
            clicked->FocusOnClick();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED)
        if (NativeWindow* moved = Find(router_.WindowFor(event.window.windowID))) {
            // SDL's own figure: the server's comes with the X event behind it.
            if (moved->PlacedByServer()) return false;
            moved->NoteMoved(event.window.data1, event.window.data2);
        }
    const bool delivered = router_.Handle(event);
    if (event.type != SDL_WINDOWEVENT) return delivered;
    // The window layer may have destroyed the window meanwhile: look it up again.
    NativeWindow* window = Find(router_.WindowFor(event.window.windowID));
    if (!window) return delivered;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->SurfaceChanged();
        window->PresentAll();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: window->PresentAll(); break;
    default: break;
    }
    return delivered;
}

bool SdlBackend::DrainQueue() {
    // Dispatch runs for each queued event, even after one was delivered, so the queue is emptied
    // before this returns.
    bool delivered = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) delivered |= Dispatch(event);
    return delivered;
}

void SdlBackend::Pump(DWORD timeoutMs) {
    retired_.clear();
    FlushAll();
    bool delivered = DrainQueue();
    const Uint64 start = SDL_GetTicks64();
    while (!delivered && timeoutMs != 0) {
        int wait = -1;  // INFINITE: until something comes
        if (timeoutMs != INFINITE) {
            const Uint64 elapsed = SDL_GetTicks64() - start;
            if (elapsed >= timeoutMs) break;
            wait = static_cast<int>(std::min<Uint64>(timeoutMs - elapsed, INT_MAX));
        }
        if (!WaitForInput(wait)) break;
        delivered = DrainQueue();
        FlushAll();
    }
    FlushAll();
}

bool SdlBackend::WaitForInput(int waitMs) {
    // What SDL queued outside its pumping (our own calls post window events) is input too.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    if (!windows_.empty() && X11WaitForInput(windows_.begin()->second->Sdl(), waitMs)) return true;
    // Leaves the event queued for DrainQueue; an error is no timeout: do not spin on it.
    return SDL_WaitEventTimeout(nullptr, waitMs) || waitMs >= 0;
}

}  // namespace platform::backend::sdl
