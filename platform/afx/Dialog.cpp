// Dialog objects: modeless creation, modal boxes, OK and Cancel.
#include "afx/AfxState.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    // Only an integer template name can double as the help ID; a string name leaves m_nIDHelp
    // alone.
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(lpszTemplateName);
}

CDialog::~CDialog() = default;

// Acts on WM_INITDIALOG alone; FALSE for other messages leaves them to the dialog manager. The
// object comes from the permanent map, not from lParam, so it must be attached before this message
// arrives. OnInitDialog's result tells the dialog manager whether to set the default focus.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(lpszTemplateName);
    m_pParentWnd = pParentWnd;
    const QuibDialogTemplate* tmpl = QuibFindDialog(lpszTemplateName);
    // An object that already has a window is refused, though its template name, help ID and parent
    // have been replaced by then.
    if (!tmpl || m_hWnd) return FALSE;
    // Must come before the creation call, so that messages sent while the window is being made
    // already find this object.
    platform::afx::HookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), tmpl,
                                             pParentWnd ? pParentWnd->m_hWnd : nullptr, AfxDlgProc,
                                             reinterpret_cast<LPARAM>(this));
    platform::afx::UnhookWindowCreate();
    return hWnd ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    const QuibDialogTemplate* tmpl = QuibFindDialog(m_lpszTemplateName);
    // -1 means no box was run; otherwise the result is the value given to EndDialog, such as IDOK
    // from OnOK.
    if (!tmpl || m_hWnd) return -1;
    // Without a parent the main window owns the box; failing that, the active window.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        // The main window object can still exist without a live window, so its handle is tested
        // before it is used as owner.
        owner = main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : ::GetActiveWindow();
    }
    platform::afx::HookWindowCreate(this);
    INT_PTR result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), tmpl, owner, AfxDlgProc,
                                               reinterpret_cast<LPARAM>(this));
    platform::afx::UnhookWindowCreate();
    return result;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog() {
    // FALSE asks DoDataExchange to fill the controls from the object's data.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The exchange runs with the saving flag while the controls still exist, and the box closes
    // only if it reports success.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Keys and mouse messages for the dialog or its controls get the dialog manager's handling
    // (Escape, Enter, Tab) also when the dialog runs in the application's own loop.
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input || !m_hWnd) return FALSE;
    // Messages for windows outside this dialog go on to the next window object in
    // PreTranslateMessage's walk, or to normal dispatch.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    // TRUE means the dialog manager has already dispatched the message, so PumpMessage must not
    // dispatch it a second time.
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

// The dialog's own maps come first, then the application's. IDOK (1) and IDCANCEL (2) lie below
// 0x8000, so they never reach the application.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands of the framework's range (ID_HELP and the like) go on to the application.
    if ((nCode != 0 && nCode != 1) || nID < 0x8000 || nID >= 0xF000) return FALSE;
    if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}
