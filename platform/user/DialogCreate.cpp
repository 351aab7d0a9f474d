// Dialogs from templates. Template units are dialog units of the template's font: x pixels =
// x * base width / 4, y pixels = y * base height / 8.
#include <algorithm>

#include "gdi/text/DialogUnits.h"
#include "user/Dialogs.h"
#include "user/Geometry.h"
#include "user/WindowClasses.h"

namespace platform::user {

namespace {

SIZE BaseUnitsOf(const QuibDialogTemplate& t) {
    // Only a template with DS_SETFONT is measured by its own font; others use the system units,
    // packed as width in the low word and height in the high word.
    if (t.style & DS_SETFONT) return DialogBaseUnits(t.fontFace, t.pointSize);
    LONG units = GetDialogBaseUnits();
    return SIZE{LOWORD(units), HIWORD(units)};
}

RECT ToPixels(int x, int y, int cx, int cy, SIZE base) {
    // Position and size are rounded separately, so equal controls stay equal wherever they stand.
    // With a base width of 6, x = 1 and cx = 1 give left 2 and width 2; converting the right edge
    // x + cx directly would give 3, a width of only 1.
    int left = MulDiv(x, base.cx, 4), top = MulDiv(y, base.cy, 8);
    return RECT{left, top, left + MulDiv(cx, base.cx, 4), top + MulDiv(cy, base.cy, 8)};
}

}  // namespace

SIZE DialogBaseUnits(const char* fontFace, int pointSize) {
    return gdi::text::DialogBaseUnitsFor(fontFace, pointSize);
}

// Builds the window hidden, then its controls, then sends WM_INITDIALOG and shows it if the
// template asks. Returns null if a step fails or a handler destroys the dialog. The modal flag is
// only recorded here; RunDialogBox does the waiting.
HWND CreateDialogFromTemplate(HINSTANCE hInstance, const QuibDialogTemplate* tmpl, HWND owner,
                              DLGPROC proc, LPARAM initParam, bool modal) {
    if (!tmpl) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const QuibDialogTemplate& t = *tmpl;
    SIZE base = BaseUnitsOf(t);
    RECT r = ToPixels(t.x, t.y, t.cx, t.cy, base);
    bool child = (t.style & WS_CHILD) != 0;
    // A child dialog keeps the given window as its parent; any other is owned by that window's
    // top-level root.
    HWND ownerTop = child ? owner : RootHandle(owner);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (!child) {
        // Positions are relative to the owner's client area unless DS_ABSALIGN says screen.
        POINT origin{0, 0};
        if (ownerTop && !(t.style & DS_ABSALIGN)) ClientToScreen(ownerTop, &origin);
        // Centring discards the template's position: an owner from 100 to 500 and a dialog 200
        // wide give a left edge of 200. Without an owner the screen is used.
        if (t.style & DS_CENTER) {
            RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            if (ownerTop) GetWindowRect(ownerTop, &area);
            origin = POINT{area.left + (area.right - area.left - width) / 2,
                           area.top + (area.bottom - area.top - height) / 2};
            r = RECT{0, 0, width, height};
        }
        OffsetRect(&r, origin.x, origin.y);
    }
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND hDlg = CreateWindowExA(t.exStyle, kDialogClass, t.title ? t.title : "",
                                t.style & ~static_cast<DWORD>(WS_VISIBLE), r.left, r.top, width,
                                height, child ? owner : ownerTop, nullptr, hInstance, nullptr);
    Window* w = Find(hDlg);
    if (!w || !w->dialog) return nullptr;
    // Needed before WM_INITDIALOG, whose handler may call MapDialogRect or EndDialog.
    w->dialog->baseUnits = base;
    w->dialog->modal = modal;
    w->dialog->dlgProc = reinterpret_cast<LONG_PTR>(proc);

    for (int i = 0; i < t.controlCount; ++i) {
        const QuibDialogControl& c = t.controls[i];
        RECT cr = ToPixels(c.x, c.y, c.cx, c.cy, base);
        HWND control = CreateWindowExA(
            c.exStyle, c.className, c.text ? c.text : "", c.style | WS_CHILD, cr.left, cr.top,
            cr.right - cr.left, cr.bottom - cr.top, hDlg,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), hInstance, nullptr);
        // DS_NOFAILCREATE tolerates a missing control; otherwise one failure takes the whole
        // dialog down.
        if (!control && !(t.style & DS_NOFAILCREATE)) {
            if (Find(hDlg)) DestroyWindow(hDlg);
            return nullptr;
        }
        // Creating a control can run code that destroys the dialog.
        if (!Find(hDlg)) return nullptr;
    }

    HWND first = FirstTabStop(hDlg);
    LRESULT wantsFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first),
                                      initParam);
    w = Find(hDlg);
    if (!w) return nullptr;
    // A true result asks for the default focus, but a control already saved during WM_INITDIALOG,
    // for example by SetFocus without the keyboard, takes precedence.
    if (wantsFocus && !w->dialog->savedFocus) w->dialog->savedFocus = first ? first : hDlg;
    // EndDialog may have been called from WM_INITDIALOG; such a dialog must not flash up.
    if ((t.style & WS_VISIBLE) && !w->dialog->ended) ShowWindow(hDlg, SW_SHOWNORMAL);
    return Find(hDlg) ? hDlg : nullptr;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA dlgTemplate,
                                           HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    return CreateDialogFromTemplate(hInstance, dlgTemplate, owner, dialogProc, initParam, false);
}

extern "C" HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR templateName, HWND owner,
                                   DLGPROC dialogProc, LPARAM initParam) {
    // A name that is not found arrives as a null template, which sets the error and fails there.
    return CreateDialogFromTemplate(hInstance, QuibFindDialog(templateName), owner, dialogProc,
                                    initParam, false);
}

extern "C" BOOL MapDialogRect(HWND hDlg, LPRECT rect) {
    Window* w = Find(hDlg);
    if (!w || !w->dialog || !rect) return FALSE;
    SIZE base = w->dialog->baseUnits;
    // Converts each edge by itself, unlike ToPixels, so the width can differ by a pixel when left
    // is not zero. With a base of 8 by 16, both axes simply double.
    rect->left = MulDiv(rect->left, base.cx, 4);
    rect->right = MulDiv(rect->right, base.cx, 4);
    rect->top = MulDiv(rect->top, base.cy, 8);
    rect->bottom = MulDiv(rect->bottom, base.cy, 8);
    return TRUE;
}

extern "C" LONG GetDialogBaseUnits() {
    // The system font's average character cell.
    return MAKELONG(8, 16);
}
