/*
 * Draws one frame through the Immediate Mode device, from points already projected and the stored
 * texture coordinates. The background is cleared first, then each texture is bound once and its
 * fans are sent one at a time through the caller's four-vertex buffer. The device and viewport in
 * targets must not be null, and they stay the caller's.
 */
#include "scene/draw/FrameDraw.h"

namespace scene::draw {

namespace {

void FillVertex(D3DTLVERTEX& out, const Vertex& v) {
    out.sx = v.sx;
    out.sy = v.sy;
    out.sz = v.sz;
    out.rhw = v.rhw;
    out.color = kVertexColor;
    out.specular = kVertexSpecular;
    out.tu = v.tu;
    out.tv = v.tv;
}

}  // namespace

void DrawFrame(const FrameTargets& targets, const ScreenScene& screen, const TexTableView& tables,
               int mode, D3DTLVERTEX (&fan)[4]) {
    IDirect3DDevice2* device = targets.device;
    IDirect3DRMViewport* viewport = targets.viewport;

    // The background: the material on the Immediate Mode viewport under the Retained Mode one.
    IDirect3DViewport* immediate = nullptr;
    IDirect3DViewport2* immediate2 = nullptr;
    // Both pointers start null, so the checks below and the releases at the end skip an interface
    // that was not obtained.
    viewport->GetDirect3DViewport(&immediate);
    if (immediate)
        immediate->QueryInterface(IID_IDirect3DViewport2, reinterpret_cast<void**>(&immediate2));
    if (immediate2) immediate2->SetBackground(targets.background);
    viewport->Clear();
    device->SetCurrentViewport(immediate2);

    for (const RenderStateValue& s : kFrameRenderStates) device->SetRenderState(s.state, s.value);

    device->BeginScene();
    const TextureAssignment owner(mode);
    // All four textures are bound even if they dress nothing: in mode 2 only i = 1 draws fans.
    for (int i = 0; i < kViews; i++) {
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, targets.material[i]);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, targets.texture[i]);
        ForEachFan(owner, i, [&](const FanRef& ref) {
            // The buffer is refilled for each fan; a lid triangle leaves fan[3] stale, and its
            // count of 3 keeps that vertex out of the draw.
            for (int c = 0; c < ref.count; c++)
                FillVertex(fan[c], VertexOf(screen, tables, i, ref.corner[c]));
            device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DVT_TLVERTEX, fan,
                                  static_cast<DWORD>(ref.count), 0);
        });
    }
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, 0);
    device->EndScene();

    viewport->ForceUpdate(0, 0, static_cast<DWORD>(targets.width),
                          static_cast<DWORD>(targets.height));
    // These give back the references taken by the query and by GetDirect3DViewport.
    if (immediate2) immediate2->Release();
    if (immediate) immediate->Release();
}

}  // namespace scene::draw
