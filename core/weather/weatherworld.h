// What the weather asks of the world above it at any time: the navigation database's
// airports and the situation's date as a weather is made, the places a saved situation keeps
// its weather around, the plug-ins' filter of METAR files and the sky tweak window. The
// program fills it; this default knows none of them: no airports, no date, nothing saved or
// filtered, no window. What changes every frame is handed down by the caller instead: with the
// frame (`SCloudFrame`, cloudlayer.h: the day phase, the terrain under the effects, the line
// of sight) or as an argument (a contrail segment's day phase, the terrain under a wash spot).
#pragma once

#include <cstddef>
#include <vector>

#include "core/math/position.h"

class CQelTime;

class CWeatherWorld {
public:
    virtual ~CWeatherWorld() = default;

    // Where the airports of the navigation database lie (latitude, longitude, elevation).
    virtual void listAirportPositions(std::vector<SPosition>& out) { (void)out; }
    // The simulated date for the climate; false without a situation.
    virtual bool simulatedDate(CQelTime& date) {
        (void)date;
        return false;
    }
    // Where a saved situation keeps its weather: false without a user vehicle (nothing is
    // saved); else `all` for every observation, or the places whose surroundings are kept (the
    // user vehicle, then the waypoints of its flight plan in order).
    virtual bool savePlaces(std::vector<SPosition>& places, bool& all) {
        (void)places, (void)all;
        return false;
    }
    // Before the weather reads a file of METAR reports every plug-in may rewrite the file, and
    // its name in place: the caller's writable text of `capacity` bytes, kept terminated.
    virtual void filterMetarFile(char* fileName, std::size_t capacity) { (void)fileName, (void)capacity; }
    // The sky tweak window: closes the open one, else opens one. Without windows, nothing.
    virtual void toggleSkyTweakWindow() {}
};

// Returns the previous world; null puts the default back.
CWeatherWorld* setWeatherWorld(CWeatherWorld* world);
CWeatherWorld& weatherWorld();
