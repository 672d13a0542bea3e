// What the weather asks of the world above it: the navigation database's airports, the
// situation's date and day phase, the places a saved situation keeps its weather around, the
// plug-ins' filter of METAR files, and for the effects the terrain under a point and the line
// of sight through the world. The program fills it; this default knows none of them: no
// airports, no date, day, nothing saved or filtered, flat land at 0 ft, nothing in the way.
// What changes every frame comes down with the frame instead (`SCloudFrame`, cloudlayer.h).
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The situation's day phase: 0 dawn, 1 day, 2 dusk, 3 night.
    virtual int dayPhase() { return 1; }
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
    // The terrain's altitude (ft) and ground type (8 is water) under a point.
    virtual double groundAltitude(const SPosition& at) {
        (void)at;
        return 0.0;
    }
    virtual std::int32_t groundType(const SPosition& at) {
        (void)at;
        return 3;
    }
    // Whether terrain or a world object other than the user's vehicle stands between two points.
    virtual bool lineOfSightBlocked(const SPosition& from, const SPosition& to) {
        (void)from, (void)to;
        return false;
    }
    // The sky tweak window: closes the open one, else opens one. Without windows, nothing.
    virtual void toggleSkyTweakWindow() {}
};

// Returns the previous world; null puts the default back.
CWeatherWorld* setWeatherWorld(CWeatherWorld* world);
CWeatherWorld& weatherWorld();
