// How a top-level window of the window layer looks on the desktop: which SDL window it becomes.
#pragma once

#include <SDL.h>

#include "backend/Backend.h"

namespace platform::backend::sdl {

// A popup without a caption that is a tool window is a menu: the window manager must not
// decorate, place or focus it, so it becomes an SDL popup-menu window (override-redirect on X11).
bool IsPopupMenu(const TopLevelInfo& info);

// A popup without a caption gets no frame at all.
bool IsBorderless(const TopLevelInfo& info);

// A popup with a caption (dialog boxes, message boxes) is a dialog to the window manager;
// overlapped windows (the main window) are normal ones.
bool IsDialogWindow(const TopLevelInfo& info);

// Which frame buttons and window-manager functions a decorated window has, in the terms of the
// Motif hints that X11 window managers read (SDL itself only knows "decorated or not").
struct FrameHints {
    static constexpr unsigned long kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8,
                                   kFunctionMaximize = 16, kFunctionClose = 32;
    static constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8,
                                   kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};
// For a decorated window (not a borderless popup or menu): the sizing border from
// WS_THICKFRAME, the buttons from WS_SYSMENU (close), WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
FrameHints FrameHintsFor(const TopLevelInfo& info);

// The flags for SDL_CreateWindow. Windows start hidden. A caption (every overlapped window has
// one) gets the window manager's decoration, a sizing border makes it resizable, an owned window
// or a menu has no taskbar entry.
Uint32 SdlWindowFlags(const TopLevelInfo& info);

}  // namespace platform::backend::sdl
