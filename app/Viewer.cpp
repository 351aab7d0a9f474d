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

    // Until Create has succeeded the object is this function's: the dialog manager may make the
    // window and destroy it again before it fails, and that destruction must not delete the
    // object. Once the window stands, the object deletes itself when its window is destroyed.
    CViewerDlg* pDlg = new CViewerDlg(NULL);
    pDlg->m_bAutoDelete = FALSE;
    if (!pDlg->Create(IDD_VIEWER_DIALOG, NULL)) {
        // The window's initialisation may have registered it before it went.
        if (m_pViewer == pDlg)
            m_pViewer = NULL;
        delete pDlg;
        // Without a main window the program ends here.
        return FALSE;
    }
    pDlg->m_bAutoDelete = TRUE;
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
