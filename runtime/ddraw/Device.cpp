// Device creation and release, capabilities, viewports and scenes.
#include "ddraw/Device.h"

#include <algorithm>
#include <new>

#include "ddraw/DirectDraw.h"
#include "ddraw/PendingDraws.h"
#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "ddraw/Viewport.h"
#include "support/QueryInterface.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

namespace {
constexpr const char* kIface = "IDirect3DDevice2";
}

Device::Device(DirectDraw* owner, Surface* target, const DeviceEntry& entry)
    : owner_(owner), target_(target), entry_(entry) {
    // The owner is counted through its IDirectDraw base, and the destructor releases it through
    // the same one.
    static_cast<IDirectDraw*>(owner_)->AddRef();
    target_->AddRef();
}

Device::~Device() {
    // Comes first, while the target and the viewports are still held, so that queued drawing does
    // not outlive what it uses.
    FlushDraws();
    for (Viewport* v : viewports_) {
        // A viewport may live on in other hands. Without an owner it no longer points at this
        // device, and AddViewport of another device will accept it.
        v->SetOwner(nullptr);
        v->Release();
    }
    target_->Release();
    static_cast<IDirectDraw*>(owner_)->Release();
}

HRESULT Device::Create(DirectDraw* owner, Surface* target, const DeviceEntry& entry, Device** out) {
    *out = nullptr;
    // Nothing draws into a 4-bit surface (Surface::Create refuses to make one a 3D device).
    // Its queue sets its recording's storage aside as it is made.
    Device* device = nullptr;
    if (!support::WithMemory([&] { device = new Device(owner, target, entry); }))
        return DDERR_OUTOFMEMORY;
    // Defaults: perspective-correct, nearest filtering, wrap addressing, modulate, Z test on.
    DWORD* rs = device->renderStates_;
    // These go straight into the array, without a state-setting call for each, so nothing derived
    // from them is current until UpdateRasterState below.
    rs[D3DRENDERSTATE_TEXTUREADDRESS] = D3DTADDRESS_WRAP;
    rs[D3DRENDERSTATE_TEXTUREADDRESSU] = D3DTADDRESS_WRAP;
    rs[D3DRENDERSTATE_TEXTUREADDRESSV] = D3DTADDRESS_WRAP;
    rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    rs[D3DRENDERSTATE_ZENABLE] = TRUE;
    rs[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRENDERSTATE_PLANEMASK] = 0xFFFFFFFF;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    rs[D3DRENDERSTATE_LASTPIXEL] = TRUE;
    rs[D3DRENDERSTATE_TEXTUREMAG] = D3DFILTER_NEAREST;
    rs[D3DRENDERSTATE_TEXTUREMIN] = D3DFILTER_NEAREST;
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_TEXTUREMAPBLEND] = D3DTBLEND_MODULATE;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_SUBPIXEL] = TRUE;
    // A hardware entry whose model offers RGB gets RGB, even if it offers mono too, and otherwise
    // mono. A software entry's model is taken as it stands.
    device->lightStates_[D3DLIGHTSTATE_COLORMODEL] =
        entry.hardware
            ? ((entry.hardwareDesc.dcmColorModel & D3DCOLOR_RGB) ? D3DCOLOR_RGB : D3DCOLOR_MONO)
            : entry.softwareDesc.dcmColorModel;
    // Has to follow the last default, since it brings the raster state into line with the arrays
    // before the device is handed out.
    device->UpdateRasterState();
    *out = device;
    return D3D_OK;
}

HRESULT Device::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), DDERR_INVALIDPARAMS, riid, out,
        support::Offer{static_cast<IDirect3DDevice2*>(this), {IID_IUnknown, IID_IDirect3DDevice2}});
}

HRESULT Device::GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC software) {
    if (HRESULT hr = Injected(kIface, "GetCaps")) return hr;
    // Both sizes are checked before either structure is written, so a refused call changes
    // neither.
    if (!hardware || !software || hardware->dwSize != sizeof(D3DDEVICEDESC) ||
        software->dwSize != sizeof(D3DDEVICEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    *hardware = entry_.hardwareDesc;
    *software = entry_.softwareDesc;
    return D3D_OK;
}

HRESULT Device::AddViewport(LPDIRECT3DVIEWPORT2 viewport) {
    if (HRESULT hr = Injected(kIface, "AddViewport")) return hr;
    if (!viewport) return DDERR_INVALIDPARAMS;
    auto* v = dynamic_cast<Viewport*>(viewport);
    if (!v) return DDERR_INVALIDOBJECT;
    // A viewport belongs to one device at a time, so adding it twice to the same device fails here
    // as well.
    if (v->Owner()) return DDERR_INVALIDPARAMS;  // already on a device
    // The list grows first because that is the step that can fail; the viewport then still has its
    // old count and no owner.
    if (!support::WithMemory([&] { viewports_.push_back(v); })) return DDERR_OUTOFMEMORY;
    v->AddRef();
    v->SetOwner(this);
    return D3D_OK;
}

HRESULT Device::DeleteViewport(LPDIRECT3DVIEWPORT2 viewport) {
    if (HRESULT hr = Injected(kIface, "DeleteViewport")) return hr;
    if (!viewport) return DDERR_INVALIDPARAMS;
    auto* v = dynamic_cast<Viewport*>(viewport);
    auto it = std::find(viewports_.begin(), viewports_.end(), v);
    // A foreign object casts to null, which is not in the list, so it is refused like a viewport
    // of another device.
    if (!v || it == viewports_.end()) return DDERR_INVALIDPARAMS;
    viewports_.erase(it);
    // current_ holds no reference of its own, so it must not keep pointing at a viewport that
    // leaves the list.
    if (current_ == v) current_ = nullptr;
    v->SetOwner(nullptr);
    // Gives back the reference AddViewport took. It may be the last one, so v is not touched
    // afterwards.
    v->Release();
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    if (HRESULT hr = Injected(kIface, "BeginScene")) return hr;
    // Scenes do not nest: a second BeginScene fails and leaves the open scene as it was.
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    // A forced failure returns before the flag changes, so the scene stays open and nothing is
    // submitted.
    if (HRESULT hr = Injected(kIface, "EndScene")) return hr;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    // The frame goes to the drawing threads; the device stays on the pending list until it is
    // done.
    SubmitDraws();
    return D3D_OK;
}

HRESULT Device::SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) {
    if (HRESULT hr = Injected(kIface, "SetCurrentViewport")) return hr;
    if (!viewport) return DDERR_INVALIDPARAMS;
    auto* v = dynamic_cast<Viewport*>(viewport);
    if (!v || std::find(viewports_.begin(), viewports_.end(), v) == viewports_.end()) {
        return DDERR_INVALIDPARAMS;  // only a viewport added to this device
    }
    // No reference is taken: the one held by viewports_ keeps it alive, and DeleteViewport clears
    // current_ when that goes.
    current_ = v;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(LPDIRECTDRAWSURFACE* target) {
    if (HRESULT hr = Injected(kIface, "GetRenderTarget")) return hr;
    if (!target) return DDERR_INVALIDPARAMS;
    // The reference is the caller's to release, as TargetSize in the Retained Mode library does
    // after reading the size.
    target_->AddRef();
    *target = target_;
    return D3D_OK;
}

}  // namespace runtime::ddraw
