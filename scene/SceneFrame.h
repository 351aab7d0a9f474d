// A whole frame of the scene as vertex data: each point's screen part, the vertices of each fan
// with its texture's reference-view coordinates, and the frame's fans as a list for the programs
// that draw the viewer's scene without the viewer (the tests of the runtime and the benchmarks).
#pragma once

#include <vector>

#include "scene/ReferenceViews.h"
#include "scene/Vertex.h"

namespace scene {

// The screen part of every scene point's vertex.
using ScreenScene = PointTable<ScreenPoint>;

// Every scene point seen from `pose` at width x height, as its vertex's screen part.
void ProjectToScreen(const Pose& pose, int width, int height, ScreenScene& out);

struct Vertex {
    float sx, sy, sz, rhw;
    float tu, tv;
};

// Point p's vertex while texture `view` is drawn: its screen part and view `view`'s coordinates.
inline Vertex VertexOf(const ScreenScene& screen, const TexTableView& tables, int view,
                       const PointRef& p) {
    const ScreenPoint& s = screen.At(p);
    return Vertex{s.sx,
                  s.sy,
                  s.sz,
                  s.rhw,
                  static_cast<float>(tables.U(view, p)),
                  static_cast<float>(tables.V(view, p))};
}

// Fans in a frame: 40 of the lid, 39 x 40 of the wall, 19 x 19 of the floor.
constexpr int kFrameFans = kSegments + (kRings - 1) * kSegments +
                           (kFloorSize - 1) * (kFloorSize - 1);

struct Fan {
    int texture;  // 0..3
    int count;    // 3 or 4
    Vertex v[4];
};

// The fans of one frame in texture `mode`, texture by texture in drawing order.
std::vector<Fan> FrameFans(const ScreenScene& screen, const TexTableView& tables, int mode);
// The same seen from `user` at width x height, with the coordinates of `tables`.
std::vector<Fan> FrameFans(const Pose& user, int mode, int width, int height,
                           const TexTableView& tables);

// What the viewer's first frame at a client size is drawn from: the start pose, and the tables
// as the main window makes them, before its first size notice (at 0 x 0). It is drawn in mode 0.
void StartScene(int width, int height, ScreenScene& screen, const TexTableView& tables);
std::vector<Fan> StartFrame(int width, int height);

}  // namespace scene
