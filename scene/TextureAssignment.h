// Which photograph dresses which part of the scene in each texture mode. Mode 0 gives each
// quarter of the wall the photograph taken from its side, the near half of the floor of view 0
// and of view 2 to those views, and the lid to view 0. Modes 1 to 4 put photograph mode - 1 on
// everything; any other mode draws nothing.
#pragma once

#include "scene/SceneGeometry.h"

namespace scene {

constexpr int kNoTexture = -1;

struct TextureAssignment {
    int lid;
    int segment[kSegments];   // wall segment s, on every ring
    int row[kFloorSize - 1];  // floor row j, every column

    explicit TextureAssignment(int mode);
};

}  // namespace scene
