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
using ProjectedScene = PointTable<Vec3>;

void ProjectScene(const Pose& pose, int width, int height, ProjectedScene& out);

// The six tables of the four views' texture coordinates, wherever they are kept (the main
// window keeps them as members of its own): u and v of the lid centre, of each cylinder point
// and of each floor point.
struct TexTableView {
    double* capU;
    double* capV;
    double (*cylU)[kRings][kSegments];
    double (*cylV)[kRings][kSegments];
    double (*floorU)[kFloorSize][kFloorSize];
    double (*floorV)[kFloorSize][kFloorSize];

    double& U(int view, const PointRef& p) const { return Entry(true, view, p); }
    double& V(int view, const PointRef& p) const { return Entry(false, view, p); }

private:
    double& Entry(bool u, int view, const PointRef& p) const {
        switch (p.kind) {
        case PointKind::Floor: return u ? floorU[view][p.a][p.b] : floorV[view][p.a][p.b];
        case PointKind::Cylinder: return u ? cylU[view][p.a][p.b] : cylV[view][p.a][p.b];
        case PointKind::Lid: break;
        }
        return u ? capU[view] : capV[view];
    }
};

// The tables kept on their own, for the programs that draw the scene without the viewer.
struct TexTables {
    double capU[kViews], capV[kViews];
    double cylU[kViews][kRings][kSegments], cylV[kViews][kRings][kSegments];
    double floorU[kViews][kFloorSize][kFloorSize], floorV[kViews][kFloorSize][kFloorSize];

    operator TexTableView() { return {capU, capV, cylU, cylV, floorU, floorV}; }
    double& U(int view, const PointRef& p) { return TexTableView(*this).U(view, p); }
    double& V(int view, const PointRef& p) { return TexTableView(*this).V(view, p); }
};

// The four views' tables for points projected at width x height.
void BuildTexTables(int width, int height, const TexTableView& out);

}  // namespace scene
