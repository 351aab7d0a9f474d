/*
 * Stores a D3DMATERIAL record, copies it in and out for callers, and names itself by a number.
 * SetMaterial and GetMaterial copy the whole record once the caller's size field checks out.
 * GetHandle enters the object in the shared table on first request, and the destructor clears that
 * entry, so the table keeps no pointer to a destroyed material.
 */
#include "ddraw/Material.h"

#include <algorithm>
#include <cmath>

#include "ddraw/Device.h"
#include "ddraw/Handles.h"
#include "ddraw/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

namespace {

constexpr const char* kIface = "IDirect3DMaterial2";

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5, which lround takes to 128.
DWORD Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<DWORD>(std::lround(v * 255.0f));
}

}  // namespace

Material::Material() { data_.dwSize = sizeof(D3DMATERIAL); }

Material::~Material() {
    if (handle_) MaterialHandles().Remove(handle_);
}

HRESULT Material::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(InjectedFor(kIface, "QueryInterface", out), DDERR_INVALIDPARAMS,
                                riid, out,
                                support::Offer{static_cast<IDirect3DMaterial2*>(this),
                                               {IID_IUnknown, IID_IDirect3DMaterial2}});
}

HRESULT Material::SetMaterial(LPD3DMATERIAL material) {
    if (HRESULT hr = Injected(kIface, "SetMaterial")) return hr;
    if (!material || material->dwSize != sizeof(D3DMATERIAL)) return DDERR_INVALIDPARAMS;
    data_ = *material;
    return D3D_OK;
}

HRESULT Material::GetMaterial(LPD3DMATERIAL material) {
    if (HRESULT hr = Injected(kIface, "GetMaterial")) return hr;
    if (!material || material->dwSize != sizeof(D3DMATERIAL)) return DDERR_INVALIDPARAMS;
    *material = data_;
    return D3D_OK;
}

HRESULT Material::GetHandle(LPDIRECT3DDEVICE2 device, LPD3DMATERIALHANDLE handle) {
    if (HRESULT hr = Injected(kIface, "GetHandle")) return hr;
    if (!device || !handle) return DDERR_INVALIDPARAMS;
    if (!dynamic_cast<Device*>(device)) return DDERR_INVALIDOBJECT;
    // One handle serves every device: later calls return the number made by the first. A failed
    // Add leaves 0, so the next call tries again.
    if (!handle_) handle_ = MaterialHandles().Add(this);
    if (!handle_) return DDERR_OUTOFMEMORY;
    *handle = handle_;
    return D3D_OK;
}

D3DCOLOR Material::DiffuseColor() const {
    return (Channel(data_.diffuse.a) << 24) | (Channel(data_.diffuse.r) << 16) |
           (Channel(data_.diffuse.g) << 8) | Channel(data_.diffuse.b);
}

}  // namespace runtime::ddraw
