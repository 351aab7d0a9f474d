// Projects the scene through each reference pose once and keeps where every point lands as its
// texture coordinate into that pose's photograph.
#include "app/Viewer.h"

#include "app/ViewerDlg.h"

void CViewerDlg::SetupScene()
{
    ((CViewerApp*)AfxGetApp())->m_pViewer = this;

    m_bNeedSetup = 1;
    m_pBgMaterial = NULL;
    m_texMode = 0;

    scene::BuildTexTables(m_width, m_height, TexCoords());
    // The user starts in the pose of the last view, the one the tables were made in last.
    const scene::Pose start = scene::ReferencePose(scene::kStartView);
    m_pitch = start.pitch;
    m_roll = start.roll;
    m_yaw = start.yaw;
    m_camX = start.camX;
    m_camY = start.camY;
    m_camZ = start.camZ;
    UpdateRotation();
}

scene::TexTableView CViewerDlg::TexCoords()
{
    return scene::TexTableView{m_capU, m_capV, m_cylU, m_cylV, m_floorU, m_floorV};
}
