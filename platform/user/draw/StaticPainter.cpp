/*
 * Paints a static control in layers: PaintStatic fills the client area with the dialog colour,
 * then draws either the icon or the text, with TextFormat turning the style into DrawTextA flags.
 * A type in neither group shows the background alone.
 */
#include "user/Paint.h"
#include "user/draw/GdiTools.h"
#include "user/draw/Painters.h"

namespace platform::user::draw {

namespace {

UINT TextFormat(DWORD style) {
    UINT format = DT_WORDBREAK;
    // The type is a number in the masked bits, not a set of flags, so it is compared whole.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
    default: break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

bool IsTextStatic(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return true;
    default: return false;
    }
}

}  // namespace

void PaintStatic(HWND hWnd, HDC hdc, const PAINTSTRUCT&) {
    RECT client;
    GetClientRect(hWnd, &client);
    FillSolid(hdc, client, kDialogColor);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (auto icon = reinterpret_cast<HICON>(SendMessageA(hWnd, STM_GETICON, 0, 0)))
            DrawIcon(hdc, 0, 0, icon);
        // Returns even without an icon, so an icon static's window text is never drawn.
        return;
    }
    if (!IsTextStatic(style)) return;
    const std::string text = WindowText(hWnd);
    if (text.empty()) return;
    FontScope font(hdc, FontFor(hWnd));
    // Keeps the fill visible behind the letters.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hWnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawTextA(hdc, text.c_str(), -1, &client, TextFormat(style));
}

}  // namespace platform::user::draw
