// The Retained Mode device: a wrapper around an Immediate Mode device, holding the quality
// settings. The viewer draws with the Immediate Mode device itself; Update ends the frame.
#pragma once

#include <d3drm.h>

#include "support/ComObject.h"

namespace runtime::d3drm {

class Device final : public IDirect3DRMDevice2, support::ComObject {
public:
    // Takes a reference on both; width and height are the render target's.
    Device(IDirect3D2* d3d, IDirect3DDevice2* device, DWORD width, DWORD height);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }

    HRESULT SetBufferCount(DWORD count) override;
    DWORD GetBufferCount() override { return bufferCount_; }
    HRESULT SetDither(BOOL dither) override;
    BOOL GetDither() override { return dither_; }
    HRESULT SetShades(DWORD shades) override;
    DWORD GetShades() override { return shades_; }
    HRESULT SetQuality(D3DRMRENDERQUALITY quality) override;
    D3DRMRENDERQUALITY GetQuality() override { return quality_; }
    HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality) override;
    D3DRMTEXTUREQUALITY GetTextureQuality() override { return textureQuality_; }
    DWORD GetWidth() override { return width_; }
    DWORD GetHeight() override { return height_; }
    HRESULT Update() override;
    HRESULT GetDirect3DDevice2(LPDIRECT3DDEVICE2* device) override;

    IDirect3D2* Direct3D() const { return d3d_; }
    IDirect3DDevice2* Immediate() const { return device_; }
    // Marks part of the device for update (right and bottom inclusive); Update clears it.
    void MarkForUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2);

private:
    ~Device() override;

    IDirect3D2* d3d_;
    IDirect3DDevice2* device_;
    DWORD width_, height_;
    DWORD bufferCount_ = 1;
    BOOL dither_ = TRUE;
    DWORD shades_ = 32;
    D3DRMRENDERQUALITY quality_ = D3DRMRENDER_FLAT;
    D3DRMTEXTUREQUALITY textureQuality_ = D3DRMTEXTURE_NEAREST;
    bool dirty_ = false;
    RECT dirtyArea_{};
};

}  // namespace runtime::d3drm
