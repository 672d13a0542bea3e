// Puts the planner's overlay settings as its tests start from them (every layer off, every
// airport class and navaid and waypoint kind shown), and back afterwards.
#pragma once
#include <cstdint>
#include <cstring>

#include "support/testing/scoped_value.h"
#include "ui/windows/plannerlayers.h"

class ScopedPlannerOverlaySettings {
public:
    ScopedPlannerOverlaySettings() {
        std::memset(overlayState, 0, sizeof overlayState);
        std::memset(airportOverlays, 1, sizeof airportOverlays);
        airportOverlaysMilitary = 1;
        for (std::uint8_t* kind : navaidOverlays) *kind = 1;
        for (std::uint8_t* kind : waypointOverlays) *kind = 1;
    }
    ScopedPlannerOverlaySettings(const ScopedPlannerOverlaySettings&) = delete;
    ScopedPlannerOverlaySettings& operator=(const ScopedPlannerOverlaySettings&) = delete;

private:
    ScopedValue<std::uint8_t[kLayerCount]> layers_{overlayState};
    ScopedValue<std::uint8_t[kAirportOverlayCount]> airports_{airportOverlays};
    ScopedValue<std::uint8_t> military_{airportOverlaysMilitary};
    ScopedValue<std::uint8_t> vor_{navaidOverlaysVOR}, ndb_{navaidOverlaysNDB}, vorDme_{navaidOverlaysVORDME},
        ndbDme_{navaidOverlaysNDBDME};
    ScopedValue<std::uint8_t> named_{waypointOverlaysNamed}, ndbWaypoints_{waypointOverlaysNDB},
        otherWaypoints_{waypointOverlaysOther};
};
