// The vector pixel loops in eight AVX2 lanes; only for processors that have AVX2.
#pragma once

#include "raster/Kernels.h"
#include "raster/Setup.h"

namespace runtime::raster::detail {

// Draws the pixels of the triangle that lie within area (a part of its box).
void RasterAvx2(const DrawCtx& c, const TriSetup& t, const Box& area);
// The loops' classification of one block row (Kernels.h).
BlockRow BlockRowAvx2(const TriSetup& t, const Box& area, int y, int rows);

}  // namespace runtime::raster::detail
