/*
 * Fills the owner table for a mode: fixed ranges in mode 0, one value everywhere otherwise.
 */
#include "scene/TextureAssignment.h"

namespace scene {

namespace {

int WallTextureInMode0(int s) {
    if (s >= 25 && s <= 34) return 0;
    if (s >= 15 && s <= 24) return 1;
    if (s >= 5 && s <= 14) return 2;
    // Segments 0 to 4 and 35 to 39 form one quarter across the seam.
    return 3;
}

int FloorTextureInMode0(int j) { return j <= 9 ? 0 : 2; }

}  // namespace

TextureAssignment::TextureAssignment(int mode) {
    const int all = mode >= 1 && mode <= 4 ? mode - 1 : kNoTexture;
    lid = mode == 0 ? 0 : all;
    for (int s = 0; s < kSegments; s++) segment[s] = mode == 0 ? WallTextureInMode0(s) : all;
    for (int j = 0; j < kFloorSize - 1; j++) row[j] = mode == 0 ? FloorTextureInMode0(j) : all;
}

}  // namespace scene
