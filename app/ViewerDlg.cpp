#include "app/ViewerDlg.h"

#include "app/AboutDlg.h"
#include "app/IconPlacement.h"
#include "direct3z/Direct3z.h"

// The About item is a system-menu command: the system keeps the low four bits of such ids for
// itself, and its own commands start at 0xF000.
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX);
static_assert(IDM_ABOUTBOX < 0xF000);

CViewerDlg::CViewerDlg(CWnd* pParent)
    : CDialog(CViewerDlg::IDD, pParent),
      // No size message has arrived when the scene set-up reads the client size.
      m_width(0),
      m_height(0),
      m_pScene(NULL),
      m_pCamera(NULL),
      m_bAutoDelete(TRUE)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

// The textures go in the order 3, 2, 1, 0 with the members.
CViewerDlg::~CViewerDlg() {}

// The window has no controls: nothing to exchange.
void CViewerDlg::DoDataExchange(CDataExchange*) {}

BEGIN_MESSAGE_MAP(CViewerDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_MOVE()
END_MESSAGE_MAP()

BOOL CViewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != NULL) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    SetupScene();
    return TRUE;
}

void CViewerDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// Only the minimised window paints anything here: its icon, centred. Frames come from Tick.
void CViewerDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);

        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);

        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);

        dc.DrawIcon(CentredIconOrigin(rect, cxIcon, cyIcon), m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

// The icon shown while the minimised window is dragged.
HCURSOR CViewerDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

// The dialog's own close processing only posts IDCANCEL; destroying the window at once means
// that command finds no window and the window is destroyed exactly once, here.
void CViewerDlg::OnClose()
{
    Default();
    DestroyWindow();
}

void CViewerDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);

    // A minimised window reports 0 x 0: keep what the renderer has.
    if (cx == 0 || cy == 0)
        return;

    m_width = cx;
    m_height = cy;

    // The textures go before the DirectDraw objects they were made from; the next frame builds
    // the whole renderer again at the new size.
    for (int i = 0; i < 4; i++)
        m_tex[i].Release();
    D3ZResizeWindow(m_hWnd, m_width, m_height);
    m_bNeedSetup = 1;
}

void CViewerDlg::OnDestroy()
{
    CDialog::OnDestroy();

    for (int i = 0; i < 4; i++)
        m_tex[i].Release();
    // The scene frames and the background material are the window's own: let them go with it,
    // so that nothing of the runtime outlives the renderer.
    D3ZRelease(m_pCamera);
    D3ZRelease(m_pScene);
    D3ZRelease(m_pBgMaterial);
    D3ZCleanup();
}

void CViewerDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    // Presenting copies to the client area's place on the screen.
    D3ZMoveWindow(m_hWnd);
}

// Escape: the main window is modeless, so ending the dialog only hides it; destroy it as well,
// which ends the program.
void CViewerDlg::OnCancel()
{
    CDialog::OnCancel();
    DestroyWindow();
}

// Enter: ending the dialog would hide the window and leave the program running with nothing to
// close, so the main window ignores it.
void CViewerDlg::OnOK() {}

void CViewerDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
