#include "backend/sdl/X11Frame.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "backend/sdl/WindowKind.h"

namespace platform::backend::sdl {

namespace {

// The Motif hints as window managers read them: flags, functions, decorations, input mode,
// status, each a 32-bit item (a long in Xlib's client-side format).
constexpr unsigned long kMotifFunctions = 1, kMotifDecorations = 2;

void SetMotifHints(Display* display, Window window, const FrameHints& frame) {
    const long hints[5] = {static_cast<long>(kMotifFunctions | kMotifDecorations),
                           static_cast<long>(frame.functions), static_cast<long>(frame.decorations),
                           0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetDialogType(Display* display, Window window) {
    const Atom types[2] = {XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False),
                           XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(types), 2);
}

// When the window grows, the X server keeps what it shows in place and fills only the new
// strips, with the dialog face, until the program has drawn them: never black, never the
// whole window blanked. (Its default forgets the contents and leaves whatever was on the
// screen.)
void KeepContentsOnResize(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    XColor colour{};
    colour.red = static_cast<unsigned short>(GetRValue(face) * 0x101);
    colour.green = static_cast<unsigned short>(GetGValue(face) * 0x101);
    colour.blue = static_cast<unsigned short>(GetBValue(face) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    XSetWindowAttributes change{};
    unsigned long mask = CWBitGravity;
    change.bit_gravity = NorthWestGravity;
    if (XAllocColor(display, attributes.colormap, &colour)) {
        change.background_pixel = colour.pixel;
        mask |= CWBackPixel;
    }
    XChangeWindowAttributes(display, window, mask, &change);
}

}  // namespace

void DescribeFrameToX11(SDL_Window* window, const TopLevelInfo& info) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    Display* display = wm.info.x11.display;
    const Window x11 = wm.info.x11.window;
    KeepContentsOnResize(display, x11);
    if (!IsBorderless(info) && !IsPopupMenu(info)) {  // SDL's own hints say all for those
        SetMotifHints(display, x11, FrameHintsFor(info));
        if (IsDialogWindow(info)) SetDialogType(display, x11);
    }
    XFlush(display);
}

}  // namespace platform::backend::sdl
