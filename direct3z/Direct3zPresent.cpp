// The viewport through the scene's camera, the copy of each finished frame into the window, and
// the restore of surfaces whose memory was lost.
#include "direct3z/Direct3z.h"

static const char kSource[] = "Direct3zPresent";

// Far enough behind everything the viewer draws.
static const D3DVALUE kBackPlane = 5000.0f;

int D3ZViewport(IDirect3DRMFrame* camera)
{
    OutputDebugStringA("D3Z:D3ZViewport\n");
    D3ZTrace("D3Z:Viewport width:%d height:%d\n", g_d3z.width, g_d3z.height);

    HRESULT hr = g_d3z.pD3DRM->CreateViewport(g_d3z.pRMDevice, camera, 0, 0, g_d3z.width,
                                              g_d3z.height, &g_d3z.pViewport);
    if (hr != D3DRM_OK || g_d3z.pViewport == NULL)
        D3ZRMError(hr, kSource, __LINE__);
    OutputDebugStringA("phase 3\n");

    hr = g_d3z.pViewport->SetBack(kBackPlane);
    if (hr != D3DRM_OK)
        D3ZRMError(hr, kSource, __LINE__);
    OutputDebugStringA("phase 4\n");
    return 1;
}

int D3ZPresent()
{
    if (g_d3z.bResizing || !g_d3z.bRenderingEnabled)
        return 0;

    RECT source = {0, 0, g_d3z.width, g_d3z.height};
    // The clipper on the primary keeps the copy inside the window's visible part.
    const HRESULT hr = g_d3z.pPrimary->Blt(&g_d3z.clientRect, g_d3z.pBackBuffer, &source,
                                           DDBLT_WAIT, NULL);
    if (hr != DD_OK)
        D3ZDDrawError(hr, kSource, __LINE__);
    return 1;
}

static void RedrawAll()
{
    if (g_d3z.pViewport != NULL)
        g_d3z.pViewport->ForceUpdate(0, 0, g_d3z.width, g_d3z.height);
}

int D3ZRestoreSurfaces()
{
    if (!g_d3z.bRenderingEnabled || g_d3z.pPrimary == NULL)
        return 1;

    if (g_d3z.pPrimary->IsLost()) {
        g_d3z.pPrimary->Restore();
        RedrawAll();
    }
    if (g_d3z.pZBuffer != NULL && g_d3z.pZBuffer->IsLost()) {
        g_d3z.pZBuffer->Restore();
        RedrawAll();
    }
    return 1;
}
