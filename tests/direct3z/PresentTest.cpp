// The viewport, the copy of the back buffer into the window with its two gates, and the restore
// of lost surfaces.
#include "RenderTestSupport.h"

using namespace rendertest;

namespace {

// Tests here start with a record full of fakes, a 640 x 480 picture and rendering switched on, the
// state in which D3ZPresent copies and D3ZRestoreSurfaces looks at the surfaces. A test then
// changes the fields it is about.
class Present : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        record.Install();
        g_d3z.width = 640;
        g_d3z.height = 480;
        // Screen coordinates that agree with the size above: 740 - 100 = 640 and 530 - 50 = 480.
        g_d3z.clientRect = RECT{100, 50, 740, 530};
        g_d3z.bRenderingEnabled = 1;
    }
    void TearDown() override {
        // Overwriting the record drops its pointers without a Release, so the reset in the base
        // class no longer sees the fakes that are members of this fixture.
        g_d3z = D3ZState{};
        RecordTest::TearDown();
    }
    FakeRecord record;
};

TEST_F(Present, ViewportCoversTheClientAreaWithItsBackPlaneAt5000) {
    // Install has put a fake viewport here. With the field emptied, the pointer checked below can
    // only come from D3ZViewport.
    g_d3z.pViewport = nullptr;
    IDirect3DRMFrame* frame = reinterpret_cast<IDirect3DRMFrame*>(0x5000);
    int result = 0;
    const std::string out = DebugOutput([&] { result = D3ZViewport(frame); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out,
              "D3Z:D3ZViewport\n"
              "D3Z:Viewport width:640 height:480\n"
              "phase 3\n"
              "phase 4\n");
    EXPECT_EQ(record.rm.viewportCamera, frame);
    EXPECT_EQ(record.rm.viewportRect[0], 0u);
    EXPECT_EQ(record.rm.viewportRect[1], 0u);
    EXPECT_EQ(record.rm.viewportRect[2], 640u);
    EXPECT_EQ(record.rm.viewportRect[3], 480u);
    EXPECT_EQ(g_d3z.pViewport, &record.rm.viewport);
    EXPECT_EQ(record.rm.viewport.back, 5000.0f);
    D3ZRelease(g_d3z.pViewport);
}

TEST_F(Present, CopiesTheWholeBackBufferToTheClientRectangleOnTheScreen) {
    EXPECT_EQ(D3ZPresent(), 1);
    EXPECT_EQ(fakes::Log(), std::vector<std::string>{"Primary.Blt"});
    EXPECT_EQ(record.primary.bltFrom, &record.backBuffer);
    const RECT dest = record.primary.bltDest, source = record.primary.bltSource;
    EXPECT_EQ((std::vector<LONG>{dest.left, dest.top, dest.right, dest.bottom}),
              (std::vector<LONG>{100, 50, 740, 530}));
    EXPECT_EQ((std::vector<LONG>{source.left, source.top, source.right, source.bottom}),
              (std::vector<LONG>{0, 0, 640, 480}));
    EXPECT_EQ(record.primary.bltFlags, (DWORD)DDBLT_WAIT);

    // After a move the copy goes to the new place, with the same size.
    g_d3z.clientRect = RECT{300, 200, 940, 680};
    // 940 - 300 = 640 and 680 - 200 = 480, so only the position has changed and the source
    // rectangle must stay as it was.
    EXPECT_EQ(D3ZPresent(), 1);
    EXPECT_EQ(record.primary.bltDest.left, 300);
    EXPECT_EQ(record.primary.bltDest.bottom, 680);
    EXPECT_EQ(record.primary.bltSource.right, 640);
}

TEST_F(Present, DoesNothingWhileRebuildingOrDisabled) {
    struct Case {
        int resizing, enabled;
    };
    // The first two cases close one gate each, the third closes both. The result is 0 when nothing
    // is copied, against 1 after a copy.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{1, 0}}) {
        g_d3z.bResizing = c.resizing;
        g_d3z.bRenderingEnabled = c.enabled;
        EXPECT_EQ(D3ZPresent(), 0) << c.resizing << c.enabled;
    }
    // The log is not cleared between the cases, so this one check covers all three.
    EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(Present, RestoresALostPrimaryThenLooksAtTheZBuffer) {
    record.primary.lost = DDERR_SURFACELOST;
    record.zBuffer.lost = DDERR_SURFACELOST;
    EXPECT_EQ(D3ZRestoreSurfaces(), 1);
    const std::vector<std::string> calls = {
        "Primary.IsLost", "Primary.Restore", "Viewport.ForceUpdate 0 0 640 480",
        "ZBuffer.IsLost", "ZBuffer.Restore", "Viewport.ForceUpdate 0 0 640 480",
    };
    EXPECT_EQ(fakes::Log(), calls);

    // Nothing lost: both looked at, nothing restored.
    fakes::ClearLog();
    // No line here resets the lost fields, so the shorter log also shows that the Restore calls
    // above ended the loss.
    EXPECT_EQ(D3ZRestoreSurfaces(), 1);
    EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"Primary.IsLost", "ZBuffer.IsLost"}));

    // Without a viewport the restore still happens.
    fakes::ClearLog();
    g_d3z.pViewport = nullptr;
    record.primary.lost = DDERR_SURFACELOST;
    EXPECT_EQ(D3ZRestoreSurfaces(), 1);
    EXPECT_EQ(fakes::Log(),
              (std::vector<std::string>{"Primary.IsLost", "Primary.Restore", "ZBuffer.IsLost"}));
}

TEST_F(Present, RestoreLooksAtNothingWhenDisabledOrWithoutAPrimary) {
    // The loss is set so that a call that got past a gate would show in the log. Both calls still
    // return 1: unlike in D3ZPresent, skipping the work counts as success.
    record.primary.lost = DDERR_SURFACELOST;
    g_d3z.bRenderingEnabled = 0;
    EXPECT_EQ(D3ZRestoreSurfaces(), 1);
    g_d3z.bRenderingEnabled = 1;
    g_d3z.pPrimary = nullptr;
    EXPECT_EQ(D3ZRestoreSurfaces(), 1);
    EXPECT_TRUE(fakes::Log().empty());
}

}  // namespace
