#include "user/MoveSize.h"

#include <algorithm>

#include "user/Geometry.h"
#include "user/KeyState.h"

namespace platform::user {

namespace {

// Which edges a keyboard size moves: -1 the left (top) one, +1 the right (bottom) one, 0 none
// chosen yet. The first arrow of an axis chooses its edge without moving it.
struct Edges {
    int horizontal = 0;
    int vertical = 0;
};

constexpr int kMinimumClient = kMoveSizeStep;

RECT Moved(RECT r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

RECT Sized(RECT r, Edges& edges, int dx, int dy) {
    int& edge = dx != 0 ? edges.horizontal : edges.vertical;
    const int direction = dx != 0 ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    if (edge == 0) {
        edge = direction;
        return r;
    }
    const int delta = dx != 0 ? dx : dy;
    if (dx != 0) {
        if (edge < 0)
            r.left = std::min<LONG>(r.left + delta, r.right - kMinimumClient);
        else
            r.right = std::max<LONG>(r.right + delta, r.left + kMinimumClient);
    } else {
        if (edge < 0)
            r.top = std::min<LONG>(r.top + delta, r.bottom - kMinimumClient);
        else
            r.bottom = std::max<LONG>(r.bottom + delta, r.top + kMinimumClient);
    }
    return r;
}

bool IsArrow(UINT vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

}  // namespace

void MoveOrSizeByKeyboard(HWND hWnd, bool size) {
    Window* w = Find(hWnd);
    if (!w || w->IsChild() || w->showState != ShowState::Normal || !w->visible) return;
    // The keys held now (the menu's mnemonic) are the move's, whoever runs it.
    TakeHeldKeys();
    if (Backend* b = CurrentBackend(); b && b->BeginKeyboardMoveSize(hWnd, size)) return;

    const RECT start = w->rect;
    RECT now = start;
    Edges edges;
    SendMessageA(hWnd, WM_ENTERSIZEMOVE, 0, 0);
    for (;;) {
        if (!IsWindow(hWnd) || GetActiveWindow() != hWnd) break;  // gone, or the keyboard went
        MSG msg{};
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            const UINT vk = static_cast<UINT>(msg.wParam);
            // The loop has the keys: the program must not find them pressed afterwards.
            TakeKey(vk);
            if (vk == VK_RETURN) break;
            if (vk == VK_ESCAPE) {
                now = start;
                SetGeometry(hWnd, now, false);
                break;
            }
            if (!IsArrow(vk)) continue;
            const int step = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : kMoveSizeStep;
            const int dx = vk == VK_LEFT ? -step : vk == VK_RIGHT ? step : 0;
            const int dy = vk == VK_UP ? -step : vk == VK_DOWN ? step : 0;
            const RECT next = size ? Sized(now, edges, dx, dy) : Moved(now, dx, dy);
            if (!EqualRect(&next, &now)) {
                now = next;
                SetGeometry(hWnd, now, false);
            }
            continue;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;  // ours as well
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
            msg.message == WM_MBUTTONDOWN)
            break;  // a click keeps the window where it is
        DispatchMessageA(&msg);
    }
    if (IsWindow(hWnd)) SendMessageA(hWnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::user
