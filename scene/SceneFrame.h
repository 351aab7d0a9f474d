// A whole frame of the scene as vertex data, for the programs that draw the viewer's scene
// without the viewer: the tests of the runtime and the benchmarks.
#pragma once

#include <vector>

#include "scene/ReferenceViews.h"

namespace scene {

struct Vertex {
    float sx, sy, sz, rhw;
    float tu, tv;
};

struct Fan {
    int texture;  // 0..3
    int count;    // 3 or 4
    Vertex v[4];
};

// The fans of one frame seen from `user` at width x height in texture `mode`, texture by texture
// in drawing order, each vertex with its texture's reference-view coordinates from `tables`.
std::vector<Fan> FrameFans(const Pose& user, int mode, int width, int height,
                           const TexTables& tables);

// The first frame the viewer draws at a client size: the start pose, mode 0, and the tables as
// the main window makes them, before its first size notice (at 0 x 0).
std::vector<Fan> StartFrame(int width, int height);

}  // namespace scene
