// The Retained Mode viewport: a rectangle of a Retained Mode device seen through a camera frame,
// with an Immediate Mode viewport under it (added to the Immediate Mode device) that clears.
#pragma once

#include <d3drm.h>

#include "support/ComObject.h"

namespace runtime::d3drm {

class Device;
class Frame;

class Viewport final : public IDirect3DRMViewport, support::ComObject {
public:
    // Takes a reference on each.
    Viewport(Device* device, IDirect3DRMFrame* camera, IDirect3DViewport2* immediate, DWORD x,
             DWORD y, DWORD width, DWORD height);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT SetBack(D3DVALUE back) override;
    D3DVALUE GetBack() override { return back_; }
    HRESULT SetFront(D3DVALUE front) override;
    HRESULT GetCamera(LPDIRECT3DRMFRAME* camera) override;
    DWORD GetWidth() override { return width_; }
    DWORD GetHeight() override { return height_; }
    HRESULT GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) override;
    HRESULT Clear() override;
    HRESULT ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) override;

private:
    ~Viewport() override;

    Device* device_;
    IDirect3DRMFrame* camera_;
    IDirect3DViewport2* immediate_;
    DWORD x_, y_, width_, height_;
    D3DVALUE front_ = 1.0f;
    D3DVALUE back_ = 100.0f;
};

}  // namespace runtime::d3drm
