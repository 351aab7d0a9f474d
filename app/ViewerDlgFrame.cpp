// One picture: every scene point projected through the user's camera, the background cleared,
// the floor, the wall and the lid drawn as pre-transformed fans texture by texture, each region
// with the photograph the texture mode gives it, and the result presented.
#include "app/ViewerDlg.h"

#include "direct3z/Direct3z.h"
#include "scene/SceneFans.h"
#include "scene/Vertex.h"

namespace {

// Working storage, rewritten in full by every frame.
Vec3 s_floorRot[scene::kFloorSize * scene::kFloorSize];
Vec3 s_floorProj[scene::kFloorSize * scene::kFloorSize];
Vec3 s_lidRot;
Vec3 s_lidProj;
Vec3 s_cylRot[scene::kRings * scene::kSegments];
Vec3 s_cylProj[scene::kRings * scene::kSegments];
Vec3 s_segment[scene::kSegments];  // cylinder point of ring 0 at each segment
// Indexed like the projected points: row times row length plus column. ScreenOf relies on
// RenderFrame filling them by the same formula.
scene::ScreenPoint s_floorScreen[scene::kFloorSize * scene::kFloorSize];
scene::ScreenPoint s_lidScreen;
scene::ScreenPoint s_cylScreen[scene::kRings * scene::kSegments];
D3DTLVERTEX s_fan[4];

// The lid is a single point, so it needs no index and falls out of the switch to the last return.
// The referenced values hold until the next frame projects again.
const scene::ScreenPoint& ScreenOf(const scene::PointRef& p)
{
    switch (p.kind) {
    case scene::PointKind::Floor:
        return s_floorScreen[p.a * scene::kFloorSize + p.b];
    case scene::PointKind::Cylinder:
        // With 40 segments, segment 5 of ring 2 is entry 2 * 40 + 5 = 85.
        return s_cylScreen[p.a * scene::kSegments + p.b];
    case scene::PointKind::Lid:
        break;
    }
    return s_lidScreen;
}

// Colour and specular are the same for every vertex, so one point's vertices in two views differ
// only in their texture coordinates, narrowed from double here.
void FillVertex(D3DTLVERTEX& v, const scene::ScreenPoint& p, double u, double tv)
{
    v.sx = p.sx;
    v.sy = p.sy;
    v.sz = p.sz;
    v.rhw = p.rhw;
    v.color = scene::kVertexColor;
    v.specular = scene::kVertexSpecular;
    v.tu = static_cast<D3DVALUE>(u);
    v.tv = static_cast<D3DVALUE>(tv);
}

}  // namespace

void CViewerDlg::RenderFrame()
{
    // A 0 means a resize set m_bNeedSetup again during the set-up, so a later frame comes back
    // here and builds the renderer anew.
    if (m_bNeedSetup && !SetupRenderer())
        return;

    for (int j = 0; j < scene::kFloorSize; j++) {
        for (int k = 0; k < scene::kFloorSize; k++) {
            const int n = j * scene::kFloorSize + k;
            RotatePoint(scene::FloorPoint(j, k), s_floorRot[n]);
            ProjectPoint(s_floorRot[n], s_floorProj[n]);
            s_floorScreen[n] = scene::ToScreen(s_floorProj[n]);
        }
    }
    RotatePoint(scene::LidCentre(), s_lidRot);
    ProjectPoint(s_lidRot, s_lidProj);
    s_lidScreen = scene::ToScreen(s_lidProj);
    // Every ring has the same 40 directions: their sines and cosines are taken once a frame.
    for (int s = 0; s < scene::kSegments; s++)
        s_segment[s] = scene::SegmentPoint(s);
    for (int r = 0; r < scene::kRings; r++) {
        const double height = scene::RingHeight(r);
        for (int s = 0; s < scene::kSegments; s++) {
            const int n = r * scene::kSegments + s;
            RotatePoint(Vec3{s_segment[s].x, s_segment[s].y, height}, s_cylRot[n]);
            ProjectPoint(s_cylRot[n], s_cylProj[n]);
            s_cylScreen[n] = scene::ToScreen(s_cylProj[n]);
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
    // QueryInterface hands out a reference of its own, which is why both pointers are released
    // after drawing.
    if (immediate != NULL)
        immediate->QueryInterface(IID_IDirect3DViewport2, (void**)&immediate2);
    if (immediate2 != NULL)
        immediate2->SetBackground(m_hBgMaterial);
    viewport->Clear();
    // DrawPrimitive draws through the device's current viewport, so this has to come before the
    // first fan.
    device->SetCurrentViewport(immediate2);

    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    // At equal depth the fan drawn later wins.
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    // Together the three blend states give source * alpha + target * (1 - alpha): alpha 1 replaces
    // the pixel, alpha 0 leaves its colour.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);

    device->BeginScene();
    const scene::TextureAssignment owner(m_texMode);
    for (int i = 0; i < scene::kViews; i++) {
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, m_tex[i].hMaterial);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, m_tex[i].hTexture);
        // The index i picks both the photograph and the texture coordinates, which were computed
        // for that view's pose; mixing two views would put the picture in the wrong place.
        scene::ForEachFan(owner, i, [&](const scene::FanRef& fan) {
            // s_fan has room for four corners, so fan.count must not exceed 4.
            for (int c = 0; c < fan.count; c++)
                FillVertex(s_fan[c], ScreenOf(fan.corner[c]), TexU(i, fan.corner[c]),
                           TexV(i, fan.corner[c]));
            // s_fan can be refilled for the next fan because DrawPrimitive has taken the vertices
            // when it returns.
            device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, s_fan, fan.count, 0);
        });
    }
    // A resize may release the textures before the next frame, so their handles do not stay
    // selected in the device.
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
