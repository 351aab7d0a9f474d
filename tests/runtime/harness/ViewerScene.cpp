/*
 * Turns the fans of the scene library's start frame into D3DTLVERTEX fans, keeping their order and
 * texture and giving every vertex the same colour and specular value.
 */
#include "ViewerScene.h"

#include "scene/SceneFrame.h"
#include "scene/Vertex.h"

namespace rt {

std::vector<Fan> ViewerFans(int width, int height) {
    std::vector<Fan> fans;
    for (const scene::Fan& f : scene::StartFrame(width, height)) {
        Fan fan{f.texture, f.count, {}};
        for (int i = 0; i < f.count; ++i) {
            const scene::Vertex& s = f.v[i];
            fan.v[i] = D3DTLVERTEX{
                s.sx, s.sy, s.sz, s.rhw, scene::kVertexColor, scene::kVertexSpecular, s.tu, s.tv};
        }
        fans.push_back(fan);
    }
    return fans;
}

}  // namespace rt
