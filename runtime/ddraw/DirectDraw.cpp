/*
 * Makes clippers, palettes and surfaces, reports capabilities and accepts the cooperative level.
 * SetCooperativeLevel has to succeed before CreatePalette or CreateSurface will work, since both
 * test the flag it sets; CreateClipper and GetCaps do not. The creating methods clear the caller's
 * pointer once it is known to be non-null, then pass on what the class's own Create made along
 * with its result. The capabilities are worked out anew at each GetCaps from the video memory
 * figures and the reported devices.
 */
#include "ddraw/DirectDraw.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <windows.h>

#include "ddraw/Clipper.h"
#include "ddraw/DeviceCatalog.h"
#include "ddraw/Palette.h"
#include "ddraw/Settings.h"
#include "ddraw/Surface.h"
#include "ddraw/VideoMemory.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

namespace {

constexpr const char* kIface = "IDirectDraw";

// Both descriptions share the same blitting, palette and Z-buffer part. The driver's adds video
// memory, and 3D only when a hardware device is reported; the emulation's offers textures and 3D
// surfaces in system memory regardless.
void FillCaps(DDCAPS& caps, bool driver) {
    std::memset(&caps, 0, sizeof(caps));
    // The memset also wiped the size that GetCaps had checked, so it is put back.
    caps.dwSize = sizeof(DDCAPS);
    caps.dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_PALETTE;
    caps.dwPalCaps = DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT | DDPCAPS_8BIT;
    caps.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_ZBUFFER;
    caps.dwZBufferBitDepths = DDBD_16 | DDBD_24 | DDBD_32;
    if (driver) {
        caps.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        // The amounts are 64-bit but the fields hold 32 bits, so larger values are capped instead
        // of losing their high bits: a budget of 6 GiB with 1 GiB used reports 0xFFFFFFFF for both
        // total and free.
        std::uint64_t budget = VideoMemoryBudget(), used = VideoMemoryUsed();
        caps.dwVidMemTotal = static_cast<DWORD>(std::min<std::uint64_t>(budget, 0xFFFFFFFFu));
        // Use above the budget counts as nothing free; the unsigned subtraction would otherwise
        // wrap to a huge amount.
        caps.dwVidMemFree = static_cast<DWORD>(
            std::min<std::uint64_t>(budget > used ? budget - used : 0, 0xFFFFFFFFu));
        // A reported hardware device makes the driver a 3D, texturing one.
        if (HasHardwareDevice()) {
            caps.dwCaps |= DDCAPS_3D;
            caps.ddsCaps.dwCaps |= DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE;
        }
    } else {
        caps.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE;
    }
}

}  // namespace

HRESULT DirectDraw::Create(DirectDraw** out) {
    *out = new (std::nothrow) DirectDraw();
    return *out ? DD_OK : DDERR_OUTOFMEMORY;
}

// The two interfaces are separate bases with different addresses, hence the casts. IUnknown is
// answered with the IDirectDraw one whichever interface was asked, as COM identity requires.
HRESULT DirectDraw::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(
        InjectedFor(kIface, "QueryInterface", out), DDERR_INVALIDPARAMS, riid, out,
        support::Offer{static_cast<IDirectDraw*>(this), {IID_IUnknown, IID_IDirectDraw}},
        support::Offer{static_cast<IDirect3D2*>(this), {IID_IDirect3D2}});
}

HRESULT DirectDraw::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) {
    if (auto hr = InjectedFor(kIface, "CreateClipper", clipper)) return *hr;
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    Clipper* made = nullptr;
    HRESULT hr = Clipper::Create(flags, &made);
    *clipper = made;
    return hr;
}

HRESULT DirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) {
    if (auto hr = InjectedFor(kIface, "CreatePalette", palette)) return *hr;
    if (!palette) return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!cooperative_) return DDERR_NOCOOPERATIVELEVELSET;
    Palette* made = nullptr;
    HRESULT hr = Palette::Create(flags, entries, &made);
    *palette = made;
    return hr;
}

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                  IUnknown* outer) {
    if (auto hr = InjectedFor(kIface, "CreateSurface", surface)) return *hr;
    if (!desc || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // This check comes after the pointer is cleared, so a description of the wrong size leaves a
    // null surface, while a null description leaves the caller's pointer untouched.
    if (desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!cooperative_) return DDERR_NOCOOPERATIVELEVELSET;
    Surface* made = nullptr;
    HRESULT hr = Surface::Create(this, *desc, &made);
    *surface = made;
    return hr;
}

HRESULT DirectDraw::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) {
    if (HRESULT hr = Injected(kIface, "GetCaps")) return hr;
    if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
    // Both sizes are checked before either structure is filled, so one bad size leaves both as
    // they were.
    if ((driverCaps && driverCaps->dwSize != sizeof(DDCAPS)) ||
        (emulationCaps && emulationCaps->dwSize != sizeof(DDCAPS))) {
        return DDERR_INVALIDPARAMS;
    }
    if (driverCaps) FillCaps(*driverCaps, true);
    if (emulationCaps) FillCaps(*emulationCaps, false);
    return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    if (HRESULT hr = Injected(kIface, "SetCooperativeLevel")) return hr;
    constexpr DWORD kKnown = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES |
                             DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    if (flags & ~kKnown) return DDERR_INVALIDPARAMS;
    const bool normal = flags & DDSCL_NORMAL;
    const bool exclusive = flags & (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX);
    // Equal means neither or both: DDSCL_NOWINDOWCHANGES alone gives false and false, DDSCL_NORMAL
    // with DDSCL_FULLSCREEN gives true and true, and both are refused.
    if (normal == exclusive) return DDERR_INVALIDPARAMS;  // exactly one of the two kinds
    // A null window is accepted; the handle is only checked, not kept.
    if (window && !IsWindow(window)) return DDERR_INVALIDPARAMS;
    // Only windowed operation is offered.
    if (exclusive) return DDERR_NOEXCLUSIVEMODE;
    // Nothing here resets the flag, so a later call that fails leaves an earlier success in force.
    cooperative_ = true;
    return DD_OK;
}

}  // namespace runtime::ddraw
