// A Direct3D material: a colour description with a handle that devices and viewports name it
// by. Pre-lit vertices do not use it for shading; viewports clear to its diffuse colour.
#pragma once

#include <d3d.h>

#include "support/ComObject.h"

namespace runtime::ddraw {

class Material final : public IDirect3DMaterial2, support::ComObject {
public:
    Material();

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT SetMaterial(LPD3DMATERIAL material) override;
    HRESULT GetMaterial(LPD3DMATERIAL material) override;
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DMATERIALHANDLE handle) override;

    const D3DMATERIAL& Data() const { return data_; }
    // The diffuse colour as 0xAARRGGBB, each channel clamped to 0..1.
    D3DCOLOR DiffuseColor() const;

private:
    ~Material() override;

    D3DMATERIAL data_{};
    DWORD handle_ = 0;
};

}  // namespace runtime::ddraw
