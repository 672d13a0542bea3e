#include "ui/windows/windowsworld.h"

#include "core/navdb/fpwaypoint.h"

namespace {

CWindowsWorld silentWindowsWorld;
CWindowsWorld* currentWindowsWorld = nullptr;

}  // namespace

void CWindowsWorld::openWaypointDetail(CFPWaypoint* waypoint, int, CFPWaypoint*, CFPWaypoint*) { delete waypoint; }

int CWindowsWorld::getMetarStatus(char* text256) {
    if (text256) text256[0] = 0;
    return 0;
}

CWindowsWorld* setWindowsWorld(CWindowsWorld* world) {
    CWindowsWorld* const previous = currentWindowsWorld;
    currentWindowsWorld = world;
    return previous;
}

CWindowsWorld& windowsWorld() { return currentWindowsWorld ? *currentWindowsWorld : silentWindowsWorld; }
