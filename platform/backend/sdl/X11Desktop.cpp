/*
 * Talks to the X server directly through Xlib, over the connection SDL opened, to place windows,
 * hand over focus and set window manager properties. The functions that take an SDL window first
 * turn it into a display and window id, and give up if that fails. Xlib queues requests and
 * reports their errors later, so calls that need no reply end with a flush, while those that may
 * name a vanished window run inside a trap that syncs. Frame moves arrive only after the frame is
 * watched; the event translation then reports them under the frame's id.
 */
#include "backend/sdl/X11Desktop.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "backend/sdl/DisplayWatch.h"

namespace platform::backend::sdl {

namespace {

// Both values are borrowed from SDL, which owns the connection and the window; nothing here closes
// or destroys them.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11Of(SDL_Window* window, X11Window& out) {
    if (!window) return false;
    SDL_SysWMinfo wm;
    // SDL reads the caller's version from this struct before filling it, so the query fails if
    // this is left unset.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    out.display = wm.info.x11.display;
    out.window = wm.info.x11.window;
    return out.display != nullptr;
}

// Requests that may name a window gone meanwhile (a window manager that ended) or one not yet
// on the screen: their errors are noted, not fatal as by Xlib's default.
class ErrorTrap {
public:
    // The first sync brings in errors of requests sent before the trap, so that they reach the
    // previous handler and don't count as failures here.
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        failed_ = false;
        previous_ = XSetErrorHandler(&ErrorTrap::Note);
    }
    ~ErrorTrap() {
        // Errors still on their way must arrive while Note is installed; restoring the handler
        // first would hand them to the previous one, which may end the program.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    bool Failed() {
        // Errors come back asynchronously, so the flag means something only after a round trip.
        XSync(display_, False);
        return failed_;
    }

private:
    static int Note(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }
    // Static because Xlib passes its handler no user data. Traps share this flag, so their
    // lifetimes must not overlap: an inner one would clear what the outer one noted.
    static inline bool failed_ = false;
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

// The window a property of type WINDOW names, or 0.
Window WindowProperty(Display* display, Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // The length 1 counts 32-bit units, enough for one window id. A missing property still returns
    // Success, with type None, so the type, format and count tests are what reject it.
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    // Xlib may allocate a buffer even for an empty property, so it is freed whether or not the
    // checks passed.
    if (data) XFree(data);
    return found;
}

// Looks for the named atom among the first 4096 entries the root window lists. The list can
// outlive the window manager that wrote it, so a match counts only after HasWindowManager has said
// yes.
bool Supports(Display* display, const char* what) {
    const Atom wanted = XInternAtom(display, what, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

bool HasWindowManager(Display* display) {
    // A running window manager names a window of its own on the root, which names itself; one
    // that ended leaves the root's property pointing at nothing.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ErrorTrap trap(display);
    const Window child = WindowProperty(display, DefaultRootWindow(display), check);
    if (!child) return false;
    // A leftover id makes this read raise BadWindow, which the trap absorbs. If the id was reused
    // by an unrelated window, that window won't name itself, so the comparison fails.
    const bool confirmed = WindowProperty(display, child, check) == child;
    return confirmed && !trap.Failed();
}

bool IsOnScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    // A mapped window inside an unmapped ancestor is IsUnviewable, not IsViewable, and so does not
    // count as on the screen.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void SetText(Display* display, Window window, const char* utf8, Atom legacy, const char* ewmh) {
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty text{};
    // STRING when Latin-1 holds it, COMPOUND_TEXT otherwise: the types older tools read.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) == Success &&
        text.value) {
        XSetTextProperty(display, window, &text, legacy);
        XFree(text.value);
    } else {
        // Without a full conversion the UTF-8 bytes go in as they are, under their true type.
        XChangeProperty(display, window, legacy, XInternAtom(display, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8),
                        static_cast<int>(std::strlen(utf8)));
    }
    // The length counts bytes without the terminating zero, as text properties are stored.
    XChangeProperty(display, window, XInternAtom(display, ewmh, False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8),
                    static_cast<int>(std::strlen(utf8)));
}

[[noreturn]] int ConnectionLost(Display*) { EndOnLostDisplay("X server"); }

// A window manager that framed the window reads a place asked for as its frame's corner (the
// default gravity): the client area lands that far in, by the extents it reports.
void Move(const X11Window& x, int left, int top, int width, int height) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // These stay zero when no extents are reported, so an unframed window goes exactly where
    // asked.
    long frameLeft = 0, frameTop = 0;
    if (XGetWindowProperty(x.display, x.window, XInternAtom(x.display, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4 && data) {
        // Xlib hands out format 32 items as longs, even where a long has 64 bits; reading them as
        // 32-bit integers would pick the wrong values.
        const long* extents = reinterpret_cast<const long*>(data);  // left, right, top, bottom
        frameLeft = extents[0];
        frameTop = extents[2];
    }
    if (data) XFree(data);
    // With extents 4, 4, 24, 4 and a client corner wanted at (100, 100), the request is for (96,
    // 76); the frame's border and title then bring the client back to (100, 100).
    left -= static_cast<int>(frameLeft);
    top -= static_cast<int>(frameTop);
    // A width of 0 means move only, as X11MoveClient passes it. X11PlaceClient raises both sizes
    // to at least 1, so it always takes this branch.
    if (width > 0)
        XMoveResizeWindow(x.display, x.window, left, top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    else
        XMoveWindow(x.display, x.window, left, top);
    XFlush(x.display);
}

}  // namespace

bool X11ClientOrigin(SDL_Window* window, SDL_Point& out) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    Window child = 0;
    int rootX = 0, rootY = 0;
    // Translates the client's own (0, 0) into root coordinates, which holds through any depth of
    // frames. The child result is required by the call but not used.
    if (!XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &rootX,
                               &rootY, &child))
        return false;
    out = SDL_Point{rootX, rootY};
    return true;
}

bool X11MoveClient(SDL_Window* window, int clientX, int clientY) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    Move(x, clientX, clientY, 0, 0);
    return true;
}

bool X11SizeClient(SDL_Window* window, int width, int height) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    // X rejects a zero size with BadValue, and a negative one would turn into a huge unsigned
    // number; both become 1.
    XResizeWindow(x.display, x.window, static_cast<unsigned>(std::max(1, width)),
                  static_cast<unsigned>(std::max(1, height)));
    XFlush(x.display);
    return true;
}

bool X11PlaceClient(SDL_Window* window, const SDL_Rect& client) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    Move(x, client.x, client.y, std::max(1, client.w), std::max(1, client.h));
    return true;
}

unsigned long X11WindowOf(SDL_Window* window) {
    X11Window x;
    return X11Of(window, x) ? x.window : 0;
}

unsigned long X11WatchFrame(SDL_Window* window) {
    X11Window x;
    if (!X11Of(window, x)) return 0;
    // The window manager may put the window into a frame and end at any time: what the tree
    // said a moment ago may be gone now.
    ErrorTrap trap(x.display);
    const Window root = DefaultRootWindow(x.display);
    Window frame = 0;
    // Climbs until the parent is the root. For a window in a holder in a frame, the frame variable
    // becomes the holder, then the outer frame, and the loop ends there. An unframed window has
    // the root as parent at once, leaving 0.
    for (Window at = x.window;;) {
        Window rootOf = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.display, at, &rootOf, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        frame = at = parent;
    }
    // Event masks are kept per client, so this selection leaves the window manager's own on its
    // frame untouched.
    if (frame) XSelectInput(x.display, frame, StructureNotifyMask);
    // The selection gets no reply, so its error is known only after the sync in Failed.
    return trap.Failed() ? 0 : frame;
}

X11Event X11EventOf(const SDL_Event& event) {
    X11Event out;
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return out;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // For structure events this field is the window the event was selected on, so a watched
    // frame's move carries the frame's id, not the client's. It is filled in for kind Other too.
    out.window = x.xany.window;
    switch (x.type) {
    case ConfigureNotify:
    case MapNotify: out.kind = X11Event::Kind::Placed; break;
    case ReparentNotify: out.kind = X11Event::Kind::Reparented; break;
    case FocusOut:
        // A grab takes the keyboard without a focus change SDL tells of, and the keys let go
        // meanwhile are the grab's.
        if (x.xfocus.mode == NotifyGrab && x.xfocus.detail != NotifyInferior &&
            x.xfocus.detail != NotifyPointer)
            out.kind = X11Event::Kind::Grabbed;
        break;
    default: break;
    }
    return out;
}

// The handler is process-wide, covering every Xlib connection. Xlib would exit by itself if it
// returned, hence the noreturn.
void X11EndOnLostConnection() { XSetIOErrorHandler(&ConnectionLost); }

bool X11HasWindowManager(SDL_Window* window) {
    X11Window x;
    return X11Of(window, x) && HasWindowManager(x.display);
}

void X11GiveInputFocus(SDL_Window* window) {
    X11Window x;
    // Focusing a window that is not viewable is a BadMatch error, so hidden windows are skipped.
    if (!X11Of(window, x) || !IsOnScreen(x.display, x.window)) return;
    ErrorTrap trap(x.display);  // it may go from the screen in between
    // No flush is needed: the trap's closing sync sends the request.
    XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
}

bool X11ShowWithoutFocus(SDL_Window* window, bool visible) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    if (visible)
        XMapRaised(x.display, x.window);
    else
        XUnmapWindow(x.display, x.window);
    XFlush(x.display);
    return true;
}

bool X11WaitForInput(SDL_Window* window, int timeoutMs) {
    X11Window x;
    if (!X11Of(window, x)) return false;
    // What our own requests flushed out, and events Xlib has read already along with replies,
    // would not wake the poll.
    if (XEventsQueued(x.display, QueuedAfterFlush) > 0) return true;
    pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
    // A timeout (0) and an interrupting signal also give true, so true does not promise that an
    // event is there.
    return poll(&connection, 1, timeoutMs) >= 0 || errno == EINTR;
}

bool X11RequestKeyboardMoveSize(SDL_Window* window, bool size) {
    X11Window x;
    if (!X11Of(window, x) || !HasWindowManager(x.display) ||
        !Supports(x.display, "_NET_WM_MOVERESIZE"))
        return false;
    // _NET_WM_MOVERESIZE directions: 9 sizes from the keyboard, 10 moves from the keyboard.
    constexpr long kSizeKeyboard = 9, kMoveKeyboard = 10;
    constexpr long kFromApplication = 1;
    Window root = DefaultRootWindow(x.display), child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int buttons = 0;
    // The message carries the pointer's root position as the starting point of the move or size.
    XQueryPointer(x.display, x.window, &root, &child, &rootX, &rootY, &winX, &winY, &buttons);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = rootX;
    event.xclient.data.l[1] = rootY;
    event.xclient.data.l[2] = size ? kSizeKeyboard : kMoveKeyboard;
    event.xclient.data.l[3] = 0;  // no button
    event.xclient.data.l[4] = kFromApplication;
    // The message goes to the root, where the window manager listens with these masks; the window
    // meant is named inside it. True afterwards means only that the request was sent.
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.display);
    return true;
}

// SDL writes WM_NAME with its own title, so this must run after SDL's title call or its legacy
// text is overwritten. Null is treated as an empty title.
void X11SetTitles(SDL_Window* window, const char* utf8) {
    X11Window x;
    if (!X11Of(window, x)) return;
    const char* text = utf8 ? utf8 : "";
    SetText(x.display, x.window, text, XA_WM_NAME, "_NET_WM_NAME");
    SetText(x.display, x.window, text, XA_WM_ICON_NAME, "_NET_WM_ICON_NAME");
    XFlush(x.display);
}

void X11SetIcons(SDL_Window* window, const std::vector<IconPicture>& pictures) {
    X11Window x;
    if (!X11Of(window, x) || pictures.empty()) return;
    // CARDINAL items are longs on the client side, whatever their size on the wire.
    std::vector<unsigned long> items;
    // Pictures follow one another as width, height, pixels: a 16 x 16 and a 32 x 32 one give 2 +
    // 256 + 2 + 1024 = 1284 items. Each argb must hold exactly width * height entries, or a reader
    // takes pixels for the next picture's size.
    for (const IconPicture& picture : pictures) {
        items.push_back(static_cast<unsigned long>(picture.width));
        items.push_back(static_cast<unsigned long>(picture.height));
        items.insert(items.end(), picture.argb.begin(), picture.argb.end());
    }
    XChangeProperty(x.display, x.window, XInternAtom(x.display, "_NET_WM_ICON", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XFlush(x.display);
}

}  // namespace platform::backend::sdl
