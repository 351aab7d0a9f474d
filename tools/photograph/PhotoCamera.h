// The reference poses as ray casters: the inverse of the viewer's projection, so that a scene point
// seen at pixel (x, y) of a photograph is the point the viewer's texture coordinates send there.
#pragma once

#include "scene/Camera.h"

namespace photo {

struct Ray {
    Vec3 origin;
    Vec3 dir;  // unit length
};

struct PhotoCamera {
    double rot[3][3];  // scene -> rotated space, as the viewer builds it
    double camY;       // camera offset along the viewing direction, in rotated space
    Vec3 position;     // the camera in scene space
};

// The camera of reference pose `view` (0..3).
PhotoCamera MakePhotoCamera(int view);

// The ray through image position (px, py) of a width x height photograph, in pixels from the
// top-left corner: pixel (x, y) spans [x, x + 1) x [y, y + 1). The whole photograph spans 512
// pixels of projection on each axis, whatever its size, so its texture coordinates stay 0..1.
Ray PixelRay(const PhotoCamera& cam, double px, double py, int width, int height);

}  // namespace photo
