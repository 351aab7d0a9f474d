// One picture: every scene point projected through the user's camera, the background cleared,
// the floor, the wall and the lid drawn as pre-transformed fans texture by texture, each region
// with the photograph the texture mode gives it, and the result presented.
#include "app/ViewerDlg.h"

#include "direct3z/Direct3z.h"
#include "scene/draw/FrameDraw.h"

namespace {

// Working storage, rewritten in full by every frame: each scene point rotated, projected, and
// as its vertex's screen part; the fan being drawn.
scene::PointTable<Vec3> s_rot;
scene::ProjectedScene s_proj;
scene::ScreenScene s_screen;
D3DTLVERTEX s_fan[4];

}  // namespace

void CViewerDlg::RenderFrame()
{
    if (m_bNeedSetup && !SetupRenderer())
        return;

    scene::ForEachPoint([this](const scene::PointRef& p, const Vec3& point) {
        RotatePoint(point, s_rot.At(p));
        ProjectPoint(s_rot.At(p), s_proj.At(p));
        s_screen.At(p) = scene::ToScreen(s_proj.At(p));
    });

    if (g_d3z.pD3DDevice == NULL || g_d3z.pViewport == NULL)
        return;

    scene::draw::FrameTargets targets;
    targets.device = g_d3z.pD3DDevice;
    targets.viewport = g_d3z.pViewport;
    targets.background = m_hBgMaterial;
    for (int i = 0; i < scene::kViews; i++) {
        targets.texture[i] = m_tex[i].hTexture;
        targets.material[i] = m_tex[i].hMaterial;
    }
    targets.width = m_width;
    targets.height = m_height;
    scene::draw::DrawFrame(targets, s_screen, TexCoords(), m_texMode, s_fan);

    D3ZRestoreSurfaces();
    if (g_d3z.pRMDevice != NULL)
        g_d3z.pRMDevice->Update();
    D3ZPresent();
}
