// A DIB section: a bitmap whose pixels lie in memory the bitmap object owns, in a layout the
// caller chose (1 to 32 bits per pixel, masks, colour table, rows top-down or bottom-up). Made by
// CreateDIBSection and LoadImage; drawn on once selected into a memory DC.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <quibpixels.h>

#include "gdi/GdiHandles.h"

namespace platform::gdi {

// Everything that fixes a DIB's layout, before any memory exists.
struct DibShape {
    int width = 0;
    int height = 0;  // positive
    bool topDown = false;
    int bitsPerPixel = 0;
    // 16 and 32 bits: the channel masks (BI_RGB's defaults filled in by the caller).
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    bool bitfields = false;           // masks given explicitly (BI_BITFIELDS)
    std::vector<RGBQUAD> colorTable;  // 8 bits or fewer; at most 2^bitsPerPixel entries
};

// True when 16/32-bit masks are each contiguous, non-zero, inside the pixel and disjoint.
bool MasksFit(const DibShape& shape);

// Bytes per row of a DIB: whole 32-bit words.
int DibStride(int width, int bitsPerPixel);

// Reads the layout a BITMAPINFO describes. A DIB_PAL_COLORS table holds 16-bit indices into
// palette (count entries), which turn into those entries' colours. False for anything this
// platform does not draw: compressed or core headers, unknown depths, non-contiguous or
// overlapping masks, sizes past the limits.
bool ShapeFromInfo(const BITMAPINFO* info, UINT usage, const PALETTEENTRY* palette, int count,
                   DibShape& shape);

class DibSection : public GdiObject {
public:
    // Null when the shape is invalid or too large. The pixels start zeroed.
    static std::unique_ptr<DibSection> Create(DibShape shape);

    const DibShape& Shape() const { return shape_; }
    int Stride() const { return stride_; }
    std::uint8_t* Bits() const {
        return bits_.get();
    }  // the lowest address: the bottom row
       // unless top-down
    platform::PixelBuffer View() const;

    // Colour table access as GetDIBColorTable / SetDIBColorTable count them.
    UINT GetColors(UINT start, UINT count, RGBQUAD* out) const;
    UINT SetColors(UINT start, UINT count, const RGBQUAD* in);

    void FillBitmap(BITMAP& out) const;
    void FillDibSection(DIBSECTION& out) const;

    HDC SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(HDC dc) { selectedInto_ = dc; }

private:
    explicit DibSection(DibShape shape);
    void RebuildPalette();

    DibShape shape_;
    int stride_ = 0;
    std::unique_ptr<std::uint8_t[]> bits_;
    std::vector<PALETTEENTRY> palette_;  // the colour table as the pixel buffer reads it
    HDC selectedInto_ = nullptr;
};

}  // namespace platform::gdi
