// Direct3Z: the rendering layer between the main window and DirectX. One process-wide record,
// g_d3z, owns every DirectX object the window draws with; the free functions below build,
// rebuild, present and release them. Operations answer 1 for success and 0 for failure.
#pragma once

#include <d3d.h>
#include <d3drm.h>
#include <ddraw.h>
#include <windows.h>

struct D3ZState {
    IDirectDraw* pDD;
    IDirect3D2* pD3D;
    IDirect3DRM2* pD3DRM;     // survives D3ZResizeWindow
    IDirect3DRM* pD3DRMBase;  // held only until pD3DRM is obtained from it
    IDirectDrawSurface* pPrimary;
    IDirectDrawSurface* pBackBuffer;
    IDirectDrawSurface* pZBuffer;
    IDirectDrawPalette* pDesktopPalette;
    PALETTEENTRY desktopPaletteEntries[256];
    IDirectDrawClipper* pClipper;
    IDirect3DDevice2* pD3DDevice;
    IDirect3DRMDevice2* pRMDevice;
    IDirect3DRMViewport* pViewport;
    char deviceName[256];
    D3DCOLORMODEL colorModel;  // D3DCOLOR_MONO or D3DCOLOR_RGB, wanted of the 3D device
    RECT clientRect;           // the client area in screen coordinates
    int bHardwareDevice;       // cleared only by D3ZInitialize
    int bPreferRGB;
    int bRenderingEnabled;
    int bWindowReady;  // cleared only by D3ZInitialize
    int bResizing;
    char fatalText[2048];
    int width;
    int height;
    int bitsPerPixel;
    HWND hWnd;
    int bEnumDone;

    // Kept by D3ZInitialize: the loader's libraries and entry points, and the last hardware
    // device chosen in the process.
    HMODULE hDDraw;
    HMODULE hD3DRM;
    LPDIRECT3DRMCREATE pfnDirect3DRMCreate;
    LPD3DRMCOLORGETGREEN pfnColorGetGreen;
    LPD3DRMCOLORGETRED pfnColorGetRed;
    LPD3DRMCOLORGETBLUE pfnColorGetBlue;
    LPD3DRMCREATECOLORRGB pfnCreateColorRGB;
    LPDIRECTDRAWCREATE pfnDirectDrawCreate;
    LPDIRECTDRAWENUMERATEA pfnDirectDrawEnumerate;
    GUID hardwareGuid;
};

extern D3ZState g_d3z;

// Releases an interface the caller owns one reference on, and forgets it.
template <class T>
inline void D3ZRelease(T*& p)
{
    if (p != NULL) {
        p->Release();
        p = NULL;
    }
}

// Runtime loading (Direct3zLoad.cpp). D3ZLoadRuntime answers 0 when loaded, 1 when d3drm.dll
// is missing, 2 for ddraw.dll, 3 to 9 for the highest missing entry point.
int D3ZLoadRuntime();
void D3ZUnloadRuntime();

// The record (Direct3z.cpp).
// Forgets every object of the record, keeping the loaded runtime and the last hardware device;
// D3ZInitialize starts with it, after releasing what the record held.
void D3ZResetRecord();
int D3ZInitialize();
int D3ZPreferRGB(int flag);
int D3ZEnableRendering(int flag);
int D3ZCleanup();
int D3ZCreateD3DRM();

// Window surfaces (Direct3zWindow.cpp).
int CreateDirectDrawWin(HWND hWnd);
int D3ZResizeWindow(HWND hWnd, int cx, int cy);
int D3ZMoveWindow(HWND hWnd);

// Devices (Direct3zDevice.cpp).
struct DeviceSearch {
    D3DCOLORMODEL colorModel;
    int bHardwareFound;
    GUID hardwareGuid;
    D3DDEVICEDESC hardwareDesc;
    int bSoftwareNoted;
};
int CreateD3DRM();
int CreateD3DDevice(D3DCOLORMODEL colorModel);
HRESULT CALLBACK EnumDeviceCallback(GUID* guid, LPSTR description, LPSTR name,
                                    LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC software,
                                    LPVOID context);
// The Z-buffer depth a hardware device's dwDeviceZBufferBitDepth gives: the smallest offered.
DWORD D3ZZBufferDepth(DWORD deviceZBufferBitDepth);

// Viewport, presentation, restore (Direct3zPresent.cpp).
int D3ZViewport(IDirect3DRMFrame* camera);
int D3ZPresent();
int D3ZRestoreSurfaces();

// Fatal reporting (Direct3zErrors.cpp): a message box, then exit code 1.
[[noreturn]] void D3ZDDrawError(HRESULT code, const char* sourceFile, int line);
[[noreturn]] void D3ZRMError(HRESULT code, const char* sourceFile, int line);
[[noreturn]] void D3ZFatal(const char* text);
// The name tables behind the reporters: a code's text, or "Unknown Error".
const char* D3ZDDrawErrorName(HRESULT code);
const char* D3ZRMErrorName(HRESULT code);

// A formatted debugger line, written through a bounded buffer.
void D3ZTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
