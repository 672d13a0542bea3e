// Vertex and face light of the software 3D layer in 16.16 fixed point: ambient, diffuse
// from the light vector of the current model frame and a specular highlight toward the eye.
// Intensities come out as 256 plus the shade for the span fillers.
#pragma once
#include <cstdint>

extern std::int32_t ambientIntensity;  // 0..0xFFFF
extern std::int32_t specularEnabled;
extern const std::int32_t diffuseScale;
extern const std::int32_t specularScale;

void setAmbientIntensity(std::int32_t a);
// A 16.16 unit vector pointing the way the light travels.
void setLightVector16(std::int32_t x, std::int32_t y, std::int32_t z);
void setSpecularEnabled(std::int32_t on);

// The normals are 16.16 unit vectors in the current model frame.
std::int32_t computeDiffuseIntensity(std::int32_t nx, std::int32_t ny, std::int32_t nz);
std::int32_t computeVertexIntensity(std::int32_t nx, std::int32_t ny, std::int32_t nz);
// Lights vertex-list entry index and returns its intensity.
std::int32_t lightVertex(int index, const std::int32_t normal[3]);

// Start-of-program light settings and an empty eye-direction cache.
void resetVertexLightState();
