// Test support: the 3D pipeline on a 640 x 480 viewport with its eye `distance` ft out along
// +z, looking back at the origin. Lives inside a ScopedDrawState, which puts the view back.
#pragma once

#include "engine/mini3d.h"

inline void lookBackAlongZ(float distance) {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1.0f);
    const float backZ[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(backZ, angles);
    CMini3D::setEyePosition(0, 0, distance);
    CMini3D::translateTo(0, 0, 0);
}
