// What the terrain drawing reads of the frame besides the globe: the situation's lights, fog
// colour and day phase, and the frame time. The situation fills it before the scene draws.
#pragma once

#include <cstdint>

class CHalfGlobeTile;
class CSuperTile;
struct SVector;

struct SGlobeFrame {
    float frameSeconds = 1.0f / 60.0f;
    float terrainLight = 1.0f;
    float objectLight = 1.0f;
    std::uint8_t fogColor[3] = {150, 180, 210};
    int dayPhase = 1;  // 1 day; other values twilight and night
    bool sceneryEditorActive = false;
};
extern SGlobeFrame globeFrame;

// The water animation: frame 0..31 and the time since it last advanced.
extern int waterFrame;
extern float waterTimer;
// Triangles the terrain drew this frame.
extern int terrainTrianglesDrawn;

// Visible super tiles of a half tile against a square of eye-relative feet (x and z).
void computeVisibleRegion(CHalfGlobeTile& tile, double x0, double z0, double x1, double z1);
void drawWater(CHalfGlobeTile& tile, bool isEyeTile);
void drawFar(CHalfGlobeTile& tile);
void drawNear(CHalfGlobeTile& tile, int west, int south, int east, int north);
void drawWater(CSuperTile& tile, bool isEyeSuperTile);
void drawFar(CSuperTile& tile);
void drawNear(CSuperTile& tile);
