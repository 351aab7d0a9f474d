// Posting, peeking, getting and dispatching messages, and waiting for them.
#include <cstdio>

#include "user/KeyState.h"
#include "user/Paint.h"
#include "user/Queue.h"
#include "user/Surface.h"

namespace platform::user {

namespace {

bool PassesFilter(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
    // A filter window also lets through messages for its descendants. Messages posted to no window
    // pass only when there is no filter window.
    if (filter && m.hwnd != filter && !::IsChild(filter, m.hwnd)) return false;
    // Two zeros mean no range at all; otherwise both ends are included.
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

// Time and mouse position are those of this call: the moment of posting for queued messages, but
// the moment of retrieval for WM_QUIT and WM_PAINT, which PeekInternal makes on demand.
MSG MakeMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = State().lastMouse;
    return m;
}

}  // namespace

// atFront puts the message ahead of those already waiting; TranslateMessage needs it to keep a
// character next to its key.
void PostInternal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, bool atFront) {
    MSG m = MakeMessage(hWnd, msg, wParam, lParam);
    if (atFront)
        State().posted.push_front(m);
    else
        State().posted.push_back(m);
}

void DropMessagesFor(HWND hWnd) {
    auto& q = State().posted;
    // A pending quit is a flag and not a queue entry, so it survives this.
    std::erase_if(q, [hWnd](const MSG& m) { return m.hwnd == hWnd; });
}

// Looks in a fixed order: posted messages, then the quit flag, then windows that need painting.
// Quit and paint are thus reported only when no posted message passes the filter. A null out just
// asks whether there is something.
bool PeekInternal(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    UserState& s = State();
    // Messages for windows destroyed since they were posted are dropped unseen.
    std::erase_if(s.posted, [](const MSG& m) { return m.hwnd && !Find(m.hwnd); });
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (!PassesFilter(*it, filter, filterMin, filterMax)) continue;
        // The copy is taken first because erase destroys the entry that the iterator points to.
        MSG m = *it;
        if (remove) {
            s.posted.erase(it);
            // GetKeyState follows the messages taken, so a peek that leaves the message in place
            // must not change it.
            NoteKeyMessageTaken(m);
        }
        if (out) *out = m;
        return true;
    }
    bool quitInRange = (filterMin == 0 && filterMax == 0) ||
                       (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    // The window filter is not applied to quit, so a loop that reads for one window still sees it.
    // The flag stays set until a call removes it.
    if (s.quitPosted && quitInRange) {
        if (out) *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
        if (remove) s.quitPosted = false;
        return true;
    }
    bool paintInRange = (filterMin == 0 && filterMax == 0) ||
                        (WM_PAINT >= filterMin && WM_PAINT <= filterMax);
    if (paintInRange) {
        if (HWND paint = FindWindowToPaint(filter)) {
            // WM_PAINT stays pending until the window validates itself.
            if (out) *out = MakeMessage(paint, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

// A pending quit or a window awaiting paint counts as a message too, and nothing is removed.
bool QueueHasMessages() { return PeekInternal(nullptr, nullptr, 0, 0, false); }

void PumpBackend(DWORD timeoutMs) {
    // About to wait for input: what a driver is still writing into a window is shown first.
    if (timeoutMs != 0) FinishWindowWrites();
    if (Backend* b = CurrentBackend()) b->Pump(timeoutMs);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed: the message is queued for the loop itself to read, and
    // DispatchMessageA ignores it.
    if (hWnd && !Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PostInternal(hWnd, msg, wParam, lParam);
    return TRUE;
}

extern "C" void PostQuitMessage(int exitCode) {
    // Only a flag and a code are kept, so a second call before the quit is taken replaces the exit
    // code.
    State().quitPosted = true;
    State().quitCode = exitCode;
}

extern "C" LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam,
                                   LPARAM lParam) {
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

extern "C" LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The procedure runs directly, before this returns, ahead of whatever is queued.
    return CallWindowProcA(w->proc, hWnd, msg, wParam, lParam);
}

extern "C" BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax,
                             UINT removeFlags) {
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (PeekInternal(msg, hWnd, filterMin, filterMax, remove)) return TRUE;
    // The backend is pumped only when the first look finds nothing, and with a zero timeout; the
    // second look picks up what that pump posted.
    PumpBackend(0);
    return PeekInternal(msg, hWnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

extern "C" BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    MSG local{};
    // The local stands in for a null msg, since the result depends on the message that was taken.
    LPMSG out = msg ? msg : &local;
    while (!PeekInternal(out, hWnd, filterMin, filterMax, true)) {
        if (!platform::backend::CurrentBackend()) {
            // Nothing can ever arrive: end the loop rather than wait forever.
            std::fputs("quib: GetMessage with an empty queue and no backend\n", stderr);
            *out = MSG{};
            out->message = WM_QUIT;
            return FALSE;
        }
        // A pump may bring nothing that passes the filter, so the loop looks again and may wait
        // once more.
        PumpBackend(INFINITE);
    }
    return out->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                           DWORD ms, DWORD wakeMask) {
    (void)waitAll;
    (void)wakeMask;
    // Only the wait for messages is supported: count must be 0 and handles null, or the call fails
    // at once.
    if (count != 0 || handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Messages already queued must end the call before the pump, or it could wait with work at
    // hand.
    if (QueueHasMessages()) return WAIT_OBJECT_0;
    PumpBackend(ms);
    return QueueHasMessages() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

extern "C" LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    Window* w = Find(msg->hwnd);
    if (!w) return 0;
    // The count is copied before the call because the procedure may destroy the window and leave w
    // dangling. For the same reason NotePaintHandled gets the handle and not w.
    const unsigned paintsTaken = w->paintsTaken;
    LRESULT result = CallWindowProcA(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) NotePaintHandled(msg->hwnd, paintsTaken);
    return result;
}

extern "C" BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    // This is Shift as of the key messages taken so far, not as held now, so keys typed ahead get
    // the right case.
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    UINT ch = 0;
    // Letter key codes equal the capital letters: 'A' is 0x41, and without Shift 0x20 is added to
    // give 'a', 0x61.
    if (vk >= 'A' && vk <= 'Z')
        ch = shift ? vk : vk + ('a' - 'A');
    else if (vk >= '0' && vk <= '9')
        ch = vk;
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK)
        ch = vk;
    if (!ch) return FALSE;
    // The character goes to the front so that it is read before later keys and this key's release.
    // It keeps the key message's lParam, and a system key yields WM_SYSCHAR.
    PostInternal(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam,
                 true);
    return TRUE;
}
