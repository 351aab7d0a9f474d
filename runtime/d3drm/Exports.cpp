// The entry points of libd3drm.so, looked up by name, and the test hooks.
#include <cmath>
#include <new>

#include <d3drm.h>

#include "d3drm/RetainedMode.h"
#include "d3drm/Settings.h"
#include "support/ComObject.h"

using namespace runtime::d3drm;

namespace {

DWORD Channel(D3DVALUE v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<DWORD>(std::lround(v * 255.0f));
}

}  // namespace

QUIB_EXPORT HRESULT Direct3DRMCreate(LPDIRECT3DRM* d3drm) {
    if (auto hr = InjectedFor("d3drm", "Direct3DRMCreate", d3drm)) return *hr;
    if (!d3drm) return D3DRMERR_BADVALUE;
    *d3drm = new (std::nothrow) RetainedMode();
    return *d3drm ? D3DRM_OK : D3DRMERR_BADALLOC;
}

QUIB_EXPORT D3DVALUE D3DRMColorGetRed(D3DCOLOR color) { return RGBA_GETRED(color) / 255.0f; }
QUIB_EXPORT D3DVALUE D3DRMColorGetGreen(D3DCOLOR color) { return RGBA_GETGREEN(color) / 255.0f; }
QUIB_EXPORT D3DVALUE D3DRMColorGetBlue(D3DCOLOR color) { return RGBA_GETBLUE(color) / 255.0f; }

// Each channel clamped to 0..1; the colour is opaque.
QUIB_EXPORT D3DCOLOR D3DRMCreateColorRGB(D3DVALUE red, D3DVALUE green, D3DVALUE blue) {
    return 0xFF000000u | (Channel(red) << 16) | (Channel(green) << 8) | Channel(blue);
}

// Test hooks: how many objects of this library are alive, and re-reading the settings.
QUIB_EXPORT long QuibD3DRMLiveObjects() { return runtime::support::LiveObjects(); }
QUIB_EXPORT void QuibD3DRMReloadSettings() { ReloadSettings(); }
