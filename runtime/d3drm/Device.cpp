/*
 * Keeps the quality settings of a Retained Mode device, the two Immediate Mode objects it wraps
 * and one rectangle of area marked for update. The setters share one order: ask Injected for a
 * forced result, check the argument, then store, so a refused call leaves the former value in
 * place. Viewport::ForceUpdate feeds MarkForUpdate, and Update ends that cycle by dropping the
 * mark.
 */
#include "d3drm/Device.h"

#include <algorithm>

#include "d3drm/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::d3drm {

namespace {

constexpr const char* kIface = "IDirect3DRMDevice2";

// A power of two has a single bit set, so clearing its lowest bit leaves zero: 32 & 31 is 0, while
// 48 & 47 is 32. Zero would pass that test too and is excluded first.
bool PowerOfTwo(DWORD v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

Device::Device(IDirect3D2* d3d, IDirect3DDevice2* device, DWORD width, DWORD height)
    : d3d_(d3d), device_(device), width_(width), height_(height) {
    d3d_->AddRef();
    device_->AddRef();
}

Device::~Device() {
    device_->Release();
    d3d_->Release();
}

HRESULT Device::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), D3DRMERR_BADVALUE, riid, out,
        support::Offer{static_cast<IDirect3DRMDevice2*>(this),
                       {IID_IUnknown, IID_IDirect3DRMDevice, IID_IDirect3DRMDevice2}});
}

HRESULT Device::SetBufferCount(DWORD count) {
    if (HRESULT hr = Injected(kIface, "SetBufferCount")) return hr;
    if (count < 1 || count > 3) return D3DRMERR_BADVALUE;
    bufferCount_ = count;
    return D3DRM_OK;
}

HRESULT Device::SetDither(BOOL dither) {
    if (HRESULT hr = Injected(kIface, "SetDither")) return hr;
    if (dither != TRUE && dither != FALSE) return D3DRMERR_BADVALUE;
    dither_ = dither;
    return D3DRM_OK;
}

HRESULT Device::SetShades(DWORD shades) {
    if (HRESULT hr = Injected(kIface, "SetShades")) return hr;
    if (!PowerOfTwo(shades) || shades > 256) return D3DRMERR_BADVALUE;
    shades_ = shades;
    return D3DRM_OK;
}

HRESULT Device::SetQuality(D3DRMRENDERQUALITY quality) {
    if (HRESULT hr = Injected(kIface, "SetQuality")) return hr;
    const DWORD shade = quality & D3DRMSHADE_MASK, light = quality & D3DRMLIGHT_MASK,
                fill = quality & D3DRMFILL_MASK;
    // Shade, light and fill are packed into one value. Bits outside the three masks are refused
    // first, then each part is checked against its own range.
    if ((quality & ~(D3DRMSHADE_MASK | D3DRMLIGHT_MASK | D3DRMFILL_MASK)) ||
        shade > D3DRMSHADE_PHONG || (light != D3DRMLIGHT_OFF && light != D3DRMLIGHT_ON) ||
        fill > D3DRMFILL_SOLID) {
        return D3DRMERR_BADVALUE;
    }
    quality_ = quality;
    return D3DRM_OK;
}

HRESULT Device::SetTextureQuality(D3DRMTEXTUREQUALITY quality) {
    if (HRESULT hr = Injected(kIface, "SetTextureQuality")) return hr;
    if (quality < D3DRMTEXTURE_NEAREST || quality > D3DRMTEXTURE_LINEARMIPLINEAR) {
        return D3DRMERR_BADVALUE;
    }
    textureQuality_ = quality;
    return D3DRM_OK;
}

void Device::MarkForUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) {
    // The corners come in inclusive and are stored with right and bottom exclusive: (0, 0, 9, 9)
    // becomes {0, 0, 10, 10}.
    RECT r{static_cast<LONG>(x1), static_cast<LONG>(y1), static_cast<LONG>(x2) + 1,
           static_cast<LONG>(y2) + 1};
    if (!dirty_) {
        dirtyArea_ = r;
    } else {
        // The marks merge into one bounding box: {0, 0, 10, 10} joined with {20, 5, 30, 7} gives
        // {0, 0, 30, 10}, including the gap between them.
        dirtyArea_ = {std::min(dirtyArea_.left, r.left), std::min(dirtyArea_.top, r.top),
                      std::max(dirtyArea_.right, r.right), std::max(dirtyArea_.bottom, r.bottom)};
    }
    dirty_ = true;
}

HRESULT Device::Update() {
    if (HRESULT hr = Injected(kIface, "Update")) return hr;
    // The picture is already in the back buffer (the viewer presents it itself): updating only
    // forgets what was marked.
    dirty_ = false;
    return D3DRM_OK;
}

HRESULT Device::GetDirect3DDevice2(LPDIRECT3DDEVICE2* device) {
    if (HRESULT hr = Injected(kIface, "GetDirect3DDevice2")) return hr;
    if (!device) return D3DRMERR_BADVALUE;
    // The caller gets a reference of its own and must release it.
    device_->AddRef();
    *device = device_;
    return D3DRM_OK;
}

}  // namespace runtime::d3drm
