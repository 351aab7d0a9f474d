#include "SceneFans.h"

#include "scene/SceneFrame.h"
#include "scene/Vertex.h"

namespace rasterbench {

std::vector<Fan> BuildSceneFans(int width, int height) {
    std::vector<Fan> fans;
    for (const scene::Fan& f : scene::StartFrame(width, height)) {
        Fan fan{};
        fan.count = f.count;
        fan.texture = f.texture;
        for (int i = 0; i < f.count; ++i) {
            const scene::Vertex& s = f.v[i];
            fan.v[i] = runtime::raster::TLVertex{
                s.sx, s.sy, s.sz, s.rhw, scene::kVertexColor, scene::kVertexSpecular, s.tu, s.tv};
        }
        fans.push_back(fan);
    }
    return fans;
}

runtime::raster::RenderState SceneState(const runtime::raster::Texture* texture) {
    runtime::raster::RenderState s;
    s.cull = runtime::raster::Cull::None;
    s.zEnable = true;
    s.zWrite = true;
    s.zFunc = runtime::raster::Compare::LessEqual;
    s.alphaBlend = true;
    s.srcBlend = runtime::raster::Blend::SrcAlpha;
    s.destBlend = runtime::raster::Blend::InvSrcAlpha;
    s.shade = runtime::raster::Shade::Gouraud;
    s.textureBlend = runtime::raster::TextureBlend::Modulate;
    s.filter = runtime::raster::Filter::Nearest;
    s.perspective = true;
    s.texture = texture;
    return s;
}

}  // namespace rasterbench
