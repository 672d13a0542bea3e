/*
 * Builds a tree of weather observations over the globe and at airports, and answers queries by
 * blending those near a point. A query collects observations within a radius, narrows them with
 * selectNearest, weighs them by inverse distance and passes the same list and weights to four
 * blend helpers, so both must stay in the same order. setWeatherAround works the other way and
 * writes a status into the observations around a centre. Object records hold pointers to
 * observations and are themselves held by raw pointer in subscribers, so a record must be
 * unsubscribed before it is destroyed.
 */
#include "core/weather/weather.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/weather/objweather.h"
#include "core/weather/weatherworld.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

CWeather* weather = nullptr;

float lightScalarDusk = 0.5f;
float lightScalarDawn = 0.5f;
float lightScalarNight = 0.25f;
float lightScalarDay = 1.0f;

namespace {

CWeatherWorld defaultWeatherWorld;
// Borrowed, never deleted here; null means that the default world answers.
CWeatherWorld* installedWeatherWorld = nullptr;
// Gives each CWeather its own number, which attachObservations stores in a record to show which
// instance it was attached to.
std::uint32_t weatherSerials = 0;

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2.
std::int32_t truncate(double v) { return static_cast<std::int32_t>(v); }

// The blend value of an intensity code.
int intensityValue(std::int32_t code) {
    // Only the low four bits count. Codes 0, 1, 2, 4 and 8 become the even steps 1 to 5 so that
    // they can be averaged; any other code, such as 3, counts as 0.
    switch (code & 0xF) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        case 4:
            return 4;
        case 8:
            return 5;
        default:
            return 0;
    }
}

std::int32_t precipitationKind(const CWeatherStatus& s) { return s.getPrecipitationKind(); }

// Headings averaged as directions, weighted; 0..359.
struct SHeadingSum {
    double east = 0.0, north = 0.0;
    // Adding unit vectors lets 350 and 10 at equal weight average to 0, where plain numbers would
    // give 180.
    void add(double weight, double degrees) {
        east += weight * std::sin(degrees / kDegreesPerRadian);
        north += weight * std::cos(degrees / kDegreesPerRadian);
    }
    std::int32_t heading() const {
        // With nothing added, or a sum of exactly zero, there is no direction to report and the
        // answer is 0.
        if (east == 0.0 && north == 0.0) return 0;
        // atan2 answers -180 to 180, so west comes out as -90 and the line below turns it into
        // 270.
        const long h = std::lround(std::atan2(east, north) * kDegreesPerRadian);
        return static_cast<std::int32_t>(((h % 360) + 360) % 360);
    }
};

// From one heading toward another the short way round, by the fraction a.
std::int32_t turnToward(std::int32_t from, std::int32_t to, double a) {
    // The remainder lies between -180 and 180. From 350 to 10 it is 20, so a fraction of 0.5 gives
    // 360, which wraps to 0.
    const double turn = std::remainder(static_cast<double>(to) - from, 360.0);
    const std::int32_t h = truncate(from + a * turn);
    return ((h % 360) + 360) % 360;
}

}  // namespace

// Returns the world installed before, or null if the default was in use, so a caller can put it
// back later. Ownership stays with the caller.
CWeatherWorld* setWeatherWorld(CWeatherWorld* world) {
    CWeatherWorld* const previous = installedWeatherWorld;
    installedWeatherWorld = world;
    return previous;
}

CWeatherWorld& weatherWorld() { return installedWeatherWorld ? *installedWeatherWorld : defaultWeatherWorld; }

// Fixed factors, unlike getLightScalar, which reads the adjustable globals. Phase 1 and any
// unknown phase count as full day.
float getDayPhaseLightFactor(int dayPhase) {
    switch (dayPhase) {
        case 0:
        case 2:
            return 0.5f;
        case 3:
            return 0.25f;
        default:
            return 1.0f;
    }
}

float getLightScalar(int dayPhase) {
    switch (dayPhase) {
        case 0:
            return lightScalarDawn;
        case 2:
            return lightScalarDusk;
        case 3:
            return lightScalarNight;
        default:
            return lightScalarDay;
    }
}

// Positions are in arc seconds: the rows run from 85 degrees north to 85 south, and 1296000 is the
// full circle, left out because it would repeat longitude 0. Grid and airport observations must
// all be in the tree before the last loop, which gives each one its starting climate.
CWeather::CWeather() : serial_(++weatherSerials) {
    scratch_.reserve(512);
    outer_.reserve(512);
    // The grid, accumulated in single precision: 35 rows of 72.
    for (float latitude = 306000.0f; latitude >= -306000.0f; latitude -= static_cast<float>(weatherGridStep))
        for (float longitude = 0.0f; longitude < 1296000.0f; longitude += static_cast<float>(weatherGridStep))
            addObservation(makePosition(latitude, longitude, 0.0));
    std::vector<SPosition> airports;
    weatherWorld().listAirportPositions(airports);
    for (const SPosition& p : airports) addObservation(p);
    static const double monthFactors[12] = {0.75, 0.75, 0.80, 0.80, 0.85, 0.90, 0.95, 1.00, 0.95, 0.90, 0.85, 0.80};
    double factor = 1.0;
    CQelTime date;
    // Months count from 0 here. Without a date, or with a month out of range, the factor stays
    // 1.0.
    if (weatherWorld().simulatedDate(date) && date.month >= 0 && date.month < 12)
        factor = monthFactors[date.month];
    for (CWeatherObservation* o : observationTree.allObservations) seedClimate(*o, factor);
}

CWeather::~CWeather() {
    for (CWeatherObservation* o : observationTree.allObservations) o->reset();
    observationTree.deleteAll();
    // The records outlive this object, but their proxies point at the observations just deleted,
    // so they are emptied.
    for (CObjectWeatherData* record : subscribers) record->proxies.clear();
    subscribers.clear();
}

int CWeather::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("obsr")) return CStreamableObject::handleTag(tagText, stream);
    // The station id comes before the observation's own data, in the order writeBody puts them,
    // because it decides whether a held observation is read over or a new one is made.
    StringSB id;
    stream.readString(id);
    const auto known = std::find_if(observationTree.allObservations.begin(), observationTree.allObservations.end(),
                                    [&id](const CWeatherObservation* o) {
                                        return std::strcmp(o->status.stationId, id.text()) == 0;
                                    });
    if (known != observationTree.allObservations.end()) {
        // Out of the tree while it reads, then in again where its position now lies.
        CWeatherObservation* o = *known;
        const SPosition before = o->position;
        observationTree.remove(o);
        o->readFrom(stream, 1);
        if (!observationTree.insert(o)) {
            // If the tree refuses the position just read, the old one is restored and the
            // observation goes back in. Otherwise it would be in no tree and nothing would delete
            // it.
            copyPosition(o->position, before);
            observationTree.insert(o);
        }
        return kHandled;
    }
    auto* o = new (std::nothrow) CWeatherObservation;
    if (!o) {
        GTFO("No memory for new weather observation");
        stream.skipObject();
        return kHandled;
    }
    o->readFrom(stream, 1);
    if (!observationTree.insert(o)) delete o;  // a position off the earth
    return kHandled;
}

void CWeather::writeBody(CStream& stream) {
    // Observations are written only when the calling stream object is a level.
    if (!stream.callerIs("levl")) return;
    std::vector<SPosition> places;
    bool all = false;
    if (!weatherWorld().savePlaces(places, all)) return;
    CWeatherObservationList listed;
    if (all) {
        listed = observationTree.allObservations;
    } else {
        // The search circles of two places can overlap, and the set keeps an observation found
        // twice from being written twice.
        std::unordered_set<const CWeatherObservation*> seen;
        for (const SPosition& place : places) {
            scratch_.clear();
            observationTree.collectWithinRadius(scratch_, place, weatherSearchRadius);
            for (CWeatherObservation* o : scratch_)
                if (seen.insert(o).second) listed.push_back(o);
        }
    }
    for (CWeatherObservation* o : listed) {
        if (!o->statusKnown) continue;
        stream.writeTag("obsr", " --- observation  ");
        stream.writeString(StringSB(o->status.stationId));
        o->writeTo(stream, nullptr, nullptr);
    }
}

// The tree owns the observation once insert succeeds. If it refuses the position, the observation
// is deleted and the caller gets null.
CWeatherObservation* CWeather::addObservation(const SPosition& at) {
    auto* o = new CWeatherObservation;
    copyPosition(o->position, at);
    o->positionKnown = true;
    if (!observationTree.insert(o)) {
        delete o;
        return nullptr;
    }
    return o;
}

void CWeather::seedClimate(CWeatherObservation& o, double monthFactor) {
    const double phi = o.position.latitude / 3600.0;
    const double season = monthFactor * 40.0 + 10.0;
    // The factor is 1 at the equator and falls toward the poles. With a month factor of 1.0, the
    // season is 50, so before the random part the equator gets 40 and latitude 60 gets about 11.
    const double latitudeFactor = 1.0 - std::fabs(std::sin(phi / kDegreesPerRadian)) * std::fabs(phi / 90.0);
    const double temperature = latitudeFactor * season - 10.0 + (platform::nextRandomUnit() - 0.5) * 5.0;
    // The random part is only subtracted, which keeps the dew point from rising above the
    // temperature.
    const double dewPoint = temperature - platform::nextRandomUnit() * 10.0;
    CWeatherStatus climate;
    climate.temperature = truncate(temperature);
    climate.dewPoint = truncate(dewPoint);
    o.status.assign(climate);
}

// ---- blending ----

float CWeather::selectNearest(const SPosition& position, CWeatherObservationList& list) {
    struct Entry {
        CWeatherObservation* observation;
        float distance;
    } table[kMostBlended];
    // Keeps at most kMostBlended entries, tracking the farthest one so that a nearer observation
    // can replace it. The result is in no order of distance.
    int count = 0, largest = 0;
    float largestDistance = 0.0f;
    bool realSeen = false;
    for (CWeatherObservation* o : list) {
        if (realSeen && !o->statusKnown) continue;
        const float d = static_cast<float>(greatCircleDistance(position, o->position));
        // The first observation with a known status inside the radius throws away everything
        // gathered so far, and from then on those without one are skipped. A single known report
        // therefore displaces any number of nearer unknown ones.
        if (!realSeen && o->statusKnown && d < weatherSearchRadius) {
            realSeen = true;
            count = 0;
            largest = 0;
            largestDistance = 0.0f;
        }
        if (count < kMostBlended) {
            table[count] = {o, d};
            if (d > largestDistance) {
                largestDistance = d;
                largest = count;
            }
            ++count;
        } else if (d < largestDistance) {
            table[largest] = {o, d};
            // The farthest entry has just been replaced, so the whole table is scanned for the new
            // farthest.
            largest = 0;
            largestDistance = table[0].distance;
            for (int k = 1; k < kMostBlended; ++k)
                if (table[k].distance > largestDistance) {
                    largestDistance = table[k].distance;
                    largest = k;
                }
        }
    }
    // The list is both input and output, and is cleared only now that the chosen entries are in
    // the table. Each distance is written into its observation for weigh to read, and holds only
    // until another query overwrites it.
    list.clear();
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) {
        table[k].observation->distance = table[k].distance;
        list.push_back(table[k].observation);
        sum += table[k].distance;
    }
    return sum;
}

// The array needs room for kMostBlended weights; an empty list leaves it untouched. Distances of
// 1000 and 3000 give 0.75 and 0.25.
void CWeather::weigh(const CWeatherObservationList& list, float* weights) {
    const int n = static_cast<int>(std::min<std::size_t>(list.size(), kMostBlended));
    int atZero = 0;
    for (int i = 0; i < n; ++i) atZero += list[i]->distance <= 0.0f ? 1 : 0;
    // Observations exactly at the point share the whole weight, which also avoids dividing by
    // zero: two of them among three get 0.5 each and the third gets 0.
    if (atZero > 0) {
        for (int i = 0; i < n; ++i) weights[i] = list[i]->distance <= 0.0f ? 1.0f / atZero : 0.0f;
        return;
    }
    double total = 0.0;
    for (int i = 0; i < n; ++i) total += 1.0 / list[i]->distance;
    for (int i = 0; i < n; ++i) weights[i] = static_cast<float>((1.0 / list[i]->distance) / total);
}

void CWeather::blendPhenomena(CWeatherStatus& out, const CWeatherObservationList& list, const float* w) {
    double none = 0.0, rain = 0.0, snow = 0.0, intensity = 0.0;
    const std::size_t n = std::min<std::size_t>(list.size(), kMostBlended);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t p = list[i]->status.phenomena;
        (p & 0x2000 ? rain : p & 0x4000 ? snow : none) += w[i];
        intensity += intensityValue(p) * static_cast<double>(w[i]);
    }
    // Strict comparisons settle ties in the order none, rain, snow. The intensity is averaged over
    // all observations whatever their kind, so a result of kind 0 can still carry an intensity
    // code.
    std::int32_t kind = 0;
    double best = none;
    if (rain > best) kind = 0x2000, best = rain;
    if (snow > best) kind = 0x4000;
    // The steps lie just above whole numbers, so the average leans to the heavier code: value 4 at
    // weight 0.75 and value 1 at 0.25 give 3.25, which is code 4.
    const std::int32_t code = intensity > 4.1 ? 8 : intensity > 3.1 ? 4 : intensity > 2.1 ? 2 : intensity > 1.1 ? 1 : 0;
    out.phenomena = (out.phenomena & 0xFF0) + kind + code;
}

void CWeather::blendWinds(CWeatherStatus& out, const CWeatherObservationList& list, const float* w) {
    double speed = 0.0, gust = 0.0;
    SHeadingSum heading;
    double layerSpeed[CWeatherStatus::kWindsAloftLayers] = {}, layerGust[CWeatherStatus::kWindsAloftLayers] = {};
    SHeadingSum layerHeading[CWeatherStatus::kWindsAloftLayers];
    const std::size_t n = std::min<std::size_t>(list.size(), kMostBlended);
    for (std::size_t i = 0; i < n; ++i) {
        const CWeatherStatus& s = list[i]->status;
        // Speed is averaged apart from direction, so opposing winds do not cancel: 10 from the
        // north and 10 from the south still give 10. Headings are weighted by distance alone, not
        // by speed.
        speed += w[i] * static_cast<double>(s.windSpeed);
        gust += w[i] * static_cast<double>(s.windGust);
        heading.add(w[i], s.windHeading);
        for (int k = 0; k < CWeatherStatus::kWindsAloftLayers; ++k) {
            layerSpeed[k] += w[i] * static_cast<double>(s.windsAloft[k].speed);
            layerGust[k] += w[i] * static_cast<double>(s.windsAloft[k].gust);
            layerHeading[k].add(w[i], s.windsAloft[k].heading);
        }
    }
    out.setWindSpeed(truncate(speed), false);
    out.windGust = truncate(gust);
    out.windHeading = heading.heading();
    for (int k = 0; k < CWeatherStatus::kWindsAloftLayers; ++k)
        out.windsAloft[k] = {true, layerHeading[k].heading(), truncate(layerSpeed[k]), truncate(layerGust[k])};
}

void CWeather::blendClouds(CWeatherStatus& out, const CWeatherObservationList& list, const float* w) {
    const std::size_t n = std::min<std::size_t>(list.size(), kMostBlended);
    for (unsigned layer = 0; layer < CWeatherStatus::kCloudLayers; ++layer) {
        double cover = 0.0, base = 0.0, reserved = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const CWeatherStatus& s = list[i]->status;
            const std::int32_t token = s.getCloudCover(layer);
            // Tokens 0 and 1 both count as 1, 2 to 5 count as themselves, and anything else counts
            // as 0.
            const int value = token == 0 || token == 1 ? 1 : token >= 2 && token <= 5 ? token : 0;
            cover += w[i] * static_cast<double>(value);
            base += w[i] * static_cast<double>(s.getCloudBase(layer));
            reserved += w[i] * static_cast<double>(s.getCloudReserved(layer));
        }
        // The result is always 1 to 5. Values 5 and 1 at equal weight average 3.0, which passes
        // 2.1 but not 3.1, so the cover is 3.
        out.setCloudCover(layer, cover > 4.1 ? 5 : cover > 3.1 ? 4 : cover > 2.1 ? 3 : cover > 1.1 ? 2 : 1);
        out.setCloudBase(layer, static_cast<float>(base));
        out.setCloudReserved(layer, static_cast<float>(reserved));
    }
}

void CWeather::blendScalars(CWeatherStatus& out, const CWeatherObservationList& list, const float* w) {
    double temperature = 0.0, dewPoint = 0.0, visibility = 0.0, altimeter = 0.0, lightning = 0.0;
    const std::size_t n = std::min<std::size_t>(list.size(), kMostBlended);
    for (std::size_t i = 0; i < n; ++i) {
        const CWeatherStatus& s = list[i]->status;
        temperature += w[i] * static_cast<double>(s.temperature);
        dewPoint += w[i] * static_cast<double>(s.dewPoint);
        visibility += w[i] * static_cast<double>(s.visibility);
        altimeter += w[i] * s.altimeter;
        lightning += w[i] * static_cast<double>(s.lightning);
    }
    // The sums are kept in double and cut to whole numbers only here, so 10 and 13 at equal weight
    // give 11.
    out.temperature = truncate(temperature);
    out.dewPoint = truncate(dewPoint);
    out.visibility = static_cast<float>(visibility);
    out.altimeter = altimeter;
    out.lightning = static_cast<float>(lightning);
}

CWeatherStatus& CWeather::getStatusAt(CWeatherStatus& out, const SPosition& position) {
    scratch_.clear();
    observationTree.collectWithinRadius(scratch_, position, weatherSearchRadius);
    // Blending goes into a local status, and out is written only at the end. If no observation is
    // in reach, the caller gets a default status.
    CWeatherStatus blended;
    if (!scratch_.empty()) {
        selectNearest(position, scratch_);
        float weights[kMostBlended];
        weigh(scratch_, weights);
        blendPhenomena(blended, scratch_, weights);
        blendWinds(blended, scratch_, weights);
        blendClouds(blended, scratch_, weights);
        blendScalars(blended, scratch_, weights);
    }
    out = blended;
    out.setStationId("");
    return out;
}

bool CWeather::setWeatherAround(const CWeatherStatus& status, const SPosition& centre, float innerRadius,
                                float outerRadius, int minCount, bool createMissing) {
    CWeatherObservationList inner;
    outer_.clear();
    observationTree.collectWithinRadius(inner, centre, innerRadius);
    // Both searches run before any observation is created, so new ones are not in outer_. The
    // distances left in the observations are measured from the centre and are used by the mixing
    // below.
    observationTree.collectWithinRadius(outer_, centre, outerRadius);
    if (createMissing)
        while (static_cast<int>(inner.size()) < minCount) {
            CWeatherObservation* o = addObservation(centre);
            // A centre the tree refuses would be refused on every try, so the loop has to stop
            // here.
            if (!o) break;
            o->distance = 0.0f;
            inner.push_back(o);
        }
    for (CWeatherObservation* o : inner) {
        // An inner observation normally lies in the outer circle too. It is taken out so that the
        // second loop does not mix a status it has already received in full.
        outer_.erase(std::remove(outer_.begin(), outer_.end(), o), outer_.end());
        o->status.assign(status);
        o->statusKnown = true;
    }
    for (CWeatherObservation* o : outer_) {
        // f is 0 at the centre and 1 at the outer edge. With a radius of 100 and a distance of 25,
        // a is 0.75, so a temperature of 0 moving toward 20 becomes 15. A radius of zero gives f 1
        // without dividing.
        const double f = std::clamp(outerRadius > 0.0f ? o->distance / outerRadius : 1.0, 0.0, 1.0);
        const double a = 1.0 - f;
        const CWeatherStatus old = o->status;
        // Starts as a copy of the new status, so any field not mixed below takes the new value
        // whole.
        CWeatherStatus s = status;
        const auto toward = [a](double from, double to) { return from + a * (to - from); };
        s.visibility = static_cast<float>(toward(old.visibility, status.visibility));
        s.altimeter = toward(old.altimeter, status.altimeter);
        s.temperature = truncate(toward(old.temperature, status.temperature));
        s.dewPoint = truncate(toward(old.dewPoint, status.dewPoint));
        s.setWindSpeed(truncate(toward(old.windSpeed, status.windSpeed)), false);
        s.windGust = truncate(toward(old.windGust, status.windGust));
        s.windHeading = turnToward(old.windHeading, status.windHeading, a);
        for (int k = 0; k < CWeatherStatus::kWindsAloftLayers; ++k) {
            s.setWindAloftSpeed(k, truncate(toward(old.windsAloft[k].speed, status.windsAloft[k].speed)), false);
            s.windsAloft[k].gust = truncate(toward(old.windsAloft[k].gust, status.windsAloft[k].gust));
            s.windsAloft[k].heading = turnToward(old.windsAloft[k].heading, status.windsAloft[k].heading, a);
        }
        const double value = f * intensityValue(old.phenomena) + a * intensityValue(status.phenomena);
        // The steps here lie halfway between values, so the average is rounded to the nearest one:
        // 2.75 counts as 3, which is code 2.
        const std::int32_t code = value > 4.5 ? 8 : value > 3.5 ? 4 : value > 2.5 ? 2 : value > 1.5 ? 1 : 0;
        const std::int32_t kind = a >= 0.5 ? precipitationKind(old) : precipitationKind(status);
        s.phenomena = (status.phenomena & 0xFF0) + kind + code;
        s.lightning = static_cast<float>(status.lightning + a * (old.lightning - status.lightning));
        for (unsigned k = 0; k < status.cloudLayerCount; ++k) {
            s.cloudLayers[k].cover =
                truncate(status.cloudLayers[k].cover + a * (old.getCloudCover(k) - status.cloudLayers[k].cover));
            s.cloudLayers[k].base =
                static_cast<float>(status.cloudLayers[k].base + a * (old.getCloudBase(k) - status.cloudLayers[k].base));
            s.cloudLayers[k].reserved = static_cast<float>(
                status.cloudLayers[k].reserved + a * (old.getCloudReserved(k) - status.cloudLayers[k].reserved));
        }
        o->status.assign(s);
        o->statusKnown = true;
    }
    // Inner and outer observations both count toward the minimum.
    return static_cast<int>(inner.size() + outer_.size()) >= minCount;
}

// ---- object weather records ----

namespace {

// Proxy weights from their distances: inverse distances summing to 1, those at distance 0
// sharing the whole weight.
void normaliseProxies(std::vector<SWeatherProxy>& proxies) {
    // On entry each weight field must hold a distance; on return it holds the share. Running it
    // again on its own result would treat the shares as distances, so both callers fill in fresh
    // distances first.
    int atZero = 0;
    for (const SWeatherProxy& p : proxies) atZero += p.weight <= 0.0f ? 1 : 0;
    if (atZero > 0) {
        for (SWeatherProxy& p : proxies) p.weight = p.weight <= 0.0f ? 1.0f / atZero : 0.0f;
        return;
    }
    double total = 0.0;
    for (const SWeatherProxy& p : proxies) total += 1.0 / p.weight;
    for (SWeatherProxy& p : proxies) p.weight = static_cast<float>((1.0 / p.weight) / total);
}

}  // namespace

void CWeather::attachObservations(const SPosition& position, CObjectWeatherData* record) {
    record->proxies.clear();
    copyPosition(record->position, position);
    scratch_.clear();
    observationTree.collectWithinRadius(scratch_, position, weatherSearchRadius);
    // Unlike getStatusAt, this keeps every observation within the radius, not just the nearest
    // few. The distance goes into the weight field for normaliseProxies to convert.
    for (CWeatherObservation* o : scratch_) record->proxies.push_back({o->distance, o});
    normaliseProxies(record->proxies);
    // No check is made for a record already in the list. A second entry would make update age its
    // slots twice per call, so use reattach for a record that is already subscribed.
    subscribers.push_back(record);
    record->invalidate();
    record->attachedTo = serial_;
}

void CWeather::moveSubscriber(const SPosition& position, CObjectWeatherData* record) {
    // The stored position does not change on a short move, so small steps add up until the total
    // passes 5280 and the proxies are worked out again.
    if (isWithinGreatCircleDistance(record->position, position, 5280.0)) return;
    copyPosition(record->position, position);
    std::vector<SWeatherProxy>& proxies = record->proxies;
    std::size_t kept = 0;
    for (const SWeatherProxy& p : proxies) {
        const float d = static_cast<float>(greatCircleDistance(position, p.observation->position));
        if (d > weatherSearchRadius) continue;
        // Proxies still in reach are packed to the front in place, with the weight field holding a
        // distance again. kept never passes the entry being read, so nothing is overwritten before
        // it is used.
        proxies[kept++] = {d, p.observation};
    }
    proxies.resize(kept);
    scratch_.clear();
    observationTree.collectWithinRadius(scratch_, position, weatherSearchRadius);
    for (CWeatherObservation* o : scratch_) {
        bool held = false;
        // Only observations not already held are added, or one would count twice in the weights.
        for (std::size_t i = 0; i < kept && !held; ++i) held = proxies[i].observation == o;
        if (!held) proxies.push_back({o->distance, o});
    }
    normaliseProxies(proxies);
}

void CWeather::reattach(const SPosition& position, CObjectWeatherData* record) {
    // Unsubscribing first keeps the record from being listed twice.
    unsubscribe(record);
    attachObservations(position, record);
}

void CWeather::unsubscribe(CObjectWeatherData* record) {
    // Removes every entry for the record and does nothing if there is none. Its proxies are left
    // as they are.
    subscribers.erase(std::remove(subscribers.begin(), subscribers.end(), record), subscribers.end());
}

void CWeather::reattachAll() {
    // Works from a copy because attachObservations appends to subscribers, which would break a
    // loop running over that same vector.
    const std::vector<CObjectWeatherData*> all = subscribers;
    subscribers.clear();
    for (CObjectWeatherData* record : all) attachObservations(record->position, record);
}

void CWeather::update() {
    ++updates_;
    // The frame step is fixed point with 16 fractional bits: 65536 is 1.0 and 32768 is 0.5.
    const float dt = static_cast<float>(frameStep) / 65536.0f;
    for (CObjectWeatherData* record : subscribers) {
        for (SWeatherUpdateSlot& slot : record->updateSlots) {
            slot.age += dt;
            if (slot.age >= slot.period) {
                // The age restarts at 0 and any excess over the period is dropped. The due flag is
                // only raised here, so whoever acts on it has to clear it.
                slot.age = 0.0f;
                slot.due = true;
            }
        }
        // The wind blend gains 1.0 over the period of slot 1, but over 5 at most: a period of 10
        // still completes in 5. It is not capped here.
        if (record->windBlending) record->windBlend += dt / std::min(record->updateSlots[1].period, 5.0f);
    }
}
