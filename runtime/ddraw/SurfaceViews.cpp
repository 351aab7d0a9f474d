// How others see a surface's pixels: GDI's buffer, the rasterizer's target, both through the
// palette shown (the surface's own, else the screen's).
#include "ddraw/Surface.h"

#include <algorithm>
#include <cstring>

#include <windows.h>

#include "ddraw/Palette.h"
#include "raster/Texels.h"
#include "support/WithMemory.h"

namespace runtime::ddraw {

const PALETTEENTRY* Surface::ShownPalette(int& size) {
    if (palette_) {
        size = palette_->Size();
        return palette_->Entries();
    }
    HDC screen = ::GetDC(nullptr);
    if (screen) {
        GetSystemPaletteEntries(screen, 0, 256, screenPalette_);
        ::ReleaseDC(nullptr, screen);
    }
    size = 256;
    return screenPalette_;
}

namespace {

bool Black(const PALETTEENTRY& e) { return e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0; }

// The entries GDI need be shown: black ones at the end, after an earlier black one, can never
// be the nearest match (the first of equals is) and read as black when left out, as every
// index past the table does. A surface with no palette of its own on a screen without one
// shows 256 black entries, and matching each pixel of a picture against all of them made a
// palettized texture's set-up take most of a second.
int MatchedEntries(const PALETTEENTRY* entries, int size) {
    int firstBlack = -1, lastColour = -1;
    for (int i = 0; i < size; ++i) {
        if (!Black(entries[i]))
            lastColour = i;
        else if (firstBlack < 0)
            firstBlack = i;
    }
    return firstBlack < 0 ? size : std::max(firstBlack, lastColour) + 1;
}

}  // namespace

platform::PixelBuffer Surface::GdiBuffer() {
    platform::PixelBuffer b;
    b.top = memory_.get();
    b.width = width_;
    b.height = height_;
    b.pitch = pitch_;
    b.bitsPerPixel = StoredBits(format_);
    if (IsPalettized(format_)) {
        b.palette = ShownPalette(b.paletteSize);
        b.paletteSize = MatchedEntries(b.palette, b.paletteSize);
    } else {
        b.redMask = format_.dwRBitMask;
        b.greenMask = format_.dwGBitMask;
        b.blueMask = format_.dwBBitMask;
    }
    return b;
}

raster::PixelFormat Surface::CurrentRasterFormat(bool forWriting) {
    if (!palettized_) return plainFormat_;
    raster::PixelFormat f = plainFormat_;
    int size = 0;
    const PALETTEENTRY* entries = ShownPalette(size);
    // Rebuild the tables only when the palette shown has changed.
    bool changed = palette_ ? (rasterPaletteSource_ != palette_ ||
                               rasterPaletteVersion_ != palette_->Version())
                            : rasterPaletteSource_ != screenPalette_;
    std::uint32_t fresh[256] = {};
    for (int i = 0; i < size && i < 256; ++i) {
        fresh[i] = (std::uint32_t{entries[i].peRed} << 16) |
                   (std::uint32_t{entries[i].peGreen} << 8) | entries[i].peBlue;
    }
    if (!palette_ && std::memcmp(fresh, rasterPalette_, sizeof(fresh)) != 0) changed = true;
    if (changed) {
        // Pending draws into this surface use the tables as they are.
        FlushDraws();
        std::memcpy(rasterPalette_, fresh, sizeof(fresh));
        rasterPaletteSource_ = palette_ ? static_cast<const void*>(palette_) : screenPalette_;
        rasterPaletteVersion_ = palette_ ? palette_->Version() : 0;
        inverse_.clear();
    }
    // Only 8-bit targets use the inverse table; 4-bit writes search their 16 entries.
    if (forWriting && inverse_.empty() && StoredBits(format_) == 8 &&
        support::WithMemory([&] { inverse_.resize(32768); }))
        raster::BuildInverse(rasterPalette_, inverse_.data());
    f.palette = rasterPalette_;
    f.inverse = inverse_.empty() ? nullptr : inverse_.data();
    return f;
}

bool Surface::WritingTablesReady() const {
    return !palettized_ || StoredBits(format_) != 8 || !inverse_.empty();
}

raster::Target Surface::ColorTarget() {
    raster::Target t;
    t.color = memory_.get();
    t.pitch = pitch_;
    t.width = width_;
    t.height = height_;
    t.format = CurrentRasterFormat(true);
    t.clipLeft = 0;
    t.clipTop = 0;
    t.clipRight = width_;
    t.clipBottom = height_;
    return t;
}

}  // namespace runtime::ddraw
