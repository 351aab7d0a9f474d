// A DirectDraw palette: 2, 4, 16 or 256 entries that palettized surfaces show their indices
// through.
#pragma once

#include <ddraw.h>

#include "support/ComObject.h"

namespace runtime::ddraw {

class Palette final : public IDirectDrawPalette, support::ComObject {
public:
    // flags: exactly one of DDPCAPS_1BIT, 2BIT, 4BIT, 8BIT, with DDPCAPS_INITIALIZE to copy
    // entries (which must then be given), DDPCAPS_8BITENTRIES, ALLOW256, PRIMARYSURFACE.
    static HRESULT Create(DWORD flags, const PALETTEENTRY* entries, Palette** out);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return AddRefImpl(); }
    ULONG Release() override { return ReleaseImpl(); }
    HRESULT GetCaps(LPDWORD caps) override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) override;

    // All 256 entries (those past Size() are black).
    const PALETTEENTRY* Entries() const { return entries_; }
    int Size() const { return size_; }
    // Changes whenever an entry does; unique across all palettes of the process.
    unsigned long Version() const { return version_; }

private:
    Palette(DWORD caps, int size);
    ~Palette() override = default;
    void Touch();

    PALETTEENTRY entries_[256] = {};
    DWORD caps_;
    int size_;
    unsigned long version_ = 0;
};

}  // namespace runtime::ddraw
