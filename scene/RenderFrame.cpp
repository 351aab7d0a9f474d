// One picture: every scene point projected through the user's camera, the background cleared,
// the floor, the wall and the lid drawn as pre-transformed fans texture by texture, each region
// with the photograph the texture mode gives it, and the result presented.
#include "ViewerDlg.h"

#include "Direct3z.h"
#include "SceneGeometry.h"

namespace {

// The part of a vertex that belongs to its point, whatever the texture: screen position, depth
// and the reciprocal depth, rounded to single precision once per frame.
struct ScreenPoint {
    D3DVALUE sx, sy, sz, rhw;
};

// Working storage, rewritten in full by every frame.
Vec3 s_floorRot[scene::kFloorSize * scene::kFloorSize];
Vec3 s_floorProj[scene::kFloorSize * scene::kFloorSize];
Vec3 s_lidRot;
Vec3 s_lidProj;
Vec3 s_cylRot[scene::kRings * scene::kSegments];
Vec3 s_cylProj[scene::kRings * scene::kSegments];
Vec3 s_segment[scene::kSegments];  // cylinder point of ring 0 at each segment
ScreenPoint s_floorScreen[scene::kFloorSize * scene::kFloorSize];
ScreenPoint s_lidScreen;
ScreenPoint s_cylScreen[scene::kRings * scene::kSegments];
D3DTLVERTEX s_fan[4];

const ScreenPoint& Cyl(int r, int s) { return s_cylScreen[r * scene::kSegments + s]; }
const ScreenPoint& Floor(int j, int k) { return s_floorScreen[j * scene::kFloorSize + k]; }
int Next(int s) { return (s + 1) % scene::kSegments; }

// Mode 0 gives each quarter of the wall the photograph taken from its side, the near half of
// the floor of view 0 and of view 2 to those views, and the lid to view 0. Modes 1 to 4 put
// photograph mode - 1 on everything; any other mode draws nothing (-1: no texture).
int WallTextureInMode0(int s)
{
    if (s >= 25 && s <= 34)
        return 0;
    if (s >= 15 && s <= 24)
        return 1;
    if (s >= 5 && s <= 14)
        return 2;
    return 3;
}

int FloorTextureInMode0(int j) { return j <= 9 ? 0 : 2; }

// Which texture dresses the lid, each wall segment and each floor row in one mode.
struct Assignment {
    int lid;
    int segment[scene::kSegments];
    int row[scene::kFloorSize - 1];

    explicit Assignment(int mode) {
        const int all = mode >= 1 && mode <= 4 ? mode - 1 : -1;
        lid = mode == 0 ? 0 : all;
        for (int s = 0; s < scene::kSegments; s++)
            segment[s] = mode == 0 ? WallTextureInMode0(s) : all;
        for (int j = 0; j < scene::kFloorSize - 1; j++)
            row[j] = mode == 0 ? FloorTextureInMode0(j) : all;
    }
};

// The vertex rule: the projected position, a hundredth of the scaled depth, its reciprocal.
ScreenPoint ToScreen(const Vec3& p)
{
    return ScreenPoint{static_cast<D3DVALUE>(p.x), static_cast<D3DVALUE>(p.y),
                       static_cast<D3DVALUE>(p.z * 0.01), static_cast<D3DVALUE>(1.0 / p.z)};
}

void FillVertex(D3DTLVERTEX& v, const ScreenPoint& p, double u, double tv)
{
    v.sx = p.sx;
    v.sy = p.sy;
    v.sz = p.sz;
    v.rhw = p.rhw;
    v.color = 0xFFFFFFFF;
    v.specular = 0;
    v.tu = static_cast<D3DVALUE>(u);
    v.tv = static_cast<D3DVALUE>(tv);
}

void DrawFan(IDirect3DDevice2* device, DWORD count)
{
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, s_fan, count, 0);
}

}  // namespace

void CViewerDlg::RenderFrame()
{
    if (m_bNeedSetup && !SetupRenderer())
        return;

    for (int j = 0; j < scene::kFloorSize; j++) {
        for (int k = 0; k < scene::kFloorSize; k++) {
            const int n = j * scene::kFloorSize + k;
            RotatePoint(scene::FloorPoint(j, k), s_floorRot[n]);
            ProjectPoint(s_floorRot[n], s_floorProj[n]);
            s_floorScreen[n] = ToScreen(s_floorProj[n]);
        }
    }
    RotatePoint(scene::LidCentre(), s_lidRot);
    ProjectPoint(s_lidRot, s_lidProj);
    s_lidScreen = ToScreen(s_lidProj);
    // Every ring has the same 40 directions: their sines and cosines are taken once a frame.
    for (int s = 0; s < scene::kSegments; s++)
        s_segment[s] = scene::CylinderPoint(0, s);
    for (int r = 0; r < scene::kRings; r++) {
        const double height = (8 * r) * 0.025;  // as scene::CylinderPoint has it
        for (int s = 0; s < scene::kSegments; s++) {
            const int n = r * scene::kSegments + s;
            RotatePoint(Vec3{s_segment[s].x, s_segment[s].y, height}, s_cylRot[n]);
            ProjectPoint(s_cylRot[n], s_cylProj[n]);
            s_cylScreen[n] = ToScreen(s_cylProj[n]);
        }
    }

    IDirect3DDevice2* device = g_d3z.pD3DDevice;
    IDirect3DRMViewport* viewport = g_d3z.pViewport;
    if (device == NULL || viewport == NULL)
        return;

    // Background: the white material on the Immediate Mode viewport under the Retained Mode one.
    IDirect3DViewport* immediate = NULL;
    IDirect3DViewport2* immediate2 = NULL;
    viewport->GetDirect3DViewport(&immediate);
    if (immediate != NULL)
        immediate->QueryInterface(IID_IDirect3DViewport2, (void**)&immediate2);
    if (immediate2 != NULL)
        immediate2->SetBackground(m_hBgMaterial);
    viewport->Clear();
    device->SetCurrentViewport(immediate2);

    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);

    device->BeginScene();
    const Assignment owner(m_texMode);
    for (int i = 0; i < scene::kViews; i++) {
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, m_tex[i].hMaterial);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, m_tex[i].hTexture);

        // The lid runs from its centre down to the second-highest ring.
        if (owner.lid == i) {
            for (int s = 0; s < scene::kSegments; s++) {
                const int t = Next(s);
                FillVertex(s_fan[0], s_lidScreen, m_capU[i], m_capV[i]);
                FillVertex(s_fan[1], Cyl(scene::kLidRing, s), m_cylU[i][scene::kLidRing][s],
                           m_cylV[i][scene::kLidRing][s]);
                FillVertex(s_fan[2], Cyl(scene::kLidRing, t), m_cylU[i][scene::kLidRing][t],
                           m_cylV[i][scene::kLidRing][t]);
                DrawFan(device, 3);
            }
        }

        for (int r = 0; r < scene::kRings - 1; r++) {
            for (int s = 0; s < scene::kSegments; s++) {
                if (owner.segment[s] != i)
                    continue;
                const int t = Next(s);
                FillVertex(s_fan[0], Cyl(r, s), m_cylU[i][r][s], m_cylV[i][r][s]);
                FillVertex(s_fan[1], Cyl(r, t), m_cylU[i][r][t], m_cylV[i][r][t]);
                FillVertex(s_fan[2], Cyl(r + 1, t), m_cylU[i][r + 1][t], m_cylV[i][r + 1][t]);
                FillVertex(s_fan[3], Cyl(r + 1, s), m_cylU[i][r + 1][s], m_cylV[i][r + 1][s]);
                DrawFan(device, 4);
            }
        }

        for (int j = 0; j < scene::kFloorSize - 1; j++) {
            if (owner.row[j] != i)
                continue;
            for (int k = 0; k < scene::kFloorSize - 1; k++) {
                FillVertex(s_fan[0], Floor(j, k), m_floorU[i][j][k], m_floorV[i][j][k]);
                FillVertex(s_fan[1], Floor(j, k + 1), m_floorU[i][j][k + 1],
                           m_floorV[i][j][k + 1]);
                FillVertex(s_fan[2], Floor(j + 1, k + 1), m_floorU[i][j + 1][k + 1],
                           m_floorV[i][j + 1][k + 1]);
                FillVertex(s_fan[3], Floor(j + 1, k), m_floorU[i][j + 1][k],
                           m_floorV[i][j + 1][k]);
                DrawFan(device, 4);
            }
        }
    }
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0);
    device->EndScene();

    viewport->ForceUpdate(0, 0, m_width, m_height);
    D3ZRelease(immediate2);
    D3ZRelease(immediate);

    D3ZRestoreSurfaces();
    if (g_d3z.pRMDevice != NULL)
        g_d3z.pRMDevice->Update();
    D3ZPresent();
}
