// The sky models as a program starts with them (one default model, no blend, swaps on),
// made before a test and put back after it.
#pragma once

#include "core/weather/domesky.h"
#include "engine/mini3d.h"

struct ScopedSkyModels {
    ScopedSkyModels() { clear(); }
    ~ScopedSkyModels() { clear(); }
    ScopedSkyModels(const ScopedSkyModels&) = delete;
    ScopedSkyModels& operator=(const ScopedSkyModels&) = delete;

    static void clear() {
        loadSkyModels("no such folder\\skies.ini");
        skyBlend() = SSkyBlend{};
        currentSkyModel().setDefaults();
        randomlySwapSkies = 1;
    }
};

// The pipeline looking level along +z from the origin into a 640 x 480 view: the sky's north
// ahead until the celestial orientations turn it.
inline void lookLevelAlongZ() {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::setEyePosition(0, 0, 0);
}
