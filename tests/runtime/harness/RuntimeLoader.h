// The two runtime libraries, loaded the way the viewer loads them (LoadLibraryA("ddraw.dll")
// from the module folder, which tests point at the build folder), with their entry points.
#pragma once

#include <d3drm.h>

namespace rt {

struct Runtime {
    HMODULE ddraw = nullptr;
    HMODULE d3drm = nullptr;
    LPDIRECTDRAWCREATE DirectDrawCreate = nullptr;
    LPDIRECTDRAWENUMERATEA DirectDrawEnumerateA = nullptr;
    LPDIRECT3DRMCREATE Direct3DRMCreate = nullptr;
    LPD3DRMCOLORGETRED ColorGetRed = nullptr;
    LPD3DRMCOLORGETGREEN ColorGetGreen = nullptr;
    LPD3DRMCOLORGETBLUE ColorGetBlue = nullptr;
    LPD3DRMCREATECOLORRGB CreateColorRGB = nullptr;
    long (*DDrawLiveObjects)() = nullptr;
    long (*D3DRMLiveObjects)() = nullptr;
    void (*DDrawReloadSettings)() = nullptr;
    void (*D3DRMReloadSettings)() = nullptr;
    void (*DDrawHoldFrames)(int held) = nullptr;

    bool Complete() const;
    long LiveObjects() const { return DDrawLiveObjects() + D3DRMLiveObjects(); }
};

// Loads both libraries once per process; later calls return the same. Check Complete().
const Runtime& LoadRuntime();

// Sets (value non-null) or clears an environment variable and makes both libraries read their
// settings again.
void SetSetting(const char* name, const char* value);
// Clears every QUIB_DDRAW_* and QUIB_D3DRM_* variable and reloads: the plain runtime.
void ClearSettings();

// While it lives, every frame a device submits stays in flight with nothing of it drawn until
// something waits for it: a reader that does not wait sees none of the frame, every time.
class HeldFrames {
public:
    HeldFrames() { LoadRuntime().DDrawHoldFrames(1); }
    ~HeldFrames() { LoadRuntime().DDrawHoldFrames(0); }
    HeldFrames(const HeldFrames&) = delete;
    HeldFrames& operator=(const HeldFrames&) = delete;
};

}  // namespace rt
