/*
 * Shows menus as xdg popups on the Wayland connection SDL already opened, and turns the pointer
 * input they receive into SDL events. Connect binds the compositor's globals once; each menu then
 * registers itself in the shell's popups_, which is how a pointer event's surface is traced back
 * to its menu. Showing a menu takes two steps: Map creates the surfaces and commits without a
 * picture, and only after the compositor's configure may Flush copy the window's pixels into a
 * shared-memory buffer and commit it. Nothing here reads the connection after Connect, so later
 * events arrive when its queue is dispatched elsewhere. Menus refer to the shell even in their
 * destructors, so they must be destroyed before it.
 */
#include "backend/sdl/WaylandPopup.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xdg-shell-client-protocol.h>

#include "backend/sdl/NativeWindow.h"
#include "backend/sdl/SurfaceCopy.h"
#include "gdi/WindowLayer.h"

namespace platform::backend::sdl {

namespace {

// Window ids of menus: far above the ones SDL hands out.
Uint32 NextPopupId() {
    // Incremented before use, so the first menu gets 0x40000001.
    static Uint32 next = 0x40000000;
    return ++next;
}

// Binding a version above the offered one is a protocol error that ends the connection, hence the
// smaller of the two: offered 6 and wanted 4 binds 4, offered 1 and wanted 2 binds 1.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Where the owner's content lies in its window geometry, which a positioner's anchor is relative
// to. A window that libdecor decorates has its title bar inside the geometry, and only libdecor
// knows how tall it is: its xdg_surface is libdecor's (its listener lives in libdecor), whose
// user data is libdecor's frame.
SDL_Point ContentInGeometry(xdg_surface* surface) {
    // Asks the loader which shared object holds the surface's listener. If its path does not
    // contain "libdecor", the content is taken to start at the geometry's corner, (0, 0).
    auto* proxy = reinterpret_cast<wl_proxy*>(surface);
    const void* listener = wl_proxy_get_listener(proxy);
    Dl_info where{};
    if (!listener || !dladdr(listener, &where) || !where.dli_fname ||
        !std::strstr(where.dli_fname, "libdecor"))
        return SDL_Point{0, 0};
    // RTLD_NOLOAD only yields a handle to a library that is already in the process, so this never
    // brings in a second copy. It still takes a reference, which dlclose below gives back.
    void* library = dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return SDL_Point{0, 0};
    using Translate = void (*)(void* frame, int contentX, int contentY, int* x, int* y);
    // Looked up at run time, so there is no link dependency on libdecor; without the symbol the
    // result stays (0, 0).
    auto translate = reinterpret_cast<Translate>(
        dlsym(library, "libdecor_frame_translate_coordinate"));
    SDL_Point at{0, 0};
    // Translating content point (0, 0) gives the content's offset inside the frame: under a title
    // bar 30 high with no side border that is (0, 30).
    if (translate) translate(wl_proxy_get_user_data(proxy), 0, 0, &at.x, &at.y);
    dlclose(library);
    return at;
}

// Both pointers are borrowed from SDL and must not be destroyed here. Both are null for a window
// that is not on Wayland.
struct WaylandInfo {
    wl_display* display = nullptr;
    xdg_surface* surface = nullptr;
};

WaylandInfo InfoOf(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // SDL reads the version from the struct to know its layout and refuses the query if it is not
    // filled in first.
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_WAYLAND)
        return {};
    return WaylandInfo{wm.info.wl.display, wm.info.wl.xdg_surface};
}

}  // namespace

wl_display* WaylandDisplayOf(SDL_Window* window) { return InfoOf(window).display; }

// The descriptor stays the connection's own: callers may poll it but must not close it.
int WaylandConnectionFd(SDL_Window* window) {
    wl_display* display = WaylandDisplayOf(window);
    return display ? wl_display_get_fd(display) : -1;
}

// A display error is fatal and permanent in libwayland, so once this is true it stays true for
// that connection. A window that is not on Wayland counts as not failed.
bool WaylandConnectionFailed(SDL_Window* window) {
    wl_display* display = WaylandDisplayOf(window);
    return display && wl_display_get_error(display) != 0;
}

// The protocol objects shared by the menus, and the data pointer handed to the registry, seat and
// pointer listeners. It must therefore keep its address while events can arrive; it lives on the
// heap and only its unique_ptr moves.
struct WaylandShell::Globals {
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_cursor_theme* cursors = nullptr;
    // Owned by the cursor theme, as is its buffer, so it is not freed separately.
    wl_cursor_image* arrow = nullptr;
    wl_surface* arrowSurface = nullptr;
    int pointerX = 0, pointerY = 0;  // in the menu the pointer is in
    WaylandShell* shell = nullptr;   // once connected

    // Each member is tested because Connect can give up with only some of them bound. The arrow's
    // surface goes before the theme that owns its buffer, and the registry goes last. The display
    // is SDL's and is left connected.
    ~Globals() {
        if (arrowSurface) wl_surface_destroy(arrowSurface);
        if (cursors) wl_cursor_theme_destroy(cursors);
        if (pointer) wl_pointer_destroy(pointer);
        if (seat) wl_seat_destroy(seat);
        if (wmBase) xdg_wm_base_destroy(wmBase);
        if (shm) wl_shm_destroy(shm);
        if (compositor) wl_compositor_destroy(compositor);
        if (registry) wl_registry_destroy(registry);
    }
};

namespace {

using Globals = WaylandShell::Globals;

// A compositor that gets no pong may treat the whole client, SDL's windows included, as hung.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener{Ping};

}  // namespace

// The pointer's events, for the menus' surfaces only.
struct PointerEvents {
    static Globals& Of(void* data) { return *static_cast<Globals*>(data); }
    // This pointer also hears of SDL's own windows, since they belong to the same client. PopupOf
    // finds no menu for those, and returning there leaves their cursor to SDL. The cursor request
    // needs the serial of this very enter event.
    static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y) {
        Globals& g = Of(data);
        // Null until the shell is constructed, so events delivered during Connect's round trips
        // are dropped.
        if (!g.shell) return;
        g.shell->pointerIn_ = g.shell->PopupOf(surface);
        if (!g.shell->pointerIn_) return;
        if (g.arrow && g.arrowSurface)
            wl_pointer_set_cursor(pointer, serial, g.arrowSurface,
                                  static_cast<std::int32_t>(g.arrow->hotspot_x),
                                  static_cast<std::int32_t>(g.arrow->hotspot_y));
        // Coordinates come in 1/256 of a pixel: 2688 is 10.5 and becomes 10. Sending a motion on
        // entry also records the position, so a click without further movement lands in the right
        // place.
        g.shell->pointerIn_->Send(SDL_MOUSEMOTION, 0, wl_fixed_to_int(x), wl_fixed_to_int(y));
    }
    static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        if (Globals& g = Of(data); g.shell) g.shell->pointerIn_ = nullptr;
    }
    static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        if (Globals& g = Of(data); g.shell && g.shell->pointerIn_)
            g.shell->pointerIn_->Send(SDL_MOUSEMOTION, 0, wl_fixed_to_int(x), wl_fixed_to_int(y));
    }
    // Wayland's button event carries no position; the zeros passed on are ignored by Send, which
    // uses the last motion. Buttons other than these three are dropped.
    static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
        Globals& g = Of(data);
        if (!g.shell || !g.shell->pointerIn_) return;
        const int sdlButton = button == BTN_LEFT     ? SDL_BUTTON_LEFT
                              : button == BTN_RIGHT  ? SDL_BUTTON_RIGHT
                              : button == BTN_MIDDLE ? SDL_BUTTON_MIDDLE
                                                     : 0;
        if (sdlButton == 0) return;
        g.shell->pointerIn_->Send(
            state == WL_POINTER_BUTTON_STATE_PRESSED ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
            sdlButton, 0, 0);
    }
    // Wheel input is not passed on, but version 4 does send this event, and libwayland aborts on
    // an event whose listener slot is null.
    static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
};

namespace {

// The seat is bound at version 4: the pointer's later events never come.
const wl_pointer_listener kPointerListener{.enter = PointerEvents::Enter,
                                           .leave = PointerEvents::Leave,
                                           .motion = PointerEvents::Motion,
                                           .button = PointerEvents::Button,
                                           .axis = PointerEvents::Axis,
                                           .frame = nullptr,
                                           .axis_source = nullptr,
                                           .axis_stop = nullptr,
                                           .axis_discrete = nullptr,
                                           .axis_value120 = nullptr};

// The event can come more than once, so the test on g.pointer keeps a second pointer from being
// made. A seat without a pointer leaves g.pointer null.
void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    Globals& g = *static_cast<Globals*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !g.pointer) {
        g.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(g.pointer, &kPointerListener, &g);
    }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{SeatCapabilities, SeatName};

// Called for each global the compositor announces. The first of each kind is kept, so a second
// seat is ignored.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    Globals& g = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !g.compositor) {
        g.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !g.shm) {
        g.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !g.wmBase) {
        g.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        // Listeners are added right after binding, before the next dispatch: libwayland discards
        // events for an object that has none, and the seat's capabilities would be lost.
        xdg_wm_base_add_listener(g.wmBase, &kWmBaseListener, &g);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat) {
        // Version 4: the pointer's events of later versions (frames, axis details) are not
        // wanted.
        g.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 4);
        wl_seat_add_listener(g.seat, &kSeatListener, &g);
    }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{Global, GlobalRemove};

}  // namespace

// Gives up with null if the connection fails or a required global is missing; whatever was bound
// by then is destroyed with globals. A missing seat is tolerated: menus are then shown but hear no
// pointer.
std::unique_ptr<WaylandShell> WaylandShell::Connect(SDL_Window* window) {
    wl_display* display = WaylandDisplayOf(window);
    if (!display) return nullptr;
    auto globals = std::make_unique<Globals>();
    globals->registry = wl_display_get_registry(display);
    wl_registry_add_listener(globals->registry, &kRegistryListener, globals.get());
    // The globals, then the seat's capabilities.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) return nullptr;
    if (!globals->compositor || !globals->shm || !globals->wmBase) return nullptr;
    // The user's default theme at size 24. Neither the theme nor the arrow is required; without
    // them Enter sets no cursor.
    globals->cursors = wl_cursor_theme_load(nullptr, 24, globals->shm);
    if (wl_cursor* arrow = globals->cursors
                               ? wl_cursor_theme_get_cursor(globals->cursors, "left_ptr")
                               : nullptr;
        arrow && arrow->image_count > 0) {
        // Only the first image is used, so an animated cursor stands still. The surface is filled
        // once here, and Enter just points the compositor at it.
        globals->arrow = arrow->images[0];
        globals->arrowSurface = wl_compositor_create_surface(globals->compositor);
        wl_surface_attach(globals->arrowSurface, wl_cursor_image_get_buffer(globals->arrow), 0, 0);
        wl_surface_commit(globals->arrowSurface);
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<WaylandShell>(new WaylandShell(display, std::move(globals)));
}

// Setting the back pointer is what switches the pointer handlers on.
WaylandShell::WaylandShell(wl_display* display, std::unique_ptr<Globals> globals)
    : display_(display), globals_(std::move(globals)) {
    globals_->shell = this;
}

// The globals are released explicitly, before the members would go, so that their destroy requests
// are in the queue when it is flushed.
WaylandShell::~WaylandShell() {
    globals_->shell = nullptr;
    globals_.reset();
    wl_display_flush(display_);
}

// One picture in shared memory, which the compositor reads until it lets go of it.
struct PopupBuffer {
    wl_buffer* buffer = nullptr;
    void* pixels = nullptr;
    std::size_t size = 0;
    SDL_Surface* surface = nullptr;  // over pixels
    // Set when Flush commits the buffer, cleared by the compositor's release or by Unmap. While it
    // is set, Flush does not draw into these pixels.
    bool busy = false;

    // The SDL surface only borrows the pixels, so it goes before the mapping does, and freeing it
    // leaves them alone.
    ~PopupBuffer() {
        if (surface) SDL_FreeSurface(surface);
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels) munmap(pixels, size);
    }
};

// The three protocol objects exist only between Map and Unmap; a null surface means the menu is
// not on screen. The buffers outlive an Unmap and are reused when the menu is shown again at the
// same size.
struct WaylandPopup::Parts {
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_popup* popup = nullptr;
    std::vector<std::unique_ptr<PopupBuffer>> buffers;  // all of the current size
};

WaylandPopup* WaylandShell::PopupOf(const void* surface) const {
    // An unmapped menu has a null surface, and an event can carry null for a surface already
    // destroyed here. The first test keeps the two from matching.
    for (WaylandPopup* popup : popups_)
        if (popup->parts_->surface && popup->parts_->surface == surface) return popup;
    return nullptr;
}

namespace {

void BufferReleased(void* data, wl_buffer*) { static_cast<PopupBuffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener{BufferReleased};

// Makes one picture that both SDL and the compositor can reach: a memory file, mapped here and
// passed on by descriptor. Null on failure, with whatever had been set up released again.
std::unique_ptr<PopupBuffer> NewBuffer(wl_shm* shm, int width, int height) {
    auto buffer = std::make_unique<PopupBuffer>();
    // Four bytes a pixel without padding: 200 x 300 gives a stride of 800 and a size of 240000
    // bytes.
    const int stride = width * 4;
    buffer->size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("quib-menu", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(buffer->size)) != 0) {
        close(fd);
        return nullptr;
    }
    // Kept in a local until checked: MAP_FAILED is not null, and the destructor would try to unmap
    // it.
    void* pixels = mmap(nullptr, buffer->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    buffer->pixels = pixels;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(buffer->size));
    buffer->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride,
                                               WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and the mapping does not need the descriptor, so
    // both can be let go at once.
    wl_shm_pool_destroy(pool);
    close(fd);
    // The listener holds the PopupBuffer's bare address, which stays the same when the unique_ptr
    // is moved into the menu's list. Destroying the wl_buffer with it ends the release events.
    wl_buffer_add_listener(buffer->buffer, &kBufferListener, buffer.get());
    buffer->surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, stride,
                                                         SDL_PIXELFORMAT_RGB888);
    return buffer->surface ? std::move(buffer) : nullptr;
}

}  // namespace

struct PopupEvents {
    static void SurfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
        static_cast<WaylandPopup*>(data)->Configured(serial);
    }
    // The compositor's final place and size are not used: the picture keeps the size requested
    // from the positioner.
    static void PopupConfigure(void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t) {}
    static void PopupDone(void* data, xdg_popup*) { static_cast<WaylandPopup*>(data)->Dismissed(); }
};

namespace {
const xdg_surface_listener kSurfaceListener{PopupEvents::SurfaceConfigure};
// xdg_wm_base is bound at version 2: no repositioned events.
const xdg_popup_listener kPopupListener{.configure = PopupEvents::PopupConfigure,
                                        .popup_done = PopupEvents::PopupDone,
                                        .repositioned = nullptr};
}  // namespace

// Only the connection is compared here. Nothing appears until Show(true), and it is Map that looks
// for the owner's xdg_surface.
std::unique_ptr<WaylandPopup> WaylandPopup::Create(WaylandShell& shell, HWND hWnd,
                                                   const TopLevelInfo& info,
                                                   const NativeWindow& owner, int scale) {
    if (InfoOf(owner.Sdl()).display != shell.display_) return nullptr;
    std::unique_ptr<WaylandPopup> popup(new WaylandPopup(shell, hWnd, owner, scale));
    popup->client_ = info.client;
    return popup;
}

// Scales below 1 count as 1. The shell keeps a bare pointer to the menu, which the destructor
// takes out again.
WaylandPopup::WaylandPopup(WaylandShell& shell, HWND hWnd, const NativeWindow& owner, int scale)
    : shell_(shell), hWnd_(hWnd), owner_(owner), scale_(std::max(1, scale)), id_(NextPopupId()),
      parts_(std::make_unique<Parts>()) {
    shell_.popups_.push_back(this);
}

WaylandPopup::~WaylandPopup() {
    Unmap();
    // Cleared here rather than with parts_, so that the buffers' destroy requests go out with the
    // flush below.
    parts_->buffers.clear();
    std::erase(shell_.popups_, this);
    if (shell_.pointerIn_ == this) shell_.pointerIn_ = nullptr;
    wl_display_flush(shell_.display_);
}

// Repeated calls must stop here: a second Map would overwrite the pointers to live protocol
// objects. visible_ records what was asked for, even if Map found no parent to attach to.
void WaylandPopup::Show(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (visible)
        Map();
    else
        Unmap();
}

void WaylandPopup::SetClientRect(const RECT& client) {
    if (EqualRect(&client, &client_)) return;
    // A pure move keeps the buffers. A change of size drops them, since Flush picks any idle
    // buffer without checking its dimensions.
    const bool sized = client.right - client.left != client_.right - client_.left ||
                       client.bottom - client.top != client_.bottom - client_.top;
    client_ = client;
    if (sized) parts_->buffers.clear();
    // The positioner is read only when a popup is created, and at version 2 there is no request to
    // reposition one, so a visible menu is taken down and built again.
    if (visible_) {
        Unmap();
        Map();
    }
}

void WaylandPopup::Map() {
    Globals& g = *shell_.globals_;
    xdg_surface* parent = InfoOf(owner_.Sdl()).surface;
    // An owner without an xdg_surface cannot be a parent. The menu then has no surface, and Flush
    // does nothing.
    if (!parent) return;
    // An empty rectangle still counts as 1 x 1, because a positioner with a zero size is a
    // protocol error. The surface keeps its default buffer scale of 1, so 200 wide at scale 2 is
    // 400 both in the buffer and on the surface. Flush must compute the same size.
    const int width = std::max(1, static_cast<int>(client_.right - client_.left)) * scale_;
    const int height = std::max(1, static_cast<int>(client_.bottom - client_.top)) * scale_;
    // Where the menu goes in the owner's content, then in its window geometry. The anchor must
    // lie inside the geometry; the offset carries the menu on from there.
    const SDL_Point at = owner_.ToScreen(client_.left, client_.top);
    const SDL_Point origin = owner_.Origin();
    int ownerWidth = 1, ownerHeight = 1;
    SDL_GetWindowSize(owner_.Sdl(), &ownerWidth, &ownerHeight);
    const SDL_Point inContent{at.x - origin.x, at.y - origin.y};
    // In an 800 x 600 owner, a menu at content point (820, 50) gets the anchor (799, 50) and the
    // offset (21, 0); one at (-5, 50) gets (0, 50) and (-5, 0).
    const SDL_Point anchor{std::clamp(inContent.x, 0, std::max(0, ownerWidth - 1)),
                           std::clamp(inContent.y, 0, std::max(0, ownerHeight - 1))};
    const SDL_Point content = ContentInGeometry(parent);

    Parts& p = *parts_;
    p.surface = wl_compositor_create_surface(g.compositor);
    p.xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, p.surface);
    xdg_surface_add_listener(p.xdgSurface, &kSurfaceListener, this);
    xdg_positioner* positioner = xdg_wm_base_create_positioner(g.wmBase);
    xdg_positioner_set_size(positioner, width, height);
    xdg_positioner_set_anchor_rect(positioner, anchor.x + content.x, anchor.y + content.y, 1, 1);
    xdg_positioner_set_offset(positioner, inContent.x - anchor.x, inContent.y - anchor.y);
    // Anchoring at the top left and growing to the bottom right puts the menu's own top left
    // corner on the point.
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    // Past an edge of the screen a menu opens to the other side of the point, and stays on it.
    xdg_positioner_set_constraint_adjustment(positioner,
                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    // The popup takes its placement from the positioner during this request, so the positioner can
    // be destroyed straight after.
    p.popup = xdg_surface_get_popup(p.xdgSurface, parent, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(p.popup, &kPopupListener, this);
    // Without a buffer: the compositor answers with a configure, then the picture follows.
    wl_surface_commit(p.surface);
    wl_display_flush(shell_.display_);
    // A new xdg_surface must be configured before it may have a buffer, so an earlier configure
    // does not count. No events are dispatched within Map, so the answer cannot have come yet.
    configured_ = false;
    dirty_ = true;
}

// Can be called on a menu that is not mapped, as the destructor does for a hidden one.
void WaylandPopup::Unmap() {
    Parts& p = *parts_;
    // Otherwise later pointer events could still be sent to a menu that is gone from the screen.
    if (shell_.pointerIn_ == this) shell_.pointerIn_ = nullptr;
    // What the surface showed is nobody's any more.
    for (auto& buffer : p.buffers) buffer->busy = false;
    // The protocol wants the role objects destroyed before what they were made from: popup, then
    // xdg_surface, then wl_surface.
    if (p.popup) xdg_popup_destroy(p.popup);
    if (p.xdgSurface) xdg_surface_destroy(p.xdgSurface);
    if (p.surface) wl_surface_destroy(p.surface);
    // Flush, Configured and PopupOf take these nulls to mean the menu is not mapped.
    p.popup = nullptr;
    p.xdgSurface = nullptr;
    p.surface = nullptr;
    configured_ = false;
    wl_display_flush(shell_.display_);
}

// The acknowledgement must reach the compositor before the commit that answers it, so it precedes
// Flush. Marking the menu dirty makes each configure redraw the picture even if no pixels changed.
void WaylandPopup::Configured(unsigned serial) {
    if (!parts_->xdgSurface) return;
    xdg_surface_ack_configure(parts_->xdgSurface, serial);
    configured_ = true;
    dirty_ = true;
    Flush();
}

// Only reports the dismissal. The protocol objects and visible_ stay as they are until the menu is
// hidden or destroyed.
void WaylandPopup::Dismissed() {
    // The compositor took the menu away: to the program, its close box.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id_;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

void WaylandPopup::Send(Uint32 type, int button, int x, int y) {
    Globals& g = *shell_.globals_;
    // Only a motion updates the position; buttons read it back. After a motion to (12, 30), a
    // press passed with 0, 0 is reported at (12, 30). The position is shared by all menus, which
    // works because entering another menu sends a motion first.
    if (type == SDL_MOUSEMOTION) g.pointerX = x, g.pointerY = y;
    const int lastX = g.pointerX, lastY = g.pointerY;
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = id_;
        event.motion.x = lastX;
        event.motion.y = lastY;
    } else {
        event.button.windowID = id_;
        event.button.button = static_cast<Uint8>(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = lastX;
        event.button.y = lastY;
    }
    SDL_PushEvent(&event);
}

// Draws and commits the whole picture if something changed and the menu is configured. Each early
// return leaves dirty_ set, so a later call tries again.
void WaylandPopup::Flush() {
    Parts& p = *parts_;
    if (!dirty_ || !configured_ || !p.surface) return;
    PixelBuffer pixels;
    if (!gdi::GetWindowClientBuffer(hWnd_, pixels)) return;
    const int width = std::max(1, static_cast<int>(client_.right - client_.left)) * scale_;
    const int height = std::max(1, static_cast<int>(client_.bottom - client_.top)) * scale_;
    // Takes an idle buffer, or adds one when the compositor still holds them all. The list thus
    // grows to as many as were in use at once and shrinks only when the size changes or the menu
    // is destroyed.
    PopupBuffer* free = nullptr;
    for (auto& buffer : p.buffers)
        if (!buffer->busy) free = buffer.get();
    if (!free) {
        std::unique_ptr<PopupBuffer> fresh = NewBuffer(shell_.globals_->shm, width, height);
        if (!fresh) return;
        free = fresh.get();
        p.buffers.push_back(std::move(fresh));
    }
    // A reused buffer still holds an older picture, which would show through wherever the window's
    // pixels do not cover the surface.
    SDL_FillRect(free->surface, nullptr, 0);
    CopyToSurface(pixels, RECT{0, 0, pixels.width, pixels.height}, free->surface, scale_);
    wl_surface_attach(p.surface, free->buffer, 0, 0);
    // A reused buffer may be several pictures behind, so the whole surface is marked as changed.
    wl_surface_damage(p.surface, 0, 0, width, height);
    wl_surface_commit(p.surface);
    // From the commit on the compositor may read the pixels at any time, until BufferReleased
    // clears this.
    free->busy = true;
    dirty_ = false;
    wl_display_flush(shell_.display_);
}

}  // namespace platform::backend::sdl
