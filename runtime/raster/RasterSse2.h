// The vector pixel loops in four SSE2 lanes.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Draws the pixels of the triangle that lie within area (a part of its box).
void RasterSse2(const DrawCtx& c, const TriSetup& t, const Box& area);

}  // namespace runtime::raster::detail
