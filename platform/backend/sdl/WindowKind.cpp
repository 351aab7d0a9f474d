/*
 * Sorts top-level windows by their style bits and turns them into SDL window flags and frame
 * hints. The popup tests all rest on IsCaptionlessPopup, so a popup is either captionless (and a
 * menu if it is also a tool window) or a dialog, never both. SdlWindowFlags settles menus first
 * with a fixed set of flags, while FrameHintsFor reads the style alone and leaves it to the caller
 * to skip undecorated windows.
 */
#include "backend/sdl/WindowKind.h"

namespace platform::backend::sdl {

namespace {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a popup with
// WS_BORDER alone still has no caption.
bool IsCaptionlessPopup(DWORD style) {
    return (style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION;
}

}  // namespace

bool IsPopupMenu(const TopLevelInfo& info) {
    return IsCaptionlessPopup(info.style) && (info.exStyle & WS_EX_TOOLWINDOW) != 0;
}

bool IsBorderless(const TopLevelInfo& info) { return IsCaptionlessPopup(info.style); }

bool IsDialogWindow(const TopLevelInfo& info) {
    return (info.style & WS_POPUP) != 0 && !IsCaptionlessPopup(info.style);
}

FrameHints FrameHintsFor(const TopLevelInfo& info) {
    FrameHints hints;
    hints.functions = FrameHints::kFunctionMove;
    hints.decorations = FrameHints::kDecorBorder | FrameHints::kDecorTitle;
    if (info.style & WS_THICKFRAME) {
        hints.functions |= FrameHints::kFunctionResize;
        hints.decorations |= FrameHints::kDecorResize;
    }
    if (info.style & WS_SYSMENU) {
        hints.functions |= FrameHints::kFunctionClose;
        hints.decorations |= FrameHints::kDecorMenu;
        // Windows shows the boxes only on windows that have a system menu.
        if (info.style & WS_MINIMIZEBOX) {
            hints.functions |= FrameHints::kFunctionMinimize;
            hints.decorations |= FrameHints::kDecorMinimize;
        }
        if (info.style & WS_MAXIMIZEBOX) {
            hints.functions |= FrameHints::kFunctionMaximize;
            hints.decorations |= FrameHints::kDecorMaximize;
        }
    }
    return hints;
}

Uint32 SdlWindowFlags(const TopLevelInfo& info) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (IsPopupMenu(info))
        return flags | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR |
               SDL_WINDOW_ALWAYS_ON_TOP;

    if (IsCaptionlessPopup(info.style)) flags |= SDL_WINDOW_BORDERLESS;
    if (info.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (info.exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (info.exStyle & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_UTILITY;
    // WS_EX_APPWINDOW gives an owned window its taskbar entry back, but WS_EX_TOOLWINDOW below
    // takes it away in either case.
    const bool ownTaskbarEntry = info.owner == nullptr || (info.exStyle & WS_EX_APPWINDOW) != 0;
    if (!ownTaskbarEntry || (info.exStyle & WS_EX_TOOLWINDOW)) flags |= SDL_WINDOW_SKIP_TASKBAR;
    return flags;
}

}  // namespace platform::backend::sdl
