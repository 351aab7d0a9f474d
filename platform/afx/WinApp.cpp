// The application object and the framework's entry.
#include <cstdio>
#include <string>

#include "afx/AfxState.h"
#include "kernel/ExecutablePath.h"

using platform::afx::State;

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    // Only the pointer is kept, so the caller's string must outlive the application object.
    m_pszAppName = lpszAppName;
    // The one application object makes itself known while static objects are constructed.
    State().app = this;
}

CWinApp::~CWinApp() {
    // Clears the record only if it still names this object, so another registered application
    // stays in place.
    if (State().app == this) State().app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::Run() { return CWinThread::Run(); }
int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

// Run counts up from 0 after each message that counts as activity. Call 0 deletes nothing and
// returns TRUE; call 1 deletes the temporary objects and returns FALSE, which ends the idle calls
// until the next such message.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 1) CWinThread::OnIdle(lCount);
    return lCount < 1;  // more idle work only on the first call after a message
}

HICON CWinApp::LoadIconA(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

void CWinApp::OnHelp() {}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    // An icon chosen by the caller is kept. Button sets not listed below, such as MB_RETRYCANCEL,
    // stay without one.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    // The owner is the window the user works in: the active one, else the main window.
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd) owner = m_pMainWnd->m_hWnd;
    return ::MessageBoxA(owner, lpszPrompt, m_pszAppName, nType);
}

CWinApp* AFXAPI AfxGetApp() { return State().app; }

CWnd* AFXAPI AfxGetMainWnd() {
    CWinApp* app = State().app;
    return app ? app->GetMainWnd() : nullptr;
}

// Returns an empty string rather than null when there is no application or it has no name yet.
LPCTSTR AFXAPI AfxGetAppName() {
    CWinApp* app = State().app;
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

HINSTANCE AFXAPI AfxGetResourceHandle() { return ::GetModuleHandleA(nullptr); }
void AFXAPI AfxEnableControlContainer(COccManager*) {}
void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    // Without an application object the box has neither an owner nor the application's name.
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

// Fills in the application's fields before InitInstance, so that the program's start-up code can
// read them, then runs the message loop. The application object must exist already; its
// constructor registers it.
int AFXAPI AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fputs("quib: the program has no application object\n", stderr);
        return 1;
    }
    // Kept for the process's lifetime: the application's name points into them.
    static std::string name;
    static std::string commandLine;
    name = platform::kernel::ExecutableBaseName(argc > 0 && argv ? argv[0] : nullptr);
    commandLine.clear();
    // Starts at 1 to leave out the program's own name: the arguments prog, a and b give "a b".
    for (int i = 1; i < argc && argv; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    app->m_hInstance = ::GetModuleHandleA(nullptr);
    // A name given to the constructor wins over the one taken from the executable.
    if (!app->m_pszAppName) app->m_pszAppName = name.c_str();
    if (!app->m_pszExeName) app->m_pszExeName = name.c_str();
    // The pointer stays good because commandLine is not changed after this.
    app->m_lpCmdLine = commandLine.data();
    app->m_msgCur = MSG{};

    // A FALSE result skips the message loop: a main window already made is destroyed, ExitInstance
    // still runs for its clean-up, and the process result is 1 whatever ExitInstance returns.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd))
            app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        return 1;
    }
    // Ends with ExitInstance's value, by default the wParam of WM_QUIT, which is the code given to
    // AfxPostQuitMessage.
    return app->Run();
}
