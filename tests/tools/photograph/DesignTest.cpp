// Each photograph must show its own numeral on the side facing its camera, the numeral drawn
// the right way round.
#include "photograph/Design.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "photograph/Glyphs.h"
#include "photograph/PhotoCamera.h"
#include "scene/Camera.h"
#include "scene/SceneGeometry.h"

namespace {

Vec3 WallPoint(double azimuth, double z) {
    return Vec3{photo::kRadius * std::cos(azimuth), photo::kRadius * std::sin(azimuth), z};
}

class LabelFacing : public testing::TestWithParam<int> {};

TEST_P(LabelFacing, WallNearestThePoseCarriesItsNumber) {
    const int view = GetParam();
    const Vec3 cam = photo::MakePhotoCamera(view).position;
    const double az = std::atan2(cam.y, cam.x);
    EXPECT_EQ(photo::LabelAt(WallPoint(az, 3.9)), view + 1);
    EXPECT_EQ(photo::LabelAt(WallPoint(az + 0.5, 3.9)), view + 1);
    EXPECT_EQ(photo::LabelAt(WallPoint(az - 0.5, 3.9)), view + 1);
    // Bricks between neighbouring labels, and plain bands above and below.
    EXPECT_EQ(photo::LabelAt(WallPoint(az + std::numbers::pi / 4, 3.9)), 0);
    EXPECT_EQ(photo::LabelAt(WallPoint(az, 0.5)), 0);
    EXPECT_EQ(photo::LabelAt(WallPoint(az, 7.2)), 0);
}

TEST_P(LabelFacing, NumeralIsUprightAndUnmirroredInThePhotograph) {
    // Two points of the label side by side and two above one another, placed in the picture by
    // the viewer's own projection: the glyph's x must grow to the right, its y upwards.
    const int view = GetParam();
    const photo::PhotoCamera cam = photo::MakePhotoCamera(view);
    const double az = std::atan2(cam.position.y, cam.position.x);
    auto screen = [&](const Vec3& p) {
        Vec3 r, s;
        camera::Rotate(cam.rot, p, r);
        camera::Project(r, 0.0, cam.camY, 0.0, 512, 512, s);
        return s;
    };
    const int n = view + 1;
    const Vec3 a = WallPoint(az + 0.3, 3.0), b = WallPoint(az - 0.3, 3.0);
    const Vec3 low = WallPoint(az, 2.5), high = WallPoint(az, 5.0);
    const bool bRight = screen(b).x > screen(a).x;
    EXPECT_EQ(photo::NumeralCoordinates(n, b).x > photo::NumeralCoordinates(n, a).x, bRight);
    ASSERT_LT(screen(high).y, screen(low).y);
    EXPECT_GT(photo::NumeralCoordinates(n, high).y, photo::NumeralCoordinates(n, low).y);
    // The numeral stands in the middle of the label facing the camera.
    EXPECT_NEAR(photo::NumeralCoordinates(n, WallPoint(az, 3.0)).x, 0.5 * photo::kGlyphWidth, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Poses, LabelFacing, testing::Range(0, scene::kViews));

TEST(Glyphs, NumeralsAreDistinctAndStayInTheirBox) {
    constexpr int kGrid = 60;
    constexpr double kHalfStroke = 0.065;
    bool ink[4][kGrid][kGrid] = {};
    for (int d = 1; d <= 4; ++d) {
        int count = 0;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                const double x = -0.2 + (i + 0.5) / kGrid * 1.0, y = -0.2 + (j + 0.5) / kGrid * 1.4;
                ink[d - 1][i][j] = photo::DigitDistance(d, x, y) < kHalfStroke;
                if (!ink[d - 1][i][j]) continue;
                ++count;
                EXPECT_GE(x, -kHalfStroke) << d;
                EXPECT_LE(x, photo::kGlyphWidth + kHalfStroke) << d;
                EXPECT_GE(y, -kHalfStroke) << d;
                EXPECT_LE(y, 1.0 + kHalfStroke) << d;
            }
        EXPECT_GT(count, 150) << d;
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            int differ = 0;
            for (int i = 0; i < kGrid; ++i)
                for (int j = 0; j < kGrid; ++j) differ += ink[a][i][j] != ink[b][i][j];
            EXPECT_GT(differ, 150) << a + 1 << " vs " << b + 1;
        }
    EXPECT_GT(photo::DigitDistance(0, 0.3, 0.5), 1.0);
}

}  // namespace
