// Window objects: the map from handles, the framework's window procedure, message routing and
// the default handlers.
#include "afx/AfxState.h"

using platform::afx::State;

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Temporary objects from FromHandle are not in the permanent map, so deleting one leaves its
    // window alone.
    if (m_hWnd && State().permanentWnds.count(m_hWnd) && State().permanentWnds[m_hWnd] == this) {
        // An object going away under its live window takes the window with it, so no message
        // can reach a dead object.
        HWND hWnd = m_hWnd;
        // Detaching first means the messages sent by DestroyWindow find no object in AfxWndProc
        // and go to the default procedure. OnNcDestroy and PostNcDestroy therefore do not run on
        // this path.
        Detach();
        if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    auto& map = State().permanentWnds;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Prefers the program's own object and otherwise makes or reuses a temporary one. A temporary
// lives only until DeleteTemporaryObjects runs at idle time, so callers must not keep the pointer.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
    auto& temps = State().temporaryWnds;
    auto it = temps.find(hWnd);
    if (it != temps.end()) return it->second;
    CWnd* wnd = new CWnd;
    wnd->m_hWnd = hWnd;
    temps[hWnd] = wnd;
    return wnd;
}

BOOL CWnd::Attach(HWND hWndNew) {
    // An object holds one window at a time; Detach must come before a second Attach.
    if (!hWndNew || m_hWnd) return FALSE;
    m_hWnd = hWndNew;
    State().permanentWnds[hWndNew] = this;
    // A temporary object for the same window is now stale.
    auto& temps = State().temporaryWnds;
    if (auto it = temps.find(hWndNew); it != temps.end()) {
        // With its handle cleared, the temporary's destructor fails its first test and touches
        // neither the map nor the window.
        it->second->m_hWnd = nullptr;
        delete it->second;
        temps.erase(it);
    }
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto& map = State().permanentWnds;
        // The entry is removed only if it is this object's own, so another object attached to the
        // same handle stays mapped.
        if (auto it = map.find(hWnd); it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // A handler may send messages and re-enter this procedure. Restoring the outer message
    // afterwards lets the outer handler's Default still forward the right one.
    MSG saved = State().current;
    State().current = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    // The object may delete itself while handling the message: nothing of it is used after.
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    State().current = saved;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProcA(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands are matched by ID through OnCommand and OnCmdMsg, not by message number. A handled
    // command gives the result 1.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry) return FALSE;
    LRESULT result = entry->pfn(this, wParam, lParam);
    if (pResult) *pResult = result;
    return TRUE;
}

// The low word is the ID and the high word the notification code: a click on the OK button has
// wParam 1, giving ID 1 and code 0.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

LRESULT CWnd::DefWindowProcA(UINT message, WPARAM wParam, LPARAM lParam) {
    // m_pfnSuper is the procedure the window had before the framework's, so a control keeps its
    // built-in behaviour for messages the maps do not handle.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Forwards the message as it arrived, whatever arguments the handler was given or has changed. It
// is meaningful only while AfxWndProc is handling a message for this window.
LRESULT CWnd::Default() {
    const MSG& m = State().current;
    return DefWindowProcA(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::PostNcDestroy() {}
void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // The flag gives the direction: TRUE reads the controls into the object, FALSE writes the
    // object to the controls.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::OnNcDestroy() {
    // The main window's end is the application's end.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        app->m_pMainWnd = nullptr;
    }
    // Must run before Detach, because it still needs m_hWnd and m_pfnSuper.
    Default();
    HWND hWnd = Detach();
    // A window that still exists gets its earlier procedure back, so later messages bypass the
    // framework.
    if (::IsWindow(hWnd) && m_pfnSuper)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    PostNcDestroy();  // last: it may delete the object
}

void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// The result may be a temporary object, or null when no window has the focus.
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
