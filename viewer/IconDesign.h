// The application icon's design at any size: a red cylinder with a grey lid standing on a green
// floor grid, as the 32 x 32 picture of the icon resource shows it, drawn from shapes so that the
// icon theme's larger pictures are the same icon, smooth at their size.
#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

// size * size pixels, rows top to bottom, each 0xAARRGGBB (transparent around the design).
std::vector<std::uint32_t> DrawIconDesign(int size);

}  // namespace viewer
