// Frames in flight: EndScene and the present return once the frame is recorded, and the drawing
// threads draw it and copy it into the window afterwards. Whatever can see those pixels sees the
// whole frame, and whatever writes them comes after it: the back buffer's Lock, the window's
// pixels as a capture reads them, GDI painting into the window, a resize of the window, and the
// release of everything with the frame still in flight (the leak check sees every object go).
// Each runs with the drawing threads free, and with every frame held in flight undrawn until
// something waits for it, so that a reader that does not wait is caught every time.
#include <optional>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "ViewerStack.h"

namespace rt {
namespace {

constexpr int kWidth = 640, kHeight = 480;

class FramesInFlight : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        reference_ = Reference();
        ASSERT_EQ(reference_.size(), static_cast<std::size_t>(kWidth * kHeight));
    }

    // Runs a case at every thread count, with the drawing threads free and with every frame
    // held in flight, each way from a fresh window and stack.
    template <class Case>
    static void EveryWay(const Case& run) {
        for (const char* threads : kThreadCounts)
            for (const bool hold : {false, true}) {
                SCOPED_TRACE(std::string(threads) + " threads" + (hold ? ", frames held" : ""));
                RasterThreads count(threads);
                std::optional<HeldFrames> held;
                if (hold) held.emplace();
                run();
            }
    }

    // The stack built on the window, at the thread count.
    bool Build(ViewerStack& stack, TestWindow& window) {
        StackOptions options;
        options.device = IID_IDirect3DMMXDevice;
        options.window = window.hwnd();
        options.width = kWidth;
        options.height = kHeight;
        EXPECT_EQ(stack.Build(*runtime, options), DD_OK) << stack.FailedStep();
        return stack.device != nullptr;
    }

    // The window's client pixels, as a capture reads them.
    static std::vector<std::uint32_t> Shown(const TestWindow& window, int w, int h) {
        std::vector<std::uint32_t> out;
        out.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(window.Pixel(x, y));
        return out;
    }

    // The viewer's frame as one thread draws and presents it.
    std::vector<std::uint32_t> Reference() {
        RasterThreads one("1");
        TestWindow window(0, 0, kWidth, kHeight);
        ViewerStack stack;
        if (!Build(stack, window)) return {};
        EXPECT_EQ(stack.RenderFrame(true), DD_OK);
        return Shown(window, kWidth, kHeight);
    }

    static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }

    std::vector<std::uint32_t> reference_;  // the frame as one thread draws and presents it
};

// Two frames, the second one's present returning while it is in flight: the window shows it
// whole (not what was there before it), and the back buffer's Lock sees what the window shows.
TEST_F(FramesInFlight, TheWindowAndALockAfterThePresentSeeTheWholeFrame) {
    EveryWay([&] {
        TestWindow window(0, 0, kWidth, kHeight);
        window.Fill(0);
        ViewerStack stack;
        ASSERT_TRUE(Build(stack, window));
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        // The first frame carried out (a fill waits for it), then the back buffer and the
        // window painted over, so that both show another picture than the second frame's
        // until that one is there.
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0x123456;
        ASSERT_EQ(stack.back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
                  DD_OK);
        window.Fill(0);
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        // The Lock first: the window's reader would carry the frame out for it.
        for (int y = 0; y < kHeight; y += 7)
            for (int x = 0; x < kWidth; x += 5)
                ASSERT_EQ(ReadPixel(stack.back, x, y) & 0xFFFFFF, reference_[y * kWidth + x])
                    << x << ", " << y;
        EXPECT_EQ(Differing(Shown(window, kWidth, kHeight), reference_), 0);
    });
}

// GDI paints over the window while the frame presented there is still in flight: the painting
// comes after the frame's pixels, never under them.
TEST_F(FramesInFlight, GdiPaintingOverTheWindowComesAfterTheFrame) {
    const RECT painted{100, 50, 540, 430};
    EveryWay([&] {
        TestWindow window(0, 0, kWidth, kHeight);
        ViewerStack stack;
        ASSERT_TRUE(Build(stack, window));
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        HDC dc = GetDC(window.hwnd());
        ASSERT_NE(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        FillRect(dc, &painted, brush);
        DeleteObject(brush);
        ReleaseDC(window.hwnd(), dc);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= painted.left && x < painted.right && y >= painted.top &&
                                    y < painted.bottom;
                wrong += window.Pixel(x, y) != (inside ? 0x123456u : reference_[y * kWidth + x]);
            }
        EXPECT_EQ(wrong, 0);
    });
}

// The window grows while its frame is in flight: the part it had shows the whole frame.
TEST_F(FramesInFlight, AResizeOfTheWindowKeepsTheWholeFrame) {
    EveryWay([&] {
        TestWindow window(0, 0, kWidth, kHeight);
        window.Fill(0);
        ViewerStack stack;
        ASSERT_TRUE(Build(stack, window));
        ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        ASSERT_TRUE(SetWindowPos(window.hwnd(), nullptr, 0, 0, kWidth + 60, kHeight + 40,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        EXPECT_EQ(Differing(Shown(window, kWidth, kHeight), reference_), 0);
    });
}

// Everything released the moment the present returns, the frame still in flight: the window
// still gets the whole frame, and every object goes (the fixture's leak check).
TEST_F(FramesInFlight, ReleasingEverythingWithAFrameInFlightShowsItAndFreesAll) {
    EveryWay([&] {
        TestWindow window(0, 0, kWidth, kHeight);
        window.Fill(0);
        {
            ViewerStack stack;
            ASSERT_TRUE(Build(stack, window));
            ASSERT_EQ(stack.RenderFrame(true), DD_OK);
            stack.Teardown();
        }
        EXPECT_EQ(Differing(Shown(window, kWidth, kHeight), reference_), 0);
        EXPECT_EQ(runtime->LiveObjects(), 0);
    });
}

// The window goes while the frame presented into it is in flight: nothing is written into its
// pixels after they are gone (the address sanitizer's run sees it), and the frame is still
// carried out into the back buffer.
TEST_F(FramesInFlight, AWindowDestroyedWithAFrameInFlightIsNotWrittenAfterwards) {
    EveryWay([&] {
        ViewerStack stack;
        {
            TestWindow window(0, 0, kWidth, kHeight);
            ASSERT_TRUE(Build(stack, window));
            ASSERT_EQ(stack.RenderFrame(true), DD_OK);
        }
        for (int y = 0; y < kHeight; y += 9)
            for (int x = 0; x < kWidth; x += 7)
                ASSERT_EQ(ReadPixel(stack.back, x, y) & 0xFFFFFF, reference_[y * kWidth + x])
                    << x << ", " << y;
    });
}

// A frame presented into a child window, the child destroyed while the frame is in flight,
// then the device released: the parent keeps no write of the device's, and its next reader
// finds the frame there (a write left behind would call the device after it has gone: the
// address sanitizer's run sees it).
TEST_F(FramesInFlight, AChildWindowDestroyedWithAFrameInFlightLeavesNoWriteOnItsParent) {
    EveryWay([&] {
        TestWindow parent(0, 0, kWidth + 40, kHeight + 30);
        parent.Fill(0);
        {
            TestWindow child(parent.hwnd(), 0, 0, kWidth, kHeight);
            ViewerStack stack;
            ASSERT_TRUE(Build(stack, child));
            ASSERT_EQ(stack.RenderFrame(true), DD_OK);
            ASSERT_TRUE(DestroyWindow(child.hwnd()));
            stack.Teardown();
        }
        EXPECT_EQ(runtime->LiveObjects(), 0);
        EXPECT_EQ(Differing(Shown(parent, kWidth, kHeight), reference_), 0);
    });
}

}  // namespace
}  // namespace rt
