// GetDC and ReleaseDC: a GDI device context over the surface's own pixels, so that GDI drawing
// (a BitBlt from a DIB section) converts into the surface's format, through its palette.
#include "ddraw/Surface.h"

#include "ddraw/Palette.h"
#include "ddraw/Settings.h"

namespace runtime::ddraw {

HRESULT Surface::GetDC(HDC* dc) {
    if (auto hr = InjectedFor("IDirectDrawSurface", "GetDC", dc)) return *hr;
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (IsPrimary() || IsZBuffer()) return DDERR_CANTCREATEDC;
    if (lost_) return DDERR_SURFACELOST;
    if (dc_) return DDERR_DCALREADYCREATED;
    if (locked_) return DDERR_SURFACEBUSY;
    FlushDraws();
    dcBuffer_ = GdiBuffer();
    dc_ = QuibCreateBufferDC(&dcBuffer_);
    if (!dc_) return DDERR_CANTCREATEDC;
    *dc = dc_;
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
    if (HRESULT hr = Injected("IDirectDrawSurface", "ReleaseDC")) return hr;
    if (!dc_) return DDERR_NODC;
    if (dc != dc_) return DDERR_INVALIDPARAMS;
    QuibDeleteBufferDC(dc_);
    dc_ = nullptr;
    textureStale_ = true;
    return DD_OK;
}

}  // namespace runtime::ddraw
