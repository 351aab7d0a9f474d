/*
 * Copies the fans of the scene library's starting frame in order, converting vertices through
 * rastertest::ViewerVertex; a fan's count must not exceed the four slots of Fan::v.
 */
#include "SceneFans.h"

#include "SceneTextures.h"
#include "scene/SceneFrame.h"

namespace rasterbench {

std::vector<Fan> BuildSceneFans(int width, int height) {
    std::vector<Fan> fans;
    for (const scene::Fan& f : scene::StartFrame(width, height)) {
        Fan fan{};
        fan.count = f.count;
        fan.texture = f.texture;
        for (int i = 0; i < f.count; ++i) fan.v[i] = rastertest::ViewerVertex(f.v[i]);
        fans.push_back(fan);
    }
    return fans;
}

}  // namespace rasterbench
