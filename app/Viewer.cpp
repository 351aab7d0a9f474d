#include "app/Viewer.h"

#include "app/ViewerDlg.h"

BEGIN_MESSAGE_MAP(CViewerApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CViewerApp::CViewerApp()
    : m_pViewer(NULL)
{
}

CViewerApp::~CViewerApp() {}

BOOL CViewerApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    // The window deletes itself once its window is destroyed.
    CViewerDlg* pDlg = new CViewerDlg(NULL);
    if (!pDlg->Create(IDD_VIEWER_DIALOG, NULL)) {
        // No window was made, so nothing else will delete the object; without a main window
        // the program ends here.
        delete pDlg;
        return FALSE;
    }
    pDlg->ShowWindow(SW_SHOW);
    m_pMainWnd = pDlg;
    return TRUE;
}

// Every idle pass draws a frame once the main window is up, so idle processing never stops.
BOOL CViewerApp::OnIdle(LONG lCount)
{
    BOOL bMore = CWinApp::OnIdle(lCount);
    if (m_pViewer == NULL)
        return bMore;
    m_pViewer->Tick();
    return TRUE;
}
