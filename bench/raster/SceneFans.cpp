#include "SceneFans.h"

#include "Camera.h"
#include "SceneGeometry.h"

namespace rasterbench {

namespace {

struct Projected {
    Vec3 floor[scene::kFloorSize][scene::kFloorSize];
    Vec3 cyl[scene::kRings][scene::kSegments];
    Vec3 lid;
};

raster::TLVertex Fill(const Vec3& p, int width, int height) {
    raster::TLVertex v;
    v.sx = static_cast<float>(p.x);
    v.sy = static_cast<float>(p.y);
    v.sz = static_cast<float>(p.z * 0.01);
    v.rhw = static_cast<float>(1.0 / p.z);
    v.color = 0xFFFFFFFF;
    v.specular = 0;
    v.tu = static_cast<float>((p.x - width / 2) / 512.0 + 0.5);
    v.tv = static_cast<float>((p.y - height / 2) / 512.0 + 0.5);
    return v;
}

}  // namespace

std::vector<Fan> BuildSceneFans(int width, int height) {
    double rot[3][3];
    camera::BuildRotation(scene::kViewPreset.pitch[3], 0.0, scene::kViewPreset.yaw[3], rot);
    const double camY = scene::kViewPreset.camY[3];
    auto project = [&](const Vec3& in) {
        Vec3 r, p;
        camera::Rotate(rot, in, r);
        camera::Project(r, 0.0, camY, 0.0, width, height, p);
        return p;
    };
    Projected pr;
    for (int j = 0; j < scene::kFloorSize; ++j)
        for (int k = 0; k < scene::kFloorSize; ++k) pr.floor[j][k] = project(scene::FloorPoint(j, k));
    pr.lid = project(scene::LidCentre());
    for (int r = 0; r < scene::kRings; ++r)
        for (int s = 0; s < scene::kSegments; ++s) pr.cyl[r][s] = project(scene::CylinderPoint(r, s));

    // Texture mode 0: which wall segments and floor rows each of the four textures draws.
    auto wallOf = [](int s) { return s >= 25 && s <= 34 ? 0 : s >= 15 && s <= 24 ? 1 : s >= 5 && s <= 14 ? 2 : 3; };
    auto floorOf = [](int j) { return j <= 9 ? 0 : 2; };

    std::vector<Fan> fans;
    auto add = [&](std::initializer_list<Vec3> pts) {
        Fan f{};
        f.count = 0;
        for (const Vec3& p : pts) f.v[f.count++] = Fill(p, width, height);
        fans.push_back(f);
    };
    for (int tex = 0; tex < 4; ++tex) {
        if (tex == 0)
            for (int s = 0; s < scene::kSegments; ++s)
                add({pr.lid, pr.cyl[scene::kLidRing][s], pr.cyl[scene::kLidRing][(s + 1) % scene::kSegments]});
        for (int r = 0; r + 1 < scene::kRings; ++r)
            for (int s = 0; s < scene::kSegments; ++s) {
                if (wallOf(s) != tex) continue;
                const int s1 = (s + 1) % scene::kSegments;
                add({pr.cyl[r][s], pr.cyl[r][s1], pr.cyl[r + 1][s1], pr.cyl[r + 1][s]});
            }
        for (int j = 0; j + 1 < scene::kFloorSize; ++j)
            for (int k = 0; k + 1 < scene::kFloorSize; ++k) {
                if (floorOf(j) != tex) continue;
                add({pr.floor[j][k], pr.floor[j][k + 1], pr.floor[j + 1][k + 1], pr.floor[j + 1][k]});
            }
    }
    return fans;
}

raster::RenderState SceneState(const raster::Texture* texture) {
    raster::RenderState s;
    s.cull = raster::Cull::None;
    s.zEnable = true;
    s.zWrite = true;
    s.zFunc = raster::Compare::LessEqual;
    s.alphaBlend = true;
    s.srcBlend = raster::Blend::SrcAlpha;
    s.destBlend = raster::Blend::InvSrcAlpha;
    s.shade = raster::Shade::Gouraud;
    s.textureBlend = raster::TextureBlend::Modulate;
    s.filter = raster::Filter::Nearest;
    s.perspective = true;
    s.texture = texture;
    return s;
}

}  // namespace rasterbench
