/*
 * Builds a frame's fans as plain vertex data, without a device. A pose is first projected into a
 * ScreenScene, which is then joined with the reference tables fan by fan, texture by texture.
 */
#include "scene/SceneFrame.h"

#include <memory>

namespace scene {

void ProjectToScreen(const Pose& pose, int width, int height, ScreenScene& out) {
    auto projected = std::make_unique<ProjectedScene>();
    ProjectScene(pose, width, height, *projected);
    ForEachPoint(
        [&](const PointRef& ref, const Vec3&) { out.At(ref) = ToScreen(projected->At(ref)); });
}

std::vector<Fan> FrameFans(const ScreenScene& screen, const TexTableView& tables, int mode) {
    const TextureAssignment owner(mode);
    std::vector<Fan> fans;
    // Modes 0 to 4 fill this exactly: 40 + 1560 + 361 = 1961 fans; any other mode returns an empty
    // list.
    fans.reserve(kFrameFans);
    for (int i = 0; i < kViews; i++) {
        ForEachFan(owner, i, [&](const FanRef& ref) {
            // The empty braces zero all four vertices, so the unused fourth of a lid triangle
            // holds zeros.
            Fan fan{i, ref.count, {}};
            for (int c = 0; c < ref.count; c++)
                fan.v[c] = VertexOf(screen, tables, i, ref.corner[c]);
            fans.push_back(fan);
        });
    }
    return fans;
}

std::vector<Fan> FrameFans(const Pose& user, int mode, int width, int height,
                           const TexTableView& tables) {
    auto screen = std::make_unique<ScreenScene>();
    ProjectToScreen(user, width, height, *screen);
    return FrameFans(*screen, tables, mode);
}

void StartScene(int width, int height, ScreenScene& screen, const TexTableView& tables) {
    // Size 0 goes to both the projection and TexCoord, so the tables do not depend on the width
    // and height given here.
    BuildTexTables(0, 0, tables);
    ProjectToScreen(ReferencePose(kStartView), width, height, screen);
}

std::vector<Fan> StartFrame(int width, int height) {
    auto screen = std::make_unique<ScreenScene>();
    auto tables = std::make_unique<TexTables>();
    StartScene(width, height, *screen, *tables);
    return FrameFans(*screen, *tables, 0);
}

}  // namespace scene
