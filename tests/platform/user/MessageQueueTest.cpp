// Windows and the message queue without the framework: posting, peeking, getting, sending,
// dispatching, and what happens to messages of destroyed windows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTest.h"

namespace quibtest {
namespace {

// Windows of a logging class are created, sent and posted messages, and destroyed, and the order
// of what their procedure saw is compared as text. The procedure is a plain function, so it finds
// the current test's log through this pointer. Time and waiting come from the headless base class:
// a wait runs the next entry of its actions list or moves a virtual clock on, so tests can make
// something happen in the middle of a blocking call without real delay.
std::vector<std::string>* g_log = nullptr;

LRESULT CALLBACK LoggingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged as the distance from WM_USER, so WM_USER + 2 becomes "user2".
    if (g_log && msg >= WM_USER) g_log->push_back("user" + std::to_string(msg - WM_USER));
    if (g_log && (msg == WM_DESTROY || msg == WM_NCDESTROY)) {
        // The title can still be read during WM_NCDESTROY, which lets the log tell parent from
        // child.
        char text[32] = {};
        GetWindowTextA(hWnd, text, sizeof text);
        g_log->push_back(std::string(msg == WM_DESTROY ? "destroy " : "ncdestroy ") + text);
    }
    // A reply that depends on both parameters: 20 and 2 give 20 * 2 + 2 = 42.
    if (msg == WM_USER + 100) return static_cast<LRESULT>(wParam * 2 + lParam);
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class Queue : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log = &log;
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "QueueTestWindow";
        RegisterClassA(&wc);  // a second registration in later tests is refused, harmlessly
    }
    void TearDown() override {
        // Windows destroyed by the base class may still log, so the pointer stays valid until it
        // is done.
        HeadlessTest::TearDown();
        g_log = nullptr;
    }
    HWND Make(const char* name, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW) {
        return CreateWindowExA(0, "QueueTestWindow", name, style, 0, 0, 100, 100, parent, nullptr,
                               nullptr, nullptr);
    }
    // Takes and dispatches what is queued now, without waiting.
    void Drain() {
        // The loop also ends with a visible window, because DefWindowProcA validates it on
        // WM_PAINT. A procedure that left it invalid would be sent paint messages forever.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    std::vector<std::string> log;
};

TEST_F(Queue, PostedMessagesOfADestroyedWindowAreDropped) {
    HWND doomed = Make("doomed");
    HWND other = Make("other");
    PostMessageA(doomed, WM_USER + 1, 0, 0);
    PostMessageA(other, WM_USER + 2, 0, 0);
    // The doomed window's messages lie on both sides of the other's, so they have to be picked out
    // by window.
    PostMessageA(doomed, WM_USER + 3, 0, 0);
    DestroyWindow(doomed);
    // Removes the entries that the destruction itself has just written.
    log.clear();
    Drain();
    EXPECT_EQ(log, (std::vector<std::string>{"user2"}));
    EXPECT_FALSE(PostMessageA(doomed, WM_USER + 4, 0, 0)) << "posting to a dead window fails";
}

TEST_F(Queue, SendCallsTheProcedureAtOnceAndReturnsItsResult) {
    HWND w = Make("w");
    EXPECT_EQ(SendMessageA(w, WM_USER + 100, 20, 2), 42);
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER + 100, 20, 2), 0)
        << "a bad handle";
}

TEST_F(Queue, PeekWithoutRemoveLeavesTheMessage) {
    HWND w = Make("w");
    PostMessageA(w, WM_USER + 7, 1, 2);
    MSG msg{};
    // This look leaves the message queued; the same one is then removed, and the last call finds
    // nothing.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 7));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PostedMessagesComeBeforeQuitAndQuitBeforePaint) {
    HWND w = Make("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();  // the first paint
    InvalidateRect(w, nullptr, TRUE);
    // The requests are made in the order paint, quit, message and come out in the reverse order:
    // the kind of message decides, not the time of the request.
    PostQuitMessage(7);
    PostMessageA(w, WM_USER + 1, 0, 0);
    MSG msg{};
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // GetMessageA returns zero for WM_QUIT but still fills in the message. The quit is used up by
    // this, so the next call goes on to the paint.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, w);
}

TEST_F(Queue, PaintIsPendingUntilTheWindowValidates) {
    HWND w = Make("w", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "painted once, nothing pending";
    InvalidateRect(w, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Taking WM_PAINT does not validate the window, and nothing was dispatched here, so the same
    // request comes up again.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "still invalid";
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, DestroyNotifiesParentThenChildAndFinishesChildFirst) {
    HWND parent = Make("parent");
    Make("child", parent, WS_CHILD | WS_VISIBLE);
    log.clear();
    DestroyWindow(parent);
    // The parent hears WM_DESTROY while its child still exists, and gets WM_NCDESTROY last, once
    // the child is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy parent", "destroy child", "ncdestroy child",
                                             "ncdestroy parent"}));
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(Queue, DestroyingAnOwnerDestroysItsOwnedWindowsFirst) {
    HWND owner = Make("owner");
    // For a popup the parent argument names an owner. It is no child, but it still goes when its
    // owner does.
    HWND owned = Make("owned", owner, WS_POPUP);
    log.clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    // Two windows with two messages each. The first and last entries suffice to show that the
    // owned window starts first and the owner finishes last.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "destroy owned");
    EXPECT_EQ(log[3], "ncdestroy owner");
}

TEST_F(Queue, MsgWaitReportsInputOrTimesOutOnTheBackendsClock) {
    HWND w = Make("w");
    DWORD start = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    // The difference is exactly 10 because the clock moves by the timeout, not by real time.
    EXPECT_EQ(GetTickCount() - start, 10u) << "the wait passed on the virtual clock";
    // The post happens inside the wait, which therefore has to notice input that arrives after it
    // began.
    actions.push_back([w] { PostMessageA(w, WM_USER, 0, 0); });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0))
        << "the message is still there";
}

TEST_F(Queue, SleepPassesOnTheVirtualClockAtOnce) {
    DWORD start = GetTickCount();
    // Ten seconds on the virtual clock, which the test does not spend in real time.
    Sleep(10000);
    EXPECT_EQ(GetTickCount() - start, 10000u);
}

TEST_F(Queue, GetMessageWaitsThroughTheBackendUntilSomethingArrives) {
    HWND w = Make("w");
    actions.push_back([] {});  // a wake-up with nothing in it
    // The second wake-up brings the message, and GetMessageA returns with it.
    actions.push_back([w] { PostMessageA(w, WM_USER + 9, 0, 0); });
    MSG msg{};
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
    // One wait ended with the empty wake-up and one with the post: after finding nothing,
    // GetMessageA has to wait again instead of returning.
    EXPECT_EQ(endlessWaits, 2);
}

}  // namespace
}  // namespace quibtest
