// The pixel loops a path draws with.
#pragma once

#include "raster/Setup.h"

namespace runtime::raster::detail {

// Scalar: the reference; Sse2; Avx2 and Simd: AVX2 where the processor has it, else SSE2.
RasterFn SelectRaster(Path path);

}  // namespace runtime::raster::detail
