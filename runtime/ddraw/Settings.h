// Driver settings for tests, read from the environment when the library loads (and again by the
// test hook QuibDDrawReloadSettings). Unset, the library is the plain software runtime.
//
//   QUIB_DDRAW_HW_DEVICES    "name:models:zdepths;..." hardware devices to report, in order.
//                            models: rgb, mono or rgb+mono; zdepths: 16, 24, 32 joined by '+',
//                            or none.
//   QUIB_DDRAW_TEXTURE_FORMATS  "pal8,rgb565,..." the texture formats offered, in this order.
//   QUIB_DDRAW_FAIL          "Method:N:code,..." the Nth call of a method fails with code;
//                            code "null": a call that hands out an object answers DD_OK
//                            without one (see support/FailPlan.h).
//   QUIB_DDRAW_LOSE          "primary[:N],zbuffer[:N]" surfaces of that kind are lost once,
//                            after N presentations (Blt onto the primary); N = 0 (the default)
//                            loses them as they are made.
//   QUIB_DDRAW_NO_MMX        1: the MMX device is neither reported nor created.
//   QUIB_DDRAW_VIDMEM        the video memory budget in bytes (K, M, G suffixes allowed).
//   QUIB_RASTER_THREADS      the threads that draw (1: the calling thread alone), at most the
//                            processors the process may run on; unset or 0, what each flush's
//                            work pays for.
#pragma once

#include <string>
#include <vector>

#include <ddraw.h>

#include "support/FailPlan.h"

namespace runtime::ddraw {

struct HardwareDevice {
    std::string name;
    DWORD colorModels = 0;    // D3DCOLOR_MONO | D3DCOLOR_RGB
    DWORD zBufferDepths = 0;  // DDBD_16 | DDBD_24 | DDBD_32
};

struct LossRule {
    bool enabled = false;
    unsigned long afterPresents = 0;
};

struct Settings {
    std::vector<HardwareDevice> hardwareDevices;
    bool customTextureFormats = false;
    std::vector<std::string> textureFormats;  // names, see Formats.h; valid when custom
    LossRule losePrimary;
    LossRule loseZBuffer;
    bool noMmx = false;
    unsigned long long videoMemory = 0;
    int rasterThreads = 0;  // 0: what each flush pays for
};

// The settings in force.
const Settings& CurrentSettings();
// The failure plan in force (counts calls, so it is not const).
support::FailPlan& Failures();
// Reads the environment again and restarts every counter that the settings drive.
void ReloadSettings();

// The first thing each method does: counts the call and returns the injected failure, if any.
inline HRESULT Injected(const char* iface, const char* method) {
    return Failures().Check(iface, method);
}

// The same for a method that hands out an object through out (see support::InjectedFor).
template <class T>
std::optional<HRESULT> InjectedFor(const char* iface, const char* method, T** out) {
    return support::InjectedFor(Failures(), iface, method, out);
}

}  // namespace runtime::ddraw
