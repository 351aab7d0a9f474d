/*
 * Loads the DirectDraw and Retained Mode libraries once, looks up their entry points by name, and
 * passes them settings through environment variables. A failed load or lookup only leaves a null
 * in the one shared Runtime, so Complete() has to be checked before an entry point is called. The
 * setters change the environment first and call the reload entry points second, so that the
 * libraries read the new values.
 */
#include "RuntimeLoader.h"

#include <cstdlib>
#include <string>

#include <quibtest.h>
#include <windows.h>

namespace rt {

namespace {

template <class F>
void Resolve(HMODULE module, const char* name, F& out) {
    out = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                 : nullptr;
}

// ClearSettings unsets exactly these names, so a new setting has to be added here or it leaks into
// the next test.
const char* const kSettings[] = {
    "QUIB_DDRAW_HW_DEVICES", "QUIB_DDRAW_TEXTURE_FORMATS", "QUIB_DDRAW_FAIL",  "QUIB_D3DRM_FAIL",
    "QUIB_DDRAW_LOSE",       "QUIB_DDRAW_NO_MMX",          "QUIB_DDRAW_VIDMEM"};

}  // namespace

bool Runtime::Complete() const {
    return ddraw && d3drm && DirectDrawCreate && DirectDrawEnumerateA && Direct3DRMCreate &&
           ColorGetRed && ColorGetGreen && ColorGetBlue && CreateColorRGB && DDrawLiveObjects &&
           D3DRMLiveObjects && DDrawReloadSettings && D3DRMReloadSettings && DDrawHoldFrames;
}

const Runtime& LoadRuntime() {
    static const Runtime runtime = [] {
        Runtime r;
        QuibSetModuleDirectory(QUIB_RUNTIME_DIR);
        r.ddraw = LoadLibraryA("ddraw.dll");
        r.d3drm = LoadLibraryA("d3drm.dll");
        // Both loads have to stay between the two calls, as the build folder is set for them
        // alone.
        QuibSetModuleDirectory(nullptr);
        Resolve(r.ddraw, "DirectDrawCreate", r.DirectDrawCreate);
        Resolve(r.ddraw, "DirectDrawEnumerateA", r.DirectDrawEnumerateA);
        Resolve(r.d3drm, "Direct3DRMCreate", r.Direct3DRMCreate);
        Resolve(r.d3drm, "D3DRMColorGetRed", r.ColorGetRed);
        Resolve(r.d3drm, "D3DRMColorGetGreen", r.ColorGetGreen);
        Resolve(r.d3drm, "D3DRMColorGetBlue", r.ColorGetBlue);
        Resolve(r.d3drm, "D3DRMCreateColorRGB", r.CreateColorRGB);
        Resolve(r.ddraw, "QuibDDrawLiveObjects", r.DDrawLiveObjects);
        Resolve(r.d3drm, "QuibD3DRMLiveObjects", r.D3DRMLiveObjects);
        Resolve(r.ddraw, "QuibDDrawReloadSettings", r.DDrawReloadSettings);
        Resolve(r.d3drm, "QuibD3DRMReloadSettings", r.D3DRMReloadSettings);
        Resolve(r.ddraw, "QuibDDrawHoldFrames", r.DDrawHoldFrames);
        return r;
    }();
    return runtime;
}

void SetSetting(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
    const Runtime& r = LoadRuntime();
    // Either pointer may be null after a failed load; the variable is changed all the same.
    if (r.DDrawReloadSettings) r.DDrawReloadSettings();
    if (r.D3DRMReloadSettings) r.D3DRMReloadSettings();
}

void ClearSettings() {
    for (const char* name : kSettings) unsetenv(name);
    const Runtime& r = LoadRuntime();
    if (r.DDrawReloadSettings) r.DDrawReloadSettings();
    if (r.D3DRMReloadSettings) r.D3DRMReloadSettings();
}

}  // namespace rt
