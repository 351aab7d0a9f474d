#include "backend/sdl/NativeWindow.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/DesktopScale.h"
#include "backend/sdl/IconPixels.h"
#include "backend/sdl/SurfaceCopy.h"
#include "backend/sdl/WindowKind.h"
#include "backend/sdl/X11Desktop.h"
#include "backend/sdl/X11Frame.h"
#include "gdi/WindowLayer.h"

namespace platform::backend::sdl {

namespace {

constexpr int kIconSize = 32, kSmallIconSize = 16;

RECT WholeRect(int width, int height) { return RECT{0, 0, width, height}; }

}  // namespace

std::unique_ptr<NativeWindow> NativeWindow::Create(HWND hWnd, const TopLevelInfo& info,
                                                   const NativeWindow* owner, int scale) {
    scale = std::max(1, scale);
    const int width = std::max(1, static_cast<int>(info.client.right - info.client.left));
    const int height = std::max(1, static_cast<int>(info.client.bottom - info.client.top));
    const POINT layer{info.client.left, info.client.top};
    const SDL_Point screen = owner && owner->scale_ == scale
                                 ? owner->ToScreen(layer.x, layer.y)
                                 : SDL_Point{layer.x * scale, layer.y * scale};
    SDL_Window* window = SDL_CreateWindow(info.title ? info.title : "", screen.x, screen.y,
                                          width * scale, height * scale, SdlWindowFlags(info));
    if (!window) return nullptr;
    const bool popupMenu = sdl::IsPopupMenu(info);
    // Owned windows (dialogs, message boxes) stay above their owner and are dialogs to the
    // window manager. A menu is outside the window manager's care altogether.
    SDL_Window* above = owner && !popupMenu ? owner->Sdl() : nullptr;
    if (above) SDL_SetWindowModalFor(window, above);
    DescribeFrameToX11(window, info);
    X11SetTitles(window, info.title);
    return std::unique_ptr<NativeWindow>(
        new NativeWindow(hWnd, window, above, popupMenu, scale, screen, layer));
}

NativeWindow::NativeWindow(HWND hWnd, SDL_Window* window, SDL_Window* owner, bool popupMenu,
                           int scale, SDL_Point screen, POINT layer)
    : hWnd_(hWnd), window_(window), owner_(owner), id_(SDL_GetWindowID(window)),
      x11Window_(X11WindowOf(window)), popupMenu_(popupMenu), scale_(scale), anchorScreen_(screen),
      anchorLayer_(layer) {}

bool NativeWindow::RefreshPlace() {
    SDL_Point at{};
    if (!X11ClientOrigin(window_, at) || (at.x == anchorScreen_.x && at.y == anchorScreen_.y))
        return false;
    NoteMoved(at.x, at.y);
    return true;
}

bool NativeWindow::Reparented() {
    x11Frame_ = X11WatchFrame(window_);
    return RefreshPlace();
}

SDL_Point NativeWindow::ToScreen(int x, int y) const {
    return SDL_Point{anchorScreen_.x + (x - static_cast<int>(anchorLayer_.x)) * scale_,
                     anchorScreen_.y + (y - static_cast<int>(anchorLayer_.y)) * scale_};
}

void NativeWindow::NoteMoved(int x, int y) {
    anchorScreen_ = SDL_Point{x, y};
    anchorLayer_ = POINT{ScreenToLayer(x, scale_), ScreenToLayer(y, scale_)};
}

NativeWindow::~NativeWindow() { SDL_DestroyWindow(window_); }

void NativeWindow::Show(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // A menu leaves the keyboard with its owner, even where SDL would hand it over.
    if (popupMenu_ && X11ShowWithoutFocus(window_, visible)) {
        if (!visible) return;
    } else if (!visible) {
        SDL_HideWindow(window_);
        return;
    } else {
        SDL_ShowWindow(window_);
        // A Wayland toplevel gets its parent only once it is mapped.
        if (owner_ && !x11Window_) SDL_SetWindowModalFor(window_, owner_);
    }
    PresentAll();
    Flush();
}

void NativeWindow::SetClientRect(const RECT& client) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Point at = ToScreen(client.left, client.top);
    const int width = std::max(1, static_cast<int>(client.right - client.left)) * scale_;
    const int height = std::max(1, static_cast<int>(client.bottom - client.top)) * scale_;
    if (std::exchange(backByWindowManager_, false)) return;
    const bool move = at.x != anchorScreen_.x || at.y != anchorScreen_.y;
    const bool size = w != width || h != height;
    if (size) surfaceStale_ = true;
    // On X11 straight to the server: SDL would wait for the window manager each time and place
    // the frame by its own idea of where the window is. What the server then says is noted.
    if (PlacedByServer()) {
        if (!size) {
            if (move) X11MoveClient(window_, at.x, at.y);
        } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) {
            if (move)
                X11PlaceClient(window_, SDL_Rect{at.x, at.y, width, height});
            else
                X11SizeClient(window_, width, height);
        } else {
            // A fixed size is in SDL's size hints, which it rewrites; it moves the window as
            // well, by its own idea, so the place is said again after it.
            SDL_SetWindowSize(window_, width, height);
            X11MoveClient(window_, at.x, at.y);
        }
        return;
    }
    if (move) {
        SDL_SetWindowPosition(window_, at.x, at.y);
        NoteMoved(at.x, at.y);
    }
    if (size) SDL_SetWindowSize(window_, width, height);
}

void NativeWindow::SetShowState(ShowState state) {
    // Without a window manager nobody keeps a minimised window or gives a maximised one its
    // room: it stays as it is, or covers the screen, as the program then learns.
    if (PlacedByServer() && !X11HasWindowManager(window_)) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id_;
        SDL_Rect screen{};
        switch (state) {
        case ShowState::Minimized:
            event.window.event = SDL_WINDOWEVENT_RESTORED;
            SDL_PushEvent(&event);
            event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;  // it never lost the keyboard
            SDL_PushEvent(&event);
            break;
        case ShowState::Maximized:
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0)
                X11PlaceClient(window_, screen);
            break;
        case ShowState::Normal: break;  // the window layer puts it back where it was
        }
        return;
    }
    switch (state) {
    case ShowState::Minimized: SDL_MinimizeWindow(window_); break;
    case ShowState::Maximized: SDL_MaximizeWindow(window_); break;
    case ShowState::Normal:
        backByWindowManager_ = PlacedByServer() &&
                               (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED);
        SDL_RestoreWindow(window_);
        break;
    }
}

void NativeWindow::SetTitle(const char* utf8) {
    SDL_SetWindowTitle(window_, utf8 ? utf8 : "");
    X11SetTitles(window_, utf8);
}

void NativeWindow::SetIcon(HICON icon, bool big) {
    (big ? bigIcon_ : smallIcon_) = icon;
    ApplyIcon();
}

// The desktop shows the large picture in the task switcher and the small one in the title bar
// and the taskbar: the window offers both, each from the icon set for it (the other standing
// in for a missing one). SDL itself keeps one picture, the large one.
void NativeWindow::ApplyIcon() {
    std::vector<IconPicture> pictures;
    for (const auto& [size, preferred, other] :
         {std::tuple{kIconSize, bigIcon_, smallIcon_},
          std::tuple{kSmallIconSize, smallIcon_, bigIcon_}}) {
        HICON icon = preferred ? preferred : other;
        const QuibIconImage* image = icon ? gdi::IconImageForSize(icon, size) : nullptr;
        if (!image || image->width <= 0 || image->height <= 0) continue;
        const bool known = std::any_of(pictures.begin(), pictures.end(), [&](const auto& p) {
            return p.width == image->width && p.height == image->height;
        });
        if (!known) pictures.push_back({image->width, image->height, IconToArgb(*image)});
    }
    if (pictures.empty()) return;
    IconPicture& large = pictures.front();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(large.argb.data(), large.width,
                                                              large.height, 32, large.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    X11SetIcons(window_, pictures);
}

void NativeWindow::Raise() {
    SDL_RaiseWindow(window_);
    // Without a window manager, SDL's request for the activation reaches nobody.
    if (!X11HasWindowManager(window_)) X11GiveInputFocus(window_);
}

void NativeWindow::FocusOnClick() {
    if (!popupMenu_ && !X11HasWindowManager(window_)) X11GiveInputFocus(window_);
}

SDL_Surface* NativeWindow::CurrentSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return nullptr;
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_)
        surfaceStale_ = true;
    return surface;
}

void NativeWindow::AddDirty(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    if (dirty_.w <= 0 || dirty_.h <= 0)
        dirty_ = rect;
    else
        SDL_UnionRect(&dirty_, &rect, &dirty_);
}

void NativeWindow::Present(const RECT& rect) {
    SDL_Surface* surface = CurrentSurface();
    if (!surface) return;
    PixelBuffer pixels;
    if (!gdi::GetWindowClientBuffer(hWnd_, pixels)) return;
    if (surfaceStale_) {
        // A new surface holds nothing yet: all of it, not just the part that changed.
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        surfaceStale_ = false;
        dirty_ = SDL_Rect{0, 0, 0, 0};
        if (pixels.width * scale_ < surface->w || pixels.height * scale_ < surface->h) {
            // SDL knows of a larger size before the window layer does: what lies beyond the
            // pixels shows the dialog face until they follow, never black.
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            SDL_FillRect(
                surface, nullptr,
                SDL_MapRGB(surface->format, GetRValue(face), GetGValue(face), GetBValue(face)));
        }
        CopyToSurface(pixels, WholeRect(pixels.width, pixels.height), surface, scale_);
        AddDirty(SDL_Rect{0, 0, surface->w, surface->h});
        return;
    }
    AddDirty(CopyToSurface(pixels, rect, surface, scale_));
}

void NativeWindow::PresentAll() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Present(WholeRect((w + scale_ - 1) / scale_, (h + scale_ - 1) / scale_));
}

void NativeWindow::Flush() {
    if (dirty_.w <= 0 || dirty_.h <= 0) return;
    SDL_Surface* surface = CurrentSurface();
    if (!surface) return;
    if (surfaceStale_) {
        // Resized since the copy: copy again into the new surface.
        PresentAll();
    }
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect shown{0, 0, 0, 0};
    dirty_ = SDL_IntersectRect(&dirty_, &bounds, &shown) ? shown : SDL_Rect{0, 0, 0, 0};
    if (dirty_.w > 0 && dirty_.h > 0 && visible_) SDL_UpdateWindowSurfaceRects(window_, &dirty_, 1);
    dirty_ = SDL_Rect{0, 0, 0, 0};
}

}  // namespace platform::backend::sdl
