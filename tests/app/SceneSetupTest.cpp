// The reference-view texture coordinates that SetupScene stores, and the camera it leaves.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/Viewer.h"
#include "app/ViewerDlg.h"
#include "scene/SceneGeometry.h"

namespace {

// The same index in these three arrays gives one view's pose. The last one, -3.9, 14.05 and -37,
// is also the pose SetupScene leaves in the camera.
const double kPitch[4] = {-3.95, -3.8, -3.85, -3.9};
const double kYaw[4] = {9.4, 11.0, 12.55, 14.05};
const double kCamY[4] = {-39, -33, -39, -37};

// The whole chain from scene point to texture coordinate, written out on its own: rotation rows
// for roll 0, the row sums, the projection with truncation, and the offset from the centre.
struct Reference {
    double rot[3][3];
    int width, height;
    double camY;

    // Only pitch and yaw enter, because a roll of 0 drops its terms from the product. The nine
    // values are copied as one contiguous block since arrays cannot be assigned.
    Reference(int view, int w, int h) : width(w), height(h), camY(kCamY[view]) {
        const double sp = std::sin(kPitch[view]), cp = std::cos(kPitch[view]);
        const double sy = std::sin(kYaw[view]), cy = std::cos(kYaw[view]);
        const double r[3][3] = {{cy, -sy, 0}, {cp * sy, cp * cy, -sp}, {sp * sy, sp * cy, cp}};
        std::copy(&r[0][0], &r[0][0] + 9, &rot[0][0]);
    }

    // Results are compared with exact equality, so the order of the terms counts: y, then z, then
    // x. Regrouping the sums can change the last bits and, next to a whole number, the truncated
    // pixel.
    void UV(double x, double y, double z, double& u, double& v) const {
        const double rx = rot[0][1] * y + rot[0][2] * z + rot[0][0] * x;
        const double ry = rot[1][1] * y + rot[1][2] * z + rot[1][0] * x;
        const double rz = rot[2][1] * y + rot[2][2] * z + rot[2][0] * x;
        // The camera sits at negative y, so points near the origin get a positive depth: with camY
        // -39 and ry 0, d is 3.9.
        const double d = (ry - camY) * 0.1;
        // The cast truncates toward zero after the half size is added. The half size is an integer
        // division, so a width of 641 adds 320 here and takes the same 320 away below.
        const int sx = static_cast<int>(rx * 80 / d + width / 2);
        const int sy = static_cast<int>(rz * 80 / d + height / 2);
        u = (sx - width / 2) / 512.0 + 0.5;
        v = (sy - height / 2) / 512.0 + 0.5;
    }
};

class SceneSetup : public ::testing::Test {
protected:
    // The client size has to be set before SetupScene, which computes the tables from it. Each
    // call starts from a new dialog object that has no window.
    void Run(int width, int height) {
        dlg = std::make_unique<CViewerDlg>(nullptr);
        dlg->m_width = width;
        dlg->m_height = height;
        dlg->SetupScene();
    }
    // SetupScene stored the dialog's address in the global application object. It is cleared here
    // because the fixture destroys the dialog afterwards and the pointer would dangle into the
    // next test.
    void TearDown() override { theApp.m_pViewer = nullptr; }

    std::unique_ptr<CViewerDlg> dlg;
};

struct HalfSizeCase {
    int width, height;
    double cylU, capV;
};

// The half-sizes enter only through the truncation, which rounds a real window's offsets down
// and truncates toward zero when the size is still 0.
TEST_F(SceneSetup, TruncationFollowsTheClientSizeAtSetup) {
    // The first cylinder point lies about 41.05 pixels left of the centre. With width 400, 200 -
    // 41.05 truncates to 158, an offset of -42 and u = 0.5 - 42/512 = 0.41796875. With width 0,
    // -41.05 truncates to -41 and gives 0.419921875.
    const HalfSizeCase cases[] = {
        {400, 300, 0.41796875, 0.240234375},
        {0, 0, 0.419921875, 0.2421875},
    };
    for (const auto& c : cases) {
        Run(c.width, c.height);
        EXPECT_EQ(dlg->m_cylU[0][0][0], c.cylU) << c.width << " x " << c.height;
        // The vertical offset of this point is about 0.7 pixel, which truncates to 0 at either
        // size.
        EXPECT_EQ(dlg->m_cylV[0][0][0], 0.5) << c.width << " x " << c.height;
        EXPECT_EQ(dlg->m_capV[0], c.capV) << c.width << " x " << c.height;
    }
}

TEST_F(SceneSetup, CentreLineAndOriginMapToTheMiddle) {
    // 641 is odd, so it shows that the lost half pixel cancels out. Floor index 10 is the origin,
    // as (10 - 10) * 1.5 is 0, and the cap point lies on the axis, where rx is 0.
    for (int size : {0, 400, 641}) {
        Run(size, size);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(dlg->m_capU[i], 0.5) << "view " << i << " size " << size;
            EXPECT_EQ(dlg->m_floorU[i][10][10], 0.5) << "view " << i << " size " << size;
            EXPECT_EQ(dlg->m_floorV[i][10][10], 0.5) << "view " << i << " size " << size;
        }
    }
}

// Every entry of every table against the reference chain: catches a swapped index, a view
// stored in the wrong slot, a wrong pose, or a point generated in the wrong order.
TEST_F(SceneSetup, EveryEntryMatchesItsPointUnderItsView) {
    for (const int size : {0, 512}) {
        Run(size, size * 3 / 4);
        for (int i = 0; i < 4; i++) {
            const Reference ref(i, size, size * 3 / 4);
            double u, v;
            // Mismatches are counted instead of checked one by one, so a wrong view gives one
            // failure and not up to 2001 of them.
            int mismatches = 0;
            for (int j = 0; j < 20; j++) {
                for (int k = 0; k < 20; k++) {
                    // The column k drives x and the row j drives y, both from -15 to 13.5 in steps
                    // of 1.5.
                    ref.UV((k - 10) * 1.5, (j - 10) * 1.5, 0, u, v);
                    mismatches += dlg->m_floorU[i][j][k] != u || dlg->m_floorV[i][j][k] != v;
                }
            }
            for (int r = 0; r < 40; r++) {
                for (int s = 0; s < 40; s++) {
                    // Forty steps of a twentieth of pi go once round the cylinder without
                    // repeating the first point. The shortened pi and the grouping of the factors
                    // are kept because the comparison is exact.
                    const double theta = s * 3.14159265 * 0.05;
                    ref.UV(2 * std::cos(theta), 2 * std::sin(theta), (8 * r) * 0.025, u, v);
                    mismatches += dlg->m_cylU[i][r][s] != u || dlg->m_cylV[i][r][s] != v;
                }
            }
            ref.UV(0, 0, 7.975, u, v);
            mismatches += dlg->m_capU[i] != u || dlg->m_capV[i] != v;
            EXPECT_EQ(mismatches, 0) << "view " << i << " width " << size;
        }
    }
}

TEST_F(SceneSetup, CoordinatesStayInTheirKnownRanges) {
    Run(640, 480);
    // The tables are walked as flat arrays: 4 * 20 * 20 is 1600 floor entries and 4 * 40 * 40 is
    // 6400 cylinder entries.
    const double* floorU = &dlg->m_floorU[0][0][0];
    const double* floorV = &dlg->m_floorV[0][0][0];
    const double* cylU = &dlg->m_cylU[0][0][0];
    const double* cylV = &dlg->m_cylV[0][0][0];
    EXPECT_NEAR(*std::min_element(floorU, floorU + 1600), -0.61, 0.01);
    EXPECT_NEAR(*std::max_element(floorU, floorU + 1600), 1.49, 0.01);
    EXPECT_NEAR(*std::min_element(floorV, floorV + 1600), 0.14, 0.01);
    EXPECT_NEAR(*std::max_element(floorV, floorV + 1600), 1.18, 0.01);
    for (const double* table : {cylU, cylV}) {
        EXPECT_GE(*std::min_element(table, table + 6400), 0.11 - 0.01);
        EXPECT_LE(*std::max_element(table, table + 6400), 0.61 + 0.01);
    }
    for (int i = 0; i < 4; i++) {
        EXPECT_GE(dlg->m_capV[i], 0.10);
        EXPECT_LE(dlg->m_capV[i], 0.62);
    }
}

TEST_F(SceneSetup, LeavesTheCameraInTheLastPoseAndRegistersTheWindow) {
    Run(0, 0);
    EXPECT_EQ(dlg->m_pitch, -3.9);
    EXPECT_EQ(dlg->m_roll, 0.0);
    EXPECT_EQ(dlg->m_yaw, 14.05);
    EXPECT_EQ(dlg->m_camX, 0.0);
    EXPECT_EQ(dlg->m_camY, -37.0);
    EXPECT_EQ(dlg->m_camZ, 0.0);
    EXPECT_EQ(dlg->m_texMode, 0);
    EXPECT_EQ(dlg->m_bNeedSetup, 1);
    EXPECT_EQ(dlg->m_pBgMaterial, nullptr);
    EXPECT_EQ(theApp.m_pViewer, dlg.get());
    EXPECT_EQ(static_cast<CViewerApp*>(AfxGetApp())->m_pViewer, dlg.get());

    // View 3 is the last one set up. The matrix is allowed a rounding difference of 1e-15, unlike
    // the texture tables, which must match exactly.
    const Reference last(3, 0, 0);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_NEAR(dlg->m_rot[i][j], last.rot[i][j], 1e-15) << i << j;
    // The client size is the size handler's alone.
    EXPECT_EQ(dlg->m_width, 0);
    EXPECT_EQ(dlg->m_height, 0);
}

TEST_F(SceneSetup, ReplacesWhateverTheModeAndCameraWere) {
    // Run is not used here because the old mode and camera values must go in between construction
    // and SetupScene.
    dlg = std::make_unique<CViewerDlg>(nullptr);
    dlg->m_width = dlg->m_height = 0;
    dlg->m_texMode = 3;
    dlg->m_bNeedSetup = 0;
    dlg->m_roll = 1.0;
    dlg->m_camX = 5;
    dlg->m_camZ = -2;
    dlg->SetupScene();
    EXPECT_EQ(dlg->m_texMode, 0);
    EXPECT_EQ(dlg->m_bNeedSetup, 1);
    EXPECT_EQ(dlg->m_roll, 0.0);
    EXPECT_EQ(dlg->m_camX, 0.0);
    EXPECT_EQ(dlg->m_camZ, 0.0);
}

}  // namespace
