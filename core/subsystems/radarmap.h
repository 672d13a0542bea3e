// What the weather radar draws its navaid overlay with. The moving map belongs to the glass
// displays above the subsystems, so the program installs a world that makes one map per radar;
// the default world makes none and the radar then draws no overlay.
#pragma once

struct SPosition;

// One radar's navaid map, painted straight into the frame buffer.
class CRadarNavaidMap {
public:
    virtual ~CRadarNavaidMap() = default;
    // Back to the map's first set-up, every symbol in one colour.
    virtual void resetRadarMap(int red, int green, int blue) = 0;
    // The navaids around a position with the heading (radians, true) up, the position at the
    // bottom centre of the screen rectangle and `rangeNm` nautical miles `rangePixels` above it.
    virtual void drawRadarMap(const SPosition& centre, double heading, double rangeNm, double rangePixels, int left,
                              int top, int width, int height) = 0;
};

class CRadarMapWorld {
public:
    virtual ~CRadarMapWorld() = default;
    // A new map the caller owns; null for none.
    virtual CRadarNavaidMap* makeRadarNavaidMap() { return nullptr; }
};

// The installed world, else the default; returns the previous one (null for the default), and
// null puts the default back.
CRadarMapWorld* setRadarMapWorld(CRadarMapWorld* world);
CRadarMapWorld& radarMapWorld();
