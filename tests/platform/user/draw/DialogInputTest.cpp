// A modal box with the default OK button, driven by keys and the mouse: Enter, Escape, Space on
// the focused button and a click end it; the button shows itself pushed while held, and a press
// on it follows the pointer until the release.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedBackend.h"
#include "TestDialogs.h"
#include "WindowPixels.h"

using namespace quibtest;

namespace {

constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

INT_PTR CALLBACK EndOnCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

HWND OpenBox() { return platform::backend::InnermostModalWindow(); }
HWND OkButton() { return GetDlgItem(OpenBox(), IDOK); }

// Where the OK button's middle is in the box's client area.
POINT OkMiddle() {
    RECT r;
    GetWindowRect(OkButton(), &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(OpenBox(), &p);
    return p;
}

struct InputCase {
    const char* name;
    std::function<void(ScriptedBackend&)> script;
    INT_PTR result;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class BoxInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(BoxInput, EndsTheBox) {
    ScriptedBackend backend;
    RegisterTestResources();
    GetParam().script(backend);
    INT_PTR result = DialogBoxIndirectParamA(TestInstance(), &AboutLikeTemplate(), nullptr,
                                             EndOnCommand, 0);
    EXPECT_FALSE(backend.ranDry()) << "the box did not end";
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(OpenBox(), nullptr);
}

void Click(ScriptedBackend& b) {
    b.Then([] {
        POINT p = OkMiddle();
        platform::backend::events::MouseButton(OpenBox(), 0, true, p.x, p.y);
        platform::backend::events::MouseButton(OpenBox(), 0, false, p.x, p.y);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxInput,
    ::testing::Values(InputCase{"Enter", [](ScriptedBackend& b) { b.Tap(VK_RETURN); }, IDOK},
                      InputCase{"Escape", [](ScriptedBackend& b) { b.Tap(VK_ESCAPE); }, IDCANCEL},
                      InputCase{"Space", [](ScriptedBackend& b) { b.Tap(VK_SPACE); }, IDOK},
                      InputCase{"Click", Click, IDOK},
                      InputCase{"LettersDoNothingThenEscape",
                                [](ScriptedBackend& b) {
                                    b.Tap('Q');
                                    b.Tap(VK_ESCAPE);
                                },
                                IDCANCEL}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(BoxInput, HeldSpaceShowsTheButtonPushedUntilReleased) {
    ScriptedBackend backend;
    RegisterTestResources();
    std::vector<COLORREF> seen;
    auto look = [&] {
        PaintTree(OpenBox());
        seen.push_back(PixelAt(OkButton(), 1, 1));
    };
    backend.Then(look);
    backend.Key(VK_SPACE, true);
    backend.Then(look);
    backend.Key(VK_SPACE, false);
    INT_PTR result = DialogBoxIndirectParamA(TestInstance(), &AboutLikeTemplate(), nullptr,
                                             EndOnCommand, 0);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], kWhite) << "raised before";
    EXPECT_EQ(seen[1], kShadow) << "flat while held";
}

// The OK button's look after each step of a mouse script, which runs in the box's client
// area; the box is then ended by Escape unless the script clicked. The posted mouse messages
// are handled between steps, so each look is taken at the start of the next step.
struct Drag {
    std::vector<COLORREF> looks;
    INT_PTR result = 0;
};

Drag RunDrag(const std::vector<std::function<void()>>& steps) {
    ScriptedBackend backend;
    RegisterTestResources();
    Drag drag;
    auto look = [&drag] {
        if (!OpenBox()) return;
        PaintTree(OpenBox());
        drag.looks.push_back(PixelAt(OkButton(), 1, 1));
    };
    for (const auto& step : steps)
        backend.Then([look, step] {
            look();
            step();
        });
    backend.Then(look);
    backend.Tap(VK_ESCAPE);
    drag.result = DialogBoxIndirectParamA(TestInstance(), &AboutLikeTemplate(), nullptr,
                                          EndOnCommand, 0);
    return drag;
}

void Press() {
    const POINT p = OkMiddle();
    platform::backend::events::MouseButton(OpenBox(), 0, true, p.x, p.y);
}
void MoveTo(int x, int y) { platform::backend::events::MouseMove(OpenBox(), x, y); }
void MoveToOk() {
    const POINT p = OkMiddle();
    MoveTo(p.x, p.y);
}
void Release(int x, int y) { platform::backend::events::MouseButton(OpenBox(), 0, false, x, y); }

TEST(BoxInput, ReleaseAwayFromTheButtonIsNoClickAndRaisesIt) {
    const Drag drag = RunDrag({Press, [] { Release(2, 2); }});
    EXPECT_EQ(drag.looks, (std::vector<COLORREF>{kWhite, kShadow, kWhite}))
        << "pushed while held, raised after";
    EXPECT_EQ(drag.result, IDCANCEL) << "a release away from the button is no click";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(BoxInput, DraggingOffAndBackFollowsThePointerAndClicks) {
    const Drag drag = RunDrag({Press, [] { MoveTo(2, 2); }, MoveToOk,
                               [] {
                                   const POINT p = OkMiddle();
                                   Release(p.x, p.y);
                               }});
    // The release ends the box, so no look follows it.
    EXPECT_EQ(drag.looks, (std::vector<COLORREF>{kWhite, kShadow, kWhite, kShadow}));
    EXPECT_EQ(drag.result, IDOK);
    EXPECT_EQ(GetCapture(), nullptr) << "the destroyed button does not keep the capture";
}

TEST(BoxInput, ReleaseOutsideTheBoxStillReachesTheButton) {
    // Past the box's right and bottom edges: without the capture the release would go nowhere
    // and the button would stay drawn pushed.
    const Drag drag = RunDrag({Press, [] { MoveTo(-40, 5000); }, [] { Release(-40, 5000); }});
    EXPECT_EQ(drag.looks, (std::vector<COLORREF>{kWhite, kShadow, kWhite, kWhite}));
    EXPECT_EQ(drag.result, IDCANCEL);
}

}  // namespace
