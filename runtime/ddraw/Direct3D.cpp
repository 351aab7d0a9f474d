// The IDirect3D2 side of the DirectDraw object: device enumeration and creation, materials and
// viewports.
#include <new>
#include <vector>

#include "ddraw/Device.h"
#include "ddraw/DeviceCatalog.h"
#include "ddraw/DirectDraw.h"
#include "ddraw/Material.h"
#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "ddraw/Viewport.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

namespace {
constexpr const char* kIface = "IDirect3D2";
}

// Only D3DENUMRET_CANCEL ends the walk; a device list cut short this way still returns D3D_OK, as
// a complete one does.
HRESULT DirectDraw::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) {
    if (HRESULT hr = Injected(kIface, "EnumDevices")) return hr;
    if (!callback) return DDERR_INVALIDPARAMS;
    // The callback gets a catalogue made for this call: what it does to the names and the
    // descriptions reaches nothing else.
    std::vector<DeviceEntry> catalogue;
    // The whole list is built before the first callback, so running out of memory is reported
    // without the caller having seen part of it.
    if (!support::WithMemory([&] { catalogue = DeviceCatalog(); })) return DDERR_OUTOFMEMORY;
    for (DeviceEntry& e : catalogue) {
        GUID guid = e.guid;
        // The description goes before the name, the reverse of their order in DeviceEntry.
        if (callback(&guid, e.description.data(), e.name.data(), &e.hardwareDesc, &e.softwareDesc,
                     context) == D3DENUMRET_CANCEL) {
            break;
        }
    }
    return D3D_OK;
}

HRESULT DirectDraw::CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown* outer) {
    if (auto hr = InjectedFor(kIface, "CreateMaterial", material)) return *hr;
    if (!material) return DDERR_INVALIDPARAMS;
    *material = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    *material = new (std::nothrow) Material();
    return *material ? D3D_OK : DDERR_OUTOFMEMORY;
}

HRESULT DirectDraw::CreateViewport(LPDIRECT3DVIEWPORT2* viewport, IUnknown* outer) {
    if (auto hr = InjectedFor(kIface, "CreateViewport", viewport)) return *hr;
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    *viewport = new (std::nothrow) Viewport();
    return *viewport ? D3D_OK : DDERR_OUTOFMEMORY;
}

// The result is cleared before the surface and the identifier are checked, so a refusal for either
// leaves the caller a null pointer.
HRESULT DirectDraw::CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE target,
                                 LPDIRECT3DDEVICE2* result) {
    if (auto hr = InjectedFor(kIface, "CreateDevice", result)) return *hr;
    if (!target || !result) return DDERR_INVALIDPARAMS;
    *result = nullptr;
    // The caller passes an interface pointer, but Device::Create needs the concrete Surface; an
    // object of another class gives null here and is refused.
    auto* surface = dynamic_cast<Surface*>(target);
    if (!surface) return DDERR_INVALIDOBJECT;
    if (!(surface->Caps() & DDSCAPS_3DDEVICE)) return DDERR_INVALIDCAPS;
    DeviceEntry entry;
    bool found = false;
    // Two outcomes are kept apart: WithMemory's result tells whether the lookup could run at all,
    // while found tells whether the identifier names a device.
    if (!support::WithMemory([&] { found = FindDevice(device, entry); })) return DDERR_OUTOFMEMORY;
    if (!found) return D3DERR_INVALID_DEVICE;
    Device* made = nullptr;
    // A local Device pointer takes the result because a Device** does not convert to the caller's
    // interface pointer type; the assignment below converts it.
    HRESULT hr = Device::Create(this, surface, entry, &made);
    *result = made;
    return hr;
}

}  // namespace runtime::ddraw
