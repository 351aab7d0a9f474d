// The frame on a recording device: the calls around the drawing in their order, and every fan
// of every mode, with its texture, its vertices' screen positions and depths, and the texture
// coordinates of the current texture's view.
#include <cmath>
#include <cstring>
#include <memory>

#include "RenderTestSupport.h"
#include "app/Viewer.h"
#include "app/ViewerDlg.h"
#include "scene/SceneGeometry.h"

using namespace rendertest;

namespace {

// A point of the scene: kind 'f' floor (a = row, b = column), 'c' cylinder (ring, segment),
// 'l' the lid centre.
struct PointRef {
    char kind;
    int a, b;
};

// The texture index also fixes the handles a drawn fan must carry, 0x100 + texture and 0x200 +
// texture; the number of points is its vertex count.
struct ExpectedFan {
    int texture;
    std::vector<PointRef> points;
};

// Which texture dresses what, written out as a table per mode.
int WallOwner(int mode, int s) {
    if (mode >= 1 && mode <= 4) return mode - 1;
    // -1 equals none of the textures 0 to 3 that ExpectedFans loops over, so such a mode expects
    // no fans.
    if (mode != 0) return -1;
    if (s >= 25 && s <= 34) return 0;
    if (s >= 15 && s <= 24) return 1;
    if (s >= 5 && s <= 14) return 2;
    return 3;  // 0..4 and 35..39
}

int FloorOwner(int mode, int j) {
    if (mode >= 1 && mode <= 4) return mode - 1;
    if (mode != 0) return -1;
    // Of the 19 rows of quads, 0 to 9 go to texture 0 and 10 to 18 to texture 2.
    return j < 10 ? 0 : 2;
}

int LidOwner(int mode) { return mode == 0 ? 0 : (mode >= 1 && mode <= 4 ? mode - 1 : -1); }

// Lists the fans in drawing order: by texture, and within a texture lid, wall, floor. The order
// counts, because ExpectFans compares the two lists position by position.
std::vector<ExpectedFan> ExpectedFans(int mode) {
    std::vector<ExpectedFan> fans;
    for (int i = 0; i < 4; i++) {
        if (LidOwner(mode) == i) {
            for (int s = 0; s < 40; s++)
                fans.push_back({i, {{'l', 0, 0}, {'c', 38, s}, {'c', 38, (s + 1) % 40}}});
        }
        // A quad joins ring r to ring r + 1, so 40 rings give 39 bands; the modulo closes each
        // band from segment 39 back to 0.
        for (int r = 0; r < 39; r++) {
            for (int s = 0; s < 40; s++) {
                if (WallOwner(mode, s) == i)
                    fans.push_back({i,
                                    {{'c', r, s},
                                     {'c', r, (s + 1) % 40},
                                     {'c', r + 1, (s + 1) % 40},
                                     {'c', r + 1, s}}});
            }
        }
        for (int j = 0; j < 19; j++) {
            for (int k = 0; k < 19; k++) {
                if (FloorOwner(mode, j) == i)
                    fans.push_back(
                        {i, {{'f', j, k}, {'f', j, k + 1}, {'f', j + 1, k + 1}, {'f', j + 1, k}}});
            }
        }
    }
    return fans;
}

// Sets up a dialog with known handles and a camera pose of its own, on a recording device, so that
// a test only has to pick m_texMode, call RenderFrame and look at the record.
class Frame : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        dlg = std::make_unique<CViewerDlg>(nullptr);
        // The size must be set before SetupScene, which subtracts half of it, 320 and 240, when it
        // works out the texture coordinates.
        dlg->m_width = 640;
        dlg->m_height = 480;
        dlg->SetupScene();
        // SetupScene sets this flag to 1, so it can only be cleared afterwards.
        dlg->m_bNeedSetup = 0;
        // The call log shows this handle in decimal, as 1911.
        dlg->m_hBgMaterial = 0x777;
        for (int i = 0; i < 4; i++) {
            // Each texture and material has a different handle, so a recorded fan shows which pair
            // was current when it was drawn.
            dlg->m_tex[i].hTexture = 0x100 + i;
            dlg->m_tex[i].hMaterial = 0x200 + i;
        }
        // A camera that sees the scene from the side, a little turned.
        dlg->m_pitch = -3.9;
        // SetupScene leaves the camera in the last reference pose, yaw 14.05 and camY -37. Moving
        // it away makes the screen positions differ from those the tables were made from.
        // UpdateRotation has to follow the change of angles.
        dlg->m_yaw = 14.2;
        dlg->m_camY = -30;
        dlg->UpdateRotation();

        record.viewport.immediate = &immediate;
        immediate.Answer(IID_IDirect3DViewport2, &immediate);
        record.Install();
        g_d3z.width = 640;
        g_d3z.height = 480;
        g_d3z.bRenderingEnabled = 1;
    }
    void TearDown() override {
        // The globals outlive the test, so they go back to their initial state. SetupScene stored
        // the dialog in the application's m_pViewer, which would dangle once dlg is reset.
        g_d3z = D3ZState{};
        dlg.reset();
        theApp.m_pViewer = nullptr;
        RecordTest::TearDown();
    }

    // The vertex the frame must make for point p with texture i's view.
    D3DTLVERTEX Vertex(const PointRef& p, int i) {
        Vec3 scenePoint{}, rotated{}, projected{};
        double u = 0, v = 0;
        switch (p.kind) {
        case 'f':
            scenePoint = scene::FloorPoint(p.a, p.b);
            u = dlg->m_floorU[i][p.a][p.b];
            v = dlg->m_floorV[i][p.a][p.b];
            break;
        case 'c':
            scenePoint = scene::CylinderPoint(p.a, p.b);
            u = dlg->m_cylU[i][p.a][p.b];
            v = dlg->m_cylV[i][p.a][p.b];
            break;
        default:
            scenePoint = scene::LidCentre();
            u = dlg->m_capU[i];
            v = dlg->m_capV[i];
        }
        dlg->RotatePoint(scenePoint, rotated);
        dlg->ProjectPoint(rotated, projected);
        D3DTLVERTEX out{};
        out.sx = (float)projected.x;
        out.sy = (float)projected.y;
        // Depth is scaled and inverted in double and narrowed to float last; another order could
        // round differently and fail the byte comparison.
        out.sz = (float)(projected.z * 0.01);
        out.rhw = (float)(1.0 / projected.z);
        out.color = 0xFFFFFFFF;
        out.specular = 0;
        out.tu = (float)u;
        out.tv = (float)v;
        return out;
    }

    // Compares every fan drawn with the fans expected; stops at the first few differences.
    void ExpectFans(int mode) {
        const std::vector<ExpectedFan> expected = ExpectedFans(mode);
        const std::vector<fakes::Fan>& drawn = record.device.fans;
        // A wrong count ends this helper at once, since the lists could no longer be matched by
        // index.
        ASSERT_EQ(drawn.size(), expected.size()) << "mode " << mode;
        int failures = 0;
        for (size_t n = 0; n < drawn.size() && failures < 5; n++) {
            const fakes::Fan& f = drawn[n];
            const ExpectedFan& e = expected[n];
            // The vertex count is checked before the loop below, which therefore reads only
            // vertices that the fan has.
            bool ok = f.type == D3DPT_TRIANGLEFAN && f.vertexType == D3DVT_TLVERTEX &&
                      f.flags == 0 && f.count == e.points.size() &&
                      f.texture == 0x100u + e.texture && f.material == 0x200u + e.texture;
            for (size_t k = 0; ok && k < e.points.size(); k++) {
                const D3DTLVERTEX want = Vertex(e.points[k], e.texture);
                // The comparison is of bytes, with no tolerance. It works because the vertex is
                // eight four-byte fields without padding, all set by Vertex.
                ok = std::memcmp(&want, &f.v[k], sizeof(want)) == 0;
            }
            if (!ok) {
                failures++;
                ADD_FAILURE() << "mode " << mode << ", fan " << n << " (texture " << e.texture
                              << ", first point " << e.points[0].kind << " " << e.points[0].a << ","
                              << e.points[0].b << ") differs";
            }
        }
    }

    std::unique_ptr<CViewerDlg> dlg;
    FakeRecord record;
    fakes::FakeViewport2 immediate{"Viewport2"};
};

TEST_F(Frame, CallsAroundTheDrawingInTheirOrder) {
    dlg->RenderFrame();
    // The fans themselves are not in this log; the device keeps them in record.device.fans.
    std::vector<std::string> expected = {
        "Viewport.GetDirect3DViewport",
        "Viewport2.SetBackground 1911",
        "Viewport.Clear",
        "Device.SetCurrentViewport",
        "Device.SetRenderState 22 1",
        "Device.SetRenderState 14 1",
        "Device.SetRenderState 23 4",
        "Device.SetRenderState 27 1",
        "Device.SetRenderState 19 5",
        "Device.SetRenderState 20 6",
        "Device.SetRenderState 9 2",
        "Device.BeginScene",
    };
    for (int i = 0; i < 4; i++) {
        // The log writes handles in decimal, so 0x200 + i reads 512 to 515 and 0x100 + i reads 256
        // to 259.
        expected.push_back("Device.SetLightState 1 " + std::to_string(0x200 + i));
        expected.push_back("Device.SetRenderState 1 " + std::to_string(0x100 + i));
    }
    // Material and texture go back to 0 before the scene ends, and the frame is presented only
    // after both viewport interfaces are released.
    for (const char* tail :
         {"Device.SetLightState 1 0", "Device.SetRenderState 1 0", "Device.EndScene",
          "Viewport.ForceUpdate 0 0 640 480", "Viewport2.Release", "Viewport2.Release",
          "Primary.IsLost", "ZBuffer.IsLost", "RMDevice.Update", "Primary.Blt"})
        expected.push_back(tail);
    EXPECT_EQ(fakes::Log(), expected);
    EXPECT_EQ(record.device.currentViewport, &immediate);
    EXPECT_EQ(immediate.refs, 1) << "both viewport interfaces released";
    EXPECT_EQ(record.primary.bltFrom, &record.backBuffer);
}

TEST_F(Frame, ModeZeroGivesEachRegionItsOwnPhotograph) {
    dlg->m_texMode = 0;
    dlg->RenderFrame();
    int perTexture[4] = {};
    for (const fakes::Fan& f : record.device.fans) perTexture[f.texture - 0x100]++;
    EXPECT_EQ(record.device.fans.size(), 1961u);
    // Texture 0 has 40 lid fans, 10 segments x 39 bands = 390 wall quads and 10 rows x 19 = 190
    // floor quads, 620 in all. Texture 2 has 390 + 9 x 19 = 561; textures 1 and 3 have wall only.
    EXPECT_EQ((std::vector<int>(perTexture, perTexture + 4)),
              (std::vector<int>{620, 390, 561, 390}));
    ExpectFans(0);
}

TEST_F(Frame, OnePhotographOnEverythingInModesOneToFour) {
    for (int mode = 1; mode <= 4; mode++) {
        // Only the fans are cleared between modes. The call log keeps growing, which the count at
        // the end of the loop relies on.
        record.device.fans.clear();
        dlg->m_texMode = mode;
        dlg->RenderFrame();
        ExpectFans(mode);
        // Every texture is still made current in turn.
        EXPECT_EQ(fakes::LogOf("Device.SetLightState 1 ").size(), 5u * mode);
    }
}

TEST_F(Frame, AModeOutsideTheRangeClearsAndPresentsWithoutDrawing) {
    // These are the nearest values outside 0 to 4 on either side.
    for (int mode : {5, -1}) {
        record.device.fans.clear();
        // The log is cleared here so that the counts of 1 below belong to this frame alone.
        fakes::ClearLog();
        dlg->m_texMode = mode;
        dlg->RenderFrame();
        EXPECT_TRUE(record.device.fans.empty()) << mode;
        EXPECT_EQ(fakes::LogOf("Viewport.Clear").size(), 1u);
        EXPECT_EQ(fakes::LogOf("Primary.Blt").size(), 1u);
    }
}

TEST_F(Frame, TheLidRunsDownToRingThirtyEightAndEachVertexHasItsOwnDepth) {
    dlg->m_texMode = 0;
    dlg->RenderFrame();
    ASSERT_GE(record.device.fans.size(), 40u);
    // Texture 0 comes first and starts with the lid, one fan per segment, so index 39 is the fan
    // that wraps round to segment 0.
    const fakes::Fan& last = record.device.fans[39];  // the lid fan of segment 39
    ASSERT_EQ(last.count, 3u);
    const D3DTLVERTEX ring38s39 = Vertex({'c', 38, 39}, 0);
    const D3DTLVERTEX ring38s0 = Vertex({'c', 38, 0}, 0);
    EXPECT_EQ(std::memcmp(&last.v[1], &ring38s39, sizeof(D3DTLVERTEX)), 0);
    EXPECT_EQ(std::memcmp(&last.v[2], &ring38s0, sizeof(D3DTLVERTEX)), 0);
    // The centre lies at height 7.975 and ring 38 at 8 x 38 x 0.025 = 7.6, so the two must not
    // share one depth.
    EXPECT_NE(last.v[0].rhw, last.v[1].rhw);
    for (int k = 0; k < 3; k++) {
        // sz is z x 0.01 and rhw is 1 / z, so their product is 0.01 at any depth. This fails if
        // the two come from different depths.
        EXPECT_FLOAT_EQ(last.v[k].sz * last.v[k].rhw, 0.01f) << k;
        EXPECT_EQ(last.v[k].color, 0xFFFFFFFFu);
        EXPECT_EQ(last.v[k].specular, 0u);
    }
}

}  // namespace
