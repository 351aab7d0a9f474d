// The video memory budget: what surfaces placed in video memory may take between them. The
// screen itself is not counted.
#pragma once

#include <cstdint>

namespace runtime::ddraw {

void SetVideoMemoryBudget(std::uint64_t bytes);
std::uint64_t VideoMemoryBudget();
std::uint64_t VideoMemoryUsed();
// Takes bytes from the budget; false (nothing taken) when they do not fit.
bool ReserveVideoMemory(std::uint64_t bytes);
void GiveVideoMemory(std::uint64_t bytes);

}  // namespace runtime::ddraw
