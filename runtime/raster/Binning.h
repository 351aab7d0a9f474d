// Set-up and binning: primitives into triangles, each set up and either drawn at once (one
// thread) or binned into the tiles of a row of tiles (one thread's share of a flush).
#pragma once

#include "raster/Recording.h"

namespace runtime::raster::detail {

// Lists every draw and clear in the rows of tiles it may touch (Recording::rowDraws): from
// its vertices' extent, cut to its clip, so that a row's list holds all that can draw in it.
void ListRows(Recording& r);

// Sets up the triangles and clears of row `row` into work and bins them by tile.
void SetupRow(const Recording& r, int row, RowWork& work);

// Whether some pixel centre of tile (tx, ty) may lie inside the triangle.
bool TouchesTile(const TriSetup& t, int tx, int ty);

// Carries out the whole recording on the calling thread, each triangle and clear whole and in
// recorded order, with no binning: what one thread does. Needs no memory.
void DrawDirect(const Recording& r);
// The same for what touches one row of tiles, cut to the row: a row whose bins could not be had.
void DrawRowDirect(const Recording& r, int row);

}  // namespace runtime::raster::detail
