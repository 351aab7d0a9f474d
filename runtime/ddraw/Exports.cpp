// The entry points of libddraw.so, looked up by name, and the test hooks.
#include <cstdint>

#include <ddraw.h>

#include "ddraw/DirectDraw.h"
#include "ddraw/Settings.h"
#include "raster/Queue.h"
#include "support/ComObject.h"

using namespace runtime::ddraw;

QUIB_EXPORT HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* dd, IUnknown* outer) {
    if (auto hr = InjectedFor("ddraw", "DirectDrawCreate", dd)) return *hr;
    if (!dd) return DDERR_INVALIDPARAMS;
    *dd = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Null is the display driver, the only one; the small values 1 and 2 ask for hardware-only
    // or emulation-only operation, which here are the same thing.
    const auto special = reinterpret_cast<std::uintptr_t>(driver);
    if (driver && special != 1 && special != 2) return DDERR_INVALIDDIRECTDRAWGUID;
    DirectDraw* made = nullptr;
    HRESULT hr = DirectDraw::Create(&made);
    *dd = made;
    return hr;
}

QUIB_EXPORT HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
    if (HRESULT hr = Injected("ddraw", "DirectDrawEnumerateA")) return hr;
    if (!callback) return DDERR_INVALIDPARAMS;
    // The primary display is reported with a null GUID, as DirectDrawCreate's default.
    char description[] = "Primary Display Driver";
    char name[] = "display";
    callback(nullptr, description, name, context);
    return DD_OK;
}

// Test hooks: how many objects of this library are alive, re-reading the settings, and frames
// held in flight undrawn until something waits for them (raster::Queue::HoldSubmissions).
QUIB_EXPORT long QuibDDrawLiveObjects() { return runtime::support::LiveObjects(); }
QUIB_EXPORT void QuibDDrawReloadSettings() { ReloadSettings(); }
QUIB_EXPORT void QuibDDrawHoldFrames(int held) {
    runtime::raster::Queue::HoldSubmissions(held != 0);
}
