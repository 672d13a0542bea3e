// The weather of the whole earth: point observations (a 5-degree grid, the airports, loaded
// reports and edits) from which the weather at any position is blended and around which it
// can be edited; object weather records subscribe to it for their local weather.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/weather/observation.h"
#include "core/weather/weatherstatus.h"

class CObjectWeatherData;
class CWeatherStationDatabase;

// Section Graphics of the settings file, as fractions 0..1.
extern float lightScalarDusk;
extern float lightScalarDawn;
extern float lightScalarNight;
extern float lightScalarDay;

inline constexpr double weatherGridStep = 18000.0;        // arc-seconds, 5 degrees
inline constexpr float weatherSearchRadius = 1584000.0f;  // feet, 300 statute miles

// How much the situation's day phase (0 dawn, 1 day, 2 dusk, 3 night) dims what is lit by it:
// 1 by day, 0.5 at dawn and dusk, 0.25 at night.
float getDayPhaseLightFactor(int dayPhase);
// The light the clouds and the fog take in the day phase: the settings' scalar of that phase.
float getLightScalar(int dayPhase);

// Streamed (the situation's `wthr`, weather files), it reads observations by station ID under
// `obsr`: a known ID is read again and moved to the position it reads, a new one is added there. Written for a
// situation (caller tag 'levl'), it writes the same form: the reported observations around the
// places `CWeatherWorld::savePlaces` gives.
class CWeather : public CStreamableObject {
public:
    static constexpr int kMostBlended = 10;

    CWeather();
    CWeather(const CWeather&) = delete;
    CWeather& operator=(const CWeather&) = delete;
    ~CWeather() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    CWeatherStatus& getStatusAt(CWeatherStatus& out, const SPosition& position);
    bool setWeatherAround(const CWeatherStatus& status, const SPosition& centre, float innerRadius, float outerRadius,
                          int minCount, bool createMissing);

    // Reads a METAR collection file (a name for the file lookup) into the observations, then
    // attaches every object record again; with resetFirst every observation first goes back
    // to its default status. The plug-ins' report filter may rewrite the file first. False,
    // the weather as it was, when the file cannot be opened; false too when a report runs on
    // too long (the reports before it are kept).
    bool loadObservations(const char* fileName, bool resetFirst);
    // Every report of the file that decodes, is dated and has its station in the station
    // database, through applyMetar. False as loadObservations says.
    bool readMetarFile(const char* fileName);
    // One decoded report of the date and time given: the observation of its station (made
    // when there is none) takes the report and the station's position, and every observation
    // within 30 statute miles the same weather. False, nothing changed, when the date is not
    // valid or the database does not hold the station.
    bool applyMetar(const SDecodedMetar& record, const CQelTime& time, CWeatherStationDatabase& stations);
    // Reads the weather object from a weather file in "metar" (a text stream, caller tag
    // 'wthr'). False, the weather as it was, when the file cannot be opened.
    bool loadWeatherFile(const char* fileName);

    // Object weather records.
    void attachObservations(const SPosition& position, CObjectWeatherData* record);
    void moveSubscriber(const SPosition& position, CObjectWeatherData* record);
    void reattach(const SPosition& position, CObjectWeatherData* record);
    void unsubscribe(CObjectWeatherData* record);
    void reattachAll();
    // Once a frame: every subscriber's parts age by the frame step.
    virtual void update();
    std::uint32_t updates() const { return updates_; }
    std::uint32_t serial() const { return serial_; }

    // The nearest (at most 10) of a list, reported observations first; the sum of their
    // distances.
    static float selectNearest(const SPosition& position, CWeatherObservationList& list);
    // Blend weights of the selected observations: inverse distances summing to 1; those at
    // distance 0 share the whole weight.
    static void weigh(const CWeatherObservationList& list, float* weights);
    static void blendPhenomena(CWeatherStatus& out, const CWeatherObservationList& list, const float* weights);
    static void blendWinds(CWeatherStatus& out, const CWeatherObservationList& list, const float* weights);
    static void blendClouds(CWeatherStatus& out, const CWeatherObservationList& list, const float* weights);
    static void blendScalars(CWeatherStatus& out, const CWeatherObservationList& list, const float* weights);

    CWOMasterTree observationTree;
    std::vector<CObjectWeatherData*> subscribers;

private:
    CWeatherObservation* addObservation(const SPosition& at);
    void seedClimate(CWeatherObservation& observation, double monthFactor);

    CWeatherObservationList scratch_;
    CWeatherObservationList outer_;
    std::uint32_t updates_ = 0;
    std::uint32_t serial_ = 0;
};

// The flight's weather; the situation creates it at every reset.
extern CWeather* weather;
