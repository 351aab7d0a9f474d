#include "user/draw/MenuPopup.h"

#include <algorithm>

#include "backend/Backend.h"
#include "user/KeyState.h"
#include "user/draw/GdiTools.h"
#include "user/draw/MenuNavigation.h"
#include "user/draw/MenuPaint.h"

namespace platform::user::draw {

namespace {

// What the popup window shows; it lives on the tracking loop's stack.
struct OpenMenu {
    MenuNavigator navigator;
    MenuGeometry geometry;
};

OpenMenu* OpenMenuOf(HWND popup) {
    return reinterpret_cast<OpenMenu*>(GetWindowLongPtrA(popup, GWLP_USERDATA));
}

LRESULT CALLBACK PopupProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hWnd, &ps);
        if (OpenMenu* open = OpenMenuOf(hWnd); open && hdc)
            PaintMenu(hdc, open->navigator.entries(), open->geometry, open->navigator.selected());
        EndPaint(hWnd, &ps);
        return 0;
    }
    default: return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

bool EnsureMenuClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kMenuClass, &existing)) return true;
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kMenuClass;
    return RegisterClassA(&wc) != 0;
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }
bool IsKeyMessage(UINT msg) { return msg >= WM_KEYFIRST && msg <= WM_KEYLAST; }

// Mouse messages reach whichever of the program's windows is under the pointer; the menu takes
// them all, as if it held the capture.
MenuOutcome OnMouse(OpenMenu& open, HWND popup, const MSG& msg) {
    POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ClientToScreen(msg.hwnd, &at);
    ScreenToClient(popup, &at);
    const RECT client{0, 0, open.geometry.size.cx, open.geometry.size.cy};
    const bool inside = PtInRect(&client, at) != FALSE;
    const int row = inside ? RowAt(open.geometry, at) : -1;
    switch (msg.message) {
    case WM_MOUSEMOVE: return open.navigator.PointerAt(row);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: return open.navigator.ButtonDown(inside, row);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return open.navigator.ButtonUp(inside, row);
    default: return {};
    }
}

}  // namespace

MenuGeometry MeasureMenu(const std::vector<MenuEntry>& entries) {
    HDC dc = GetDC(nullptr);
    MenuGeometry geometry;
    {
        FontScope font(dc, MenuFont());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        auto width = [dc](const std::string& s) {
            SIZE size{};
            GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
            return static_cast<int>(size.cx);
        };
        geometry = LayOutMenu(entries, width, static_cast<int>(tm.tmHeight));
    }
    ReleaseDC(nullptr, dc);
    return geometry;
}

POINT PlaceMenu(SIZE size, int x, int y, int screenWidth, int screenHeight) {
    // Past the right or bottom edge the menu opens to the left of or above the point instead,
    // and stays on the screen whatever happens.
    if (x + size.cx > screenWidth) x -= size.cx;
    if (y + size.cy > screenHeight) y -= size.cy;
    x = std::max(0, std::min(x, screenWidth - static_cast<int>(size.cx)));
    y = std::max(0, std::min(y, screenHeight - static_cast<int>(size.cy)));
    return POINT{x, y};
}

UINT TrackMenuPopup(HMENU hMenu, int x, int y, HWND owner) {
    std::vector<MenuEntry> entries = ReadMenu(hMenu);
    if (entries.empty() || !EnsureMenuClass()) return 0;
    OpenMenu open{MenuNavigator(entries), MeasureMenu(entries)};
    const SIZE size = open.geometry.size;
    const POINT at = PlaceMenu(size, x, y, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, at.x,
                                 at.y, size.cx, size.cy, owner, nullptr, nullptr, nullptr);
    if (!popup) return 0;
    SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&open));
    // Shown without taking the activation: the keys keep going to the owner's queue, and the
    // loop below reads them from there.
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
    // What is held as the menu opens (the key or button that opened it) belongs to the menu too.
    TakeHeldKeys();

    const HWND activeAtStart = GetActiveWindow();
    auto over = [&] {
        return !IsWindow(popup) || (owner && !IsWindow(owner)) ||
               GetActiveWindow() != activeAtStart;
    };
    UINT chosen = 0;
    for (;;) {
        if (over()) break;
        MSG msg{};
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Looking at the queue may have let the backend deliver input (a lost activation)
            // that ends the menu: check again before waiting.
            if (!backend::CurrentBackend() || over())
                break;  // without a backend nothing could ever arrive
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the loop outside must see it too
            break;
        }
        MenuOutcome outcome;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // The menu has the keys: the program must not find them pressed afterwards.
            TakeKey(static_cast<UINT>(msg.wParam));
            const bool repeat = (msg.lParam & (1L << 30)) != 0;
            outcome = open.navigator.KeyDown(static_cast<UINT>(msg.wParam), repeat);
        } else if (IsMouseMessage(msg.message)) {
            outcome = OnMouse(open, popup, msg);
        } else if (!IsKeyMessage(msg.message)) {
            DispatchMessageA(&msg);  // paints, timers, commands: business as usual
            continue;
        }  // key-ups and characters belong to the menu as well, and go no further
        if (outcome.finished) {
            chosen = outcome.chosen;
            break;
        }
        if (outcome.redraw && IsWindow(popup)) InvalidateRect(popup, nullptr, FALSE);
    }
    if (IsWindow(popup)) {
        SetWindowLongPtrA(popup, GWLP_USERDATA, 0);
        DestroyWindow(popup);
    }
    return chosen;
}

}  // namespace platform::user::draw
