// The window layer's records: windows, classes, the queue, focus and activation. One GUI
// thread runs everything, so nothing here is locked.
//
// Rule for every caller: a window procedure may destroy any window, so after each call into a
// procedure (SendMessage and the like) look the Window up again by its handle.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <quibddi.h>
#include <windows.h>

#include "backend/Backend.h"

namespace platform::user {

// The window layer drives the installed backend (backend/Backend.h).
using backend::Backend;
using backend::CurrentBackend;
using backend::ShowState;

struct WindowClass {
    std::string name;  // as registered; looked up case-insensitively
    WNDPROC proc = nullptr;
    UINT style = 0;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
    HINSTANCE instance = nullptr;
    bool isDialog = false;
};

struct DialogState {
    LONG_PTR msgResult = 0;  // DWLP_MSGRESULT
    LONG_PTR dlgProc = 0;    // DWLP_DLGPROC
    LONG_PTR user = 0;       // DWLP_USER
    HWND savedFocus = nullptr;
    int defId = 0;  // set by DM_SETDEFID; 0: the BS_DEFPUSHBUTTON control's id
    bool modal = false;
    bool reenableOwner = false;  // the dialog box disabled its owner
    bool ended = false;
    INT_PTR result = 0;
    SIZE baseUnits{6, 12};
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    LONG_PTR id = 0;        // child windows: the control id
    LONG_PTR userData = 0;
    HFONT font = nullptr;

    // Child windows: position in the parent's client area. Top-level windows: the client area
    // on the screen (the frame is the window manager's).
    RECT rect{};
    RECT restoreRect{};  // top-level: the normal rectangle while minimised or maximised
    ShowState showState = ShowState::Normal;
    bool visible = false;
    bool geometrySent = false;  // the first WM_SIZE and WM_MOVE went out
    bool destroying = false;
    std::vector<HWND> children;  // in creation order (tab order)

    // Top-level windows: the client area's pixels in the screen's format. They outlive a
    // minimised window's empty client area, so that it comes back with what it showed.
    std::vector<std::uint8_t> pixels;
    int pitch = 0;
    int bufferWidth = 0, bufferHeight = 0;
    // A driver's write into the pixels that is not over yet (QuibBeginWindowWrite).
    struct PendingWrite {
        QuibWriteFinish finish = nullptr;
        void* context = nullptr;
        RECT rect{};  // client coordinates, shown once the write is over
    } pendingWrite;

    // The update region as a few rectangles (client coordinates). Each WM_PAINT paints one of
    // them, so that a face painted over the region never covers pixels outside it (a picture
    // beside the strips that a larger size uncovered).
    struct UpdatePart {
        RECT rect;
        bool erase;
    };
    std::vector<UpdatePart> updateParts;
    bool needsPaint = false;   // updateParts is not empty
    unsigned paintsTaken = 0;  // BeginPaint and ValidateRect calls, to tell an ignored WM_PAINT
    const RECT* erasing = nullptr;  // while WM_ERASEBKGND runs: the part it erases

    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    HMENU systemMenu = nullptr;

    std::unique_ptr<DialogState> dialog;

    // Controls.
    HICON controlIcon = nullptr;
    UINT buttonState = 0;  // BST_*

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

struct UserState {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<HWND> zOrder;  // top-level windows, bottom to top
    std::uintptr_t nextHandle = 1;

    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;

    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;         // the window all mouse messages go to, see SetCapture
    bool hasKeyboard = true;        // the application holds the system's keyboard focus
    HWND activeWhenBack = nullptr;  // the window to activate when the keyboard comes back

    std::vector<HWND> modalStack;  // dialog boxes and message boxes, outer to inner

    POINT lastMouse{0, 0};
};

UserState& State();

// The live (not yet destroyed) window of a handle, or null.
Window* Find(HWND hWnd);
HWND NewHandle();
// The top-level window that holds hWnd (hWnd itself for a top-level window).
Window* Root(Window* w);
HWND RootHandle(HWND hWnd);

// Whether a handle names a window that may be shown and given input: visible all the way up and
// enabled all the way up.
bool IsReallyVisible(HWND hWnd);
bool IsReallyEnabled(HWND hWnd);

// Called by CreateWindowExA for every window, after the record exists and before the first
// message: the framework attaches its window object here.
using CreationHook = void (*)(HWND hWnd);
void SetCreationHook(CreationHook hook);
CreationHook GetCreationHook();

}  // namespace platform::user
