/*
 * Turns the observations near one object into its weather: a blended status, a wind vector and the
 * state of the air at a given height. The observations arrive as weighted proxies through the
 * subscription to the global weather, which may be null. Work is done on demand: a slot marked due
 * is recomputed when a getter needs it and is then cleared. Call update() when the object moves,
 * so that the subscription follows before the air is refreshed.
 */
#include "core/weather/objweather.h"

#include <cmath>

#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "platform/random.h"

// With five slots, 4 + 5 * 12 = 64, so a slot may take 12 bytes at most.
static_assert(sizeof(std::int32_t) + sizeof(SWeatherUpdateSlot) * CObjectWeatherData::kSlots <= 64,
              "the update's fields fill one cache line");

CObjectWeatherData::CObjectWeatherData() {
    // The values are matched to the slots by index, so their order must follow the slot constants.
    static const float periods[kSlots] = {17.0f, 13.0f, 23.0f, 5.0f, 5.0f};
    for (int i = 0; i < kSlots; ++i) updateSlots[i].period = periods[i];
    if (weather) {
        proxies.clear();
        invalidate();
    }
}

CObjectWeatherData::CObjectWeatherData(const SPosition& at) {
    copyPosition(position, at);
    if (weather) weather->attachObservations(at, this);
    airModel.setAltitude(at.altitude);
}

CObjectWeatherData::~CObjectWeatherData() {
    proxies.clear();
    if (weather) weather->unsubscribe(this);
}

void CObjectWeatherData::subscribe(const SPosition& at) {
    if (!weather) return;
    // A different serial means the object is not attached to the current weather, so there is no
    // subscription to move and it has to attach anew.
    if (attachedTo != weather->serial())
        weather->reattach(at, this);
    else
        weather->moveSubscriber(at, this);
}

void CObjectWeatherData::invalidate() {
    for (SWeatherUpdateSlot& slot : updateSlots) slot.due = true;
}

// Rebuilds the parts of the status that are due. Slots from kAir on are left to refreshAir. While
// the object is not attached to the current weather, the old status stands.
void CObjectWeatherData::refresh() {
    if (!weather || attachedTo != weather->serial()) return;
    bool any = false;
    for (int i = 0; i < kAir; ++i) any = any || updateSlots[i].due;
    if (!any) return;
    // One list for every refresh, so that a frame's due slot allocates nothing once it has grown.
    static CWeatherObservationList list;
    for (int i = 0; i < kAir; ++i) {
        if (!updateSlots[i].due) continue;
        // The list is shared by all objects and slots, so it still holds the previous selection.
        // Sharing it also means that refreshes must not run on two threads at once.
        list.clear();
        for (const SWeatherProxy& p : proxies) list.push_back(p.observation);
        float weights[CWeather::kMostBlended] = {};
        // Select before weighing, so that the weights match the entries the blend reads.
        CWeather::selectNearest(position, list);
        CWeather::weigh(list, weights);
        switch (i) {
            case kPhenomena:
                CWeather::blendPhenomena(status, list, weights);
                break;
            case kWinds:
                CWeather::blendWinds(status, list, weights);
                break;
            case kClouds:
                CWeather::blendClouds(status, list, weights);
                break;
            default:
                CWeather::blendScalars(status, list, weights);
                break;
        }
        updateSlots[i].due = false;
        updateSlots[i].age = 0.0f;
    }
}

CWeatherStatus& CObjectWeatherData::getStatus(CWeatherStatus& out) {
    refresh();
    out = status;
    return out;
}

SVector CObjectWeatherData::computeWindVector(const SPosition& at, const CObjectWeatherData& record) {
    if (at.altitude > 36089.0) return SVector{};
    // Reported weather overrides the climate, as in the status blends: once a reported
    // observation is among the proxies, the climate points (an airport's own among them) add
    // nothing, or their calm would dilute the report.
    bool reported = false;
    for (const SWeatherProxy& p : record.proxies) reported = reported || p.observation->statusKnown;
    SVector sum;
    double weights = 0.0, gust = 0.0;
    for (const SWeatherProxy& p : record.proxies) {
        if (reported && !p.observation->statusKnown) continue;
        const CWeatherStatus& s = p.observation->status;
        // Heading 0 points along z and 90 along x: speed 10 at 90 degrees gives x = 10, z = 0.
        const double h = s.windHeading * (3.14159265358979323846 / 180.0);
        const double w = p.weight;
        sum.x += w * s.windSpeed * std::sin(h);
        sum.z += w * s.windSpeed * std::cos(h);
        weights += w;
        gust += w * s.windGust;
    }
    if (weights != 0.0) {
        sum = sum * (1.0 / weights);
        gust /= weights;
    }
    // All three numbers are drawn up front, so the branch taken does not change how far the
    // generator advances. With a gust of 20, r1 = 0.3 adds 6; otherwise r2 = 0.2 adds 12;
    // otherwise r3 = 0.4 adds 17; failing all three, the full 20.
    const double r1 = platform::nextRandomUnit(), r2 = platform::nextRandomUnit(), r3 = platform::nextRandomUnit();
    double share;
    if (r1 < 0.5)
        share = r1 * gust;
    else if (r2 < 0.5)
        share = (r2 + 1.0) * 0.5 * gust;
    else if (r3 < 0.5)
        share = (r3 * 0.25 + 0.75) * gust;
    else
        share = gust;
    // The gust acts along the mean wind. A zero vector has no direction to stretch, so a calm
    // stays calm.
    if (share != 0.0 && sum.lengthSquared() > 0.0) {
        SVector along = sum;
        along.setLength(share);
        sum.addInPlace(along);
    }
    return sum;
}

SVector& CObjectWeatherData::getWindVector(SVector& out, const SPosition& at) {
    SWeatherUpdateSlot& winds = updateSlots[kWinds];
    if (winds.due) {
        targetWind = computeWindVector(at, *this);
        winds.due = false;
        windBlend = 0.0f;
        windBlending = 1;
    }
    // Once the blend has passed 1, the target becomes the current wind.
    if (windBlend > 1.0f) {
        windBlending = 0;
        windBlend = 0.0f;
        currentWind = targetWind;
    }
    out = blendedWind();
    return out;
}

void CObjectWeatherData::refreshAir(const SPosition& at) {
    // When the condition fails, the slot stays due and is tried again on the next call.
    SWeatherUpdateSlot& slot = updateSlots[kAir];
    // Without proxies there is nothing to go on: the air keeps what it had.
    if (slot.due && !airModel.isStandardDay() && !proxies.empty()) {
        double temperature = 0.0, pressure = 0.0, weights = 0.0;
        for (const SWeatherProxy& p : proxies) {
            const CWeatherObservation& o = *p.observation;
            // The sea level reduction works in Fahrenheit, the average in Celsius: 15 becomes 59
            // and is converted back below.
            const double fahrenheit = o.status.temperature * 1.8 + 32.0;
            const float elevation = static_cast<float>(o.position.altitude);
            const double seaLevel = seaLevelTemperature(static_cast<float>(fahrenheit), elevation);
            temperature += p.weight * ((seaLevel - 32.0) / 1.8);
            // The altimeter setting is already the station's pressure brought to sea level.
            pressure += p.weight * o.status.altimeter;
            weights += p.weight;
        }
        if (weights > 0.0) {
            temperature /= weights;
            pressure /= weights;
        }
        airModel.setSurfaceConditions(temperature * 1.8 + 32.0 + 459.67, pressure * 70.7213579);
        slot.due = false;
        slot.age = 0.0f;
    }
    // Done on every call, due or not, because the getters read the model at this height.
    airModel.setAltitude(at.altitude);
}

double CObjectWeatherData::getTemperature(const SPosition& at) {
    refreshAir(at);
    return (airModel.getTemperature() - 459.67 - 32.0) * 5.0 / 9.0;
}

double CObjectWeatherData::getPressure(const SPosition& at) {
    refreshAir(at);
    // Undoes the factor 70.7213579 applied in refreshAir, as the product of the two is 1, so the
    // result is in the altimeter setting's unit.
    return airModel.getPressure() * 0.01414;
}

double CObjectWeatherData::getPressureAltitude(const SPosition& at) {
    refreshAir(at);
    return airModel.pressureAltitudeOf();
}

double CObjectWeatherData::getDensityAltitude(const SPosition& at) {
    refreshAir(at);
    return airModel.densityAltitude();
}

double CObjectWeatherData::getSpeedOfSound(const SPosition& at) {
    refreshAir(at);
    return airModel.getSpeedOfSound();
}

void CObjectWeatherData::update(const SPosition& at) {
    subscribe(at);
    refreshAir(at);
}
