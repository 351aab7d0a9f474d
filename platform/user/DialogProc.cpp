// The dialog class's procedure: the dialog's own procedure first, then the dialog manager's
// default handling.
#include "user/Dialogs.h"
#include "user/Paint.h"
#include "user/Surface.h"
#include "user/draw/Painters.h"

using namespace platform::user;

namespace {

// Messages whose result is the dialog procedure's return value itself rather than
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
    return msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON ||
           (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

// An id set through DM_SETDEFID wins; otherwise the direct children are searched in list order for
// the first button with the default style. 0 stands for no default button.
int DefaultButtonId(HWND hDlg) {
    Window* w = Find(hDlg);
    if (!w) return 0;
    if (w->dialog && w->dialog->defId) return w->dialog->defId;
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c && c->cls->name == "BUTTON" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return static_cast<int>(c->id);
    }
    return 0;
}

}  // namespace

extern "C" LRESULT DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hDlg);
    if (!w) return 0;
    if (w->dialog && w->dialog->dlgProc) {
        auto proc = reinterpret_cast<DLGPROC>(w->dialog->dlgProc);
        // Cleared before each call, so that a procedure that handles the message without setting a
        // result yields 0 and not the result of an earlier message.
        w->dialog->msgResult = 0;
        INT_PTR handled = proc(hDlg, msg, wParam, lParam);
        // The procedure may have destroyed the dialog, so the pointer is looked up again before
        // msgResult is read through it.
        w = Find(hDlg);
        if (!w) return handled;
        if (handled) return ReturnsDirectly(msg) ? handled : w->dialog->msgResult;
    }
    switch (msg) {
    case WM_INITDIALOG: return FALSE;
    case WM_CLOSE:
        // The close box means Cancel; the command arrives through the queue.
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            RestoreDialogFocus(hDlg);
        } else if (w->dialog) {
            HWND focus = GetFocus();
            // Remembered only when the focus is in this dialog, so that RestoreDialogFocus can
            // bring it back on the next activation.
            if (focus && (focus == hDlg || IsChild(hDlg, focus))) w->dialog->savedFocus = focus;
        }
        return 0;
    case WM_SETFOCUS:
        // A dialog with controls passes the focus on to one; one without keeps it.
        if (HWND first = FirstTabStop(hDlg)) {
            // The saved control is used only while it is still a descendant; the dialog's own
            // handle is passed over, since the focus is meant to go on to a control.
            HWND saved = w->dialog ? w->dialog->savedFocus : nullptr;
            SetFocus(saved && saved != hDlg && IsChild(hDlg, saved) ? saved : first);
        }
        return 0;
    case WM_ERASEBKGND: FillClientRect(hDlg, EraseArea(*w), kDialogColor); return TRUE;
    case WM_PAINT:
        if (w->cls->isDialog) {
            PaintWith(hDlg, draw::PaintDialog);
            return 0;
        }
        return DefWindowProcA(hDlg, msg, wParam, lParam);
    case DM_GETDEFID: {
        int id = DefaultButtonId(hDlg);
        // The high word DC_HASDEFID tells a found id from the plain 0.
        return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        if (w->dialog) w->dialog->defId = static_cast<int>(wParam);
        return TRUE;
    case WM_NEXTDLGCTL:
        // With lParam set, wParam is the control's handle; without it, wParam only gives the
        // direction, nonzero for the previous tab stop.
        if (lParam)
            SetFocus(reinterpret_cast<HWND>(wParam));
        else if (HWND next = GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0))
            SetFocus(next);
        return 0;
    default: return DefWindowProcA(hDlg, msg, wParam, lParam);
    }
}
