// One reference texture: the bitmap's surfaces, its palette, the texture handle and the white
// material that carries it. Empty (all pointers null, both handles 0) until it is loaded.
#pragma once

#include <d3d.h>
#include <ddraw.h>
#include <windows.h>

class Texture {
public:
    Texture();
    ~Texture();

    // Loads the bitmap called name (a resource of the program, else a file of that name) into
    // the texture, with its palette, texture handle and material for device. 1 on success; 0
    // leaves the record empty. A bitmap found nowhere ends the process with a message.
    int Load(IDirect3DDevice2* device, const char* name);
    // Copies the bitmap's pixels into the source surface through GDI, then into the texture.
    int CopyBitmap(HBITMAP bitmap);
    // Brings the texture surface up to date with the source surface.
    int UpdateTexture();
    // Lets go of everything; the record is empty afterwards.
    void Release();

    IDirectDrawSurface* pSrcSurface;
    IDirectDrawSurface* pTexSurface;
    IDirectDrawPalette* pPalette;
    D3DTEXTUREHANDLE hTexture;
    D3DMATERIAL material;
    D3DMATERIALHANDLE hMaterial;
    IDirect3DMaterial2* pMaterial;
};

// The context of one texture format enumeration.
struct TextureFormatSearch {
    DWORD wantedBits;
    DDPIXELFORMAT format;
};

// Picks, from the formats device offers, the opaque RGB or palettized format of at least 8 bits
// nearest above wantedBits (else the first that qualifies; else an all-zero format).
HRESULT ChooseTextureFormat(IDirect3DDevice2* device, DWORD wantedBits, DDPIXELFORMAT* format);
HRESULT CALLBACK EnumTextureFormatsCallback(LPDDSURFACEDESC surfaceDesc, LPVOID context);

// A palette from the bitmap's colour table, or null when it has none. The caller owns it.
IDirectDrawPalette* CreatePaletteFromBitmap(HBITMAP bitmap);
