// Triangles reaching far beyond the target, cut down to the guard limit before set-up.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// A triangle that reaches beyond the guard limit, clipped to it: the polygon's vertices, to be
// set up as a fan. Returns how many there are (0 when nothing is left).
constexpr int kMaxGuardPolygon = 3 + 4;
int GuardClip(const DrawCtx& c, const TLVertex& a, const TLVertex& b, const TLVertex& d,
              PVert (&out)[kMaxGuardPolygon]);

}  // namespace runtime::raster::detail
