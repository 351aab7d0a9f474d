// The viewer's first frame as the runtime sees it: the 1961 fans of the floor, the cylinder's
// wall and its lid, from the scene library, as D3DTLVERTEX fans grouped by texture 0..3.
#pragma once

#include <vector>

#include <d3dtypes.h>

namespace rt {

struct Fan {
    int texture;  // 0..3
    int count;    // 3 or 4
    D3DTLVERTEX v[4];
};

// All fans of the first frame for a client area of width x height.
std::vector<Fan> ViewerFans(int width, int height);

}  // namespace rt
