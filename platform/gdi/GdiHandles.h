// The one table of GDI objects behind every HDC, HBITMAP, HBRUSH, HPEN, HFONT and HPALETTE. The
// programs and both DirectX runtime libraries link the one platform library, so they all see
// this table. A handle carries a slot number and that slot's generation, so a handle kept after
// its object is deleted, or a value that was never a GDI handle, finds nothing instead of an
// object that happens to live there now.
#pragma once

#include <memory>

#include <wingdi.h>

namespace platform::gdi {

class GdiObject {
public:
    explicit GdiObject(DWORD type) : type_(type) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    DWORD Type() const { return type_; }  // OBJ_BITMAP, OBJ_DC, ...
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

private:
    DWORD type_;
    bool stock_ = false;
};

// Takes ownership and returns the new handle (never null).
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);

// The object behind a handle, or null for a stale, foreign or null handle.
GdiObject* FindObject(HGDIOBJ handle);

// Destroys the object and invalidates its handle; false when the handle is not live.
bool RemoveObject(HGDIOBJ handle);

// The live object of type T behind a handle, or null.
template <class T>
T* Find(const void* handle) {
    return dynamic_cast<T*>(FindObject(const_cast<void*>(handle)));
}

template <class H>
H ToHandle(HGDIOBJ handle) {
    return reinterpret_cast<H>(handle);
}

// Number of live objects, stock objects included (for tests that check nothing leaks).
int LiveObjectCount();

}  // namespace platform::gdi
