// The viewer's first frame as the rasterizer sees it: the scene library's fans as the rasterizer's
// vertices (the render states the frame sets are the raster tests' ViewerState).
#pragma once

#include <vector>

#include "raster/Raster.h"

namespace rasterbench {

struct Fan {
    runtime::raster::TLVertex v[4];
    int count;
    int texture;  // 0..3
};

std::vector<Fan> BuildSceneFans(int width, int height);

}  // namespace rasterbench
