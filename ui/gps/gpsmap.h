// The moving map of the receiver's NAV page draws through this interface, so a fuller map
// surface above the receiver can take it over; until one is set the least drawer plots the
// loaded airports and VORs as dots and the active leg as a line.
#pragma once
#include <cstdint>

#include "core/math/position.h"

class CSurface;

// One map frame: what is drawn around which point, at what scale and turned how.
struct SGPSMapView {
    SPosition centre;
    // The distance the radius stands for.
    double rangeNm = 10.0;
    int radiusPixels = 1;
    // The true course shown straight up, degrees.
    double upCourse = 0.0;
    bool showVORs = true;
    bool showAirports = true;
    bool hasLeg = false;
    SPosition legFrom;
    SPosition legTo;
    // The bitmap value drawn pixels get; 0 stays background.
    std::uint8_t colour = 1;
};

class IGPSMapDrawer {
public:
    virtual ~IGPSMapDrawer() = default;
    // Clears the bitmap's current layer and draws the map with the view's centre in its middle.
    virtual void drawMap(CSurface& bitmap, const SGPSMapView& view) = 0;
};

class CGPSLeastMapDrawer : public IGPSMapDrawer {
public:
    void drawMap(CSurface& bitmap, const SGPSMapView& view) override;
};

// Null puts the least drawer back.
void setGPSMapDrawer(IGPSMapDrawer* drawer);
IGPSMapDrawer& gpsMapDrawer();
