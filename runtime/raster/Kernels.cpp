/*
 * Turns a path into function pointers, checking HasAvx2 before handing out any AVX2 loop.
 */
#include "raster/Kernels.h"

#include "raster/RasterAvx2.h"
#include "raster/RasterScalar.h"
#include "raster/RasterSse2.h"

namespace runtime::raster::detail {

RasterFn SelectRaster(Path path) {
    switch (path) {
    case Path::Scalar: return RasterScalar;
    case Path::Sse2: return RasterSse2;
    case Path::Simd:
    case Path::Avx2:
    default: return HasAvx2() ? RasterAvx2 : RasterSse2;
    }
}

// Scalar is treated like Simd here: AVX2 where available, else SSE2.
BlockRowFn SelectBlockRow(Path path) {
    return path == Path::Sse2 || !HasAvx2() ? BlockRowSse2 : BlockRowAvx2;
}

}  // namespace runtime::raster::detail
