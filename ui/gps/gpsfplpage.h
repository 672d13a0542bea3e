// The flight plan page: up to four numbered waypoints of the aircraft's plan with the distance
// summed along it or the desired track of each leg, and marks at the active waypoint and the
// origin. A click on a waypoint opens its database page.
#pragma once

#include "core/math/position.h"
#include "ui/gps/gpspage.h"

class CFPWaypoint;
class CFlightPlan;

class CGPSPageFPL : public CGPSPage {
public:
    ~CGPSPageFPL() override;
    std::int32_t pageType() const override { return 13; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void handleEvent(std::int32_t code) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    // What the right-hand column shows: 0 distance, 1 desired track.
    CGPSStateField columnField;
    std::int32_t scrollOffset = 0;
    float cumulativeDistance = 0.0f;
    SPosition previousPosition;
    SPosition currentPosition;
    CGPSAlphaNumSpaceField rowFields[4];

private:
    // The plan when it has more than one waypoint.
    CFlightPlan* shownPlan() const;
    void clampOffset();
    void drawWaypoint(const CFPWaypoint& waypoint, int row, int number);
    void openWaypoint(const CFPWaypoint& waypoint);
};
