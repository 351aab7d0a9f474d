// The DirectX runtime is not linked: its two libraries are loaded on the first start and their
// creation functions looked up by name.
#include "direct3z/Direct3z.h"

// Entry points come back untyped; each field knows its own signature.
template <class T>
static bool LookUp(HMODULE module, const char* name, T& entry)
{
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != NULL;
}

static bool RuntimeComplete()
{
    return g_d3z.hD3DRM != NULL && g_d3z.hDDraw != NULL && g_d3z.pfnDirect3DRMCreate != NULL &&
           g_d3z.pfnColorGetGreen != NULL && g_d3z.pfnColorGetRed != NULL &&
           g_d3z.pfnColorGetBlue != NULL && g_d3z.pfnCreateColorRGB != NULL &&
           g_d3z.pfnDirectDrawCreate != NULL && g_d3z.pfnDirectDrawEnumerate != NULL;
}

int D3ZLoadRuntime()
{
    if (RuntimeComplete())
        return 0;

    g_d3z.hD3DRM = LoadLibraryA("d3drm.dll");
    if (g_d3z.hD3DRM == NULL) {
        D3ZUnloadRuntime();
        return 1;
    }
    g_d3z.hDDraw = LoadLibraryA("ddraw.dll");
    if (g_d3z.hDDraw == NULL) {
        D3ZUnloadRuntime();
        return 2;
    }

    // Every lookup is made; the answer names the last one missing.
    int result = 0;
    if (!LookUp(g_d3z.hD3DRM, "Direct3DRMCreate", g_d3z.pfnDirect3DRMCreate))
        result = 3;
    if (!LookUp(g_d3z.hD3DRM, "D3DRMColorGetGreen", g_d3z.pfnColorGetGreen))
        result = 4;
    if (!LookUp(g_d3z.hD3DRM, "D3DRMColorGetRed", g_d3z.pfnColorGetRed))
        result = 5;
    if (!LookUp(g_d3z.hD3DRM, "D3DRMColorGetBlue", g_d3z.pfnColorGetBlue))
        result = 6;
    if (!LookUp(g_d3z.hD3DRM, "D3DRMCreateColorRGB", g_d3z.pfnCreateColorRGB))
        result = 7;
    if (!LookUp(g_d3z.hDDraw, "DirectDrawCreate", g_d3z.pfnDirectDrawCreate))
        result = 8;
    if (!LookUp(g_d3z.hDDraw, "DirectDrawEnumerateA", g_d3z.pfnDirectDrawEnumerate))
        result = 9;
    return result;
}

void D3ZUnloadRuntime()
{
    if (g_d3z.hD3DRM != NULL) {
        FreeLibrary(g_d3z.hD3DRM);
        g_d3z.hD3DRM = NULL;
    }
    if (g_d3z.hDDraw != NULL) {
        FreeLibrary(g_d3z.hDDraw);
        g_d3z.hDDraw = NULL;
    }
}
