// The DirectDraw object and its Direct3D interface (one object, one reference count): makes
// surfaces, clippers and palettes, and the 3D devices, materials and viewports.
#pragma once

#include <d3d.h>

#include "support/ComObject.h"

namespace runtime::ddraw {

class Surface;

class DirectDraw final : public IDirectDraw, public IDirect3D2, support::ComObject {
public:
    static HRESULT Create(DirectDraw** out);

    // IUnknown (both interfaces)
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }

    // IDirectDraw
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;

    // IDirect3D2
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override;
    HRESULT CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown* outer) override;
    HRESULT CreateViewport(LPDIRECT3DVIEWPORT2* viewport, IUnknown* outer) override;
    HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE target,
                         LPDIRECT3DDEVICE2* result) override;

    // The primary surface made by this object, if it still lives.
    Surface* Primary() const { return primary_; }
    void SetPrimary(Surface* surface) { primary_ = surface; }
    void PrimaryGone(Surface* surface) {
        if (primary_ == surface) primary_ = nullptr;
    }

private:
    DirectDraw() = default;
    ~DirectDraw() override = default;

    bool cooperative_ = false;
    Surface* primary_ = nullptr;  // not counted: the surface holds this object
};

}  // namespace runtime::ddraw
