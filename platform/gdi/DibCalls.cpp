// Making DIB sections and reading and changing their colour tables.
#include <algorithm>

#include "gdi/DeviceContext.h"
#include "gdi/DibSection.h"
#include "gdi/PixelFormat.h"

namespace {

// The DIB section selected into a memory DC (not the stock one a new DC holds).
platform::gdi::DibSection* SelectedDib(HDC hdc) {
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || dc->Kind() != platform::gdi::DcKind::Memory) return nullptr;
    auto* dib = platform::gdi::Find<platform::gdi::DibSection>(dc->Bitmap());
    return dib && !dib->IsStock() ? dib : nullptr;
}

}  // namespace

extern "C" {

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section,
                         DWORD) {
    if (bits) *bits = nullptr;
    if (section) return nullptr;  // pixels in a file mapping: not offered
    platform::PixelBuffer target;
    if (hdc) {
        platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
        if (!dc || !dc->Target(target)) return nullptr;
    }
    if (usage == DIB_PAL_COLORS && !target.palette) return nullptr;
    platform::gdi::DibShape shape;
    if (!platform::gdi::ShapeFromInfo(info, usage, target.palette,
                                      platform::gdi::UsablePaletteSize(target), shape))
        return nullptr;
    auto dib = platform::gdi::DibSection::Create(std::move(shape));
    if (!dib) return nullptr;
    if (bits) *bits = dib->Bits();
    return platform::gdi::ToHandle<HBITMAP>(platform::gdi::AddObject(std::move(dib)));
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    if (platform::gdi::DibSection* dib = SelectedDib(hdc))
        return dib->GetColors(start, count, colors);
    // A driver's palettized surface answers with the palette it shows.
    platform::gdi::DeviceContext* dc = platform::gdi::FindDc(hdc);
    platform::PixelBuffer target;
    if (!colors || !dc || dc->Kind() != platform::gdi::DcKind::Buffer || !dc->Target(target))
        return 0;
    UINT size = static_cast<UINT>(platform::gdi::UsablePaletteSize(target));
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) {
        const PALETTEENTRY& e = target.palette[start + i];
        colors[i] = {e.peBlue, e.peGreen, e.peRed, 0};
    }
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    platform::gdi::DibSection* dib = SelectedDib(hdc);
    return dib ? dib->SetColors(start, count, colors) : 0;
}

}  // extern "C"
