#include "ViewerScene.h"

#include "Camera.h"
#include "SceneGeometry.h"

namespace rt {

namespace {

using scene::kFloorSize;
using scene::kRings;
using scene::kSegments;
using scene::kViews;

struct Projection {
    Vec3 floor[kFloorSize][kFloorSize];
    Vec3 cyl[kRings][kSegments];
    Vec3 lid;
};

Projection Project(double pitch, double yaw, double camY, int width, int height) {
    double rot[3][3];
    camera::BuildRotation(pitch, 0.0, yaw, rot);
    Projection p;
    auto project = [&](const Vec3& point, Vec3& out) {
        Vec3 rotated;
        camera::Rotate(rot, point, rotated);
        camera::Project(rotated, 0.0, camY, 0.0, width, height, out);
    };
    for (int j = 0; j < kFloorSize; ++j) {
        for (int k = 0; k < kFloorSize; ++k) project(scene::FloorPoint(j, k), p.floor[j][k]);
    }
    project(scene::LidCentre(), p.lid);
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) project(scene::CylinderPoint(r, s), p.cyl[r][s]);
    }
    return p;
}

struct Uv {
    float u, v;
};

Uv TexCoord(const Vec3& p, int width, int height) {
    return {static_cast<float>((p.x - width / 2) * 0.001953125 + 0.5),
            static_cast<float>((p.y - height / 2) * 0.001953125 + 0.5)};
}

D3DTLVERTEX Vertex(const Vec3& p, Uv uv) {
    D3DTLVERTEX v;
    v.sx = static_cast<float>(p.x);
    v.sy = static_cast<float>(p.y);
    v.sz = static_cast<float>(p.z * 0.01);
    v.rhw = static_cast<float>(1.0 / p.z);
    v.color = 0xFFFFFFFF;
    v.specular = 0;
    v.tu = uv.u;
    v.tv = uv.v;
    return v;
}

// Which texture dresses wall segment s and floor row j in texture mode 0.
int WallTexture(int s) {
    if (s >= 25 && s <= 34) return 0;
    if (s >= 15 && s <= 24) return 1;
    if (s >= 5 && s <= 14) return 2;
    return 3;
}
int FloorTexture(int j) { return j <= 9 ? 0 : 2; }

}  // namespace

std::vector<Fan> ViewerFans(int width, int height) {
    const auto& preset = scene::kViewPreset;
    // The reference views' texture coordinates, computed at the same client size.
    static Projection views[kViews];
    for (int i = 0; i < kViews; ++i) {
        views[i] = Project(preset.pitch[i], preset.yaw[i], preset.camY[i], width, height);
    }
    static Projection user;
    user = Project(preset.pitch[3], preset.yaw[3], preset.camY[3], width, height);

    std::vector<Fan> fans;
    fans.reserve(1961);
    for (int i = 0; i < kViews; ++i) {
        const Projection& view = views[i];
        auto cyl = [&](int r, int s) {
            return Vertex(user.cyl[r][s], TexCoord(view.cyl[r][s], width, height));
        };
        auto floor = [&](int j, int k) {
            return Vertex(user.floor[j][k], TexCoord(view.floor[j][k], width, height));
        };
        if (i == 0) {
            for (int s = 0; s < kSegments; ++s) {
                Fan f{i, 3, {Vertex(user.lid, TexCoord(view.lid, width, height)),
                             cyl(scene::kLidRing, s), cyl(scene::kLidRing, (s + 1) % kSegments)}};
                fans.push_back(f);
            }
        }
        for (int r = 0; r + 1 < kRings; ++r) {
            for (int s = 0; s < kSegments; ++s) {
                if (WallTexture(s) != i) continue;
                int s1 = (s + 1) % kSegments;
                fans.push_back({i, 4, {cyl(r, s), cyl(r, s1), cyl(r + 1, s1), cyl(r + 1, s)}});
            }
        }
        for (int j = 0; j + 1 < kFloorSize; ++j) {
            if (FloorTexture(j) != i) continue;
            for (int k = 0; k + 1 < kFloorSize; ++k) {
                fans.push_back({i, 4, {floor(j, k), floor(j, k + 1), floor(j + 1, k + 1), floor(j + 1, k)}});
            }
        }
    }
    return fans;
}

}  // namespace rt
