// The reference path ("RGB Emulation"): one pixel at a time, every step from PixelMath.h.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Draws the pixels of the triangle that lie within area (a part of its box).
void RasterScalar(const DrawCtx& c, const TriSetup& t, const Box& area);

}  // namespace runtime::raster::detail
