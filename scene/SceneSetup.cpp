// Projects the scene through each reference pose once and keeps where every point lands as its
// texture coordinate into that pose's photograph.
#include "ViewerDlg.h"

#include "SceneGeometry.h"
#include "Viewer.h"

namespace {

// One unit of u or v spans 512 pixels of projection; the centre of the view maps to 0.5.
const double kTexelScale = 0.001953125;

double TexCoord(double screen, int size)
{
    return (screen - size / 2) * kTexelScale + 0.5;
}

}  // namespace

void CViewerDlg::SetupScene()
{
    ((CViewerApp*)AfxGetApp())->m_pViewer = this;

    m_bNeedSetup = 1;
    m_pBgMaterial = NULL;
    m_texMode = 0;

    Vec3 rotated, projected;
    for (int i = 0; i < scene::kViews; i++) {
        m_pitch = scene::kViewPreset.pitch[i];
        m_roll = 0.0;
        m_yaw = scene::kViewPreset.yaw[i];
        m_camX = 0.0;
        m_camY = scene::kViewPreset.camY[i];
        m_camZ = 0.0;
        UpdateRotation();

        for (int j = 0; j < scene::kFloorSize; j++) {
            for (int k = 0; k < scene::kFloorSize; k++) {
                RotatePoint(scene::FloorPoint(j, k), rotated);
                ProjectPoint(rotated, projected);
                m_floorU[i][j][k] = TexCoord(projected.x, m_width);
                m_floorV[i][j][k] = TexCoord(projected.y, m_height);
            }
        }

        RotatePoint(scene::LidCentre(), rotated);
        ProjectPoint(rotated, projected);
        m_capU[i] = TexCoord(projected.x, m_width);
        m_capV[i] = TexCoord(projected.y, m_height);

        for (int r = 0; r < scene::kRings; r++) {
            for (int s = 0; s < scene::kSegments; s++) {
                RotatePoint(scene::CylinderPoint(r, s), rotated);
                ProjectPoint(rotated, projected);
                m_cylU[i][r][s] = TexCoord(projected.x, m_width);
                m_cylV[i][r][s] = TexCoord(projected.y, m_height);
            }
        }
    }
    // The camera stays in the last pose: that is where the user starts.
}
