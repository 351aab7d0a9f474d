#include "ddraw/BandCopy.h"

#include "raster/Threads.h"

namespace runtime::ddraw {

namespace {
// GDI's bands are a quarter of a megabyte: fewer than this many are copied here at once.
constexpr int kBandsToShare = 8;
}  // namespace

void CopyBands(void*, int bands, QuibCopyBand band, void* job) {
    if (bands < kBandsToShare) {
        for (int i = 0; i < bands; ++i) band(job, i);
        return;
    }
    raster::ParallelFor(bands, band, job);
}

}  // namespace runtime::ddraw
