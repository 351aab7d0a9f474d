// The main window's camera: the arithmetic itself lives in Camera.cpp, shared with the tool that
// makes the reference photographs, so the stored texture coordinates fit the drawn geometry.
#include "app/ViewerDlg.h"

void CViewerDlg::UpdateRotation()
{
    camera::BuildRotation(m_pitch, m_roll, m_yaw, m_rot);
}

void CViewerDlg::RotatePoint(const Vec3& in, Vec3& out)
{
    camera::Rotate(m_rot, in, out);
}

void CViewerDlg::ProjectPoint(const Vec3& in, Vec3& out)
{
    camera::Project(in, m_camX, m_camY, m_camZ, m_width, m_height, out);
}
