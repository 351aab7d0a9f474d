// The calls that work on any GDI object: deleting, describing, typing, and the stock objects.
#include <memory>

#include "gdi/DeviceContext.h"
#include "gdi/DibSection.h"
#include "gdi/GdiObjects.h"

extern "C" {

BOOL DeleteObject(HGDIOBJ obj) {
    platform::gdi::GdiObject* object = platform::gdi::FindObject(obj);
    if (!object) return FALSE;
    if (object->IsStock()) return TRUE;  // shared by everyone: never really deleted
    if (dynamic_cast<platform::gdi::DeviceContext*>(object)) return FALSE;  // DeleteDC / ReleaseDC
    // A bitmap selected into a DC is still being drawn on.
    if (auto* dib = dynamic_cast<platform::gdi::DibSection*>(object); dib && dib->SelectedInto())
        return FALSE;
    return platform::gdi::RemoveObject(obj) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
    auto* dib = platform::gdi::Find<platform::gdi::DibSection>(obj);
    if (!dib) return 0;
    if (!out) return sizeof(BITMAP);
    if (size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION section;
        dib->FillDibSection(section);
        std::memcpy(out, &section, sizeof section);
        return sizeof(DIBSECTION);
    }
    if (size >= static_cast<int>(sizeof(BITMAP))) {
        BITMAP bitmap;
        dib->FillBitmap(bitmap);
        std::memcpy(out, &bitmap, sizeof bitmap);
        return sizeof(BITMAP);
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ obj) {
    platform::gdi::GdiObject* object = platform::gdi::FindObject(obj);
    return object ? object->Type() : 0;
}

HGDIOBJ GetStockObject(int index) { return platform::gdi::StockObject(index); }

HBRUSH CreateSolidBrush(COLORREF color) {
    return platform::gdi::ToHandle<HBRUSH>(
        platform::gdi::AddObject(std::make_unique<platform::gdi::Brush>(color & 0xFFFFFF)));
}

}  // extern "C"
