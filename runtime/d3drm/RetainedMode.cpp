/*
 * Makes the frames, devices and viewports of the library and checks what they are built from. The
 * create methods clear the caller's pointer once it is known to be non-null, so later failures
 * leave it null. Objects passed in are cast to this library's own classes, because the new objects
 * reach into them beyond the COM interfaces. A viewport needs a device from CreateDeviceFromD3D
 * and a camera from CreateFrame.
 */
#include "d3drm/RetainedMode.h"

#include <new>

#include "d3drm/Device.h"
#include "d3drm/Frame.h"
#include "d3drm/Settings.h"
#include "d3drm/Viewport.h"
#include "support/ComObject.h"
#include "support/QueryInterface.h"
#include "support/WithMemory.h"

namespace runtime::d3drm {

namespace {

constexpr const char* kIface = "IDirect3DRM2";

// The render target's size, through the Immediate Mode interfaces alone.
bool TargetSize(IDirect3DDevice2* device, DWORD& width, DWORD& height) {
    IDirectDrawSurface* target = nullptr;
    if (device->GetRenderTarget(&target) != DD_OK || !target) return false;
    DDSURFACEDESC desc{};
    // DirectDraw structures carry their own size, which has to be set before the call.
    desc.dwSize = sizeof(desc);
    HRESULT hr = target->GetSurfaceDesc(&desc);
    // Released before hr is looked at, so the reference from GetRenderTarget is given back on both
    // paths.
    target->Release();
    if (hr != DD_OK) return false;
    width = desc.dwWidth;
    height = desc.dwHeight;
    return true;
}

}  // namespace

HRESULT RetainedMode::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), D3DRMERR_BADVALUE, riid, out,
        support::Offer{static_cast<IDirect3DRM*>(this), {IID_IUnknown, IID_IDirect3DRM}},
        support::Offer{static_cast<IDirect3DRM2*>(this), {IID_IDirect3DRM2}});
}

HRESULT RetainedMode::CreateFrame(LPDIRECT3DRMFRAME parent, LPDIRECT3DRMFRAME2* frame) {
    if (auto hr = InjectedFor(kIface, "CreateFrame", frame)) return *hr;
    if (!frame) return D3DRMERR_BADVALUE;
    *frame = nullptr;
    Frame* parentFrame = nullptr;
    if (parent) {
        parentFrame = dynamic_cast<Frame*>(parent);
        if (!parentFrame) return D3DRMERR_BADOBJECT;
    }
    // A child takes its place in its parent's list as it is made.
    Frame* made = nullptr;
    // With a parent the new frame carries two references, the caller's and the parent's. Growing
    // the parent's list can run out of memory as well as the allocation itself, which is why the
    // whole construction runs inside WithMemory.
    if (!support::WithMemory([&] { made = new Frame(parentFrame); })) return D3DRMERR_BADALLOC;
    *frame = made;
    return D3DRM_OK;
}

HRESULT RetainedMode::CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                          LPDIRECT3DRMDEVICE2* result) {
    if (auto hr = InjectedFor(kIface, "CreateDeviceFromD3D", result)) return *hr;
    if (!d3d || !device || !result) return D3DRMERR_BADVALUE;
    *result = nullptr;
    DWORD width = 0, height = 0;
    // The size is read once here and stays fixed in the Device; CreateViewport checks its
    // rectangles against it.
    if (!TargetSize(device, width, height)) return D3DRMERR_BADDEVICE;
    *result = new (std::nothrow) Device(d3d, device, width, height);
    return *result ? D3DRM_OK : D3DRMERR_BADALLOC;
}

HRESULT RetainedMode::CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x,
                                     DWORD y, DWORD width, DWORD height,
                                     LPDIRECT3DRMVIEWPORT* viewport) {
    if (auto hr = InjectedFor(kIface, "CreateViewport", viewport)) return *hr;
    if (!device || !camera || !viewport) return D3DRMERR_BADVALUE;
    *viewport = nullptr;
    auto* rmDevice = dynamic_cast<Device*>(device);
    if (!rmDevice || !dynamic_cast<Frame*>(camera)) return D3DRMERR_BADOBJECT;
    // The origin is tested before the subtraction, because the unsigned difference would wrap to a
    // huge number for an x beyond the width. On a device 640 wide, x = 600 allows a width of 40
    // but not 41, and x = 640 leaves room for none.
    if (width == 0 || height == 0 || x > rmDevice->GetWidth() || y > rmDevice->GetHeight() ||
        width > rmDevice->GetWidth() - x || height > rmDevice->GetHeight() - y) {
        return D3DRMERR_BADVALUE;
    }

    // The Immediate Mode viewport under it, on the Immediate Mode device.
    IDirect3DViewport2* immediate = nullptr;
    if (rmDevice->Direct3D()->CreateViewport(&immediate, nullptr) != D3D_OK || !immediate) {
        return D3DRMERR_BADDEVICE;
    }
    // Keeps hold of the Immediate Mode viewport through the steps below; the Viewport made at the
    // end takes its own reference.
    support::ComPtr<IDirect3DViewport2> held(immediate);
    if (rmDevice->Immediate()->AddViewport(immediate) != D3D_OK) return D3DRMERR_BADDEVICE;
    D3DVIEWPORT data{};
    data.dwSize = sizeof(data);
    data.dwX = x;
    data.dwY = y;
    data.dwWidth = width;
    data.dwHeight = height;
    // A 640 by 480 viewport gets scales of 320 and 240, dvMaxX of 1 and dvMaxY of 0.75.
    data.dvScaleX = static_cast<D3DVALUE>(width) / 2.0f;
    data.dvScaleY = static_cast<D3DVALUE>(height) / 2.0f;
    data.dvMaxX = 1.0f;
    data.dvMaxY = static_cast<D3DVALUE>(height) / static_cast<D3DVALUE>(width);
    data.dvMinZ = 0.0f;
    data.dvMaxZ = 1.0f;
    if (immediate->SetViewport(&data) != D3D_OK) {
        // From AddViewport on, the device lists this viewport, so the failure paths must take it
        // off again.
        rmDevice->Immediate()->DeleteViewport(immediate);
        return D3DRMERR_BADDEVICE;
    }
    *viewport = new (std::nothrow) Viewport(rmDevice, camera, immediate, x, y, width, height);
    if (!*viewport) {
        // Once a Viewport exists its destructor does this; without one the removal falls to this
        // method.
        rmDevice->Immediate()->DeleteViewport(immediate);
        return D3DRMERR_BADALLOC;
    }
    return D3DRM_OK;
}

HRESULT RetainedMode::SetDefaultTextureColors(DWORD colors) {
    if (HRESULT hr = Injected(kIface, "SetDefaultTextureColors")) return hr;
    // Both ends are accepted, 2 and 256; a refused count leaves the former default. Shades below
    // differ in starting at 1.
    if (colors < 2 || colors > 256) return D3DRMERR_BADVALUE;
    textureColors_ = colors;
    return D3DRM_OK;
}

HRESULT RetainedMode::SetDefaultTextureShades(DWORD shades) {
    if (HRESULT hr = Injected(kIface, "SetDefaultTextureShades")) return hr;
    if (shades < 1 || shades > 256) return D3DRMERR_BADVALUE;
    textureShades_ = shades;
    return D3DRM_OK;
}

}  // namespace runtime::d3drm
