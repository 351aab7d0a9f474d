// The backend seam: what a backend implements (Backend; for a desktop, also Desktop and its
// OpenDesktop) and everything of the platform it may call. A backend is installed once, before
// the framework's entry runs; the window layer calls it, and it calls back into the window layer
// (the functions in namespace platform::backend::events) only from inside Pump.
//
// Besides this header a backend may use:
// - the pixels and icons of the window layer (gdi/WindowLayer.h, included here):
//   GetWindowClientBuffer (a window's pixels with their format and palette) and IconImageForSize;
// - the helpers beside this header, for any backend: HeldKeys.h (keys held by physical key),
//   DesktopSetting.h (the rule of the desktop program's settings), DesktopScale.h (the scale a
//   high-resolution desktop shows the windows at), WindowLayerPort.h (the window layer as an
//   object, for a recorder in tests).
// The backends, one folder each below this one; the desktop program opens the first listed in
// CMakeLists.txt here that opens on the user's display (Desktops.h).
#pragma once

#include <memory>
#include <vector>

#include <windows.h>

#include "gdi/WindowLayer.h"

#pragma GCC visibility push(default)  // the library exports what this header declares

namespace platform::backend {

enum class ShowState { Normal, Minimized, Maximized };

// A top-level window as the backend first learns of it. Windows start hidden.
struct TopLevelInfo {
    DWORD style = 0;         // WS_* (caption, sizing border, minimise and maximise boxes, popup)
    DWORD exStyle = 0;       // WS_EX_*
    HWND owner = nullptr;    // owner window (dialogs and message boxes over the main window)
    RECT client{};           // client area on the screen
    const char* title = "";  // UTF-8
};

class Backend {
public:
    virtual ~Backend() = default;

    // The screen: size in pixels and depth (8, 16, 24 or 32 bits per pixel).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int ScreenBitsPerPixel() const = 0;

    // Top-level windows, keyed by their handle. The pixels of a window's client area live in the
    // window layer (GetWindowClientBuffer in gdi/WindowLayer.h); the backend reads them.
    virtual void CreateTopLevel(HWND hWnd, const TopLevelInfo& info) = 0;
    virtual void DestroyTopLevel(HWND hWnd) = 0;
    virtual void ShowTopLevel(HWND hWnd, bool visible) = 0;
    // The program moved or resized the window: its client area on the screen.
    virtual void SetTopLevelClientRect(HWND hWnd, const RECT& client) = 0;
    // The program minimised, maximised or restored the window. The desktop keeps a minimised
    // window's place and size for its return and gives a maximised one its room (the whole
    // screen where nobody else does); after a restore the window layer says where the window
    // goes again (SetTopLevelClientRect with the place it left).
    virtual void SetTopLevelShowState(HWND hWnd, ShowState state) = 0;
    virtual void SetTopLevelTitle(HWND hWnd, const char* utf8) = 0;
    virtual void SetTopLevelIcon(HWND hWnd, HICON icon, bool big) = 0;
    // The program activated the window: raise it and give it the keyboard if allowed.
    virtual void ActivateTopLevel(HWND hWnd) = 0;
    // The system menu's Move or Size: true when the desktop runs the keyboard move or size
    // itself (its window manager's), false to leave it to the window layer's own loop.
    virtual bool BeginKeyboardMoveSize(HWND hWnd, bool size) {
        (void)hWnd;
        (void)size;
        return false;
    }
    // Pixels of the client area changed inside rect (client coordinates): show them. The
    // window's pixels are kept whole, so an uncovered window shows them again without asking
    // the program to paint, as a compositing desktop does.
    virtual void PresentTopLevel(HWND hWnd, const RECT& rect) = 0;

    // The clock in milliseconds, and a pause on it.
    virtual ULONGLONG NowMs() = 0;
    virtual void SleepMs(DWORD ms) = 0;

    // Called when the window layer's queue is empty: deliver pending input through
    // platform::events. timeoutMs 0 polls; otherwise wait until some input was delivered or
    // timeoutMs passed (INFINITE: until input). Returning without delivering anything is
    // allowed; the caller looks at its queue and calls again as needed.
    virtual void Pump(DWORD timeoutMs) = 0;

    // The framework's message loop is about to call the application's OnIdle.
    virtual void IdlePass() {}
    // A message box is shown (caption and text in UTF-8).
    virtual void MessageBoxShown(const char* caption, const char* text) {
        (void)caption;
        (void)text;
    }
};

// A desktop backend opened on the user's display, with what it keeps open (the connection, the
// video system) for as long as it lives.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual Backend& GetBackend() = 0;
};
// What each desktop backend offers as <name>::OpenDesktop in backend/<name>/Desktop.h: its
// desktop, or null where it cannot show windows (no display it can open).
using OpenDesktopFunction = std::unique_ptr<Desktop> (*)();

// Installs the backend (not owned; it must outlive every window). Null uninstalls.
void SetBackend(Backend* backend);
Backend* CurrentBackend();

// What the window layer offers a backend besides the pixels.
std::vector<HWND> TopLevelWindowsBottomToTop();  // every top-level window, shown or not
bool TopLevelClientRectOnScreen(HWND hWnd, RECT& out);
bool IsTopLevelShown(HWND hWnd);  // visible and not minimised
ShowState TopLevelShowState(HWND hWnd);
// Whether the queue holds anything for the program (posted messages, quit, paint), without
// asking the backend for input.
bool MessagesWaiting();
// The innermost modal window (dialog box or message box) whose loop runs now, or null.
HWND InnermostModalWindow();

// Input a backend delivers from inside Pump. hWnd is always a top-level window.
namespace events {
void Key(UINT vk, bool down);                     // virtual-key code; repeats are downs
void Focus(HWND hWnd, bool gained);               // the window got or lost the keyboard
void Moved(HWND hWnd, int clientX, int clientY);  // the window manager moved the window
void Resized(HWND hWnd, int clientWidth, int clientHeight);
void ShowStateChanged(HWND hWnd, ShowState state);  // the window manager changed it
void SysCommand(HWND hWnd, UINT command);           // close box, minimise button and the like: SC_*
void MouseMove(HWND hWnd, int x, int y);            // client coordinates
void MouseButton(HWND hWnd, int button, bool down, int x, int y);  // 0 left, 1 right, 2 middle
}  // namespace events

}  // namespace platform::backend

#pragma GCC visibility pop
