// The test program's own operator new, which can be told to fail: from the Nth allocation that
// the DirectX runtime's libraries make (or that any thread but the main one makes) on, every such
// allocation throws std::bad_alloc (or gives null to a nothrow new), as when memory runs out.
// The test's own allocations, and the platform's, go on as usual.
#pragma once

#include <cstdint>

namespace rt {

enum class FailWhich {
    Runtime,      // made by code of libddraw.so or libd3drm.so, on any thread
    OtherThreads  // made on any thread but the one that armed the failure
};

// Arms the failure: the from-th such allocation (counted from 1) and all later ones fail.
void FailAllocations(FailWhich which, std::uint64_t from);
// Disarms it; how many such allocations were asked for while it was armed.
std::uint64_t StopFailingAllocations();

}  // namespace rt
