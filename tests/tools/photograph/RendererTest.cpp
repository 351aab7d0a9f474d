// The finished photographs: the same bytes on every run whatever the threading, and the lid's
// centre mark where the viewer's projection puts the lid centre.
#include "photograph/Renderer.h"

#include <gtest/gtest.h>

#include "photograph/PhotoCamera.h"
#include "scene/Camera.h"
#include "scene/SceneGeometry.h"

namespace {

TEST(Renderer, SamplesStayInsideTheirPixelAndTheirStratum) {
    // Pixel x shows the projection around x + 0.5: its samples must not stray into a neighbour.
    EXPECT_DOUBLE_EQ(photo::SamplePosition(7, 0, 1, 0.5), 7.5);
    for (int n : {1, 2, 4}) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            for (double jitter : {0.0, 0.25, 0.999999}) {
                const double p = photo::SamplePosition(300, i, n, jitter);
                EXPECT_GE(p, 300.0 + static_cast<double>(i) / n) << n << " " << i;
                EXPECT_LT(p, 300.0 + static_cast<double>(i + 1) / n) << n << " " << i;
            }
            sum += photo::SamplePosition(300, i, n, 0.5);
        }
        EXPECT_DOUBLE_EQ(sum / n, 300.5) << n;
    }
}

TEST(Renderer, ThreadCountDoesNotChangeThePicture) {
    photo::RenderSettings one{2, 2, 1, true};
    photo::RenderSettings many{2, 2, 5, true};
    for (int view : {0, 3}) {
        const photo::Image a = photo::RenderPhotograph(view, 40, 40, one);
        const photo::Image b = photo::RenderPhotograph(view, 40, 40, many);
        ASSERT_EQ(a.rgb.size(), 40u * 40u * 3u);
        EXPECT_EQ(a.rgb, b.rgb) << "view " << view;
    }
}

TEST(Renderer, ViewsDiffer) {
    const photo::RenderSettings s{1, 1, 0, false};
    EXPECT_NE(photo::RenderPhotograph(0, 32, 32, s).rgb, photo::RenderPhotograph(2, 32, 32, s).rgb);
}

class LidMark : public testing::TestWithParam<int> {};

TEST_P(LidMark, GoldCentreShowsWhereTheViewerProjectsTheLidCentre) {
    const int view = GetParam();
    const photo::PhotoCamera cam = photo::MakePhotoCamera(view);
    const photo::Image img = photo::RenderPhotograph(view, 512, 512,
                                                     photo::RenderSettings{1, 1, 0, false});
    Vec3 r, s;
    camera::Rotate(cam.rot, scene::LidCentre(), r);
    camera::Project(r, 0.0, cam.camY, 0.0, 512, 512, s);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    // Gold (red well above blue) at the centre, the dark blue lid a few pixels off it, between
    // the coloured spokes.
    const uint8_t* c = img.Pixel(x, y);
    EXPECT_GT(c[0], c[2] + 40) << "centre " << x << "," << y;
    for (int dy : {-6, 6})
        for (int dx : {-6, 6}) {
            const uint8_t* p = img.Pixel(x + dx, y + dy);
            EXPECT_GT(p[2], p[0]) << "off centre " << x + dx << "," << y + dy;
        }
}

INSTANTIATE_TEST_SUITE_P(Poses, LidMark, testing::Range(0, scene::kViews));

}  // namespace
