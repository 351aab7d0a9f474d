/*
 * Ties a rectangle of a device to a camera frame and to the Immediate Mode viewport that does the
 * clearing. The constructor takes references on all three and the destructor undoes that, first
 * removing the Immediate Mode viewport from its device. The depth limits always satisfy 0 < front
 * < back. Clear draws straight away, while ForceUpdate just passes an area on to the device's
 * mark.
 */
#include "d3drm/Viewport.h"

#include <cmath>

#include "d3drm/Device.h"
#include "d3drm/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::d3drm {

namespace {
constexpr const char* kIface = "IDirect3DRMViewport";
}

Viewport::Viewport(Device* device, IDirect3DRMFrame* camera, IDirect3DViewport2* immediate, DWORD x,
                   DWORD y, DWORD width, DWORD height)
    : device_(device), camera_(camera), immediate_(immediate), x_(x), y_(y), width_(width),
      height_(height) {
    device_->AddRef();
    camera_->AddRef();
    immediate_->AddRef();
}

Viewport::~Viewport() {
    // The Immediate Mode viewport leaves its device with this viewport.
    device_->Immediate()->DeleteViewport(immediate_);
    // The removal above reaches the Immediate Mode device through device_, so the releases come
    // after it and device_ goes last.
    immediate_->Release();
    camera_->Release();
    device_->Release();
}

HRESULT Viewport::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(InjectedFor(kIface, "QueryInterface", out), D3DRMERR_BADVALUE, riid,
                                out,
                                support::Offer{static_cast<IDirect3DRMViewport*>(this),
                                               {IID_IUnknown, IID_IDirect3DRMViewport}});
}

HRESULT Viewport::SetBack(D3DVALUE back) {
    if (HRESULT hr = Injected(kIface, "SetBack")) return hr;
    // The limits are checked against each other, so the order of calls matters when both change.
    // From the initial 1 and 100, moving to 200 and 500 needs SetBack first, since SetFront(200)
    // fails while back is 100. Moving to 0.1 and 0.5 needs SetFront first.
    if (!std::isfinite(back) || !(back > front_)) return D3DRMERR_BADVALUE;
    back_ = back;
    return D3DRM_OK;
}

HRESULT Viewport::SetFront(D3DVALUE front) {
    if (HRESULT hr = Injected(kIface, "SetFront")) return hr;
    if (!std::isfinite(front) || !(front > 0.0f) || !(front < back_)) return D3DRMERR_BADVALUE;
    front_ = front;
    return D3DRM_OK;
}

HRESULT Viewport::GetCamera(LPDIRECT3DRMFRAME* camera) {
    if (HRESULT hr = Injected(kIface, "GetCamera")) return hr;
    if (!camera) return D3DRMERR_BADVALUE;
    camera_->AddRef();
    *camera = camera_;
    return D3DRM_OK;
}

HRESULT Viewport::GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) {
    if (auto hr = InjectedFor(kIface, "GetDirect3DViewport", viewport)) return *hr;
    if (!viewport) return D3DRMERR_BADVALUE;
    immediate_->AddRef();
    *viewport = immediate_;
    return D3DRM_OK;
}

HRESULT Viewport::Clear() {
    if (HRESULT hr = Injected(kIface, "Clear")) return hr;
    // Right and bottom are exclusive here: x 10 with width 20 clears columns 10 to 29.
    D3DRECT all{static_cast<LONG>(x_), static_cast<LONG>(y_), static_cast<LONG>(x_ + width_),
                static_cast<LONG>(y_ + height_)};
    // Colour to the background material of the Immediate Mode viewport, depth to far.
    return immediate_->Clear(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
}

HRESULT Viewport::ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2) {
    if (HRESULT hr = Injected(kIface, "ForceUpdate")) return hr;
    // The corners are inclusive, so equal ones are valid and mark a single pixel.
    if (x1 > x2 || y1 > y2) return D3DRMERR_BADVALUE;
    device_->MarkForUpdate(x1, y1, x2, y2);
    return D3DRM_OK;
}

}  // namespace runtime::d3drm
