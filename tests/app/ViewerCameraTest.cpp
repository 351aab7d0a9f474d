// The main window's camera: rotation matrix, point rotation and projection to whole pixels.
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "app/ViewerDlg.h"

namespace {

struct Matrix {
    double m[3][3];
};

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) c.m[i][j] += a.m[i][k] * b.m[k][j];
    return c;
}

// The elementary turns the camera is made of, written out independently of the viewer's code.
Matrix TurnX(double a) {
    return {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
}
Matrix TurnZ(double a) {
    return {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}
Matrix TurnYBack(double a) {  // about the depth axis by -a
    return {{{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}};
}

class ViewerCamera : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = std::make_unique<CViewerDlg>(nullptr);
        dlg->m_pitch = dlg->m_roll = dlg->m_yaw = 0.0;
        dlg->m_camX = dlg->m_camY = dlg->m_camZ = 0.0;
    }

    void Pose(double pitch, double roll, double yaw) {
        dlg->m_pitch = pitch;
        dlg->m_roll = roll;
        dlg->m_yaw = yaw;
        dlg->UpdateRotation();
    }

    // Identity camera ten units in front of the origin, as the projection cases use it.
    void FrontCamera(int width, int height) {
        Pose(0, 0, 0);
        dlg->m_camX = 0;
        dlg->m_camY = -10;
        dlg->m_camZ = 0;
        dlg->m_width = width;
        dlg->m_height = height;
    }

    Vec3 Project(Vec3 p) {
        Vec3 out{};
        dlg->ProjectPoint(p, out);
        return out;
    }

    std::unique_ptr<CViewerDlg> dlg;
};

TEST_F(ViewerCamera, ZeroAnglesGiveTheIdentity) {
    Pose(0, 0, 0);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_EQ(dlg->m_rot[i][j], i == j ? 1.0 : 0.0) << i << j;
}

TEST_F(ViewerCamera, FirstReferencePoseRows) {
    Pose(-3.95, 0, 9.4);
    const double expected[3][3] = {{-0.999693, -0.024775, 0.0},
                                   {-0.017111, 0.690439, -0.723188},
                                   {0.017917, -0.722966, -0.690651}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(dlg->m_rot[i][j], expected[i][j], 5e-7) << "row " << i << " column " << j;
}

// Every element against the product of the three elementary turns, with all angles non-zero
// so that no term of any element drops out, including angles that grew past a full turn.
TEST_F(ViewerCamera, MatrixIsTheProductOfTheThreeTurns) {
    const double cases[][3] = {
        {0.3, 0.0, 0.0},  {0.0, 0.4, 0.0},     {0.0, 0.0, 0.5},
        {0.7, -1.1, 2.3}, {-3.9, 0.25, 14.05}, {1.0e3, -2.5, 7.0 * std::numbers::pi + 0.1},
    };
    for (const auto& c : cases) {
        Pose(c[0], c[1], c[2]);
        const Matrix want = Multiply(Multiply(TurnYBack(c[1]), TurnX(c[0])), TurnZ(c[2]));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(dlg->m_rot[i][j], want.m[i][j], 1e-12)
                    << "pitch " << c[0] << " roll " << c[1] << " yaw " << c[2] << " element " << i
                    << j;
    }
}

TEST_F(ViewerCamera, RotationUsesTheMatrixAsItIs) {
    // RotatePoint never refreshes the matrix from the angles.
    Pose(0, 0, 0);
    dlg->m_yaw = 1.0;
    Vec3 out{};
    dlg->RotatePoint(Vec3{1, 2, 3}, out);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 2.0);
    EXPECT_EQ(out.z, 3.0);
}

TEST_F(ViewerCamera, RotationSumsTheYAndZTermsBeforeTheXTerm) {
    // With these rows the y and z terms cancel exactly; the x term added last survives, while
    // adding it first would be lost against 1e16.
    const double rows[3][3] = {{1, 1e16, -1e16}, {2, -1e16, 1e16}, {3, 1e16, -1e16}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) dlg->m_rot[i][j] = rows[i][j];
    Vec3 out{};
    dlg->RotatePoint(Vec3{1, 1, 1}, out);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 2.0);
    EXPECT_EQ(out.z, 3.0);
}

TEST_F(ViewerCamera, RotationAppliesEveryElement) {
    const double rows[3][3] = {{2, 3, 5}, {7, 11, 13}, {17, 19, 23}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) dlg->m_rot[i][j] = rows[i][j];
    Vec3 out{};
    dlg->RotatePoint(Vec3{1, 10, 100}, out);
    EXPECT_EQ(out.x, 2 + 30 + 500);
    EXPECT_EQ(out.y, 7 + 110 + 1300);
    EXPECT_EQ(out.z, 17 + 190 + 2300);
}

struct ProjectionCase {
    const char* what;
    int width, height;
    Vec3 point;
    double x, y, depth;
};

TEST_F(ViewerCamera, ProjectionCases) {
    const ProjectionCase cases[] = {
        {"one unit right, half a unit down", 640, 480, {1, 0, 0.5}, 400, 280, 1.0},
        {"-0.8 truncates toward zero to 0, not -1", 640, 480, {-4.01, 0, 0}, 0, 240, 1.0},
        {"399.9 truncates to 399", 640, 480, {0.99875, 0, 0}, 399, 240, 1.0},
        {"odd client: the halves are integer halves", 641, 481, {0, 0, 0}, 320, 240, 1.0},
        {"behind the camera: mirrored through the centre", 640, 480, {1, -20, 0.5}, 240, 200, -1.0},
        {"depth is the scaled distance", 640, 480, {0, 30, 0}, 320, 240, 4.0},
    };
    for (const auto& c : cases) {
        FrontCamera(c.width, c.height);
        const Vec3 p = Project(c.point);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_DOUBLE_EQ(p.z, c.depth) << c.what;
    }
}

TEST_F(ViewerCamera, OffsetIsSubtractedInRotatedSpace) {
    FrontCamera(640, 480);
    dlg->m_camX = 1;
    dlg->m_camZ = 0.5;
    const Vec3 p = Project(Vec3{1, 0, 0.5});
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 240);
}

TEST_F(ViewerCamera, ProjectionReadsTheClientSizeAtEveryCall) {
    FrontCamera(640, 480);
    EXPECT_EQ(Project(Vec3{0, 0, 0}).x, 320);
    dlg->m_width = 200;
    dlg->m_height = 100;
    const Vec3 p = Project(Vec3{0, 0, 0});
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
}

TEST_F(ViewerCamera, VerticalAxisStaysOnTheCentreLine) {
    dlg->m_width = 640;
    dlg->m_height = 480;
    dlg->m_camX = 0;
    dlg->m_camY = -37;
    dlg->m_camZ = 3;
    const double poses[][2] = {{-3.9, 14.05}, {0.4, -2.0}, {2.5, 100.0}};
    for (const auto& pose : poses) {
        Pose(pose[0], 0, pose[1]);
        for (double z : {0.0, 1.5, 7.975, -20.0}) {
            Vec3 rotated{}, projected{};
            dlg->RotatePoint(Vec3{0, 0, z}, rotated);
            dlg->ProjectPoint(rotated, projected);
            EXPECT_EQ(projected.x, 320) << "pitch " << pose[0] << " yaw " << pose[1] << " z " << z;
        }
    }
}

TEST_F(ViewerCamera, DepthPlaneAndBeyondIntStayDefined) {
    FrontCamera(640, 480);
    // d exactly 0: the quotient is not finite and the coordinate becomes 0.
    Vec3 p = Project(Vec3{1, -10, -1});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    // The point on the axis at d = 0 gives 0/0.
    p = Project(Vec3{0, -10, 0});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // Finite quotients beyond int are clamped to its range.
    p = Project(Vec3{1, -10 + 1e-9, -1});
    EXPECT_EQ(p.x, std::numeric_limits<int>::max());
    EXPECT_EQ(p.y, std::numeric_limits<int>::min());
}

}  // namespace
