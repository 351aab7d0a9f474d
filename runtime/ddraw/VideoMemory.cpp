#include "VideoMemory.h"

namespace quib::ddraw::VideoMemory {

namespace {
// Plain integers: constant-initialised, so the settings may set them during start-up.
std::uint64_t g_budget = 0;
std::uint64_t g_used = 0;
}  // namespace

void SetBudget(std::uint64_t bytes) { g_budget = bytes; }
std::uint64_t Budget() { return g_budget; }
std::uint64_t Used() { return g_used; }

bool Reserve(std::uint64_t bytes) {
    if (g_used > g_budget || bytes > g_budget - g_used) return false;
    g_used += bytes;
    return true;
}

void Give(std::uint64_t bytes) { g_used = bytes > g_used ? 0 : g_used - bytes; }

}  // namespace quib::ddraw::VideoMemory
