// What the terrain asks of the program above it: the navigation data around the eye and the
// situation's registry of placed objects as the globe's block moves, the scenery editor's
// pass over the globe, the ground under the situation's airports, the plug-ins' scenery of a
// sub-tile, the navigation objects of a released half tile, the toolkit's distance ramp; for
// the scene the smoke puffs, the situation's line test and the vehicles' light effects; and
// the windows of the content tools' coastline jobs. The program fills it; this default knows
// none of them: nothing is loaded, reset, drawn or added, no airport has a surface, lengths
// are exact, nothing is in the way and the coastline jobs show nothing. The scene's per-frame
// values come down with the frame instead (`SCloudFrame`, core/weather/cloudlayer.h).
#pragma once

#include <cmath>
#include <cstdint>

#include "core/math/position.h"

class CTerrainWorld {
public:
    virtual ~CTerrainWorld() = default;

    // ---- the globe and the ground ----
    // After every refresh that changed the block: where the navigation data of the area should
    // be loaded (the eye here; the program may use the user's vehicle instead).
    virtual void loadNavigationArea(const SPosition& eye) { (void)eye; }
    // After that refresh, once the tiles are in place: the world objects registered by place
    // are stale (the situation empties its registry).
    virtual void resetObjectRegistry() {}
    // What the globe's draw pass adds while the scenery editor runs (its marker and overlay),
    // after the display list.
    virtual void drawSceneryEditor() {}
    // Asked first: true, with the ground type, when one of the situation's airports has a
    // runway or taxiway under the position.
    virtual bool airportGroundType(const SPosition& position, std::int32_t& type) {
        (void)position, (void)type;
        return false;
    }
    // A sub-tile's scenery switched on: its corners and its day texture's name go to the
    // plug-ins, which may add objects of their own there.
    virtual void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast,
                                           const char* name) {
        (void)southWest, (void)northEast, (void)name;
    }
    // A half tile released: what its navigation objects need.
    virtual void releaseHalfTile(int column, int row) { (void)column, (void)row; }
    // The ramp of the length of (x, y) between near and far: 0 nearer, 1 beyond, linear between
    // (0 when the two are equal).
    virtual float lengthRamp(float x, float y, float near, float far);

    // ---- the scene ----
    // The smoke puffs: advanced once a step, handed to the display list once a frame.
    virtual void advanceSmoke(float seconds) { (void)seconds; }
    virtual void submitSmoke() {}
    // The situation's line test: true when the segment meets something of the class mask; the
    // user vehicle left out with `ignoreUser`.
    virtual bool lineHits(const SPosition& from, const SPosition& to, int classMask, bool ignoreUser) {
        (void)from, (void)to, (void)classMask, (void)ignoreUser;
        return false;
    }
    // The vehicles' light effects, once a frame.
    virtual void drawLightEffects() {}

    // ---- the coastline jobs' progress and messages ----
    virtual void openPercentageWindow(const char* title) { (void)title; }
    virtual void updatePercentageWindow(std::int64_t done, std::int64_t total) { (void)done, (void)total; }
    virtual void closeWindow() {}
    virtual void showMessage(const char* text) { (void)text; }
};

// Returns the previous world; null puts the default back.
CTerrainWorld* setTerrainWorld(CTerrainWorld* world);
CTerrainWorld& terrainWorld();

// The world setTerrainWorld installed, null for the default: the length ramp, asked for every
// vertex, takes the default's exact length inline while none is.
extern CTerrainWorld* installedTerrainWorld;
// The default's ramp: the exact length.
inline float exactLengthRamp(float x, float y, float near, float far) {
    const float length = std::sqrt(x * x + y * y);
    if (length < near) return 0.0f;
    if (length > far) return 1.0f;
    if (near == far) return 0.0f;
    return (length - near) / (far - near);
}
