// The vector pixel loops in four SSE2 lanes.
#pragma once

#include "raster/Kernels.h"
#include "raster/Setup.h"

namespace runtime::raster::detail {

// Draws the pixels of the triangle that lie within area (a part of its box).
void RasterSse2(const DrawCtx& c, const TriSetup& t, const Box& area);
// The loops' classification of one block row (Kernels.h).
BlockRow BlockRowSse2(const TriSetup& t, const Box& area, int y, int rows);

}  // namespace runtime::raster::detail
