/*
 * Tabulates where every scene point lands when seen from each reference pose, turning the
 * projected pixels into texture coordinates.
 */
#include "scene/ReferenceViews.h"

#include "scene/Vertex.h"

namespace scene {

Pose ReferencePose(int view) {
    Pose pose;
    pose.pitch = kViewPreset.pitch[view];
    pose.yaw = kViewPreset.yaw[view];
    pose.camY = kViewPreset.camY[view];
    return pose;
}

void ProjectScene(const Pose& pose, int width, int height, ProjectedScene& out) {
    double rot[3][3];
    camera::BuildRotation(pose.pitch, pose.roll, pose.yaw, rot);
    ForEachPoint([&](const PointRef& ref, const Vec3& point) {
        Vec3 rotated;
        camera::Rotate(rot, point, rotated);
        camera::Project(rotated, pose.camX, pose.camY, pose.camZ, width, height, out.At(ref));
    });
}

void BuildTexTables(int width, int height, const TexTableView& out) {
    // One buffer serves all four views: ProjectScene overwrites every entry before the inner walk
    // reads it back by the same PointRef.
    ProjectedScene projected;
    for (int view = 0; view < kViews; view++) {
        ProjectScene(ReferencePose(view), width, height, projected);
        ForEachPoint([&](const PointRef& ref, const Vec3&) {
            const Vec3& p = projected.At(ref);
            // The size must be the one projected at: with width 640, x = 576 gives (576 - 320) /
            // 512 + 0.5 = 1.0.
            out.U(view, ref) = TexCoord(p.x, width);
            out.V(view, ref) = TexCoord(p.y, height);
        });
    }
}

}  // namespace scene
