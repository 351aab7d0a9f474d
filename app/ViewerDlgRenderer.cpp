// The renderer is built on the first frame, and again from nothing on the first frame after every
// resize: the rendering layer, a Retained Mode scene with its camera, the viewport, the four
// textures and the white background the frame clears to.
#include "app/ViewerDlg.h"

#include <cstdlib>
#include <cstring>

#include "direct3z/Direct3z.h"
#include "scene/SceneGeometry.h"

// A renderer that could not be built ends the program.
[[noreturn]] static void SetupFailed(CViewerDlg* dlg)
{
    AfxMessageBox("DirectXの初期化に失敗しました", MB_OK, 0);
    // Its destruction releases the textures and the rendering layer; the object deletes itself.
    dlg->DestroyWindow();
    exit(1);
}

static void FillBackgroundMaterial(D3DMATERIAL& material)
{
    std::memset(&material, 0, sizeof(material));
    material.dwSize = sizeof(material);
    material.diffuse.r = 1.0f;
    material.diffuse.g = 1.0f;
    material.diffuse.b = 1.0f;
    material.diffuse.a = 1.0f;
    material.power = 0.0f;
    material.hTexture = 0;
    material.dwRampSize = 16;
}

int CViewerDlg::SetupRenderer()
{
    D3ZRelease(m_pCamera);
    D3ZRelease(m_pScene);
    D3ZRelease(m_pBgMaterial);

    if (!D3ZInitialize() || !D3ZPreferRGB(1) || !CreateDirectDrawWin(m_hWnd) || !D3ZCreateD3DRM())
        SetupFailed(this);

    // The scene holds no geometry: the camera frame exists for the viewport to look through. A
    // creation that answers success without its object has failed like any other.
    if (g_d3z.pD3DRM->CreateFrame(NULL, &m_pScene) != D3DRM_OK || m_pScene == NULL) {
        m_pScene = NULL;
        SetupFailed(this);
    }
    if (g_d3z.pD3DRM->CreateFrame(m_pScene, &m_pCamera) != D3DRM_OK || m_pCamera == NULL) {
        m_pCamera = NULL;
        SetupFailed(this);
    }
    if (m_pCamera->SetPosition(m_pScene, 0.0f, 0.0f, 0.0f) != D3DRM_OK)
        SetupFailed(this);

    D3ZViewport(m_pCamera);
    D3ZEnableRendering(1);
    m_bNeedSetup = 0;

    for (int i = 0; i < scene::kViews; i++)
        m_tex[i].Load(g_d3z.pD3DDevice, scene::kPhotographNames[i]);

    if (g_d3z.pD3D->CreateMaterial(&m_pBgMaterial, NULL) != D3D_OK || m_pBgMaterial == NULL) {
        m_pBgMaterial = NULL;
        SetupFailed(this);
    }
    FillBackgroundMaterial(m_bgMaterial);
    if (m_pBgMaterial->SetMaterial(&m_bgMaterial) != D3D_OK)
        SetupFailed(this);
    if (m_pBgMaterial->GetHandle(g_d3z.pD3DDevice, &m_hBgMaterial) != D3D_OK)
        SetupFailed(this);

    // A resize during the set-up asks for another one: draw nothing with this one.
    return m_bNeedSetup ? 0 : 1;
}
