// Loading a reference bitmap into a texture: surfaces in the chosen format, the pixels copied
// through GDI, the texture handle and a white material carrying it.
#include "textures/Texture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <afxwin.h>

#include "direct3z/Direct3z.h"

namespace {

const char kUnreadable[] = "ﾌｧｲﾙが読み込めません";

// The bitmap's name and the complaint, in 256 bytes whatever the name: a long name is cut, at
// a character boundary, so that the complaint always fits whole.
[[noreturn]] void BitmapUnreadable(const char* name)
{
    char text[256];
    const std::size_t room = sizeof(text) - sizeof(kUnreadable);
    std::size_t length = std::strlen(name);
    if (length > room) {
        length = room;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            length--;
    }
    snprintf(text, sizeof(text), "%.*s%s", static_cast<int>(length), name, kUnreadable);
    AfxMessageBox(text, MB_OK, 0);
    exit(1);
}

HBITMAP LoadBitmapByName(const char* name)
{
    HANDLE image = LoadImage(GetModuleHandle(NULL), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (image == NULL)
        image = LoadImage(NULL, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    return static_cast<HBITMAP>(image);
}

D3DTEXTUREHANDLE TextureHandle(IDirectDrawSurface* surface, IDirect3DDevice2* device)
{
    D3DTEXTUREHANDLE handle = 0;
    IDirect3DTexture2* texture = NULL;
    surface->QueryInterface(IID_IDirect3DTexture2, (void**)&texture);
    if (texture != NULL) {
        texture->GetHandle(device, &handle);
        texture->Release();
    }
    return handle;
}

}  // namespace

int Texture::Load(IDirect3DDevice2* device, const char* name)
{
    HBITMAP bitmap = LoadBitmapByName(name);
    if (bitmap == NULL)
        BitmapUnreadable(name);

    Release();

    BITMAP bm = {};
    GetObject(bitmap, sizeof(bm), &bm);

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ChooseTextureFormat(device, bm.bmBitsPixel, &desc.ddpfPixelFormat);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwHeight = bm.bmHeight;
    desc.dwWidth = bm.bmWidth;

    const bool hardware = g_d3z.bHardwareDevice != 0;
    if (hardware)
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_ALLOCONLOAD;
    else
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;

    // A creation that answers success without its object has failed: the object is used next.
    bool ok = g_d3z.pDD->CreateSurface(&desc, &pTexSurface, NULL) == DD_OK && pTexSurface != NULL;
    if (ok && hardware) {
        // The device draws from video memory; the pixels arrive through a system-memory copy.
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
        ok = g_d3z.pDD->CreateSurface(&desc, &pSrcSurface, NULL) == DD_OK && pSrcSurface != NULL;
    } else if (ok) {
        pSrcSurface = pTexSurface;
        pSrcSurface->AddRef();
    }

    if (ok && desc.ddpfPixelFormat.dwRGBBitCount <= 8) {
        pPalette = CreatePaletteFromBitmap(bitmap);
        pSrcSurface->SetPalette(pPalette);
        pTexSurface->SetPalette(pPalette);
    }

    ok = ok && CopyBitmap(bitmap);

    if (ok) {
        hTexture = TextureHandle(pTexSurface, device);
        if (g_d3z.pD3D->CreateMaterial(&pMaterial, NULL) != D3D_OK || pMaterial == NULL) {
            pMaterial = NULL;
            OutputDebugString("ruzo: Failed to CreateMaterial\n");
            ok = false;
        }
    }

    if (!ok) {
        DeleteObject(bitmap);
        Release();
        return 0;
    }

    std::memset(&material, 0, sizeof(material));
    material.dwSize = sizeof(material);
    material.diffuse.r = 1.0f;
    material.diffuse.g = 1.0f;
    material.diffuse.b = 1.0f;
    material.diffuse.a = 1.0f;
    material.power = 0.0f;
    material.hTexture = hTexture;
    material.dwRampSize = 32;
    pMaterial->SetMaterial(&material);
    pMaterial->GetHandle(g_d3z.pD3DDevice, &hMaterial);

    DeleteObject(bitmap);
    return 1;
}

int Texture::CopyBitmap(HBITMAP bitmap)
{
    if (pSrcSurface == NULL)
        return 0;

    BITMAP bm = {};
    GetObject(bitmap, sizeof(bm), &bm);
    HDC memory = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(memory, bitmap);

    int result = 0;
    HDC surfaceDC = NULL;
    if (pSrcSurface->GetDC(&surfaceDC) == DD_OK && surfaceDC != NULL) {
        // GDI converts into the surface's format, through its palette when it has one.
        BitBlt(surfaceDC, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        pSrcSurface->ReleaseDC(surfaceDC);
        result = UpdateTexture();
    }

    SelectObject(memory, previous);
    DeleteDC(memory);
    return result;
}

int Texture::UpdateTexture()
{
    if (pTexSurface == NULL || pSrcSurface == NULL)
        return 0;
    // A software device draws straight from the system-memory surface.
    if (pTexSurface == pSrcSurface)
        return 1;
    if (pTexSurface->Restore() != DD_OK)
        return 0;

    IDirect3DTexture2* target = NULL;
    IDirect3DTexture2* source = NULL;
    pTexSurface->QueryInterface(IID_IDirect3DTexture2, (void**)&target);
    pSrcSurface->QueryInterface(IID_IDirect3DTexture2, (void**)&source);
    HRESULT hr = D3DERR_TEXTURE_LOAD_FAILED;
    if (target != NULL && source != NULL)
        hr = target->Load(source);
    D3ZRelease(source);
    D3ZRelease(target);
    return hr == D3D_OK ? 1 : 0;
}
