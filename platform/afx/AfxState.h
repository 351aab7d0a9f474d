// The framework's process-wide records: the application object, the maps from handles to
// framework objects, the message being handled, and the window being created.
#pragma once

#include <unordered_map>

#include <afxwin.h>

// The framework's own access to window objects' internals.
class CWnd_Internals {
public:
    static void SetSuper(CWnd* wnd, WNDPROC proc) { wnd->m_pfnSuper = proc; }
};

namespace platform::afx {

struct AfxState {
    CWinApp* app = nullptr;
    std::unordered_map<HWND, CWnd*> permanentWnds;
    std::unordered_map<HWND, CWnd*> temporaryWnds;
    std::unordered_map<HMENU, CMenu*> menus;
    MSG current{};                       // the message AfxWndProc is handling (innermost)
    CWnd* windowBeingCreated = nullptr;  // attached at its window's first breath
};

AfxState& State();

// Attaches State().windowBeingCreated, if any, to the window just created and makes the
// framework's procedure the window's procedure.
void HookWindowCreate(CWnd* wnd);
void UnhookWindowCreate();
// Deletes the temporary window and DC objects (the framework does it at idle time).
void DeleteTemporaryObjects();

}  // namespace platform::afx
