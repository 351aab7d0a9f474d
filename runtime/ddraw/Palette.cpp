/*
 * Keeps a fixed array of 256 colours, of which callers can read or write the first size_. Create
 * checks the flags and builds the object; GetEntries and SetEntries copy ranges out and in. Each
 * construction and each accepted SetEntries takes a fresh version number from one shared counter,
 * so comparing versions tells whether the colours may have changed.
 */
#include "ddraw/Palette.h"

#include <algorithm>

#include "ddraw/Settings.h"
#include "support/QueryInterface.h"

namespace runtime::ddraw {

namespace {

constexpr DWORD kSizeFlags = DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT | DDPCAPS_8BIT;
constexpr DWORD kKnownFlags = kSizeFlags | DDPCAPS_INITIALIZE | DDPCAPS_8BITENTRIES |
                              DDPCAPS_ALLOW256 | DDPCAPS_PRIMARYSURFACE;

unsigned long NextVersion() {
    static unsigned long counter = 0;
    return ++counter;
}

}  // namespace

Palette::Palette(DWORD caps, int size) : caps_(caps), size_(size) { Touch(); }

void Palette::Touch() { version_ = NextVersion(); }

HRESULT Palette::Create(DWORD flags, const PALETTEENTRY* entries, Palette** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (flags & ~kKnownFlags) return DDERR_INVALIDPARAMS;
    int size = 0;
    // A case matches only when exactly one size bit is set: 4BIT together with 8BIT matches none.
    switch (flags & kSizeFlags) {
    case DDPCAPS_1BIT: size = 2; break;
    case DDPCAPS_2BIT: size = 4; break;
    case DDPCAPS_4BIT: size = 16; break;
    case DDPCAPS_8BIT: size = 256; break;
    default: return DDERR_INVALIDPARAMS;  // none or more than one size
    }
    if ((flags & DDPCAPS_INITIALIZE) && !entries) return DDERR_INVALIDPARAMS;
    // DDPCAPS_INITIALIZE is only an instruction to Create, so it is dropped here and GetCaps does
    // not report it.
    auto* palette = new (std::nothrow) Palette(flags & ~DDPCAPS_INITIALIZE, size);
    if (!palette) return DDERR_OUTOFMEMORY;
    if (flags & DDPCAPS_INITIALIZE) std::copy(entries, entries + size, palette->entries_);
    *out = palette;
    return DD_OK;
}

HRESULT Palette::QueryInterface(REFIID riid, void** out) {
    return support::AnswerQuery(InjectedFor("IDirectDrawPalette", "QueryInterface", out),
                                DDERR_INVALIDPARAMS, riid, out,
                                support::Offer{static_cast<IDirectDrawPalette*>(this),
                                               {IID_IUnknown, IID_IDirectDrawPalette}});
}

HRESULT Palette::GetCaps(LPDWORD caps) {
    if (HRESULT hr = Injected("IDirectDrawPalette", "GetCaps")) return hr;
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = caps_;
    return DD_OK;
}

HRESULT Palette::GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) {
    if (HRESULT hr = Injected("IDirectDrawPalette", "GetEntries")) return hr;
    // Subtracting base rather than adding it to count avoids DWORD wraparound, and base is tested
    // first so the difference cannot go below zero. With 256 entries, base 250 and count 10 fail
    // because 10 > 6, while base 256 with count 0 passes.
    if (flags != 0 || !entries || base > static_cast<DWORD>(size_) ||
        count > static_cast<DWORD>(size_) - base) {
        return DDERR_INVALIDPARAMS;
    }
    std::copy(entries_ + base, entries_ + base + count, entries);
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) {
    if (HRESULT hr = Injected("IDirectDrawPalette", "SetEntries")) return hr;
    if (flags != 0 || !entries || start > static_cast<DWORD>(size_) ||
        count > static_cast<DWORD>(size_) - start) {
        return DDERR_INVALIDPARAMS;
    }
    std::copy(entries, entries + count, entries_ + start);
    Touch();
    return DD_OK;
}

}  // namespace runtime::ddraw
