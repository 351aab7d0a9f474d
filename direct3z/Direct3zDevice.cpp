// The 3D side of the window: the Retained Mode object, the desktop palette on 8-bit screens, the
// device search, the Z-buffer, the Immediate Mode device and its Retained Mode wrapper.
#include "direct3z/Direct3z.h"

#include <cstring>

#include <afxwin.h>

// Given to D3ZRMError with the line number, to tell where a Retained Mode call failed.
static const char kSource[] = "Direct3zDevice";

// An 8-bit desktop: the render targets share the system palette, with its static colours at
// both ends kept out of reach.
static void CreateDesktopPalette()
{
    OutputDebugStringA("D3Z:palettized \n");

    HDC screen = GetDC(NULL);
    GetSystemPaletteEntries(screen, 0, 256, g_d3z.desktopPaletteEntries);
    ReleaseDC(NULL, screen);

    // Entries 0 to 9 and 246 to 255 are the 20 static colours and become read-only; the 236
    // between them are marked PC_RESERVED.
    for (int i = 0; i < 256; i++) {
        const bool systemColour = i < 10 || i >= 246;
        g_d3z.desktopPaletteEntries[i].peFlags = systemColour ? D3DPAL_READONLY : PC_RESERVED;
    }

    g_d3z.pDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, g_d3z.desktopPaletteEntries,
                             &g_d3z.pDesktopPalette, NULL);
    // Both surfaces get the same palette, so an index drawn in the back buffer shows the same
    // colour once it is copied to the primary. They must exist before this runs.
    g_d3z.pBackBuffer->SetPalette(g_d3z.pDesktopPalette);
    g_d3z.pPrimary->SetPalette(g_d3z.pDesktopPalette);
}

// Chooses between smooth and cheap drawing. Hardware on a 16-bit screen gets linear filtering,
// Gouraud shading and dithering; an 8-bit screen, or any software device, gets nearest texels and
// flat shading. It reads bHardwareDevice, so the device search must have run first.
static void ApplyQualityPreset()
{
    IDirect3DRMDevice2* device = g_d3z.pRMDevice;
    if (g_d3z.bitsPerPixel != 8 && g_d3z.bHardwareDevice) {
        device->SetShades(16);
        // These two defaults belong to the Retained Mode object, not the device, and affect
        // textures created afterwards.
        g_d3z.pD3DRM->SetDefaultTextureColors(16);
        g_d3z.pD3DRM->SetDefaultTextureShades(16);
        device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        device->SetQuality(D3DRMRENDER_GOURAUD);
        device->SetDither(TRUE);
    } else {
        device->SetDither(FALSE);
        device->SetQuality(D3DRMRENDER_FLAT);
        device->SetTextureQuality(D3DRMTEXTURE_NEAREST);
        device->SetShades(32);
    }
}

// Builds the 3D side in dependency order: Retained Mode object, palette, Immediate Mode device,
// then the wrapper that joins them. The DirectDraw object and its surfaces must already be in the
// record. Failures up to the Immediate Mode device release the whole record and answer 0; a failed
// wrapper ends the program through D3ZRMError.
int CreateD3DRM()
{
    OutputDebugStringA("D3Z:CreateD3DRM\n");

    // The object is kept across a window resize, so a rebuild may find it already here.
    if (g_d3z.pD3DRM == NULL) {
        // Here and below, a call that answers success without its object has failed.
        if (g_d3z.pfnDirect3DRMCreate(&g_d3z.pD3DRMBase) != D3DRM_OK || g_d3z.pD3DRMBase == NULL) {
            g_d3z.pD3DRMBase = NULL;
            D3ZCleanup();
            AfxMessageBox("IDirect3DRMの取得に失敗しました", MB_OK, 0);
            return 0;
        }
        if (g_d3z.pD3DRMBase->QueryInterface(IID_IDirect3DRM2, (void**)&g_d3z.pD3DRM) != D3DRM_OK ||
            g_d3z.pD3DRM == NULL) {
            // D3ZCleanup does not cover the base interface, so it is released by hand first.
            D3ZRelease(g_d3z.pD3DRMBase);
            D3ZCleanup();
            AfxMessageBox(
                "IDirect3DRM2の取得に失敗しました。"
                "DirectX5以上がインストールされているか確認してください。",
                MB_OK, 0);
            return 0;
        }
        // QueryInterface took a reference of its own, so the base interface is no longer needed.
        D3ZRelease(g_d3z.pD3DRMBase);
    }

    if (g_d3z.bitsPerPixel == 8)
        CreateDesktopPalette();

    // With a device already in place, its wrapper and quality settings are left as they are.
    if (g_d3z.pD3DDevice != NULL)
        return 1;

    if (!CreateD3DDevice(g_d3z.colorModel)) {
        D3ZCleanup();
        OutputDebugStringA("D3Z:Error:Fail to Direct3D create \n ");
        return 0;
    }

    const HRESULT hr = g_d3z.pD3DRM->CreateDeviceFromD3D(g_d3z.pD3D, g_d3z.pD3DDevice,
                                                         &g_d3z.pRMDevice);
    if (hr != D3DRM_OK || g_d3z.pRMDevice == NULL)
        D3ZRMError(hr, kSource, __LINE__);

    g_d3z.pRMDevice->SetBufferCount(2);
    ApplyQualityPreset();
    return 1;
}

// Tests the shallowest depth first: a device offering 16 and 24 bits gets 16. EnumDeviceCallback
// accepts only devices with at least one of the three bits, so the fall-through means 32.
DWORD D3ZZBufferDepth(DWORD deviceZBufferBitDepth)
{
    if (deviceZBufferBitDepth & DDBD_16)
        return 16;
    if (deviceZBufferBitDepth & DDBD_24)
        return 24;
    return 32;
}

// Called by EnumDevices for each driver, with the DeviceSearch of CreateD3DDevice as context. The
// first hardware device that fits is recorded there; a software match is only traced, since
// CreateSoftwareDevice makes that choice itself.
HRESULT CALLBACK EnumDeviceCallback(GUID* guid, LPSTR, LPSTR name, LPD3DDEVICEDESC hardware,
                                    LPD3DDEVICEDESC software, LPVOID context)
{
    DeviceSearch* search = static_cast<DeviceSearch*>(context);
    // The answer is D3DENUMRET_OK throughout, which lets the enumeration go on, so this flag is
    // what keeps a later device from replacing the first.
    if (g_d3z.bEnumDone)
        return D3DENUMRET_OK;

    const DWORD guidStart = guid != NULL ? guid->Data1 : 0;
    const char* deviceName = name != NULL ? name : "";

    // Colour models are bit flags, so a device supporting both mono and RGB matches either wish.
    if (hardware != NULL && (search->colorModel & hardware->dcmColorModel)) {
        // Hardware for the wanted model: taken if it can depth-buffer, else passed over whole.
        if (hardware->dwDeviceZBufferBitDepth & (DDBD_16 | DDBD_24 | DDBD_32)) {
            search->hardwareDesc = *hardware;
            search->bHardwareFound = 1;
            if (guid != NULL)
                search->hardwareGuid = *guid;
            // strncpy leaves a name of 255 characters or more unterminated, hence the explicit
            // zero in the last byte.
            std::strncpy(g_d3z.deviceName, deviceName, sizeof(g_d3z.deviceName) - 1);
            g_d3z.deviceName[sizeof(g_d3z.deviceName) - 1] = '\0';
            D3ZTrace("D3Z:HAL DeviceName :%s %x\n", deviceName, (unsigned)guidStart);
            g_d3z.bEnumDone = 1;
            g_d3z.bHardwareDevice = 1;
        }
    } else if (software != NULL && (search->colorModel & software->dcmColorModel) &&
               !search->bSoftwareNoted) {
        search->bSoftwareNoted = 1;
        D3ZTrace("D3Z:DeviceName :%s %x\n", deviceName, (unsigned)guidStart);
    }
    return D3DENUMRET_OK;
}

// Creates the Z-buffer and attaches it to the back buffer. On failure the surface may stay in the
// record; CreateD3DRM then releases it through D3ZCleanup.
static int CreateZBuffer(DWORD depth, DWORD memory)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    // The back buffer's description supplies width and height, which the Z-buffer must share to be
    // attached; flags, caps and depth are then overwritten.
    g_d3z.pBackBuffer->GetSurfaceDesc(&desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | memory;
    desc.dwZBufferBitDepth = depth;
    if (g_d3z.pDD->CreateSurface(&desc, &g_d3z.pZBuffer, NULL) != DD_OK || g_d3z.pZBuffer == NULL) {
        AfxMessageBox("Zバッファの生成に失敗しました", MB_OK, 0);
        return 0;
    }
    if (g_d3z.pBackBuffer->AddAttachedSurface(g_d3z.pZBuffer) != DD_OK) {
        AfxMessageBox("Zバッファのアタッチに失敗しました", MB_OK, 0);
        return 0;
    }
    return 1;
}

// The software devices: MMX first, then the one of the wanted colour model.
static int CreateSoftwareDevice(D3DCOLORMODEL colorModel)
{
    if (g_d3z.pD3D->CreateDevice(IID_IDirect3DMMXDevice, g_d3z.pBackBuffer, &g_d3z.pD3DDevice) ==
            D3D_OK &&
        g_d3z.pD3DDevice != NULL) {
        OutputDebugStringA("D3Z:Created Direct3DDevice with MMX(HEL)\n");
        std::strcpy(g_d3z.deviceName, "MMX HEL Driver");
        return 1;
    }
    // A failed call must leave no pointer behind, or D3ZCleanup would release it.
    g_d3z.pD3DDevice = NULL;

    const bool rgb = colorModel == D3DCOLOR_RGB;
    const GUID& model = rgb ? IID_IDirect3DRGBDevice : IID_IDirect3DRampDevice;
    if (g_d3z.pD3D->CreateDevice(model, g_d3z.pBackBuffer, &g_d3z.pD3DDevice) != D3D_OK ||
        g_d3z.pD3DDevice == NULL) {
        g_d3z.pD3DDevice = NULL;
        OutputDebugStringA("D3Z:Failed to Create Direct3DDevice!\n");
        AfxMessageBox("Direct3DDeviceの生成に失敗しました", MB_OK, 0);
        D3ZCleanup();
        return 0;
    }
    if (rgb) {
        OutputDebugStringA("D3Z:Created Direct3DDevice with RGB(HEL)\n");
        std::strcpy(g_d3z.deviceName, "RGB Emulation");
    } else {
        OutputDebugStringA("D3Z:Created Direct3DDevice with RAMP(HEL)\n");
        std::strcpy(g_d3z.deviceName, "Ramp Emulation");
    }
    return 1;
}

// Finds a device, creates the matching Z-buffer, then creates the device. The Z-buffer comes first
// because the device picks it up from the render target it is created on.
int CreateD3DDevice(D3DCOLORMODEL colorModel)
{
    DeviceSearch search = {};
    search.colorModel = colorModel;

    // Any success code will do, but not without the interface.
    if (FAILED(g_d3z.pDD->QueryInterface(IID_IDirect3D2, (void**)&g_d3z.pD3D)) ||
        g_d3z.pD3D == NULL) {
        g_d3z.pD3D = NULL;
        OutputDebugStringA("D3Z:Error:Failed to QI Direct3D2 from DirectDraw\n");
        AfxMessageBox("Direct3D2インターフェイスの取得に失敗しました", MB_OK, 0);
        // This also clears pDD, so the D3ZCleanup that CreateD3DRM runs next does not release it
        // twice.
        D3ZRelease(g_d3z.pDD);
        return 0;
    }

    // A flag left set by an earlier search would make the callback ignore every device.
    g_d3z.bEnumDone = 0;
    g_d3z.deviceName[0] = '\0';
    g_d3z.pD3D->EnumDevices(EnumDeviceCallback, &search);

    // Defaults for software devices, which draw with the processor and need their Z-buffer in
    // system memory; a hardware device replaces both.
    DWORD depth = 16;
    DWORD memory = DDSCAPS_SYSTEMMEMORY;
    if (search.bHardwareFound) {
        depth = D3ZZBufferDepth(search.hardwareDesc.dwDeviceZBufferBitDepth);
        memory = DDSCAPS_VIDEOMEMORY;
        g_d3z.hardwareGuid = search.hardwareGuid;
        OutputDebugStringA("D3Z:I'll use HAL\n");
    }
    // Without a hardware device now, this names the last one chosen in the process, if any.
    D3ZTrace("D3Z:DeviceGuid %x\n", (unsigned)g_d3z.hardwareGuid.Data1);

    if (!CreateZBuffer(depth, memory))
        return 0;

    // A hardware device that was found but cannot be created is a failure; there is no fallback to
    // software.
    if (search.bHardwareFound) {
        if (g_d3z.pD3D->CreateDevice(g_d3z.hardwareGuid, g_d3z.pBackBuffer, &g_d3z.pD3DDevice) !=
                D3D_OK ||
            g_d3z.pD3DDevice == NULL) {
            g_d3z.pD3DDevice = NULL;
            OutputDebugStringA("D3Z:Can't Create Direct3DDevice2 from Direct3D2\n");
            AfxMessageBox("Direct3DDevice2の取得に失敗しました", MB_OK, 0);
            D3ZCleanup();
            return 0;
        }
        return 1;
    }
    return CreateSoftwareDevice(colorModel);
}
