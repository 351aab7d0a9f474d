// The vector pixel loops in eight AVX2 lanes; only for processors that have AVX2.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Draws the pixels of the triangle that lie within area (a part of its box).
void RasterAvx2(const DrawCtx& c, const TriSetup& t, const Box& area);

}  // namespace runtime::raster::detail
