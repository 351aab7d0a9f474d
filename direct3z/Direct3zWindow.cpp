// The window objects: a DirectDraw object cooperating with the window, the primary surface
// clipped to it and a back buffer of the client area's size, built once and rebuilt on resize.
#include "direct3z/Direct3z.h"

static const char kSource[] = "Direct3zWindow";

// The client area on the screen, and its size.
static void UpdateClientRect(HWND hWnd)
{
    GetClientRect(hWnd, &g_d3z.clientRect);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    g_d3z.clientRect.left += origin.x;
    g_d3z.clientRect.right += origin.x;
    g_d3z.clientRect.top += origin.y;
    g_d3z.clientRect.bottom += origin.y;
    g_d3z.width = g_d3z.clientRect.right - g_d3z.clientRect.left;
    g_d3z.height = g_d3z.clientRect.bottom - g_d3z.clientRect.top;
}

static void ReadDesktopDepth(HWND hWnd)
{
    HDC hdc = GetDC(hWnd);
    g_d3z.bitsPerPixel = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);
}

static void CheckDD(HRESULT hr, int line)
{
    if (hr != DD_OK)
        D3ZDDrawError(hr, kSource, line);
}

// A creation that answers success without its object has failed all the same: the object is
// used next.
static void CheckDDObject(HRESULT hr, const void* object, int line)
{
    if (hr != DD_OK || object == NULL)
        D3ZDDrawError(hr, kSource, line);
}

// Cooperation, primary, back buffer and clipper: the part both builds share. backBufferCaps
// says where the back buffer must live.
static void BuildSurfaces(HWND hWnd, DWORD backBufferCaps)
{
    CheckDD(g_d3z.pDD->SetCooperativeLevel(hWnd, DDSCL_NORMAL), __LINE__);

    DDSURFACEDESC primary = {};
    primary.dwSize = sizeof(primary);
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    HRESULT hr = g_d3z.pDD->CreateSurface(&primary, &g_d3z.pPrimary, NULL);
    CheckDDObject(hr, g_d3z.pPrimary, __LINE__);

    DDSURFACEDESC back = {};
    back.dwSize = sizeof(back);
    back.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    back.dwWidth = g_d3z.width;
    back.dwHeight = g_d3z.height;
    back.ddsCaps.dwCaps = backBufferCaps;
    hr = g_d3z.pDD->CreateSurface(&back, &g_d3z.pBackBuffer, NULL);
    CheckDDObject(hr, g_d3z.pBackBuffer, __LINE__);

    hr = g_d3z.pDD->CreateClipper(0, &g_d3z.pClipper, NULL);
    CheckDDObject(hr, g_d3z.pClipper, __LINE__);
    CheckDD(g_d3z.pClipper->SetHWnd(0, hWnd), __LINE__);
    CheckDD(g_d3z.pPrimary->SetClipper(g_d3z.pClipper), __LINE__);
}

static void CreateDirectDraw()
{
    const HRESULT hr = g_d3z.pfnDirectDrawCreate(NULL, &g_d3z.pDD, NULL);
    CheckDDObject(hr, g_d3z.pDD, __LINE__);
}

int CreateDirectDrawWin(HWND hWnd)
{
    g_d3z.hWnd = hWnd;
    OutputDebugStringA("D3Z:CreateDirectDrawWin\n");
    D3ZCleanup();

    ReadDesktopDepth(hWnd);
    UpdateClientRect(hWnd);
    CreateDirectDraw();

    DDCAPS driverCaps = {};
    DDCAPS emulationCaps = {};
    driverCaps.dwSize = sizeof(driverCaps);
    emulationCaps.dwSize = sizeof(emulationCaps);
    g_d3z.pDD->GetCaps(&driverCaps, &emulationCaps);

    g_d3z.colorModel = g_d3z.bPreferRGB ? D3DCOLOR_RGB : D3DCOLOR_MONO;
    // A driver that textures in 3D is always asked for colour.
    if ((driverCaps.dwCaps & DDCAPS_3D) && (driverCaps.ddsCaps.dwCaps & DDSCAPS_TEXTURE))
        g_d3z.colorModel = D3DCOLOR_RGB;

    BuildSurfaces(hWnd, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    g_d3z.bWindowReady = 1;
    return 1;
}

int D3ZResizeWindow(HWND hWnd, int cx, int cy)
{
    g_d3z.hWnd = hWnd;
    OutputDebugStringA("D3Z:Resize Window\n");
    if (!g_d3z.bWindowReady)
        return 0;

    const bool hadRetainedMode = g_d3z.pD3DRM != NULL;

    // Everything but the Retained Mode object, which outlives the window's surfaces.
    D3ZRelease(g_d3z.pViewport);
    D3ZRelease(g_d3z.pRMDevice);
    D3ZRelease(g_d3z.pD3DDevice);
    D3ZRelease(g_d3z.pD3D);
    D3ZRelease(g_d3z.pDesktopPalette);
    D3ZRelease(g_d3z.pZBuffer);
    D3ZRelease(g_d3z.pBackBuffer);
    D3ZRelease(g_d3z.pClipper);
    D3ZRelease(g_d3z.pPrimary);
    D3ZRelease(g_d3z.pDD);

    g_d3z.bResizing = 1;
    ReadDesktopDepth(hWnd);
    UpdateClientRect(hWnd);
    D3ZTrace(" D3z:%d,%d - param %d,%d \n", g_d3z.width, g_d3z.height, cx, cy);

    CreateDirectDraw();
    g_d3z.colorModel = D3DCOLOR_MONO;
    // Video memory is not insisted on this time: DirectDraw places the back buffer.
    BuildSurfaces(hWnd, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    g_d3z.bWindowReady = 1;

    if (hadRetainedMode)
        CreateD3DRM();

    g_d3z.bResizing = 0;
    return 1;
}

int D3ZMoveWindow(HWND hWnd)
{
    UpdateClientRect(hWnd);
    return 1;
}
