// The Retained Mode object: what Direct3DRMCreate makes (IDirect3DRM) and its IDirect3DRM2
// interface, one object with one reference count. It makes frames, devices and viewports.
#pragma once

#include <d3drm.h>

#include "support/ComObject.h"

namespace runtime::d3drm {

class RetainedMode final : public IDirect3DRM, public IDirect3DRM2, support::ComObject {
public:
    RetainedMode() = default;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }

    HRESULT CreateFrame(LPDIRECT3DRMFRAME parent, LPDIRECT3DRMFRAME2* frame) override;
    HRESULT CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                LPDIRECT3DRMDEVICE2* result) override;
    HRESULT CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x, DWORD y,
                           DWORD width, DWORD height, LPDIRECT3DRMVIEWPORT* viewport) override;
    HRESULT SetDefaultTextureColors(DWORD colors) override;
    HRESULT SetDefaultTextureShades(DWORD shades) override;

private:
    ~RetainedMode() override = default;

    DWORD textureColors_ = 8;
    DWORD textureShades_ = 16;
};

}  // namespace runtime::d3drm
