// The application framework: application object with its message loop and idle processing,
// window objects with message maps, dialogs, menus, strings, device contexts and message boxes.
//
// Message maps route a window message to a member function of the window's class, searching the
// class's own map first and then its bases' maps. A handler that wants the message's default
// handling calls Default(). Command handlers are written ON_COMMAND(id, Handler) or
// ON_COMMAND(id, CBase::Handler), without an address-of operator.
#pragma once

#include <cstdarg>
#include <string>

#include <afxres.h>
#include <windows.h>

#pragma GCC visibility push(default)  // the library exports what this header declares

#define afx_msg
#define AFXAPI
#define AFX_CDECL

#ifndef ASSERT
#define ASSERT(f) ((void)0)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif

class CCmdTarget;
class CWnd;
class CWinApp;
class CDC;
class CMenu;
class CString;
class CDataExchange;
class COccManager;

// ---- Message maps ----

// One entry: a message (or WM_COMMAND with an id range) and the adapter that unpacks the
// message's parameters and calls the handler on the target object.
typedef LRESULT (*AFX_PMSG_ADAPTER)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nID;              // first command id (WM_COMMAND entries)
    UINT nLastID;          // last command id (WM_COMMAND entries)
    AFX_PMSG_ADAPTER pfn;  // null ends the table
};
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, nullptr }                                                                          \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#define QUIB_MSG_ENTRY(msg, ...)                                                     \
    {msg, 0, 0, [](CCmdTarget* afxTarget, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         ThisClass* self = static_cast<ThisClass*>(afxTarget);                       \
         (void)self;                                                                 \
         (void)wParam;                                                               \
         (void)lParam;                                                               \
         __VA_ARGS__                                                                 \
     }},

#define ON_COMMAND(id, memberFxn)                                                               \
    {WM_COMMAND, (UINT)(id), (UINT)(id), [](CCmdTarget* afxTarget, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(afxTarget)->memberFxn();                                       \
         return 0;                                                                              \
     }},
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                    \
    {WM_COMMAND, (UINT)(idFirst), (UINT)(idLast),                       \
     [](CCmdTarget* afxTarget, WPARAM wParam, LPARAM) -> LRESULT {      \
         static_cast<ThisClass*>(afxTarget)->memberFxn(LOWORD(wParam)); \
         return 0;                                                      \
     }},
// LRESULT Handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
    QUIB_MSG_ENTRY(message, return self->memberFxn(wParam, lParam);)

#define ON_WM_DESTROY() QUIB_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() QUIB_MSG_ENTRY(WM_NCDESTROY, self->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() QUIB_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_PAINT() QUIB_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0;)
#define ON_WM_SIZE()                                                                              \
    QUIB_MSG_ENTRY(WM_SIZE, self->OnSize((UINT)wParam, (int)LOWORD(lParam), (int)HIWORD(lParam)); \
                   return 0;)
#define ON_WM_MOVE()                                                                              \
    QUIB_MSG_ENTRY(WM_MOVE, self->OnMove((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)); \
                   return 0;)
#define ON_WM_SYSCOMMAND() \
    QUIB_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand((UINT)wParam, lParam); return 0;)
#define ON_WM_QUERYDRAGICON() \
    QUIB_MSG_ENTRY(WM_QUERYDRAGICON, return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)

// ---- Small value types ----

class CPoint : public POINT {
public:
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt) {
        x = pt.x;
        y = pt.y;
    }
    bool operator==(const POINT& pt) const { return x == pt.x && y == pt.y; }
};

class CSize : public SIZE {
public:
    CSize() {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE s) {
        cx = s.cx;
        cy = s.cy;
    }
};

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& rc) {
        left = rc.left;
        top = rc.top;
        right = rc.right;
        bottom = rc.bottom;
    }
    CRect(LPCRECT rc) : CRect(*rc) {}
    CRect(POINT pt, SIZE s) {
        left = pt.x;
        top = pt.y;
        right = pt.x + s.cx;
        bottom = pt.y + s.cy;
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    bool operator==(const RECT& rc) const {
        return left == rc.left && top == rc.top && right == rc.right && bottom == rc.bottom;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// ---- Strings ----

// A byte string (UTF-8 text on this platform).
class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCTSTR text) : m_text(text ? text : "") {}
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR text) {
        m_text = text ? text : "";
        return *this;
    }

    // Loads string resource id; FALSE (and the string left empty) when there is none.
    BOOL LoadString(UINT id);

    BOOL IsEmpty() const { return m_text.empty(); }
    operator LPCTSTR() const { return m_text.c_str(); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(LPCTSTR a, const CString& b) { return b == a; }

private:
    std::string m_text;
};

// ---- Command targets, threads, the application ----

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
};

class CCmdTarget : public CObject {
public:
    // Looks nID up among the WM_COMMAND entries of the message map chain and calls the handler;
    // TRUE when one was found. nCode is the notification code (0 for menus and buttons).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                          void* pHandlerInfo = nullptr);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for message (not WM_COMMAND) in the map chain, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
    friend class CWnd;
};

class CWinThread : public CCmdTarget {
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    // The message loop: idle processing while the queue is empty, then messages until WM_QUIT.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE asks for another idle call. The base wants more only while lCount is 0.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for the messages after which idle processing stays as it is: paint, the system
    // timer, and a mouse move that repeats the last position.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();

private:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The caption of the framework's message boxes; the executable's base name unless given.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    BOOL InitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    HICON LoadIcon(UINT nIDResource) const;
    BOOL Enable3dControlsStatic() { return TRUE; }

    // Shows a framework message box: caption m_pszAppName, owner the main window.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()
};

// ---- Windows ----

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    // The window object of hWnd: the permanent one attached by the framework, else a temporary
    // one that the framework deletes at idle time. Null for a null or bad handle.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The permanent object only, or null.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    CMenu* GetSystemMenu(BOOL bRevert) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;

    static CWnd* PASCAL GetFocus();

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // Passes the current message to the window's default handling.
    LRESULT Default();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Routes the message through the message map; FALSE when no entry handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The handling of the window's class (the dialog manager's for dialogs).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called last, after the window is gone and the object detached from it.
    virtual void PostNcDestroy();

    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

    // The procedure the framework's own procedure replaced on this window.
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CWnd_Internals;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the window from the template; WM_INITDIALOG (OnInitDialog) runs inside,
    // and a template with WS_VISIBLE shows the window at the end.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // Modal: runs the dialog's own loop with the owner disabled; the EndDialog result, or -1
    // when the dialog could not be created. No parent given: the main window is the owner.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                  void* pHandlerInfo = nullptr) override;

protected:
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// ---- Menus ----

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;

    // The framework's object for hMenu (kept for the process's lifetime), null for null.
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return GetSafeHmenu(); }

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
};

// ---- Device contexts ----

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return GetSafeHdc(); }
    BOOL DrawIcon(POINT point, HICON hIcon);
};

// The painting context of WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

// ---- Global functions ----

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxEnableControlContainer(COccManager* pOccManager = nullptr);
void AFXAPI AfxPostQuitMessage(int nExitCode);
// Modal message box with the application's name as caption; MB_OK boxes get the exclamation
// icon. Returns the button pressed (IDOK).
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// The framework's entry: names the application after the executable, runs the application
// object's InitInstance and then its Run; returns the process exit code: ExitInstance's result,
// or 1 when InitInstance fails (ExitInstance still runs). Each program's main sets up a backend
// and calls it.
int AFXAPI AfxWinMain(int argc, char** argv);

#pragma GCC visibility pop
