/*
 * Builds frames from edges and edges from solid fills, so FillSolid does the real work for all but
 * the dotted frame, which sets single pixels. The font and text lookups ask the window itself
 * through messages and window calls.
 */
#include "user/draw/GdiTools.h"

#include <vector>

namespace platform::user::draw {

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    // Edge relies on this: in a rectangle one pixel high its left strip comes out inverted and
    // must draw nothing.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC hdc, const RECT& rect, COLORREF color) { Edge(hdc, rect, color, color); }

void Edge(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    // The four strips do not overlap. In a 10 by 10 rectangle they cover 9, 8, 10 and 9 pixels,
    // the whole outline of 36.
    FillSolid(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom - 1}, bottomRight);
}

void DottedFrame(HDC hdc, const RECT& r, COLORREF color) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    // Walk the outline once, dotting every other step, so the pattern runs on around corners.
    std::vector<POINT> outline;
    for (LONG x = r.left; x < r.right; ++x) outline.push_back({x, r.top});
    for (LONG y = r.top + 1; y < r.bottom; ++y) outline.push_back({r.right - 1, y});
    // With a single row or column the way back would retrace pixels already listed, so it is
    // skipped.
    if (r.bottom - r.top > 1)
        for (LONG x = r.right - 2; x >= r.left; --x) outline.push_back({x, r.bottom - 1});
    if (r.right - r.left > 1)
        for (LONG y = r.bottom - 2; y > r.top; --y) outline.push_back({r.left, y});
    for (std::size_t i = 0; i < outline.size(); i += 2)
        SetPixel(hdc, outline[i].x, outline[i].y, color);
}

HFONT FontFor(HWND hWnd) {
    for (HWND h = hWnd; h; h = GetParent(h)) {
        if (auto font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0))) return font;
        // Stop at the first non-child window, or GetParent would lead on to a popup's owner and
        // its font.
        if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::string WindowText(HWND hWnd) {
    int length = GetWindowTextLengthA(hWnd);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    // The extra character is room for the terminator; the resize below drops it.
    int got = GetWindowTextA(hWnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace platform::user::draw
