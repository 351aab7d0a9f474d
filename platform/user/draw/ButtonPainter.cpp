#include "user/Paint.h"
#include "user/draw/GdiTools.h"
#include "user/draw/Painters.h"

namespace platform::user::draw {

namespace {

constexpr COLORREF kFrameBlack = RGB(0, 0, 0);

bool IsPushButton(DWORD style) {
    DWORD type = style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The raised bevel, or the flat shadowed frame of a button held down; returns the face inside.
RECT DrawBevel(HDC hdc, RECT r, bool dark, bool pushed) {
    if (dark) {
        FrameSolid(hdc, r, kFrameBlack);
        InflateRect(&r, -1, -1);
    }
    if (pushed) {
        FrameSolid(hdc, r, GetSysColor(COLOR_BTNSHADOW));
        InflateRect(&r, -1, -1);
        return r;
    }
    Edge(hdc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
    Edge(hdc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    return r;
}

void DrawLabel(HDC hdc, HWND hWnd, RECT area, bool enabled) {
    const std::string text = WindowText(hWnd);
    if (text.empty()) return;
    FontScope font(hdc, FontFor(hWnd));
    SetBkMode(hdc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!enabled) {
        // Greyed text is etched: a white copy one pixel down and right under the grey.
        RECT shadow = area;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(hdc, text.c_str(), -1, &shadow, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(hdc, text.c_str(), -1, &area, format);
}

// Whether the keyboard focus is on a push button other than hWnd in the same dialog: that one
// is then the button Enter presses, and wears the dark frame instead of the default button.
bool FocusOnAnotherPushButton(HWND hWnd) {
    HWND focus = GetFocus();
    if (!focus || focus == hWnd || GetParent(focus) != GetParent(hWnd)) return false;
    char name[16] = {};
    GetClassNameA(focus, name, sizeof(name));
    return std::string(name) == "BUTTON" &&
           IsPushButton(static_cast<DWORD>(GetWindowLongA(focus, GWL_STYLE)));
}

}  // namespace

void PaintButton(HWND hWnd, HDC hdc, const PAINTSTRUCT&) {
    RECT client;
    GetClientRect(hWnd, &client);
    FillSolid(hdc, client, kDialogColor);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
    const bool enabled = IsWindowEnabled(hWnd) != FALSE;
    if (!IsPushButton(style)) {
        DrawLabel(hdc, hWnd, client, enabled);
        return;
    }
    const UINT state = static_cast<UINT>(SendMessageA(hWnd, BM_GETSTATE, 0, 0));
    const bool pushed = (state & BST_PUSHED) != 0;
    const bool focused = GetFocus() == hWnd;
    // The dark frame marks the button Enter presses: the focused push button, else the default.
    const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
                           !FocusOnAnotherPushButton(hWnd);
    const bool dark = isDefault || focused || pushed;
    RECT face = DrawBevel(hdc, client, dark, pushed);
    if (pushed) OffsetRect(&face, 1, 1);
    DrawLabel(hdc, hWnd, face, enabled);
    if (focused) {
        RECT focus = client;
        InflateRect(&focus, -4, -4);
        DottedFrame(hdc, focus, kFrameBlack);
    }
}

}  // namespace platform::user::draw
