// The About box, opened from the main window's system menu.
#pragma once

#include <afxwin.h>

#include "res/resource.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    virtual ~CAboutDlg();

    enum { IDD = IDD_ABOUTBOX };

    DECLARE_MESSAGE_MAP()

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
};
