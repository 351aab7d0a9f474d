// Projects the scene through each reference pose once and keeps where every point lands as its
// texture coordinate into that pose's photograph.
#include "app/Viewer.h"

#include "app/ViewerDlg.h"
#include "scene/Vertex.h"

void CViewerDlg::SetupScene()
{
    ((CViewerApp*)AfxGetApp())->m_pViewer = this;

    m_bNeedSetup = 1;
    m_pBgMaterial = NULL;
    m_texMode = 0;

    for (int i = 0; i < scene::kViews; i++) {
        m_pitch = scene::kViewPreset.pitch[i];
        m_roll = 0.0;
        m_yaw = scene::kViewPreset.yaw[i];
        m_camX = 0.0;
        m_camY = scene::kViewPreset.camY[i];
        m_camZ = 0.0;
        UpdateRotation();

        scene::ForEachPoint([&](const scene::PointRef& ref, const Vec3& point) {
            Vec3 rotated, projected;
            RotatePoint(point, rotated);
            ProjectPoint(rotated, projected);
            TexU(i, ref) = scene::TexCoord(projected.x, m_width);
            TexV(i, ref) = scene::TexCoord(projected.y, m_height);
        });
    }
    // The camera stays in the last pose: that is where the user starts.
}

double& CViewerDlg::TexU(int view, const scene::PointRef& p)
{
    switch (p.kind) {
    case scene::PointKind::Floor:
        return m_floorU[view][p.a][p.b];
    case scene::PointKind::Cylinder:
        return m_cylU[view][p.a][p.b];
    case scene::PointKind::Lid:
        break;
    }
    return m_capU[view];
}

double& CViewerDlg::TexV(int view, const scene::PointRef& p)
{
    switch (p.kind) {
    case scene::PointKind::Floor:
        return m_floorV[view][p.a][p.b];
    case scene::PointKind::Cylinder:
        return m_cylV[view][p.a][p.b];
    case scene::PointKind::Lid:
        break;
    }
    return m_capV[view];
}
