/*
 * Keeps the CWindowsWorld that the windows call in one slot and defines its two defaults that do
 * more than return or ignore.
 */
#include "ui/windows/windowsworld.h"

#include "core/navdb/fpwaypoint.h"
#include "support/seamslot.h"

namespace {
SeamSlot<CWindowsWorld> windowsWorldSlot;
}  // namespace

// Ownership comes with the call, so the default has to delete the waypoint.
void CWindowsWorld::openWaypointDetail(CFPWaypoint* waypoint, int, CFPWaypoint*, CFPWaypoint*) { delete waypoint; }

int CWindowsWorld::getMetarStatus(char* text256) {
    if (text256) text256[0] = 0;
    return 0;
}

CWindowsWorld* setWindowsWorld(CWindowsWorld* world) { return windowsWorldSlot.install(world); }

CWindowsWorld& windowsWorld() { return windowsWorldSlot.get(); }
