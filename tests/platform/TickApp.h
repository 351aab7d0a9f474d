// An application that ticks like the viewer: while its main window has the focus, each idle
// pass reads a key and pauses 10 ms; without the focus it waits up to 10 ms for a message.
#pragma once

#include <functional>
#include <vector>

#include "TestApp.h"

namespace quibtest {

class TickApp : public CWinApp {
public:
    int ticks = 0;
    std::vector<int> leftKey;  // GetAsyncKeyState(VK_LEFT) != 0 per tick
    std::function<void(int tick)> onTick;
    std::vector<std::string> log;
    TestDialog* dialog = nullptr;
    bool destroyOnCancel = true;

    // The main window logs into this object, so it goes first.
    ~TickApp() override {
        if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->DestroyWindow();
    }

    BOOL InitInstance() override {
        dialog = new TestDialog(kMainDialog, &log);
        dialog->deleteOnNcDestroy = true;
        dialog->destroyOnCancel = destroyOnCancel;
        dialog->Create(kMainDialog);
        dialog->ShowWindow(SW_SHOW);
        m_pMainWnd = dialog;
        return TRUE;
    }

    BOOL OnIdle(LONG count) override {
        CWinApp::OnIdle(count);
        if (!m_pMainWnd || CWnd::FromHandle(::GetFocus()) != m_pMainWnd) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            return TRUE;
        }
        ++ticks;
        leftKey.push_back(GetAsyncKeyState(VK_LEFT) != 0);
        if (onTick) onTick(ticks);
        Sleep(10);
        return TRUE;
    }
};

}  // namespace quibtest
