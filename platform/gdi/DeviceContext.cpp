/*
 * Puts device contexts behind handles, resolves those handles again and keeps the drawing state
 * that selection and the colour setters change. GetDC, CreateCompatibleDC and QuibCreateBufferDC
 * all end in AddDc, and the kind given there decides what later calls accept and where Target
 * finds the pixels. A memory DC and its bitmap name each other by handle, so SelectBitmap and the
 * destructor must keep both sides in step.
 */
#include "gdi/DeviceContext.h"

#include <memory>

#include <quibddi.h>

#include "gdi/DibSection.h"
#include "gdi/GdiObjects.h"
#include "gdi/PixelFormat.h"
#include "gdi/WindowLayer.h"

namespace platform::gdi {

// A new DC can draw at once: it starts with stock objects, and a memory DC also with the default
// bitmap. external is kept as a pointer, so the caller's buffer description must outlive a Buffer
// DC.
DeviceContext::DeviceContext(DcKind kind, HWND window, const platform::PixelBuffer* external)
    : GdiObject(kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC), kind_(kind), window_(window),
      external_(external) {
    state.brush = ToHandle<HBRUSH>(StockObject(WHITE_BRUSH));
    state.pen = ToHandle<HPEN>(StockObject(BLACK_PEN));
    state.font = ToHandle<HFONT>(StockObject(DEFAULT_GUI_FONT));
    if (kind_ == DcKind::Memory) bitmap_ = DefaultBitmap();
}

DeviceContext::~DeviceContext() {
    // The bitmap may be selected elsewhere or deleted once this DC is gone.
    if (auto* dib = Find<DibSection>(bitmap_); dib && !dib->IsStock())
        dib->SetSelectedInto(nullptr);
}

bool DeviceContext::Target(platform::PixelBuffer& out) const {
    out = {};
    switch (kind_) {
    case DcKind::Memory: {
        // Looked up by handle each time, so a bitmap that has been removed yields no pixels
        // instead of a dangling pointer.
        auto* dib = Find<DibSection>(bitmap_);
        if (!dib) return false;
        out = dib->View();
        // Leaves before the palette step below, so an indexed DIB keeps its own colour table even
        // when that table is empty.
        return true;
    }
    case DcKind::Buffer: out = *external_; break;
    case DcKind::Window:
        if (!platform::gdi::GetWindowClientBuffer(window_, out)) return false;
        break;
    case DcKind::Screen: out = platform::gdi::ScreenFormat(); break;
    }
    // Palettized memory that names no table shows the system palette, as the display does.
    if (IsIndexed(out) && out.bitsPerPixel > 0 && !out.palette) {
        // Only the copy in out gets the system palette; the caller's buffer description stays as
        // it was.
        out.palette = platform::gdi::SystemPalette();
        out.paletteSize = out.palette ? 256 : 0;
    }
    return true;
}

void DeviceContext::Changed(const RECT& area) const {
    if (kind_ == DcKind::Window) platform::gdi::WindowPixelsChanged(window_, area);
}

// Changes the handle only; the marks on the old and new bitmaps are SelectBitmap's work.
HBITMAP DeviceContext::SwapBitmap(HBITMAP bitmap) {
    HBITMAP previous = bitmap_;
    bitmap_ = bitmap;
    return previous;
}

namespace {

HDC AddDc(DcKind kind, HWND window, const platform::PixelBuffer* external) {
    return ToHandle<HDC>(AddObject(std::make_unique<DeviceContext>(kind, window, external)));
}

HGDIOBJ SelectBitmap(HDC hdc, DeviceContext& dc, HBITMAP bitmap) {
    auto* found = Find<DibSection>(bitmap);
    if (!found || dc.Kind() != DcKind::Memory) return nullptr;
    DibSection& dib = *found;
    // Must come before the check below, which would refuse a bitmap already marked as selected
    // into this same DC.
    if (dc.Bitmap() == bitmap) return bitmap;
    // A bitmap is drawn on through one DC at a time.
    if (!dib.IsStock() && dib.SelectedInto()) return nullptr;
    HBITMAP previous = dc.SwapBitmap(bitmap);
    if (auto* old = Find<DibSection>(previous); old && !old->IsStock())
        old->SetSelectedInto(nullptr);
    // Stock bitmaps are never marked, so many memory DCs can hold the same one at once.
    if (!dib.IsStock()) dib.SetSelectedInto(hdc);
    return previous;
}

// Relies on SelectObject having matched the object's type to the slot; the cast itself checks
// nothing.
template <class H>
HGDIOBJ Swap(H& slot, HGDIOBJ object) {
    HGDIOBJ previous = slot;
    slot = ToHandle<H>(object);
    return previous;
}

}  // namespace

}  // namespace platform::gdi

using platform::gdi::DcKind;
using platform::gdi::DeviceContext;

extern "C" {

HDC GetDC(HWND hWnd) {
    if (!hWnd) return platform::gdi::AddDc(DcKind::Screen, nullptr, nullptr);
    platform::PixelBuffer buffer;
    // Only tests that the window has a client buffer; the result is dropped because Target fetches
    // it again for each drawing call.
    if (!platform::gdi::GetWindowClientBuffer(hWnd, buffer)) return nullptr;
    return platform::gdi::AddDc(DcKind::Window, hWnd, nullptr);
}

int ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    // Memory and Buffer DCs are refused here and stay alive; DeleteDC takes those.
    if (!dc || (dc->Kind() != DcKind::Window && dc->Kind() != DcKind::Screen)) return 0;
    return platform::gdi::RemoveObject(hdc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC hdc) {
    // The source DC is only checked for validity; nothing is copied from it, and null is accepted.
    if (hdc && !platform::gdi::FindDc(hdc)) return nullptr;
    return platform::gdi::AddDc(DcKind::Memory, nullptr, nullptr);
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || (dc->Kind() != DcKind::Memory && dc->Kind() != DcKind::Buffer)) return FALSE;
    return platform::gdi::RemoveObject(hdc) ? TRUE : FALSE;
}

HDC QuibCreateBufferDC(const platform::PixelBuffer* buffer) {
    if (!buffer) return nullptr;
    return platform::gdi::AddDc(DcKind::Buffer, nullptr, buffer);
}

BOOL QuibDeleteBufferDC(HDC hdc) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc || dc->Kind() != DcKind::Buffer) return FALSE;
    return platform::gdi::RemoveObject(hdc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    platform::gdi::GdiObject* object = platform::gdi::FindObject(obj);
    if (!dc || !object) return nullptr;
    switch (object->Type()) {
    case OBJ_BITMAP:
        return platform::gdi::SelectBitmap(hdc, *dc, platform::gdi::ToHandle<HBITMAP>(obj));
    case OBJ_BRUSH: return platform::gdi::Swap(dc->state.brush, obj);
    case OBJ_PEN: return platform::gdi::Swap(dc->state.pen, obj);
    case OBJ_FONT: return platform::gdi::Swap(dc->state.font, obj);
    default: return nullptr;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->state.textColor;
    dc->state.textColor = color;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->state.bkColor;
    dc->state.bkColor = color;
    return previous;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = platform::gdi::FindDc(hdc);
    // 0 can stand for failure because neither valid mode has that value.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

}  // extern "C"
