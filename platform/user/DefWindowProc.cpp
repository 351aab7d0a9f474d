// The default handling of window messages.
#include <algorithm>
#include <cstring>

#include "user/Menus.h"
#include "user/MoveSize.h"
#include "user/Paint.h"
#include "user/Surface.h"

using namespace platform::user;

namespace {

// Erases with the class's background: a system colour index + 1, or a brush.
LRESULT EraseBackground(HWND hWnd, HDC hdc) {
    Window* w = Find(hWnd);
    // Zero tells the sender that nothing was erased.
    if (!w || !w->cls->background) return 0;
    const RECT area = EraseArea(*w);
    auto value = reinterpret_cast<std::uintptr_t>(w->cls->background);
    // Small values are colour indices, not handles: COLOR_WINDOW + 1 is 6, which gives index 5
    // again. This path needs no device context, while a real brush does.
    if (value <= COLOR_3DLIGHT + 1)
        platform::user::FillClientRect(hWnd, area, GetSysColor(static_cast<int>(value) - 1));
    else if (hdc)
        FillRect(hdc, &area, w->cls->background);
    return 1;
}

LRESULT SysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    // The low four bits are not part of the command: 0xF012 is handled as SC_MOVE, 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: return SendMessageA(hWnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
    case SC_MOVE: MoveOrSizeByKeyboard(RootHandle(hWnd), false); return 0;
    case SC_SIZE:
        // Without a sizing border the command is ignored; moving has no such condition.
        if (Window* w = Find(hWnd); w && (w->style & WS_THICKFRAME))
            MoveOrSizeByKeyboard(RootHandle(hWnd), true);
        return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU: {
        // The keyboard command opens the menu at the client area's top left corner, the mouse
        // command at the screen position in lParam.
        POINT origin{0, 0};
        ClientToScreen(hWnd, &origin);
        if ((wParam & 0xFFF0) == SC_MOUSEMENU)
            origin = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ShowSystemMenuPopup(hWnd, origin.x, origin.y);
        return 0;
    }
    default: return 0;
    }
}

LRESULT ContextMenu(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    // Each parent with default handling passes the request up in turn until a top-level window
    // decides.
    if (w->IsChild()) return SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
    // The window managers of this platform cannot extend their own window menu, so the system
    // menu opens here, in the client area.
    if (!(w->style & WS_SYSMENU)) return 0;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // -1 marks a request from the keyboard, which has no pointer position. The whole lParam is
    // compared, since its halves alone could be real coordinates on a screen left of or above the
    // origin.
    if (lParam == -1) {
        at = POINT{0, 0};
        ClientToScreen(hWnd, &at);
    }
    ShowSystemMenuPopup(hWnd, at.x, at.y);
    return 0;
}

}  // namespace

extern "C" LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SETTEXT: {
        // This copy is what WM_GETTEXT and WM_GETTEXTLENGTH read; a null pointer clears the text.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (w->IsChild()) {
            InvalidateRect(hWnd, nullptr, TRUE);
        } else if (platform::backend::Backend* b = platform::backend::CurrentBackend()) {
            // A top-level window's text is its title, which the window manager draws.
            b->SetTopLevelTitle(hWnd, w->text.c_str());
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0) return 0;
        // wParam counts the terminator and the result does not: "Hello" into 4 bytes gives "Hel"
        // and returns 3.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        // Even with nothing to draw, the pair is needed to validate the update area; otherwise
        // WM_PAINT would keep coming.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_ICONERASEBKGND: return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
        // The high word is set for a minimised window, which gets no focus. A window that wants
        // one of its controls focused has to handle WM_ACTIVATE itself.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
        return 0;
    case WM_SYSCOMMAND: return SysCommand(hWnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Bit 29 says that Alt was down. Both commands go to the root window, so they also work
        // from a child. The close is posted, so the window is not destroyed in the middle of its
        // key message.
        if (wParam == VK_F4 && (lParam & (1L << 29))) {
            PostMessageA(RootHandle(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_SPACE && (lParam & (1L << 29))) {
            SendMessageA(RootHandle(hWnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
            SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), -1);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS)
            SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), -1);
        return 0;
    case WM_RBUTTONUP: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, WM_CONTEXTMENU screen coordinates.
        ClientToScreen(hWnd, &at);
        return SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd),
                            MAKELPARAM(at.x, at.y));
    }
    case WM_CONTEXTMENU: return ContextMenu(hWnd, wParam, lParam);
    case WM_SETICON: {
        HICON old = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
        (wParam == ICON_BIG ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lParam);
        // The icon is stored for any window, but only a top-level one has a frame for the backend
        // to update.
        if (!w->IsChild())
            if (platform::backend::Backend* b = platform::backend::CurrentBackend())
                b->SetTopLevelIcon(hWnd, reinterpret_cast<HICON>(lParam), wParam == ICON_BIG);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(w->cls->icon);
    default: return 0;
    }
}
