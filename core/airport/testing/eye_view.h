// Test support: a level view along +z from an eye, with the pipeline's frame the caller's.
#pragma once

#include "engine/mini3d.h"

namespace airporttesting {

inline void lookAlongZ(double ex, double ey, double ez, float height = 479) {
    CMini3D::setViewport(0, 0, 639, height);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::setEyePosition(ex, ey, ez);
    CMini3D::translateTo(0, 0, 0);
}

}  // namespace airporttesting
