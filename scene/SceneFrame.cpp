/*
 * Turns the scene into a flat list of fans with finished vertices. FrameFans projects the scene
 * once for the user's pose, then goes through the textures and pairs those screen positions with
 * each texture's own coordinates. StartFrame feeds it the start pose and tables it builds itself.
 */
#include "scene/SceneFrame.h"

#include <memory>

#include "scene/Vertex.h"

namespace scene {

std::vector<Fan> FrameFans(const Pose& user, int mode, int width, int height,
                           const TexTables& tables) {
    auto projected = std::make_unique<ProjectedScene>();
    ProjectScene(user, width, height, *projected);
    const TextureAssignment owner(mode);
    std::vector<Fan> fans;
    // 39 x 40 wall quads, 40 lid fans and 19 x 19 floor quads make 1961, the exact total in modes
    // 0 to 4.
    fans.reserve(static_cast<std::size_t>((kRings - 1) * kSegments + kSegments +
                                          (kFloorSize - 1) * (kFloorSize - 1)));
    for (int i = 0; i < kViews; i++) {
        ForEachFan(owner, i, [&](const FanRef& ref) {
            // The empty braces zero v, so the unused fourth vertex of a lid fan is all zeros.
            Fan fan{i, ref.count, {}};
            for (int c = 0; c < ref.count; c++) {
                const ScreenPoint p = ToScreen(projected->At(ref.corner[c]));
                fan.v[c] = Vertex{p.sx,
                                  p.sy,
                                  p.sz,
                                  p.rhw,
                                  static_cast<float>(tables.U(i, ref.corner[c])),
                                  static_cast<float>(tables.V(i, ref.corner[c]))};
            }
            fans.push_back(fan);
        });
    }
    return fans;
}

std::vector<Fan> StartFrame(int width, int height) {
    auto tables = std::make_unique<TexTables>();
    BuildTexTables(0, 0, *tables);
    return FrameFans(ReferencePose(kStartView), 0, width, height, *tables);
}

}  // namespace scene
