// The video memory budget: what surfaces placed in video memory may take between them. The
// screen itself is not counted.
#pragma once

#include <cstdint>

namespace quib::ddraw::VideoMemory {

void SetBudget(std::uint64_t bytes);
std::uint64_t Budget();
std::uint64_t Used();
// Takes bytes from the budget; false (nothing taken) when they do not fit.
bool Reserve(std::uint64_t bytes);
void Give(std::uint64_t bytes);

}  // namespace quib::ddraw::VideoMemory
