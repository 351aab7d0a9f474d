#include "ddraw/VideoMemory.h"

namespace runtime::ddraw {

namespace {
// Plain integers: constant-initialised, so the settings may set them during start-up.
std::uint64_t g_budget = 0;
std::uint64_t g_used = 0;
}  // namespace

void SetVideoMemoryBudget(std::uint64_t bytes) { g_budget = bytes; }
std::uint64_t VideoMemoryBudget() { return g_budget; }
std::uint64_t VideoMemoryUsed() { return g_used; }

bool ReserveVideoMemory(std::uint64_t bytes) {
    if (g_used > g_budget || bytes > g_budget - g_used) return false;
    g_used += bytes;
    return true;
}

void GiveVideoMemory(std::uint64_t bytes) { g_used = bytes > g_used ? 0 : g_used - bytes; }

}  // namespace runtime::ddraw
