/*
 * Stores a viewport's rectangle and background material handle, and clears parts of the owning
 * device's render target with them. The setters check and keep their values; Clear later combines
 * them with the device's target and its attached z-buffer and passes the cut rectangles to the
 * device to record. Clear therefore needs both an owner and an earlier successful SetViewport.
 */
#include "ddraw/Viewport.h"

#include <algorithm>

#include "ddraw/Device.h"
#include "ddraw/Handles.h"
#include "ddraw/Material.h"
#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

namespace {
constexpr const char* kIface = "IDirect3DViewport2";
}

HRESULT Viewport::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), DDERR_INVALIDPARAMS, riid, out,
        support::Offer{static_cast<IDirect3DViewport2*>(this),
                       {IID_IUnknown, IID_IDirect3DViewport, IID_IDirect3DViewport2}});
}

HRESULT Viewport::GetViewport(LPD3DVIEWPORT data) {
    if (HRESULT hr = Injected(kIface, "GetViewport")) return hr;
    if (!data || data->dwSize != sizeof(D3DVIEWPORT)) return DDERR_INVALIDPARAMS;
    if (!hasData_) return D3DERR_VIEWPORTDATANOTSET;
    *data = data_;
    return D3D_OK;
}

HRESULT Viewport::SetViewport(LPD3DVIEWPORT data) {
    if (HRESULT hr = Injected(kIface, "SetViewport")) return hr;
    // Bounds the far edges as well as the origin, so that Area can add and convert to int without
    // overflow: with dwX at 100, the widest width accepted is 0x7FFFFF9B.
    if (!data || data->dwSize != sizeof(D3DVIEWPORT) || data->dwWidth == 0 || data->dwHeight == 0 ||
        data->dwX > 0x7FFFFFFF || data->dwY > 0x7FFFFFFF ||
        data->dwWidth > 0x7FFFFFFF - data->dwX || data->dwHeight > 0x7FFFFFFF - data->dwY) {
        return DDERR_INVALIDPARAMS;
    }
    data_ = *data;
    hasData_ = true;
    return D3D_OK;
}

HRESULT Viewport::SetBackground(D3DMATERIALHANDLE material) {
    if (HRESULT hr = Injected(kIface, "SetBackground")) return hr;
    // Handle 0 takes the background away. The handle is kept rather than the material, so
    // GetBackground and Clear look it up again each time.
    if (material != 0 && !MaterialHandles().Find(material)) return DDERR_INVALIDPARAMS;
    background_ = material;
    return D3D_OK;
}

HRESULT Viewport::GetBackground(LPD3DMATERIALHANDLE material, LPBOOL valid) {
    if (HRESULT hr = Injected(kIface, "GetBackground")) return hr;
    if (!material || !valid) return DDERR_INVALIDPARAMS;
    *material = background_;
    *valid = background_ != 0 && MaterialHandles().Find(background_) != nullptr;
    return D3D_OK;
}

raster::Rect Viewport::Area() const {
    return {static_cast<int>(data_.dwX), static_cast<int>(data_.dwY),
            static_cast<int>(data_.dwX + data_.dwWidth),
            static_cast<int>(data_.dwY + data_.dwHeight)};
}

HRESULT Viewport::Clear(DWORD count, LPD3DRECT rects, DWORD flags) {
    if (HRESULT hr = Injected(kIface, "Clear")) return hr;
    if ((count && !rects) || flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER))) {
        return DDERR_INVALIDPARAMS;
    }
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    if (!hasData_) return D3DERR_VIEWPORTDATANOTSET;
    Surface* target = device_->Target();
    Surface* z = target->AttachedZBuffer();
    // A lost z-buffer matters only when it is to be cleared, while a busy one refuses a
    // colour-only clear too.
    if (target->Lost() || (z && (flags & D3DCLEAR_ZBUFFER) && z->Lost())) return DDERR_SURFACELOST;
    if (target->Busy() || (z && z->Busy())) return DDERR_SURFACEBUSY;

    const Material* background = MaterialHandles().Find(background_);
    // Without a background material the clear is black; alpha is forced to opaque either way.
    const D3DCOLOR color = background ? (background->DiffuseColor() | 0xFF000000u) : 0xFF000000u;
    raster::Target t = target->ColorTarget();
    // Must follow ColorTarget, which tries to build the inverse table an 8-bit palettized target
    // needs; if that table is still absent, colour cannot be written.
    if ((flags & D3DCLEAR_TARGET) && !target->WritingTablesReady()) return DDERR_OUTOFMEMORY;
    if (z) {
        t.z = z->DepthWords();
        t.zPitch = z->Pitch();
    }
    const raster::Rect area = Area();
    HRESULT result = D3D_OK;
    for (DWORD i = 0; i < count && result == D3D_OK; ++i) {
        // Each rectangle is cut to the viewport; the rasterizer cuts it to the target.
        raster::Rect r{
            std::max<LONG>(rects[i].x1, area.left), std::max<LONG>(rects[i].y1, area.top),
            std::min<LONG>(rects[i].x2, area.right), std::min<LONG>(rects[i].y2, area.bottom)};
        // With a viewport spanning x 100 to 300, a rectangle from 50 to 150 becomes 100 to 150,
        // and one from 0 to 80 becomes 100 to 80, which is empty and skipped.
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (!device_->RecordClear(t, r, color, (flags & D3DCLEAR_TARGET) != 0,
                                  (flags & D3DCLEAR_ZBUFFER) != 0 && z != nullptr))
            result = DDERR_OUTOFMEMORY;
    }
    // Reported even after a failure, since earlier rectangles may already have been recorded.
    if (flags & D3DCLEAR_TARGET) target->PixelsChanged();
    return result;
}

}  // namespace runtime::ddraw
