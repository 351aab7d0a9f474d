// The rendering layer's record: start, reset and release.
#include "direct3z/Direct3z.h"

#include <cstdarg>
#include <cstdio>

D3ZState g_d3z;

void D3ZTrace(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    OutputDebugStringA(line);
}

// Everything the record owns, in the order it is let go.
static void ReleaseAll()
{
    D3ZRelease(g_d3z.pViewport);
    D3ZRelease(g_d3z.pRMDevice);
    D3ZRelease(g_d3z.pD3DDevice);
    D3ZRelease(g_d3z.pDesktopPalette);
    D3ZRelease(g_d3z.pZBuffer);
    D3ZRelease(g_d3z.pD3DRM);
    D3ZRelease(g_d3z.pD3D);
    D3ZRelease(g_d3z.pBackBuffer);
    D3ZRelease(g_d3z.pClipper);
    D3ZRelease(g_d3z.pPrimary);
    D3ZRelease(g_d3z.pDD);
}

// A fresh record but for what belongs to the loader and the last hardware device.
void D3ZResetRecord()
{
    D3ZState fresh = {};
    fresh.hDDraw = g_d3z.hDDraw;
    fresh.hD3DRM = g_d3z.hD3DRM;
    fresh.pfnDirect3DRMCreate = g_d3z.pfnDirect3DRMCreate;
    fresh.pfnColorGetGreen = g_d3z.pfnColorGetGreen;
    fresh.pfnColorGetRed = g_d3z.pfnColorGetRed;
    fresh.pfnColorGetBlue = g_d3z.pfnColorGetBlue;
    fresh.pfnCreateColorRGB = g_d3z.pfnCreateColorRGB;
    fresh.pfnDirectDrawCreate = g_d3z.pfnDirectDrawCreate;
    fresh.pfnDirectDrawEnumerate = g_d3z.pfnDirectDrawEnumerate;
    fresh.hardwareGuid = g_d3z.hardwareGuid;
    g_d3z = fresh;
}

int D3ZInitialize()
{
    OutputDebugStringA("D3Z:Direct3Z Initialize\n");
    if (D3ZLoadRuntime() != 0)
        return 0;

    // The set-up runs again after every resize: let go of what the last one built.
    ReleaseAll();

    D3ZResetRecord();

    g_d3z.width = 640;
    g_d3z.height = 480;
    g_d3z.bitsPerPixel = 16;
    return 1;
}

int D3ZPreferRGB(int flag)
{
    g_d3z.bPreferRGB = flag;
    return 1;
}

int D3ZEnableRendering(int flag)
{
    if (flag == 0)
        g_d3z.bRenderingEnabled = 0;
    else if (flag == 1)
        g_d3z.bRenderingEnabled = 1;
    return 1;
}

int D3ZCleanup()
{
    OutputDebugStringA("D3Z:Direct3Z Cleanup\n");
    ReleaseAll();
    g_d3z.bRenderingEnabled = 0;
    return 1;
}

int D3ZCreateD3DRM()
{
    return CreateD3DRM();
}
