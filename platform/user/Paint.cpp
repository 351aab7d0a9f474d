#include "user/Paint.h"

#include "gdi/WindowLayer.h"
#include "user/Queue.h"
#include "user/Surface.h"

namespace platform::user {

void Invalidate(Window& w, const RECT* rect, bool erase) {
    RECT client{0, 0, w.Width(), w.Height()};
    RECT r = rect ? *rect : client;
    if (!IntersectRect(&r, &r, &client)) return;
    if (w.needsPaint)
        UnionRect(&w.update, &w.update, &r);
    else
        w.update = r;
    w.needsPaint = true;
    w.needsErase = w.needsErase || erase;
    for (HWND child : w.children) {
        Window* c = Find(child);
        if (!c) continue;
        RECT inChild = r;
        OffsetRect(&inChild, -c->rect.left, -c->rect.top);
        Invalidate(*c, &inChild, erase);
    }
}

namespace {

HWND FindInTree(Window& w, HWND filter, bool filterMatched) {
    if (!w.visible) return nullptr;
    bool matched = filterMatched || !filter || w.handle == filter;
    if (matched && w.needsPaint && w.Width() > 0 && w.Height() > 0) return w.handle;
    for (HWND child : w.children)
        if (Window* c = Find(child))
            if (HWND found = FindInTree(*c, filter, matched)) return found;
    return nullptr;
}

}  // namespace

HWND FindWindowToPaint(HWND filter) {
    for (HWND top : State().zOrder)
        if (Window* w = Find(top))
            if (w->showState != ShowState::Minimized)
                if (HWND found = FindInTree(*w, filter, false)) return found;
    return nullptr;
}

void PaintWith(HWND hWnd, WindowPainter painter) {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hWnd, &ps);
    painter(hWnd, hdc, ps);
    EndPaint(hWnd, &ps);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
    if (!hWnd) {
        for (HWND top : State().zOrder)
            if (Window* w = Find(top)) Invalidate(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    Invalidate(*w, rect, erase != FALSE);
    return TRUE;
}

extern "C" BOOL ValidateRect(HWND hWnd, const RECT* rect) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    RECT client{0, 0, w->Width(), w->Height()};
    if (!rect ||
        (rect->left <= w->update.left && rect->top <= w->update.top &&
         rect->right >= w->update.right && rect->bottom >= w->update.bottom) ||
        EqualRect(rect, &client)) {
        w->needsPaint = false;
        w->needsErase = false;
        SetRectEmpty(&w->update);
    }
    return TRUE;
}

extern "C" BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (rect) *rect = w->needsPaint ? w->update : RECT{};
    if (erase && w->needsPaint && w->needsErase) {
        // The erase happens now, as BeginPaint would do it.
        w->needsErase = false;
        SendMessageA(hWnd, WM_ERASEBKGND, 0, 0);
        w = Find(hWnd);
        if (!w) return FALSE;
    }
    return w->needsPaint ? TRUE : FALSE;
}

extern "C" BOOL UpdateWindow(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (w->needsPaint && w->visible) {
        SendMessageA(hWnd, WM_PAINT, 0, 0);
        if (Window* again = Find(hWnd)) again->needsPaint = false;
    }
    return TRUE;
}

extern "C" HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
    Window* w = Find(hWnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    RECT client{0, 0, w->Width(), w->Height()};
    paint->rcPaint = w->needsPaint ? w->update : client;
    bool erase = w->needsErase;
    w->needsPaint = false;
    w->needsErase = false;
    SetRectEmpty(&w->update);
    HDC hdc = GetDC(hWnd);
    paint->hdc = hdc;
    paint->fErase = FALSE;
    if (erase) {
        // fErase tells the procedure that the background still needs erasing.
        LRESULT erased = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        paint->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

extern "C" BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) ReleaseDC(hWnd, paint->hdc);
    if (Find(hWnd)) platform::gdi::WindowPixelsChanged(hWnd, paint->rcPaint);
    return TRUE;
}

extern "C" DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_DESKTOP: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_MENU: return kDialogColor;
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_BTNFACE: return kDialogColor;
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return kDialogColor;
    default: return RGB(0, 0, 0);
    }
}

extern "C" HBRUSH GetSysColorBrush(int index) {
    static std::unordered_map<int, HBRUSH> brushes;
    auto it = brushes.find(index);
    if (it != brushes.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(GetSysColor(index));
    brushes[index] = brush;
    return brush;
}
