// The application object: creates the main window and turns the framework's idle processing
// into the viewer's frames.
#pragma once

#include <afxwin.h>

class CViewerDlg;

class CViewerApp : public CWinApp {
public:
    CViewerApp();

    // The main window, set by the window itself once its scene is ready; not owned.
    CViewerDlg* m_pViewer;

    virtual ~CViewerApp();

    DECLARE_MESSAGE_MAP()

public:
    virtual BOOL InitInstance();
    virtual BOOL OnIdle(LONG lCount);
};

extern CViewerApp theApp;
