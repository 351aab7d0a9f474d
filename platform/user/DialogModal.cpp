// Dialog boxes: the modal loop with the owner disabled, and EndDialog.
#include <algorithm>

#include "user/Dialogs.h"

namespace platform::user {

INT_PTR RunDialogBox(HINSTANCE hInstance, const QuibDialogTemplate* tmpl, HWND owner, DLGPROC proc,
                     LPARAM initParam) {
    HWND ownerTop = RootHandle(owner);
    bool disabledOwner = false;
    // Disables only an owner that is enabled, so a nested box does not later enable a window that
    // something else had disabled.
    if (ownerTop && IsWindowEnabled(ownerTop)) {
        EnableWindow(ownerTop, FALSE);
        disabledOwner = true;
    }
    auto enableOwner = [&] {
        if (disabledOwner && Find(ownerTop)) EnableWindow(ownerTop, TRUE);
        disabledOwner = false;
    };
    HWND hDlg = CreateDialogFromTemplate(hInstance, tmpl, ownerTop, proc, initParam, true);
    if (!hDlg) {
        enableOwner();
        return -1;
    }
    UserState& s = State();
    s.modalStack.push_back(hDlg);
    // Recorded after creation, so an EndDialog during WM_INITDIALOG leaves the owner to
    // enableOwner below.
    if (Window* w = Find(hDlg)) w->dialog->reenableOwner = disabledOwner;
    // A modal box is shown even if its template lacks WS_VISIBLE, since the owner is already
    // disabled.
    if (Window* w = Find(hDlg); w && !w->dialog->ended && !w->visible)
        ShowWindow(hDlg, SW_SHOWNORMAL);

    INT_PTR result = 0;
    for (;;) {
        // Looked up on each pass because any message may destroy the dialog; the result is then 0.
        // The ended flag is tested before waiting, so a box that ended during creation does not
        // block in GetMessageA.
        Window* w = Find(hDlg);
        if (!w) break;
        if (w->dialog->ended) {
            result = w->dialog->result;
            break;
        }
        MSG msg{};
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            break;
        }
        if (!IsDialogMessageA(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Removed by value, not popped, so the order in which boxes finish does not matter.
    std::erase(s.modalStack, hDlg);
    // The owner comes back before the dialog goes, so the activation returns to it.
    enableOwner();
    if (Find(hDlg)) DestroyWindow(hDlg);
    return result;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA dlgTemplate,
                                           HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    return RunDialogBox(hInstance, dlgTemplate, owner, dialogProc, initParam);
}

extern "C" BOOL EndDialog(HWND hDlg, INT_PTR result) {
    Window* w = Find(hDlg);
    if (!w || !w->dialog) return FALSE;
    // Only marks the dialog as ended and hides it. For a modal one, RunDialogBox reads the result
    // and destroys the window; a modeless one stays in existence until someone destroys it.
    w->dialog->ended = true;
    w->dialog->result = result;
    if (w->dialog->modal && w->dialog->reenableOwner) {
        // Enable the owner first so that hiding the dialog hands the activation back to it.
        w->dialog->reenableOwner = false;
        if (HWND owner = w->owner; owner && Find(owner)) EnableWindow(owner, TRUE);
    }
    // Enabling the owner can run handlers, so the dialog is looked up again.
    if (Find(hDlg)) ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}
