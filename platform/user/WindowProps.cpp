// Window properties: relations, styles, texts, data slots.
#include <algorithm>
#include <cstring>

#include "user/UserState.h"

using namespace platform::user;

namespace {

// Rebuilds the style a caller expects by adding the visible and show-state bits that the stored
// style leaves out. A minimized window whose visible flag is set reports both WS_VISIBLE and
// WS_MINIMIZE.
DWORD EffectiveStyle(const Window& w) {
    DWORD style = w.style;
    if (w.visible) style |= WS_VISIBLE;
    if (w.showState == platform::backend::ShowState::Minimized) style |= WS_MINIMIZE;
    if (w.showState == platform::backend::ShowState::Maximized) style |= WS_MAXIMIZE;
    return style;
}

}  // namespace

extern "C" BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }
extern "C" BOOL IsWindowVisible(HWND hWnd) { return IsReallyVisible(hWnd) ? TRUE : FALSE; }

extern "C" BOOL IsWindowEnabled(HWND hWnd) {
    Window* w = Find(hWnd);
    // Only the window's own flag counts; a disabled parent does not make its child report
    // disabled.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Climbs from hWnd through its parents, so a grandchild counts too. A window is not its own child,
// and the climb ends at a top-level window without looking at owners.
extern "C" BOOL IsChild(HWND parent, HWND hWnd) {
    Window* w = Find(hWnd);
    while (w && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

// A top-level window reports its owner here only with WS_POPUP; otherwise the owner can be read
// through GetWindow with GW_OWNER.
extern "C" HWND GetParent(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    if (w->IsChild()) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

extern "C" HWND GetWindow(HWND hWnd, UINT cmd) {
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    if (cmd == GW_OWNER) return w->IsChild() ? nullptr : w->owner;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND>* siblings = nullptr;
    std::vector<HWND> topDown;
    if (w->IsChild()) {
        Window* parent = Find(w->parent);
        if (!parent) return nullptr;
        siblings = &parent->children;
    } else {
        // zOrder runs from bottom to top, so it is reversed to list the topmost first. With A, B,
        // C stored, C is the first window and B comes next after it.
        topDown.assign(State().zOrder.rbegin(), State().zOrder.rend());
        siblings = &topDown;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hWnd);
    switch (cmd) {
    case GW_HWNDFIRST: return siblings->empty() ? nullptr : siblings->front();
    case GW_HWNDLAST: return siblings->empty() ? nullptr : siblings->back();
    case GW_HWNDNEXT:
        return it == siblings->end() || it + 1 == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings->begin() || it == siblings->end() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

extern "C" LONG_PTR GetWindowLongPtrA(HWND hWnd, int index) {
    Window* w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(EffectiveStyle(*w));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    // Dialog slots exist only for windows that carry a dialog state; for others these indexes end
    // in ERROR_INVALID_PARAMETER.
    if (w->dialog) {
        switch (index) {
        case DWLP_MSGRESULT: return w->dialog->msgResult;
        case DWLP_DLGPROC: return w->dialog->dlgProc;
        case DWLP_USER: return w->dialog->user;
        default: break;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

extern "C" LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value) {
    Window* w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The old value is read through the getter before anything is written, so an old style
    // includes the visible and show-state bits although the stored one lacks them.
    LONG_PTR old = GetWindowLongPtrA(hWnd, index);
    switch (index) {
    // Replaces the procedure of this window alone; the class keeps its own for windows created
    // later.
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_ID: w->id = value; return old;
    case GWL_STYLE: {
        // Visibility and the show state change only through ShowWindow.
        constexpr DWORD kState = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
        // WS_CHILD is carried over from the current style, so a caller can neither set nor clear
        // it. Writing WS_POPUP | WS_VISIBLE to a child stores WS_POPUP | WS_CHILD.
        w->style = (static_cast<DWORD>(value) & ~(kState | WS_CHILD)) | (w->style & WS_CHILD);
        return old;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWLP_HWNDPARENT:
        // For a child the value is ignored and the current parent is returned.
        if (!w->IsChild()) w->owner = reinterpret_cast<HWND>(value);
        return old;
    default: break;
    }
    if (w->dialog) {
        switch (index) {
        case DWLP_MSGRESULT: w->dialog->msgResult = value; return old;
        case DWLP_DLGPROC: w->dialog->dlgProc = value; return old;
        case DWLP_USER: w->dialog->user = value; return old;
        default: break;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

extern "C" LONG GetWindowLongA(HWND hWnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, index));
}

extern "C" BOOL SetWindowTextA(HWND hWnd, LPCSTR text) {
    if (!Find(hWnd)) return FALSE;
    // The text travels as a message, so the window's own procedure decides how it is stored and
    // whether the call succeeds.
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

extern "C" int GetWindowTextA(HWND hWnd, LPSTR text, int size) {
    if (!Find(hWnd) || !text || size <= 0) return 0;
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

extern "C" int GetWindowTextLengthA(HWND hWnd) {
    if (!Find(hWnd)) return 0;
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" HWND GetDlgItem(HWND hDlg, int id) {
    Window* w = Find(hDlg);
    if (!w) return nullptr;
    // Looks at direct children only, in list order, so the first of several children sharing an id
    // is found.
    for (HWND child : w->children)
        if (Window* c = Find(child); c && static_cast<int>(c->id) == id) return child;
    return nullptr;
}

extern "C" int GetDlgCtrlID(HWND hWnd) {
    Window* w = Find(hWnd);
    // A top-level window gives 0, even if an id was stored through GWLP_ID.
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}
