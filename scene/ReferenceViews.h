// Camera poses, the whole scene projected through one, and the texture-coordinate tables of the
// four reference views in the shape the main window keeps them.
#pragma once

#include "scene/SceneFans.h"

namespace scene {

struct Pose {
    double pitch = 0, roll = 0, yaw = 0;
    double camX = 0, camY = 0, camZ = 0;
};

// Reference view i's pose: roll, camera x and camera z are 0 for every view.
Pose ReferencePose(int view);

// Every scene point after the camera's rotation and projection at a client size.
struct ProjectedScene {
    Vec3 floor[kFloorSize][kFloorSize];
    Vec3 lid;
    Vec3 cyl[kRings][kSegments];

    Vec3& At(const PointRef& p) { return *Entry(this, p); }
    const Vec3& At(const PointRef& p) const { return *Entry(this, p); }

private:
    template <class Scene>
    static auto Entry(Scene* scene, const PointRef& p) -> decltype(&scene->lid) {
        switch (p.kind) {
        case PointKind::Floor: return &scene->floor[p.a][p.b];
        case PointKind::Cylinder: return &scene->cyl[p.a][p.b];
        case PointKind::Lid: break;
        }
        return &scene->lid;
    }
};

void ProjectScene(const Pose& pose, int width, int height, ProjectedScene& out);

struct TexTables {
    double capU[kViews], capV[kViews];
    double cylU[kViews][kRings][kSegments], cylV[kViews][kRings][kSegments];
    double floorU[kViews][kFloorSize][kFloorSize], floorV[kViews][kFloorSize][kFloorSize];

    double& U(int view, const PointRef& p) { return *Entry(this, true, view, p); }
    double& V(int view, const PointRef& p) { return *Entry(this, false, view, p); }
    double U(int view, const PointRef& p) const { return *Entry(this, true, view, p); }
    double V(int view, const PointRef& p) const { return *Entry(this, false, view, p); }

private:
    template <class Tables>
    static auto Entry(Tables* t, bool u, int view, const PointRef& p) -> decltype(&t->capU[0]) {
        switch (p.kind) {
        case PointKind::Floor: return u ? &t->floorU[view][p.a][p.b] : &t->floorV[view][p.a][p.b];
        case PointKind::Cylinder: return u ? &t->cylU[view][p.a][p.b] : &t->cylV[view][p.a][p.b];
        case PointKind::Lid: break;
        }
        return u ? &t->capU[view] : &t->capV[view];
    }
};

// The four views' tables for points projected at width x height.
void BuildTexTables(int width, int height, TexTables& out);

}  // namespace scene
