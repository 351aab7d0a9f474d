// The static and button controls; their pictures come from the painters of user/draw.
#include "user/Paint.h"
#include "user/WindowClasses.h"
#include "user/draw/Painters.h"

namespace platform::user {

namespace {

void Click(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return;
    DWORD type = w->style & BS_TYPEMASK;
    // The check state changes before WM_COMMAND goes out, so a parent that asks with BM_GETCHECK
    // gets the new value.
    if (type == BS_AUTOCHECKBOX) w->buttonState ^= BST_CHECKED;
    if (type == BS_AUTORADIOBUTTON) w->buttonState |= BST_CHECKED;
    InvalidateRect(hWnd, nullptr, TRUE);
    // Comes last because the parent may destroy the button while handling it; w is not touched
    // afterwards.
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hWnd));
}

bool Inside(const Window& w, LPARAM at) {
    // The coordinates are signed: under capture the pointer may be left of or above the button.
    // The right and bottom edges lie outside, so a width of 80 accepts x from 0 to 79.
    const POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    const RECT client{0, 0, w.Width(), w.Height()};
    return PtInRect(&client, p) != FALSE;
}

void SetPushed(HWND hWnd, bool pushed) {
    Window* w = Find(hWnd);
    if (!w) return;
    UINT old = w->buttonState;
    w->buttonState = pushed ? (old | BST_PUSHED) : (old & ~static_cast<UINT>(BST_PUSHED));
    // Repaints only on a real change, so the calls made for each mouse move under capture do not
    // redraw the button every time.
    if (old != w->buttonState) InvalidateRect(hWnd, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    switch (msg) {
    case WM_CREATE:
        // The text of an SS_ICON static names the icon resource to load from the window's
        // instance. The top left corner stays put when the size changes.
        if ((w->style & SS_TYPEMASK) == SS_ICON && !w->text.empty()) {
            w->controlIcon = LoadIconA(w->instance, w->text.c_str());
            if (w->controlIcon) {
                // An icon static takes the icon's size.
                int size = GetSystemMetrics(SM_CXICON);
                w->rect.right = w->rect.left + size;
                w->rect.bottom = w->rect.top + size;
            }
        }
        return 0;
    case STM_SETICON: {
        // The previous icon goes back to the sender and is not destroyed here.
        HICON old = w->controlIcon;
        w->controlIcon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hWnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(w->controlIcon);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: PaintWith(hWnd, draw::PaintStatic); return 0;
    default: return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    DWORD type = w->style & BS_TYPEMASK;
    switch (msg) {
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
        // Held until the release, so the button can look raised while the pointer is away.
        SetCapture(hWnd);
        SetPushed(hWnd, true);
        // SetCapture sends WM_CAPTURECHANGED to the former holder, whose handler could destroy
        // this button; hence the lookup before w is read.
        if (Find(hWnd) && (w->style & WS_TABSTOP)) SetFocus(hWnd);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button raises it and dragging back presses it again, as long as it
        // holds the capture.
        if (GetCapture() == hWnd) SetPushed(hWnd, Inside(*w, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hWnd) return 0;  // the press was not on this button
        // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure.
        // Click runs last, once the button is already raised, because its WM_COMMAND can lead
        // anywhere.
        const bool click = Inside(*w, lParam);
        ReleaseCapture();
        SetPushed(hWnd, false);
        if (click) Click(hWnd);
        return 0;
    }
    // Losing the capture to another window raises the button without a click.
    case WM_CAPTURECHANGED: SetPushed(hWnd, false); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetPushed(hWnd, true);
        return 0;
    case WM_KEYUP:
        // Clicks only if the button is still pushed, so a release of the space bar whose press
        // went elsewhere does nothing.
        if (wParam == VK_SPACE && (w->buttonState & BST_PUSHED)) {
            SetPushed(hWnd, false);
            Click(hWnd);
        }
        return 0;
    case BM_CLICK: Click(hWnd); return 0;
    case BM_GETCHECK: return w->buttonState & (BST_CHECKED | 2);
    case BM_SETCHECK:
        // The low two bits hold the check state and the others are kept: a pushed, checked button
        // (5) given 2 becomes 6.
        w->buttonState = (w->buttonState & ~static_cast<UINT>(BST_CHECKED | 2)) |
                         (static_cast<UINT>(wParam) & 3);
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    // The focus bit is not stored in buttonState but worked out from GetFocus on each request.
    case BM_GETSTATE: return w->buttonState | (GetFocus() == hWnd ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hWnd, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Replaces the type bits alone; the other style bits, such as WS_TABSTOP, stay. The sender
        // chooses through lParam whether to repaint.
        w->style = (w->style & ~static_cast<DWORD>(BS_TYPEMASK)) |
                   (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam) InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(hWnd, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintWith(hWnd, draw::PaintButton); return 0;
    default: return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace platform::user
