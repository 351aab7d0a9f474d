/*
 * Keeps each window's update region as a short list of rectangles and turns them into painting,
 * one rectangle for each WM_PAINT. Invalidation clips a rectangle, adds it to the window and
 * passes it down to the children; FindWindowToPaint later finds a window with needsPaint set, and
 * BeginPaint takes the front part off its list. Code that changes updateParts must bring
 * needsPaint into line with it, since the search reads only the flag. The paintsTaken counter
 * shows whether a procedure reacted to WM_PAINT, so a caller reads it before sending and hands it
 * to NotePaintHandled afterwards.
 */
#include "user/Paint.h"

#include <algorithm>

#include "gdi/WindowLayer.h"
#include "user/Surface.h"

namespace platform::user {

namespace {

// More separate rectangles than this and the region becomes their bounding box.
constexpr std::size_t kMaxUpdateParts = 4;

// Rectangles that only touch do not overlap: {0,0,10,10} and {10,0,20,10} share no area and stay
// separate parts.
bool Overlap(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Keeps the parts free of overlap, so no pixel is painted twice for one region. With {0,0,10,10}
// stored, adding {5,5,20,20} leaves the single part {0,0,20,20}.
void AddPart(Window& w, RECT r, bool erase) {
    auto& parts = w.updateParts;
    // Overlapping parts merge into one, which may then overlap others in turn.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            if (!Overlap(it->rect, r)) continue;
            if (!Contains(r, it->rect)) UnionRect(&r, &r, &it->rect);
            // The erase request survives a merge: if either part wanted its background erased, the
            // whole union is erased.
            erase = erase || it->erase;
            parts.erase(it);
            merged = true;
            // Erasing from the vector invalidates the iterator, and the grown r may now reach
            // parts already passed, so the scan starts again from the front.
            break;
        }
    }
    parts.push_back({r, erase});
    if (parts.size() > kMaxUpdateParts) {
        // A fifth separate part folds all five into one box, which may also cover pixels that were
        // never invalidated.
        Window::UpdatePart all{parts.front().rect, false};
        for (const auto& part : parts) {
            UnionRect(&all.rect, &all.rect, &part.rect);
            all.erase = all.erase || part.erase;
        }
        parts.assign(1, all);
    }
    w.needsPaint = true;
}

void ClearUpdate(Window& w) {
    w.updateParts.clear();
    w.needsPaint = false;
}

}  // namespace

void Invalidate(Window& w, const RECT* rect, bool erase) {
    RECT client{0, 0, w.Width(), w.Height()};
    RECT r = rect ? *rect : client;
    // A rectangle wholly outside the client area ends here, so the children are not visited
    // either.
    if (!IntersectRect(&r, &r, &client)) return;
    AddPart(w, r, erase);
    for (HWND child : w.children) {
        Window* c = Find(child);
        if (!c) continue;
        RECT inChild = r;
        // Shifts the clipped rectangle into the child's coordinates: {0,0,100,100} for a child at
        // (30,40) becomes {-30,-40,70,60}, which the recursive call clips to the child's own size.
        OffsetRect(&inChild, -c->rect.left, -c->rect.top);
        Invalidate(*c, &inChild, erase);
    }
}

RECT UpdateBounds(const Window& w) {
    RECT bounds{};
    for (const auto& part : w.updateParts) UnionRect(&bounds, &bounds, &part.rect);
    return bounds;
}

void NotePaintHandled(HWND hWnd, unsigned paintsTakenBefore) {
    Window* w = Find(hWnd);
    // An unchanged counter means that neither BeginPaint nor ValidateRect ran for this window, so
    // the front part is still the one the message was for.
    if (!w || w->paintsTaken != paintsTakenBefore || w->updateParts.empty()) return;
    w->updateParts.erase(w->updateParts.begin());
    w->needsPaint = !w->updateParts.empty();
}

RECT EraseArea(const Window& w) {
    RECT client{0, 0, w.Width(), w.Height()};
    RECT area = client;
    // A part that no longer meets the client area gives an empty rectangle, so nothing is erased,
    // rather than everything.
    if (w.erasing && !IntersectRect(&area, w.erasing, &client)) SetRectEmpty(&area);
    return area;
}

namespace {

// Once a window matches the filter, its whole subtree counts as matched. A hidden window hides its
// descendants from the search, while one with no area is only passed over itself and its children
// are still tried.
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

// Goes through the top-level windows from bottom to top. Minimised ones are skipped with their
// parts left in place, so they are painted after being restored.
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

// A null handle invalidates every top-level window in full, whatever rect says.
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

// Drops only the parts that lie wholly inside rect; one that sticks out stays uncut. The counter
// rises even when nothing is dropped, so NotePaintHandled sees that the procedure responded.
extern "C" BOOL ValidateRect(HWND hWnd, const RECT* rect) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    ++w->paintsTaken;
    if (!rect) {
        ClearUpdate(*w);
        return TRUE;
    }
    std::erase_if(w->updateParts, [rect](const auto& part) { return Contains(*rect, part.rect); });
    w->needsPaint = !w->updateParts.empty();
    return TRUE;
}

namespace {

// Sends WM_ERASEBKGND for one part of the update region; the result says whether it was erased.
LRESULT SendErase(HWND hWnd, HDC hdc, const RECT& part) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    // The pointer refers to the caller's rectangle and must not outlive this call. Putting back
    // the previous value also lets an erase sent from within another one return to the outer part.
    const RECT* outer = w->erasing;
    w->erasing = &part;
    LRESULT erased = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (Window* again = Find(hWnd)) again->erasing = outer;
    return erased;
}

}  // namespace

extern "C" BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (rect) *rect = UpdateBounds(*w);
    if (erase) {
        // The erase happens now, as BeginPaint would do it, part by part.
        for (std::size_t i = 0; w && i < w->updateParts.size(); ++i) {
            if (!w->updateParts[i].erase) continue;
            // The flag is cleared before the message goes out, so a nested call does not erase the
            // same part again. The rectangle is copied because the procedure may change the vector
            // while it runs.
            w->updateParts[i].erase = false;
            const RECT part = w->updateParts[i].rect;
            SendErase(hWnd, nullptr, part);
            w = Find(hWnd);
        }
        if (!w) return FALSE;
    }
    return w->needsPaint ? TRUE : FALSE;
}

extern "C" BOOL UpdateWindow(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    // One WM_PAINT a part; each call takes one part or drops it.
    for (std::size_t guard = 0; w && w->needsPaint && w->visible && guard <= kMaxUpdateParts;
         ++guard) {
        // The guard allows at most five messages a call, so a procedure that invalidates itself
        // while painting cannot keep this loop running forever.
        const unsigned before = w->paintsTaken;
        SendMessageA(hWnd, WM_PAINT, 0, 0);
        NotePaintHandled(hWnd, before);
        w = Find(hWnd);
    }
    return TRUE;
}

extern "C" HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
    Window* w = Find(hWnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    ++w->paintsTaken;
    RECT client{0, 0, w->Width(), w->Height()};
    // With no part pending, the caller gets the whole client area and no erase.
    Window::UpdatePart part{client, false};
    if (!w->updateParts.empty()) {
        part = w->updateParts.front();
        // The part leaves the list before WM_ERASEBKGND is sent, so an invalidation made during
        // the erase is stored as new work and not lost.
        w->updateParts.erase(w->updateParts.begin());
    }
    w->needsPaint = !w->updateParts.empty();
    paint->rcPaint = part.rect;
    HDC hdc = GetDC(hWnd);
    paint->hdc = hdc;
    paint->fErase = FALSE;
    if (part.erase) {
        // fErase tells the procedure that the background still needs erasing.
        paint->fErase = SendErase(hWnd, hdc, part.rect) ? FALSE : TRUE;
    }
    return hdc;
}

extern "C" BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) ReleaseDC(hWnd, paint->hdc);
    // Painting may have destroyed the window, so it is looked up again before the painted part is
    // presented.
    if (Find(hWnd)) platform::gdi::WindowPixelsChanged(hWnd, paint->rcPaint);
    return TRUE;
}

// An index without a case gives black, not an error.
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
