/*
 * Keeps one running total of reserved bytes, shared by all reservations, that grows when a
 * reservation succeeds and shrinks when it is reassigned, reserved again or destroyed.
 */
#include "ddraw/VideoMemory.h"

#include <utility>

namespace runtime::ddraw {

namespace {
// Plain integers: constant-initialised, so the settings may set them during start-up.
std::uint64_t g_budget = 0;
std::uint64_t g_used = 0;

void Give(std::uint64_t bytes) { g_used = bytes > g_used ? 0 : g_used - bytes; }
}  // namespace

void SetVideoMemoryBudget(std::uint64_t bytes) { g_budget = bytes; }
std::uint64_t VideoMemoryBudget() { return g_budget; }
std::uint64_t VideoMemoryUsed() { return g_used; }

VideoMemoryReservation& VideoMemoryReservation::operator=(VideoMemoryReservation&& other) noexcept {
    if (this != &other) {
        Give(bytes_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

VideoMemoryReservation::~VideoMemoryReservation() { Give(bytes_); }

bool VideoMemoryReservation::Reserve(std::uint64_t bytes) {
    Give(std::exchange(bytes_, 0));
    // Subtracting avoids the wrap that g_used + bytes could have; the first test covers a budget
    // lowered below what is in use.
    if (g_used > g_budget || bytes > g_budget - g_used) return false;
    g_used += bytes;
    bytes_ = bytes;
    return true;
}

}  // namespace runtime::ddraw
