/*
 * Replaces the program's global operator new and delete, so that chosen allocations can be
 * refused. The forms of new pass their caller's return address to Allocate, which asks ShouldFail
 * before it turns to the C heap. Arming and disarming go through shared atomics that allocating
 * threads read without a lock; the code ranges are gathered when the failure is armed, and each
 * allocation's caller is looked up in them.
 */
#include "FailingNew.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>
#include <pthread.h>

namespace rt {

namespace {

std::atomic<int> g_which{-1};  // -1: off
std::atomic<std::uint64_t> g_from{0}, g_seen{0};
pthread_t g_armer;

// The address ranges of the runtime libraries' code, found when the failure is armed.
struct Range {
    std::uintptr_t begin, end;
};
// A fixed array, so filling it never re-enters operator new; segments past the sixteenth are
// dropped.
Range g_ranges[16];
std::atomic<int> g_rangeCount{0};

bool EndsWith(const char* text, const char* tail) {
    const std::size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && std::strcmp(text + n - m, tail) == 0;
}

int CollectRanges(dl_phdr_info* info, std::size_t, void*) {
    // The slash makes the whole file name count: "/x/libddraw.so" matches, "/x/mylibddraw.so" does
    // not.
    if (!info->dlpi_name ||
        !(EndsWith(info->dlpi_name, "/libddraw.so") || EndsWith(info->dlpi_name, "/libd3drm.so")))
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        const int n = g_rangeCount.load(std::memory_order_relaxed);
        if (p.p_type != PT_LOAD || !(p.p_flags & PF_X) || n == 16) continue;
        // Segment addresses are relative to where the library was loaded; the end is exclusive.
        g_ranges[n] = {info->dlpi_addr + p.p_vaddr, info->dlpi_addr + p.p_vaddr + p.p_memsz};
        g_rangeCount.store(n + 1, std::memory_order_relaxed);
    }
    return 0;
}

bool FromRuntime(const void* caller) {
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0, n = g_rangeCount.load(std::memory_order_relaxed); i < n; ++i)
        if (at >= g_ranges[i].begin && at < g_ranges[i].end) return true;
    return false;
}

bool ShouldFail(const void* caller) {
    const int which = g_which.load(std::memory_order_acquire);
    if (which < 0) return false;
    // True for an allocation that is not a target: it passes and is not counted.
    if (which == static_cast<int>(FailWhich::Runtime) ? !FromRuntime(caller)
                                                      : pthread_equal(pthread_self(), g_armer))
        return false;
    // fetch_add gives the old count, hence the + 1: with g_from 3, the first two pass and the
    // third and later ones fail.
    return g_seen.fetch_add(1, std::memory_order_relaxed) + 1 >= g_from.load();
}

void* Allocate(std::size_t size, std::size_t alignment, const void* caller, bool nothrow) {
    void* p = nullptr;
    if (!ShouldFail(caller)) {
        // malloc(0) may return null, which would be taken for a failure below.
        if (size == 0) size = 1;
        // The forms without an alignment pass 0 and come here. aligned_alloc gets a size rounded
        // up to a multiple of the alignment: 100 bytes at 64 become 128.
        if (alignment <= alignof(std::max_align_t))
            p = std::malloc(size);
        else
            p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}

}  // namespace

void FailAllocations(FailWhich which, std::uint64_t from) {
    // The libraries must be loaded by now: once any range is found, the search is not repeated.
    if (g_rangeCount.load() == 0) dl_iterate_phdr(&CollectRanges, nullptr);
    g_armer = pthread_self();
    g_seen.store(0);
    g_from.store(from);
    // Stored last, with release: a thread that reads it with acquire in ShouldFail also sees the
    // armer, the count and the threshold set above.
    g_which.store(static_cast<int>(which), std::memory_order_release);
}

std::uint64_t StopFailingAllocations() {
    g_which.store(-1, std::memory_order_release);
    // The count includes refused allocations and stays until the next arming; below the armed
    // number, nothing was refused.
    return g_seen.load();
}

}  // namespace rt

// The caller is the code that asked, one frame up: inlined containers' code lies in the library
// whose template instances they are.
#define QUIB_CALLER __builtin_return_address(0)

void* operator new(std::size_t n) { return rt::Allocate(n, 0, QUIB_CALLER, false); }
void* operator new[](std::size_t n) { return rt::Allocate(n, 0, QUIB_CALLER, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return rt::Allocate(n, 0, QUIB_CALLER, true);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return rt::Allocate(n, 0, QUIB_CALLER, true);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return rt::Allocate(n, static_cast<std::size_t>(a), QUIB_CALLER, false);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return rt::Allocate(n, static_cast<std::size_t>(a), QUIB_CALLER, false);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return rt::Allocate(n, static_cast<std::size_t>(a), QUIB_CALLER, true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return rt::Allocate(n, static_cast<std::size_t>(a), QUIB_CALLER, true);
}
// free takes memory from both malloc and aligned_alloc, so the forms of delete can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
