// Mouse capture: who gets the mouse messages while a window holds it, who is told when it moves
// on, and that a destroyed holder lets it go.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "backend/Backend.h"

namespace quibtest {
namespace {

// Windows of a test class write the mouse messages and capture losses they receive into a list,
// which the tests compare as text. The window procedure is a plain function and reaches that list
// through this pointer, set by the fixture for the length of a test. Mouse events are injected at
// the top-level window through the backend and show up in the list once Drain has dispatched them.
// Capture losses appear during the call that causes them.
std::vector<std::string>* g_seen = nullptr;

std::string NameOf(HWND hWnd) {
    // Zeroed, so a null window gives an empty name, as in "right lost to ".
    char text[32] = {};
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // lParam carries the window that gains the capture, and is null when it is simply released.
    if (g_seen && msg == WM_CAPTURECHANGED)
        g_seen->push_back(NameOf(hWnd) + " lost to " + NameOf(reinterpret_cast<HWND>(lParam)));
    // The coordinate macros keep the sign, which a captured mouse needs: left of the window, x is
    // negative, as in "left up -30,400".
    if (g_seen && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP))
        g_seen->push_back(NameOf(hWnd) + (msg == WM_MOUSEMOVE ? " move " : " up ") +
                          std::to_string(GET_X_LPARAM(lParam)) + "," +
                          std::to_string(GET_Y_LPARAM(lParam)));
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class Capture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_seen = &seen;
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "CaptureTestWindow";
        RegisterClassA(&wc);  // later tests' registrations are refused, harmlessly
        // The children cover x from 0 to 100 and from 150 to 250 of the client area, so x = 160
        // falls into "right" at its own x = 10.
        top = Make("top", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200);
        left = Make("left", top, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100);
        right = Make("right", top, WS_CHILD | WS_VISIBLE, 150, 0, 100, 100);
    }
    void TearDown() override {
        // The base class cleans up while g_seen still points to a live list; the pointer is
        // cleared after that.
        HeadlessTest::TearDown();
        g_seen = nullptr;
    }
    HWND Make(const char* name, HWND parent, DWORD style, int x, int y, int w, int h) {
        return CreateWindowExA(0, "CaptureTestWindow", name, style, x, y, w, h, parent, nullptr,
                               nullptr, nullptr);
    }
    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    std::vector<std::string> seen;
    HWND top = nullptr, left = nullptr, right = nullptr;
};

TEST_F(Capture, MouseMessagesGoToTheHolderInItsOwnCoordinates) {
    platform::backend::events::MouseMove(top, 160, 10);
    Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"right move 10,10"}))
        << "without a holder: the window under it";
    seen.clear();
    EXPECT_EQ(SetCapture(left), nullptr);
    platform::backend::events::MouseMove(top, 160, 10);
    // Button 0 is released. "left" starts at the top-level window's origin, so its coordinates
    // equal the injected ones.
    platform::backend::events::MouseButton(top, 0, false, -30,
                                           400);  // outside the top-level window too
    Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"left move 160,10", "left up -30,400"}));
}

TEST_F(Capture, TheLoserIsToldAndReleaseEndsIt) {
    SetCapture(left);
    EXPECT_EQ(SetCapture(right), left);
    EXPECT_EQ(GetCapture(), right);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // No Drain comes before this check: the notices are sent straight to the procedure, not
    // queued.
    EXPECT_EQ(seen, (std::vector<std::string>{"left lost to right", "right lost to "}));
    seen.clear();
    EXPECT_TRUE(ReleaseCapture()) << "releasing with no holder is harmless";
    EXPECT_TRUE(seen.empty());
}

TEST_F(Capture, ADestroyedHolderLetsGoAndABadHandleTakesNothing) {
    SetCapture(right);
    DestroyWindow(right);
    EXPECT_EQ(GetCapture(), nullptr);
    // Null is also what SetCapture returns when nobody held the mouse before, so the GetCapture
    // below is needed to show that the bad handle took nothing.
    EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    platform::backend::events::MouseMove(top, 20, 20);
    Drain();
    // The list was not cleared in this test, so it also shows that the destroyed holder logged no
    // loss.
    EXPECT_EQ(seen, (std::vector<std::string>{"left move 20,20"}));
}

}  // namespace
}  // namespace quibtest
