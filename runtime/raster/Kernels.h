// The pixel loops a path draws with.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Scalar: the reference; Sse2; Avx2 and Simd: AVX2 where the processor has it, else SSE2.
RasterFn SelectRaster(Path path);

// How the vector loops classify the blocks of one block row (rows y .. y + rows - 1 of area, at
// most as many rows as a group has lanes): the groups of lanes pixels from gx0 (area.x0 rounded
// down to the grid of lanes) on; blocks first .. last are not empty (all pixels outside one
// edge), fullFirst .. fullLast are fully covered and wholly inside the area; none where first
// > last. For tests of the classification against each pixel's coverage.
struct BlockRow {
    int lanes, gx0, first, last, fullFirst, fullLast;
};
using BlockRowFn = BlockRow (*)(const TriSetup& t, const Box& area, int y, int rows);
// Sse2, or Avx2 where the processor has it.
BlockRowFn SelectBlockRow(Path path);

}  // namespace runtime::raster::detail
