// The viewer's frame at the rasterizer's level: four 512 x 512 textures whose texels name
// themselves (texture index, column and row), and the frame's fans drawn with the render states
// the viewer sets, texture by texture.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Queue.h"
#include "raster/Texels.h"
#include "scene/SceneFrame.h"
#include "scene/Vertex.h"

namespace rastertest {

struct SceneTextures {
    static constexpr int kSize = 512;
    // Texel (x, y) of texture i, opaque.
    static uint32_t Texel(int i, int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(i) << 18 | static_cast<uint32_t>(y) << 9 |
               static_cast<uint32_t>(x);
    }

    SceneTextures() {
        for (int i = 0; i < 4; ++i) {
            texels[i].resize(kSize * kSize);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) texels[i][y * kSize + x] = Texel(i, x, y);
            tex[i] = runtime::raster::DescribeTexture(texels[i].data(), kSize, kSize, kSize, false);
        }
    }
    std::vector<uint32_t> texels[4];
    runtime::raster::Texture tex[4];
};

// The render states of the viewer's frame over the device's defaults.
inline runtime::raster::RenderState ViewerState(const runtime::raster::Texture* texture) {
    runtime::raster::RenderState s;
    s.cull = runtime::raster::Cull::None;
    s.zWrite = true;
    s.zFunc = runtime::raster::Compare::LessEqual;
    s.alphaBlend = true;
    s.srcBlend = runtime::raster::Blend::SrcAlpha;
    s.destBlend = runtime::raster::Blend::InvSrcAlpha;
    s.shade = runtime::raster::Shade::Gouraud;
    s.texture = texture;
    return s;
}

inline runtime::raster::TLVertex ViewerVertex(const scene::Vertex& s) {
    return runtime::raster::TLVertex{
        s.sx, s.sy, s.sz, s.rhw, scene::kVertexColor, scene::kVertexSpecular, s.tu, s.tv};
}

// Clear to white and far, then every fan as the viewer draws it.
inline void DrawViewerFrame(runtime::raster::Queue& q, const runtime::raster::Target& target,
                            const std::vector<scene::Fan>& fans, const SceneTextures& textures,
                            runtime::raster::Path path) {
    q.Clear(target, {0, 0, target.width, target.height}, 0xFFFFFFFF, true, 1.0f, true);
    for (const scene::Fan& f : fans) {
        runtime::raster::TLVertex v[4];
        for (int i = 0; i < f.count; ++i) v[i] = ViewerVertex(f.v[i]);
        q.Draw(target, ViewerState(&textures.tex[f.texture]),
               runtime::raster::Primitive::TriangleFan, v, f.count, path);
    }
}

}  // namespace rastertest
