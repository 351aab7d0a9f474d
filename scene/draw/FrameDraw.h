// The frame's Direct3D calls, one way for the viewer, the runtime's test harness and its
// benchmark: the clear through the Retained Mode viewport, the seven render states, the fans
// texture by texture and the whole picture marked for update. What follows (restoring lost
// surfaces, the device's update, the presentation) belongs to each caller's renderer.
#pragma once

#include <d3d.h>
#include <d3drm.h>

#include "scene/SceneFrame.h"

namespace scene::draw {

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Set at the start of every frame, in this order. No other state is set: depth testing,
// filtering, perspective correction and the texture blend stay as the device has them, and with
// culling off the winding of the fans does not matter.
inline constexpr RenderStateValue kFrameRenderStates[] = {
    {D3DRENDERSTATE_CULLMODE, D3DCULL_NONE},      {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
    {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},     {D3DRENDERSTATE_ALPHABLENDENABLE, TRUE},
    {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
};

// What a frame draws with.
struct FrameTargets {
    IDirect3DDevice2* device = nullptr;
    IDirect3DRMViewport* viewport = nullptr;  // its Immediate Mode viewport becomes current
    D3DMATERIALHANDLE background = 0;         // the material the viewport clears to
    D3DTEXTUREHANDLE texture[kViews] = {};
    D3DMATERIALHANDLE material[kViews] = {};
    int width = 0, height = 0;  // the picture's size, marked for update at the end
};

// One frame in texture `mode` from each point's screen part and the views' texture coordinates.
// Every fan is a DrawPrimitive of its own from `fan`, refilled before each; both the material
// and the texture of every view are made current in turn, also when the view draws nothing, and
// both are set back to 0 before the scene ends. No result is tested: a call that fails leaves
// its part of the picture undrawn. The Immediate Mode viewport is released before returning.
void DrawFrame(const FrameTargets& targets, const ScreenScene& screen, const TexTableView& tables,
               int mode, D3DTLVERTEX (&fan)[4]);

}  // namespace scene::draw
