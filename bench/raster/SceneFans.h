// The viewer's frame as the rasterizer sees it: the fans of the floor, the cylinder's wall and
// its lid from the starting camera, in the order the viewer draws them (texture mode 0).
#pragma once

#include <vector>

#include "Raster.h"

namespace rasterbench {

struct Fan {
    raster::TLVertex v[4];
    int count;
};

std::vector<Fan> BuildSceneFans(int width, int height);

// The render states the viewer's frame sets, over the device's defaults.
raster::RenderState SceneState(const raster::Texture* texture);

}  // namespace rasterbench
