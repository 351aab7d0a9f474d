// The dialog manager's keyboard: Escape, Enter and Tab, and where the focus goes.
#include <algorithm>

#include "user/Dialogs.h"

namespace platform::user {

namespace {

bool CanTakeFocus(HWND hWnd) {
    Window* w = Find(hWnd);
    // Looks only at the window's own flags, so controls of a dialog that is still hidden already
    // qualify.
    return w && w->visible && !(w->style & WS_DISABLED);
}

bool IsPushButton(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w || w->cls->name != "BUTTON") return false;
    // Check boxes and radio buttons share the BUTTON class, so the type bits must tell them apart.
    DWORD type = w->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

HWND FirstTabStop(HWND hDlg) {
    Window* w = Find(hDlg);
    if (!w) return nullptr;
    // Searches direct children in their stored order, without entering nested ones.
    for (HWND child : w->children)
        if (Window* c = Find(child); c && (c->style & WS_TABSTOP) && CanTakeFocus(child))
            return child;
    return nullptr;
}

void RestoreDialogFocus(HWND hDlg) {
    Window* w = Find(hDlg);
    if (!w) return;
    HWND saved = w->dialog ? w->dialog->savedFocus : nullptr;
    HWND target = nullptr;
    // The saved control may have been destroyed, hidden or disabled since. A saved hDlg means no
    // particular control, so the first tab stop is preferred and the dialog itself is the last
    // resort.
    if (saved && (saved == hDlg || IsChild(hDlg, saved)) && (saved == hDlg || CanTakeFocus(saved)))
        target = saved;
    if (!target || target == hDlg) {
        HWND first = FirstTabStop(hDlg);
        target = first ? first : hDlg;
    }
    if (GetFocus() != target) SetFocus(target);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" HWND GetNextDlgTabItem(HWND hDlg, HWND control, BOOL previous) {
    Window* w = Find(hDlg);
    if (!w) return nullptr;
    std::vector<HWND> stops;
    for (HWND child : w->children)
        if (Window* c = Find(child); c && (c->style & WS_TABSTOP) && CanTakeFocus(child))
            stops.push_back(child);
    if (stops.empty()) return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    // A control that is not a stop, such as the dialog itself or a control since disabled, starts
    // the round at the first stop, or at the last when going back.
    if (it == stops.end()) return previous ? stops.back() : stops.front();
    std::ptrdiff_t i = it - stops.begin();
    std::ptrdiff_t n = static_cast<std::ptrdiff_t>(stops.size());
    // Wraps round without a negative remainder: with 3 stops, back from 0 is (0 + 2) % 3 = 2 and
    // forward from 2 is 3 % 3 = 0.
    return stops[static_cast<std::size_t>((i + (previous ? n - 1 : 1)) % n)];
}

// TRUE means the message has been dealt with, either as a dialog key or by dispatching it here, so
// the caller must not dispatch it again.
extern "C" BOOL IsDialogMessageA(HWND hDlg, LPMSG msg) {
    if (!msg || !Find(hDlg)) return FALSE;
    if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        UINT code = static_cast<UINT>(
            SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
        // The window receiving the key is asked first; one that wants all keys gets even Escape
        // and Enter by normal dispatch.
        bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
        if (msg->message == WM_CHAR) {
            // The characters of the keys the dialog manager takes are swallowed.
            UINT ch = static_cast<UINT>(msg->wParam);
            if (!wantsAll && (ch == '\r' || ch == 0x1B || (ch == '\t' && !(code & DLGC_WANTTAB))))
                return TRUE;
        } else if (!wantsAll) {
            switch (msg->wParam) {
            case VK_ESCAPE:
                // Sent whether or not the dialog has a cancel button, so the dialog procedure can
                // rely on it.
                SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
                return TRUE;
            case VK_RETURN: {
                HWND focus = GetFocus();
                int id = 0;
                // A focused push button takes Enter ahead of the default one; from any other
                // control the default id applies, or IDOK if none is set.
                if (focus && IsChild(hDlg, focus) && IsPushButton(focus)) {
                    id = GetDlgCtrlID(focus);
                } else {
                    LRESULT def = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
                    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                }
                HWND button = GetDlgItem(hDlg, id);
                // A disabled button swallows the key. With no such button, the command is still
                // sent with its id.
                if (button && !IsWindowEnabled(button)) return TRUE;
                SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                    if (HWND next = GetNextDlgTabItem(hDlg, GetFocus(), back ? TRUE : FALSE))
                        SetFocus(next);
                    return TRUE;
                }
                // The control wants Tab itself, so the key is dispatched below.
                break;
            default: break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
