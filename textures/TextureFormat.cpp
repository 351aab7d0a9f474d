// The texture format for a bitmap: the nearest opaque format at or above the bitmap's depth.
#include "textures/Texture.h"

HRESULT CALLBACK EnumTextureFormatsCallback(LPDDSURFACEDESC surfaceDesc, LPVOID context)
{
    TextureFormatSearch* search = static_cast<TextureFormatSearch*>(context);
    const DDPIXELFORMAT& offered = surfaceDesc->ddpfPixelFormat;
    const DWORD flags = offered.dwFlags;
    const DWORD bits = offered.dwRGBBitCount;

    if (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA))
        return D3DENUMRET_OK;
    if (bits > 8) {
        if (!(flags & DDPF_RGB))
            return D3DENUMRET_OK;
    } else if (!(flags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8))) {
        return D3DENUMRET_OK;
    }
    if (bits < 8)
        return D3DENUMRET_OK;

    const DWORD chosenBits = search->format.dwRGBBitCount;
    // Unsigned distances: a format below the wanted depth is infinitely far away.
    const bool nearer = bits >= search->wantedBits && (DWORD)(bits - search->wantedBits) <
                                                          (DWORD)(chosenBits - search->wantedBits);
    if (chosenBits == 0 || nearer)
        search->format = offered;
    return D3DENUMRET_OK;
}

HRESULT ChooseTextureFormat(IDirect3DDevice2* device, DWORD wantedBits, DDPIXELFORMAT* format)
{
    TextureFormatSearch search = {};
    search.wantedBits = wantedBits;
    const HRESULT hr = device->EnumTextureFormats(EnumTextureFormatsCallback, &search);
    *format = search.format;
    return hr;
}
