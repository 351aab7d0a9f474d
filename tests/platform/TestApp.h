// A tiny application for framework tests: a modeless main window from a template, OnIdle
// logged and scriptable, and the order of the main window's notifications recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <afxwin.h>

namespace quibtest {

class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT id, std::vector<std::string>* log, CWnd* parent = nullptr)
        : CDialog(id, parent), m_log(log) {}

    bool destroyOnCancel = true;  // as a main window that ends the program on Escape
    bool deleteOnNcDestroy = false;
    int okCount = 0, cancelCount = 0;

protected:
    BOOL OnInitDialog() override {
        Note("WM_INITDIALOG");
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        ++okCount;
        Note("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancelCount;
        Note("OnCancel");
        CDialog::OnCancel();
        if (destroyOnCancel && !(m_hWnd && (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)))
            DestroyWindow();
    }
    void PostNcDestroy() override {
        Note("PostNcDestroy");
        CDialog::PostNcDestroy();
        if (deleteOnNcDestroy) delete this;
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Note("WM_SIZE " + std::to_string(type) + " " + std::to_string(cx) + "x" +
             std::to_string(cy));
        Default();
    }
    afx_msg void OnMove(int x, int y) {
        Note("WM_MOVE " + std::to_string(x) + "," + std::to_string(y));
        Default();
    }
    afx_msg void OnDestroy() {
        Note("WM_DESTROY");
        CDialog::OnDestroy();
    }
    afx_msg void OnClose() {
        Note("WM_CLOSE");
        Default();
    }

    void Note(const std::string& what) {
        if (m_log) m_log->push_back(what);
    }

    std::vector<std::string>* m_log;

    DECLARE_MESSAGE_MAP()
};

class TestApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    std::vector<std::string> log;
    // Called with each idle count; the result is OnIdle's. Default: the framework's own.
    std::function<BOOL(LONG)> onIdle;
    std::function<BOOL()> onInit;
    int exitInstanceCalls = 0;
    int exitInstanceResult = -1;  // -1: the framework's
    TestDialog* dialog = nullptr;

    // The main window logs into this object, so it goes first.
    ~TestApp() override {
        if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->DestroyWindow();
    }

    BOOL InitInstance() override {
        if (onInit) return onInit();
        dialog = new TestDialog(kMainDialogId, &log);
        dialog->deleteOnNcDestroy = true;
        if (!dialog->Create(kMainDialogId)) return FALSE;
        m_pMainWnd = dialog;
        return TRUE;
    }
    BOOL OnIdle(LONG count) override {
        idleCounts.push_back(count);
        BOOL base = CWinApp::OnIdle(count);
        return onIdle ? onIdle(count) : base;
    }
    int ExitInstance() override {
        ++exitInstanceCalls;
        int framework = CWinApp::ExitInstance();
        return exitInstanceResult == -1 ? framework : exitInstanceResult;
    }

    static constexpr UINT kMainDialogId = 200;
};

}  // namespace quibtest
