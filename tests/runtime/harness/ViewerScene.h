// The viewer's frame as the runtime sees it: the 1961 fans of the floor, the cylinder's wall and
// its lid, projected from the camera the viewer starts with (the fourth reference pose), with
// each texture's reference-view coordinates, in the order and texture assignment (mode 0) the
// frame draws them.
#pragma once

#include <vector>

#include <d3dtypes.h>

namespace rt {

struct Fan {
    int texture;  // 0..3
    int count;    // 3 or 4
    D3DTLVERTEX v[4];
};

// All fans for a client area of width x height, grouped by texture 0..3.
std::vector<Fan> ViewerFans(int width, int height);

}  // namespace rt
