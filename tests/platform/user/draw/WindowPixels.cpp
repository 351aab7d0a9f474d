/*
 * Paints windows at once and reads the result straight from their client buffers, without a
 * message loop. PixelsOf, CountNot and InkBounds all go through PixelAt and treat an area's right
 * and bottom as exclusive. None of them paints, so PaintTree has to run after a change before the
 * pixels are read.
 */
#include "WindowPixels.h"

#include <algorithm>
#include <cstring>

#include "backend/Backend.h"
#include "gdi/WindowLayer.h"

namespace quibtest {

void PaintTree(HWND hWnd) {
    UpdateWindow(hWnd);
    for (HWND c = GetWindow(hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) PaintTree(c);
}

COLORREF PixelAt(HWND hWnd, int x, int y) {
    platform::PixelBuffer b;
    if (!platform::gdi::GetWindowClientBuffer(hWnd, b) || !b.top || b.bitsPerPixel != 32)
        return CLR_INVALID;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return CLR_INVALID;
    std::uint32_t v;
    std::memcpy(&v, b.Row(y) + static_cast<std::size_t>(x) * 4, 4);
    // The buffer holds red in the high byte and COLORREF in the low one: 0x00102030 comes back as
    // 0x00302010.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::vector<COLORREF> PixelsOf(HWND hWnd, const RECT& area) {
    std::vector<COLORREF> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) out.push_back(PixelAt(hWnd, x, y));
    return out;
}

// Pixels outside the window read as CLR_INVALID and so count as different, unlike in InkBounds.
int CountNot(HWND hWnd, const RECT& area, COLORREF color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += PixelAt(hWnd, x, y) != color;
    return n;
}

RECT InkBounds(HWND hWnd, const RECT& area, COLORREF color) {
    // The rectangle starts inside out, so the first ink pixel sets all four sides: one pixel at
    // (7, 9) gives 7, 9, 8, 10.
    RECT r{area.right, area.bottom, area.left, area.top};
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (COLORREF c = PixelAt(hWnd, x, y); c != color && c != CLR_INVALID) {
                any = true;
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return any ? r : RECT{};
}

std::vector<HWND> TopLevelsOfClass(const std::string& className) {
    std::vector<HWND> out;
    for (HWND h : platform::backend::TopLevelWindowsBottomToTop()) {
        char name[64] = {};
        GetClassNameA(h, name, sizeof(name));
        if (className == name) out.push_back(h);
    }
    return out;
}

RECT ClientRectOf(HWND hWnd) {
    RECT r{};
    GetClientRect(hWnd, &r);
    return r;
}

RECT WindowRectOf(HWND hWnd) {
    RECT r{};
    GetWindowRect(hWnd, &r);
    return r;
}

}  // namespace quibtest
