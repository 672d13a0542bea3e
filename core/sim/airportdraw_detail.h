// What the runway drawing files share among themselves.
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"

class CRunway;

namespace runwaydraw {

// The light colours' palette indices, and degrees in a radian.
constexpr int kRed = 249, kGreen = 250, kYellow = 251, kWhite = 255;
constexpr double kDegrees = 57.29577951308232;

struct SEye {
    float x, y, z;
};
// The eye in the current frame.
SEye eye();

std::int32_t cameraZoom();

// The pilot-controlled level's share of a setting: 0 (nothing), 1/2, 3/4 or all of it.
float pilotScaled(const CRunway& runway, float setting);

// A texture reference by name, made once.
STextureRef& texture(const char* name);

// Empties the mesh list; draws it when it holds something.
void clearMeshList();
void drawMeshList();

}  // namespace runwaydraw
