// SDL events as the window layer receives them, against a recording window layer.
#include "backend/sdl/EventRouter.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using platform::backend::ShowState;
using platform::backend::sdl::EventRouter;

// The tests only compare these handles and use them as map keys, so a plain number cast to a
// pointer will do and no window needs to exist.
HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }
const HWND kMain = Handle(0x10);
const HWND kMenu = Handle(0x20);
// The SDL ids share no value with the handles above, so a mix-up of the two shows as a missing
// call or as "?".
constexpr Uint32 kMainId = 7;
constexpr Uint32 kMenuId = 9;

std::string Name(HWND hWnd) { return hWnd == kMain ? "main" : hWnd == kMenu ? "menu" : "?"; }

// Each notification becomes one line of text in calls, so a test can check content and order with
// a single comparison. ClientRect and StateOf are questions from the router and leave no line. No
// notification changes rects or states: the layer goes on reporting what the test put there, even
// after a move, resize or state change has been recorded.
class Recorder final : public platform::backend::WindowLayerPort {
public:
    std::vector<std::string> calls;
    std::map<HWND, RECT> rects;
    std::map<HWND, ShowState> states;
    std::function<void()> onSysCommand;

    // A window without an entry in rects gives false and leaves out untouched. The fixture enters
    // a rectangle for the main window only, so the menu takes this path.
    bool ClientRect(HWND hWnd, RECT& out) override {
        auto it = rects.find(hWnd);
        if (it == rects.end()) return false;
        out = it->second;
        return true;
    }
    ShowState StateOf(HWND hWnd) override {
        auto it = states.find(hWnd);
        // A window without an entry counts as Normal, so a test sets states only where it needs
        // another starting point.
        return it == states.end() ? ShowState::Normal : it->second;
    }
    void Key(UINT vk, bool down) override {
        char text[32];
        std::snprintf(text, sizeof text, "key 0x%02X %s", vk, down ? "down" : "up");
        calls.push_back(text);
    }
    void Focus(HWND hWnd, bool gained) override {
        calls.push_back("focus " + Name(hWnd) + (gained ? " gained" : " lost"));
    }
    void Moved(HWND hWnd, int x, int y) override {
        calls.push_back("moved " + Name(hWnd) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Resized(HWND hWnd, int w, int h) override {
        calls.push_back("resized " + Name(hWnd) + " " + std::to_string(w) + "x" +
                        std::to_string(h));
    }
    void ShowStateChanged(HWND hWnd, ShowState s) override {
        // The enum value is the index, so this needs Normal, Minimized and Maximized to be 0, 1
        // and 2. A new ShowState needs a name here too, or the lookup runs past the array.
        const char* names[] = {"normal", "minimized", "maximized"};
        calls.push_back("state " + Name(hWnd) + " " + names[static_cast<int>(s)]);
    }
    void SysCommand(HWND hWnd, UINT command) override {
        char text[48];
        std::snprintf(text, sizeof text, "syscommand %s 0x%04X", Name(hWnd).c_str(), command);
        calls.push_back(text);
        // The hook runs after the call is recorded and while the router is still inside Handle,
        // which lets a test change the router in mid-event. An empty std::function throws when
        // called, hence the check.
        if (onSysCommand) onSysCommand();
    }
    void MouseMove(HWND hWnd, int x, int y) override {
        calls.push_back("mousemove " + Name(hWnd) + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void MouseButton(HWND hWnd, int button, bool down, int x, int y) override {
        calls.push_back("button " + Name(hWnd) + " " + std::to_string(button) +
                        (down ? " down " : " up ") + std::to_string(x) + "," + std::to_string(y));
    }
};

// Key events go to the main window. The scancode is the physical place and sym what the layout
// produces there; both are passed so that a test can set them apart.
SDL_Event KeyEvent(bool down, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = kMainId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

// What data1 and data2 mean depends on the event: x and y for MOVED, width and height for
// SIZE_CHANGED and RESIZED, unused for the others.
SDL_Event WindowEvent(Uint8 what, Uint32 id = kMainId, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event ButtonEvent(bool down, Uint8 button, int x, int y, Uint32 id = kMainId) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MotionEvent(int x, int y, Uint32 id = kMainId) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A test feeds made-up SDL events to the router and compares the lines the recorder collected.
// Handle's own result, checked directly in some tests, is true when the event led to a call and
// false when it was dropped.
class EventRouterTest : public ::testing::Test {
protected:
    EventRouterTest() {
        router.AddWindow(kMainId, kMain);
        router.AddWindow(kMenuId, kMenu);
        // Right and bottom are edges, not sizes: the main window is at 100,50 on the screen and
        // its client area is 640 x 480. Moves and sizes equal to these count as already known.
        layer.rects[kMain] = RECT{100, 50, 100 + 640, 50 + 480};
    }
    // The result is everything recorded since the fixture was built or calls was last cleared, not
    // just what these events caused. A second Route in one test therefore needs
    // layer.calls.clear() first.
    std::vector<std::string> Route(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) router.Handle(e);
        return layer.calls;
    }

    // The layer must stay declared before the router, since members are built in this order and
    // the router is handed the layer.
    Recorder layer;
    EventRouter router{layer};
};

using Calls = std::vector<std::string>;

// A held key gives one down for the press and one for each repeat, then a single up: three downs
// and one up for the left arrow here.
TEST_F(EventRouterTest, KeysArriveAsVirtualKeysAndRepeatsAsDowns) {
    EXPECT_EQ(
        Route({KeyEvent(true, SDL_SCANCODE_LEFT, SDLK_LEFT),
               KeyEvent(true, SDL_SCANCODE_LEFT, SDLK_LEFT, true),
               KeyEvent(true, SDL_SCANCODE_LEFT, SDLK_LEFT, true),
               KeyEvent(false, SDL_SCANCODE_LEFT, SDLK_LEFT),
               KeyEvent(true, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP),
               KeyEvent(false, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP),
               KeyEvent(true, SDL_SCANCODE_2, SDLK_2), KeyEvent(false, SDL_SCANCODE_2, SDLK_2)}),
        (Calls{"key 0x25 down", "key 0x25 down", "key 0x25 down", "key 0x25 up", "key 0x21 down",
               "key 0x21 up", "key 0x32 down", "key 0x32 up"}));
}

// Alt is 0x12 and F10 is 0x79. Both combinations come through as plain downs and ups in the order
// typed, with no syscommand added, and the right Shift arrives as the common 0x10.
TEST_F(EventRouterTest, AltSpaceAndShiftF10ReachTheProgramAsKeys) {
    EXPECT_EQ(Route({KeyEvent(true, SDL_SCANCODE_LALT, SDLK_LALT),
                     KeyEvent(true, SDL_SCANCODE_SPACE, SDLK_SPACE),
                     KeyEvent(false, SDL_SCANCODE_SPACE, SDLK_SPACE),
                     KeyEvent(false, SDL_SCANCODE_LALT, SDLK_LALT),
                     KeyEvent(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT),
                     KeyEvent(true, SDL_SCANCODE_F10, SDLK_F10),
                     KeyEvent(false, SDL_SCANCODE_F10, SDLK_F10),
                     KeyEvent(false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT)}),
              (Calls{"key 0x12 down", "key 0x20 down", "key 0x20 up", "key 0x12 up",
                     "key 0x10 down", "key 0x79 down", "key 0x79 up", "key 0x10 up"}));
}

TEST_F(EventRouterTest, KeysWithoutACodeAreNotDelivered) {
    EXPECT_FALSE(router.Handle(KeyEvent(true, SDL_SCANCODE_COMMA, SDLK_COMMA)));
    EXPECT_FALSE(router.Handle(KeyEvent(false, SDL_SCANCODE_COMMA, SDLK_COMMA)));
    // A release whose press went unseen (held before the window had the keyboard).
    EXPECT_FALSE(router.Handle(KeyEvent(false, SDL_SCANCODE_A, SDLK_a)));
    EXPECT_TRUE(layer.calls.empty());
}

// The ups come in the order of the presses, 0x26 before 0x57, and before the focus call, so the
// window still has the focus when it hears of them. The real release of Up that follows adds
// nothing, since the key is no longer held.
TEST_F(EventRouterTest, LosingTheFocusLetsGoOfHeldKeysFirst) {
    EXPECT_EQ(
        Route({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), KeyEvent(true, SDL_SCANCODE_UP, SDLK_UP),
               KeyEvent(true, SDL_SCANCODE_W, SDLK_w), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
               KeyEvent(false, SDL_SCANCODE_UP, SDLK_UP)}),
        (Calls{"focus main gained", "key 0x26 down", "key 0x57 down", "key 0x26 up", "key 0x57 up",
               "focus main lost"}));
}

// A window manager's keyboard move or size grabs the keyboard, which SDL does not report: the
// keys held then go up at once, since their releases go to the grab.
TEST_F(EventRouterTest, AKeyboardGrabLetsGoOfHeldKeys) {
    router.Handle(KeyEvent(true, SDL_SCANCODE_UP, SDLK_UP));
    router.Handle(KeyEvent(true, SDL_SCANCODE_S, SDLK_s));
    // The result tells whether any key was let go, so a second call straight after gives false.
    EXPECT_TRUE(router.KeyboardTaken());
    EXPECT_FALSE(router.KeyboardTaken()) << "nothing is held any more";
    EXPECT_FALSE(router.Handle(KeyEvent(false, SDL_SCANCODE_S, SDLK_s))) << "already up";
    // SDL still thinks it is held and repeats it: not a press until it is pressed anew.
    EXPECT_FALSE(router.Handle(KeyEvent(true, SDL_SCANCODE_S, SDLK_s, true)));
    EXPECT_FALSE(router.Handle(KeyEvent(false, SDL_SCANCODE_S, SDLK_s)));
    // A fresh press makes S held again, so the repeat after it counts. These two are the last two
    // downs in the expected list.
    EXPECT_TRUE(router.Handle(KeyEvent(true, SDL_SCANCODE_S, SDLK_s)));
    EXPECT_TRUE(router.Handle(KeyEvent(true, SDL_SCANCODE_S, SDLK_s, true)));
    EXPECT_EQ(layer.calls, (Calls{"key 0x26 down", "key 0x53 down", "key 0x26 up", "key 0x53 up",
                                  "key 0x53 down", "key 0x53 down"}));
}

// Each event is compared with the rectangle the layer reports, which stays 640 x 480 at 100,50
// throughout. So 800x480 and 640x600 are both news, although only one side differs. SDL sends
// RESIZED after a SIZE_CHANGED for the same change, and it must not give a second resize.
TEST_F(EventRouterTest, WindowManagerMovesAndSizesButNotTheirEchoes) {
    EXPECT_EQ(Route({WindowEvent(SDL_WINDOWEVENT_MOVED, kMainId, 100, 50),          // known
                     WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kMainId, 640, 480),  // known
                     WindowEvent(SDL_WINDOWEVENT_MOVED, kMainId, 101, 70),
                     WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kMainId, 800, 480),
                     WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kMainId, 640, 600),
                     WindowEvent(SDL_WINDOWEVENT_RESIZED, kMainId, 640, 600)}),
              (Calls{"moved main 101,70", "resized main 800x480", "resized main 640x600"}));
}

// An event is passed on only if it differs from StateOf. While the layer says Minimized, another
// MINIMIZED is dropped but RESTORED and MAXIMIZED both get through.
TEST_F(EventRouterTest, ShowStateChangesThatTheWindowLayerDoesNotKnowYet) {
    layer.states[kMain] = ShowState::Minimized;
    EXPECT_FALSE(router.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_EQ(
        Route({WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)}),
        (Calls{"state main normal", "state main maximized"}));
    layer.states[kMain] = ShowState::Normal;
    // Without this the final Route would also return the two earlier state lines.
    layer.calls.clear();
    EXPECT_FALSE(router.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_EQ(Route({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}), (Calls{"state main minimized"}));
}

// Buttons are renumbered from SDL's 1 left, 2 middle, 3 right to 0 left, 1 right, 2 middle. The X1
// press leaves no call. A close request arrives as the system command 0xF060, which is SC_CLOSE.
TEST_F(EventRouterTest, CloseRequestAndMouse) {
    EXPECT_EQ(Route({MotionEvent(12, 34), ButtonEvent(true, SDL_BUTTON_RIGHT, 12, 34),
                     ButtonEvent(false, SDL_BUTTON_RIGHT, 12, 34),
                     ButtonEvent(true, SDL_BUTTON_LEFT, 5, 6, kMenuId),
                     ButtonEvent(false, SDL_BUTTON_MIDDLE, 7, 8),
                     ButtonEvent(true, SDL_BUTTON_X1, 7, 8), WindowEvent(SDL_WINDOWEVENT_CLOSE)}),
              (Calls{"mousemove main 12,34", "button main 1 down 12,34", "button main 1 up 12,34",
                     "button menu 0 down 5,6", "button main 2 up 7,8", "syscommand main 0xF060"}));
}

TEST_F(EventRouterTest, AtScaleTwoTheScreensPixelsArriveHalved) {
    // This second router shares the fixture's layer, so its calls land in the same list; the
    // fixture's own router gets no events here.
    EventRouter scaled{layer, 2};
    scaled.AddWindow(kMainId, kMain);
    for (const SDL_Event& e :
         {WindowEvent(SDL_WINDOWEVENT_MOVED, kMainId, 200, 100),          // known: 100, 50
          WindowEvent(SDL_WINDOWEVENT_MOVED, kMainId, 201, 101),          // the same pixel
          WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kMainId, 1281, 960),  // known: 640 x 480
          WindowEvent(SDL_WINDOWEVENT_MOVED, kMainId, -3, 7),
          WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kMainId, 962, 660), MotionEvent(241, 181),
          ButtonEvent(true, SDL_BUTTON_RIGHT, 240, 180), MotionEvent(-1, 0), MotionEvent(4, -5),
          ButtonEvent(false, SDL_BUTTON_RIGHT, -1, -3)})
        scaled.Handle(e);
    // Halving rounds down, not towards zero: -3 becomes -2, -5 becomes -3 and -1 stays -1, so a
    // place left of or above the origin keeps its own pixel. The comparison with the known
    // rectangle comes after halving: 201,101 becomes 100,50 and 1281 becomes 640, so neither is
    // reported.
    EXPECT_EQ(layer.calls,
              (Calls{"moved main -2,3", "resized main 481x330", "mousemove main 120,90",
                     "button main 1 down 120,90", "mousemove main -1,0", "mousemove main 2,-3",
                     "button main 1 up -1,-2"}));
}

TEST_F(EventRouterTest, ExposureIsNotTheProgramsBusiness) {
    // The backend shows the kept pixels again; a repaint would put the dialog face over the
    // picture until the next frame.
    EXPECT_FALSE(router.Handle(WindowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_FALSE(router.Handle(WindowEvent(SDL_WINDOWEVENT_EXPOSED, kMenuId)));
    EXPECT_TRUE(layer.calls.empty());
}

// Only ids 7 and 9 were added, so 99 finds no window, whatever the kind of event.
TEST_F(EventRouterTest, EventsOfUnknownWindowsAreDropped) {
    constexpr Uint32 kOther = 99;
    EXPECT_FALSE(router.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE, kOther)));
    EXPECT_FALSE(router.Handle(MotionEvent(1, 1, kOther)));
    EXPECT_FALSE(router.Handle(ButtonEvent(true, SDL_BUTTON_LEFT, 1, 1, kOther)));
    EXPECT_TRUE(layer.calls.empty());
}

TEST_F(EventRouterTest, AWindowDestroyedFromInsideACallGetsNoMoreEvents) {
    // The window goes away while Handle is still delivering its close request, so the router must
    // not rely on that window's entry once the call returns. The next motion for it is dropped,
    // while the menu still gets its own.
    layer.onSysCommand = [this] { router.RemoveWindow(kMainId); };
    EXPECT_EQ(
        Route({WindowEvent(SDL_WINDOWEVENT_CLOSE), MotionEvent(1, 2), MotionEvent(3, 4, kMenuId)}),
        (Calls{"syscommand main 0xF060", "mousemove menu 3,4"}));
    EXPECT_EQ(router.WindowFor(kMainId), nullptr);
}

}  // namespace
