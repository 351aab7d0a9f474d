// A Direct3D viewport: a rectangle of a device's render target with its background material.
// The device it is added to holds it; it only points back.
#pragma once

#include <d3d.h>

#include "raster/Raster.h"
#include "support/ComObject.h"

namespace runtime::ddraw {

class Device;

class Viewport final : public IDirect3DViewport2, support::ComObject {
public:
    Viewport() = default;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT GetViewport(LPD3DVIEWPORT data) override;
    HRESULT SetViewport(LPD3DVIEWPORT data) override;
    HRESULT SetBackground(D3DMATERIALHANDLE material) override;
    HRESULT GetBackground(LPD3DMATERIALHANDLE material, LPBOOL valid) override;
    HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags) override;

    Device* Owner() const { return device_; }
    void SetOwner(Device* device) { device_ = device; }
    bool HasData() const { return hasData_; }
    // The viewport's rectangle (right and bottom exclusive).
    raster::Rect Area() const;

private:
    ~Viewport() override = default;

    Device* device_ = nullptr;
    D3DVIEWPORT data_{};
    bool hasData_ = false;
    D3DMATERIALHANDLE background_ = 0;
};

}  // namespace runtime::ddraw
