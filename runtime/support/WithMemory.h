// What the runtime does when memory cannot be had: the COM method that needed it answers its
// library's out-of-memory code (DDERR_OUTOFMEMORY, D3DRMERR_BADALLOC). No exception may leave a
// COM method, so each piece of work that allocates (a container growing, a string copied, an
// object whose constructor allocates) runs through here.
#pragma once

#include <new>

namespace runtime::support {

// Runs work; false when it ran out of memory (std::bad_alloc), which it must leave nothing
// half-done behind: the containers' own strong guarantee, or work that only fills locals.
template <class Work>
bool WithMemory(Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace runtime::support
