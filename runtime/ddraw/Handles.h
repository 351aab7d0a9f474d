// Handles of textures and materials: small numbers a device resolves at draw time. An object
// keeps its handle for life; once it is gone the handle resolves to nothing.
#pragma once

#include <vector>

#include <wintypes.h>

#include "support/WithMemory.h"

namespace runtime::ddraw {

template <class T>
class HandleTable {
public:
    // The new handle; 0 (no handle) when memory for it cannot be had.
    DWORD Add(T* object) noexcept {
        if (!support::WithMemory([&] { slots_.push_back(object); })) return 0;
        return static_cast<DWORD>(slots_.size());
    }
    void Remove(DWORD handle) {
        if (handle >= 1 && handle <= slots_.size()) slots_[handle - 1] = nullptr;
    }
    T* Find(DWORD handle) const {
        return handle >= 1 && handle <= slots_.size() ? slots_[handle - 1] : nullptr;
    }

private:
    std::vector<T*> slots_;
};

class Surface;
class Material;
HandleTable<Surface>& TextureHandles();
HandleTable<Material>& MaterialHandles();

}  // namespace runtime::ddraw
