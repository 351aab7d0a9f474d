// The scene library on its own: which texture draws how many fans in each mode, every fan drawn
// once, the reference tables' fixed points and the vertex rule.
#include "scene/SceneFrame.h"

#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "scene/SceneGeometry.h"
#include "scene/Vertex.h"

namespace {

using Corner = std::tuple<int, int, int>;  // kind, a, b

// Reads just the first fan.count corners and keeps their order, so two fans compare equal only
// when they list the same points in the same sequence.
std::vector<Corner> CornersOf(const scene::FanRef& fan) {
    std::vector<Corner> out;
    for (int c = 0; c < fan.count; ++c)
        out.emplace_back(static_cast<int>(fan.corner[c].kind), fan.corner[c].a, fan.corner[c].b);
    return out;
}

// perTexture[i] is the number of fans texture i must draw when the assignment is built for this
// mode.
struct ModeCase {
    int mode;
    int perTexture[scene::kViews];
};

class FansPerMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FansPerMode, EachFanIsDrawnOnceByTheTextureItsModeGivesIt) {
    const scene::TextureAssignment owner(GetParam().mode);
    // Shared by all the views, so a fan given to two textures fails the insert just as one
    // repeated within a texture does.
    std::set<std::vector<Corner>> seen;
    for (int i = 0; i < scene::kViews; ++i) {
        int count = 0;
        scene::ForEachFan(owner, i, [&](const scene::FanRef& fan) {
            ++count;
            EXPECT_TRUE(seen.insert(CornersOf(fan)).second) << "a fan drawn twice";
        });
        EXPECT_EQ(count, GetParam().perTexture[i]) << "texture " << i;
    }
    // Mode 0 splits the scene as 620 + 390 + 561 + 390 = 1961, and a mode outside 0 to 4, such as
    // 7, draws nothing.
    const int total = GetParam().mode >= 0 && GetParam().mode <= 4 ? 1961 : 0;
    EXPECT_EQ(static_cast<int>(seen.size()), total);
}

INSTANTIATE_TEST_SUITE_P(Modes, FansPerMode,
                         ::testing::Values(ModeCase{0, {620, 390, 561, 390}},
                                           ModeCase{1, {1961, 0, 0, 0}},
                                           ModeCase{3, {0, 0, 1961, 0}},
                                           ModeCase{4, {0, 0, 0, 1961}}, ModeCase{7, {0, 0, 0, 0}}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST(SceneWalk, SeamsJoinTheLastSegmentToTheFirst) {
    // Mode 1 gives all the fans to texture 0, so one walk collects the whole scene and a fan's
    // index is its place in the walk.
    const scene::TextureAssignment owner(1);
    std::vector<std::vector<Corner>> fans;
    scene::ForEachFan(owner, 0, [&](const scene::FanRef& fan) { fans.push_back(CornersOf(fan)); });
    using K = scene::PointKind;
    const int lid = static_cast<int>(K::Lid), cyl = static_cast<int>(K::Cylinder);
    // The 40th lid fan and the 40th wall quad of ring 0.
    EXPECT_EQ(fans[39], (std::vector<Corner>{{lid, 0, 0}, {cyl, 38, 39}, {cyl, 38, 0}}));
    // The 40 lid fans come first, so the last quad of ring 0 is at 40 + 39 = 79. Its second and
    // third corners go back to segment 0 instead of running on to 40.
    EXPECT_EQ(fans[40 + 39],
              (std::vector<Corner>{{cyl, 0, 39}, {cyl, 0, 0}, {cyl, 1, 0}, {cyl, 1, 39}}));
}

TEST(SceneWalk, EveryPointComesOnceWithThePointOfItsIndices) {
    using K = scene::PointKind;
    std::set<Corner> seen;
    int mismatches = 0;
    scene::ForEachPoint([&](const scene::PointRef& p, const Vec3& point) {
        EXPECT_TRUE(seen.insert({static_cast<int>(p.kind), p.a, p.b}).second) << "a point twice";
        const Vec3 want = p.kind == K::Floor      ? scene::FloorPoint(p.a, p.b)
                          : p.kind == K::Cylinder ? scene::CylinderPoint(p.a, p.b)
                                                  : scene::LidCentre();
        // The comparison is exact, with no tolerance, because both sides should come from the same
        // point functions. Adding up the mismatches gives one failure in place of one per point.
        mismatches += point.x != want.x || point.y != want.y || point.z != want.z;
    });
    EXPECT_EQ(seen.size(), 400u + 1u + 1600u);
    EXPECT_EQ(mismatches, 0);
}

TEST(ReferenceTables, TheLidCentreAndTheOriginSitAtTheCentreOfEveryView) {
    auto tables = std::make_unique<scene::TexTables>();
    // A client area of 0 x 0 has no half-size to add, which leaves the origin at exactly 0.5 in
    // both directions.
    scene::BuildTexTables(0, 0, *tables);
    const scene::PointRef origin{scene::PointKind::Floor, 10, 10};
    for (int view = 0; view < scene::kViews; ++view) {
        EXPECT_EQ(tables->capU[view], 0.5) << view;
        EXPECT_EQ(tables->U(view, origin), 0.5) << view;
        EXPECT_EQ(tables->V(view, origin), 0.5) << view;
    }
    // The half-size of the client area rounds the offsets (here the lid's, 133 px above).
    scene::BuildTexTables(400, 300, *tables);
    // 133 px above the middle of 512 is 256 - 133 = 123, and 123 / 512 = 0.240234375, a value a
    // double holds exactly.
    EXPECT_EQ(tables->capV[0], 0.240234375);
}

TEST(VertexRule, DepthAndReciprocalComeFromThePointsOwnScaledDepth) {
    // x and y pass through unchanged, while the depth 5 gives sz = 5 / 100 = 0.05 and rhw = 1 / 5
    // = 0.2.
    const scene::ScreenPoint p = scene::ToScreen(Vec3{12.0, -7.0, 5.0});
    EXPECT_EQ(p.sx, 12.0f);
    EXPECT_EQ(p.sy, -7.0f);
    EXPECT_EQ(p.sz, 0.05f);
    EXPECT_EQ(p.rhw, 0.2f);
}

TEST(StartFrame, VerticesCarryTheirTexturesReferenceCoordinates) {
    auto tables = std::make_unique<scene::TexTables>();
    // The tables are built for 0 x 0 although the frame below is 640 x 480: the vertices are
    // expected to carry these coordinates whatever the frame's size.
    scene::BuildTexTables(0, 0, *tables);
    const std::vector<scene::Fan> fans = scene::StartFrame(640, 480);
    ASSERT_EQ(fans.size(), 1961u);
    // The first fan is a lid fan of texture 0: its centre takes view 0's lid coordinates.
    EXPECT_EQ(fans[0].texture, 0);
    // The tables hold wider values than the vertex, so the expected value is rounded to float
    // before the exact comparison.
    EXPECT_EQ(fans[0].v[0].tu, static_cast<float>(tables->capU[0]));
    EXPECT_EQ(fans[0].v[0].tv, static_cast<float>(tables->capV[0]));
    std::map<int, int> perTexture;
    for (const scene::Fan& f : fans) ++perTexture[f.texture];
    // The same split as mode 0. Comparing whole maps also fails on a fan with a texture number
    // outside 0 to 3.
    EXPECT_EQ(perTexture, (std::map<int, int>{{0, 620}, {1, 390}, {2, 561}, {3, 390}}));
}

}  // namespace
