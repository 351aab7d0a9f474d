// The dialog manager: dialogs from templates, their default procedure, modal loops.
#pragma once

#include "user/UserState.h"

namespace platform::user {

// Creates the dialog and its controls, sends WM_INITDIALOG, and shows it when the template has
// WS_VISIBLE. Null when the template is missing, a control cannot be made, or the dialog was
// destroyed during its initialisation.
HWND CreateDialogFromTemplate(HINSTANCE hInstance, const QuibDialogTemplate* tmpl, HWND owner,
                              DLGPROC proc, LPARAM initParam, bool modal);
// Runs a dialog box: owner disabled, the dialog's own loop until EndDialog, then the dialog
// destroyed and the owner enabled again. The EndDialog result.
INT_PTR RunDialogBox(HINSTANCE hInstance, const QuibDialogTemplate* tmpl, HWND owner, DLGPROC proc,
                     LPARAM initParam);
// The dialog base units of a template font: its average character width and line height.
SIZE DialogBaseUnits(const char* fontFace, int pointSize);
// The first control that takes the focus by tabbing, or null.
HWND FirstTabStop(HWND hDlg);
// Puts the focus where a dialog wants it on activation: the control that had it, else the first
// tab stop, else the dialog itself.
void RestoreDialogFocus(HWND hDlg);

}  // namespace platform::user
