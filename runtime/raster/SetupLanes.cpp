#include "raster/SetupLanes.h"

namespace runtime::raster::detail {

namespace {

// xo and yo times 16, less a vertex coordinate, must fit in 32 bits.
constexpr int kLaneClipLimit = 1 << 22;

}  // namespace

void SelectSetupLanes(Path path, DrawCtx& c) {
    c.setupLanes = nullptr;
    c.lanes = 0;
    if (path == Path::Scalar || c.clipR > kLaneClipLimit || c.clipB > kLaneClipLimit) return;
    if (path != Path::Sse2 && HasAvx2()) {
        c.setupLanes = SetupLanesAvx2;
        c.lanes = 8;
    } else {
        c.setupLanes = SetupLanesSse2;
        c.lanes = 4;
    }
}

}  // namespace runtime::raster::detail
