// An icon image as plain 32-bit colour with alpha, for window icons and the desktop entry's
// picture.
#pragma once

#include <cstdint>
#include <vector>

#include <quibres.h>

namespace platform::backend::sdl {

// width * height pixels, rows top to bottom, each 0xAARRGGBB: opaque through the colour table,
// fully transparent where the mask is set.
std::vector<std::uint32_t> IconToArgb(const QuibIconImage& image);

}  // namespace platform::backend::sdl
