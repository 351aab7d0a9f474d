#include "app/AboutDlg.h"

// No parent: the framework makes the main window its owner.
CAboutDlg::CAboutDlg()
    : CDialog(CAboutDlg::IDD, NULL)
{
}

CAboutDlg::~CAboutDlg() {}

// The box has only static texts and the OK button: nothing to exchange.
void CAboutDlg::DoDataExchange(CDataExchange*) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
