// What SDL has no call for on an X11 desktop: whether a window manager runs, the input focus
// where none does, showing a menu without giving it the keyboard, the window manager's keyboard
// move and size, titles the older tools read, and a wait for input that sends nothing. Each
// call does nothing (or answers false) elsewhere than on X11.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace platform::backend::sdl {

// Whether an EWMH window manager manages the screen now. It may start or end while the program
// runs, so this is asked afresh each time.
bool X11HasWindowManager(SDL_Window* window);

// Gives the window the keyboard, if it is on the screen. Without a window manager nobody else
// does, and the keys would go nowhere.
void X11GiveInputFocus(SDL_Window* window);

// Shows or hides a window without SDL, which gives every window it shows the keyboard when no
// window manager runs: a menu must leave the keyboard with its owner. False when not on X11.
bool X11ShowWithoutFocus(SDL_Window* window, bool visible);

// Asks the window manager to move (or size) the window from the keyboard, as it does for its
// own window menu. False when none runs or it does not offer that (_NET_WM_MOVERESIZE).
bool X11RequestKeyboardMoveSize(SDL_Window* window, bool size);

// Waits until the X server has sent something or timeoutMs passed (-1: no limit); the caller
// then pumps SDL's events. In its own wait SDL answers each incoming event with a message to its
// newest window over a second connection; when that window is a menu or a dialog the same key
// closes, the server may take our destruction of it first and fail the message with BadWindow,
// which ends the program. False when not on X11 or the connection cannot be waited on.
bool X11WaitForInput(SDL_Window* window, int timeoutMs);

// Where the window's client area really is on the screen, as the X server says now: after a
// window manager put it into a frame, and wherever that frame went. False when not on X11.
bool X11ClientOrigin(SDL_Window* window, SDL_Point& out);

// Moves the window so that its client area's top-left corner lands at (x, y) on the screen: a
// window manager places the frame there less the extents it reports (_NET_FRAME_EXTENTS); a
// window without a frame goes there itself (one not framed yet: its frame's corner, as it first
// appears). No wait for the outcome: the window's ConfigureNotify tells it. False when not on
// X11.
bool X11MoveClient(SDL_Window* window, int x, int y);

// Sizes the client area (a window that may be sized), or places and sizes it at once; no wait
// either. False when not on X11.
bool X11SizeClient(SDL_Window* window, int width, int height);
bool X11PlaceClient(SDL_Window* window, const SDL_Rect& client);

// The X window of an SDL window, or 0 elsewhere than on X11.
unsigned long X11WindowOf(SDL_Window* window);

// Listens to the frame a window manager put the window in (the window's ancestor just below the
// root), so that the frame's moves are heard even where the window manager tells the window
// nothing. Returns that frame, or 0 when the window has none.
unsigned long X11WatchFrame(SDL_Window* window);

// What an X event that SDL passed on (SDL_SYSWMEVENT) means for a window.
struct X11Event {
    enum class Kind {
        Other,
        Placed,      // it or its frame was moved, sized, mapped: its place may have changed
        Reparented,  // a window manager put it into a frame, or took it out
        Grabbed,     // the keyboard went to a grab (a window manager's keyboard move or size)
    };
    Kind kind = Kind::Other;
    unsigned long window = 0;  // the X window the event is about
};
X11Event X11EventOf(const SDL_Event& event);

// From now on a lost or broken connection to the X server ends the program with a line on
// standard error and exit code 1 (Xlib's own way would run the exit handlers from inside Xlib).
void X11EndOnLostConnection();

// The window's title in the legacy properties as well (WM_NAME and WM_ICON_NAME as STRING or
// COMPOUND_TEXT, which is what they are labelled), and in _NET_WM_ICON_NAME. SDL sets
// _NET_WM_NAME itself, but writes WM_NAME as UTF-8 bytes labelled Latin-1.
void X11SetTitles(SDL_Window* window, const char* utf8);

// One picture of a window's icon: width * height pixels, rows top to bottom, 0xAARRGGBB.
struct IconPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
// Every picture in _NET_WM_ICON, so the desktop picks the one that fits (SDL sets one only).
void X11SetIcons(SDL_Window* window, const std::vector<IconPicture>& pictures);

}  // namespace platform::backend::sdl
