// Drawing a tile: what its row's binning gave it, in recorded order, each cut to the tile.
#pragma once

#include <atomic>

#include "raster/Queue.h"
#include "raster/Recording.h"

namespace runtime::raster::detail {

// The recording's draw contexts copied into work, to draw tiles with (once a flush). Throws
// std::bad_alloc when memory for them cannot be had.
void PrepareContexts(const Recording& r, RowWork& work);

// Carries out, in order, everything binned into tile tx of row `row` (SetupRow's work), in the
// work's own copy of the tile, which it then writes to the target, and to present's destination
// where its area covers the tile. Its depth is not written when depthDead is set by then (no one
// can read it before it is cleared). Needs no memory.
void DrawTile(const Recording& r, RowWork& work, int row, int tx,
              const PresentCopy* present = nullptr, const std::atomic<bool>* depthDead = nullptr);

// Copies what present's area holds of row `row` of tiles from the target to its destination.
void CopyRow(const Recording& r, const PresentCopy& present, int row);

// Carries out the part `area` of a clear, in the target's memory.
void CarryOutClear(const Recording& r, const ClearRec& clear, const Box& area);

}  // namespace runtime::raster::detail
