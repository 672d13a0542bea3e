/*
 * Builds an airport from a navigation database record, from a tagged stream or by copying another
 * airport, and keeps its runways, comms, bounds, elevation and lights in step. The database
 * constructors decode the record first, because runways and comms are looked up by the decoded key
 * and absent runway ends are worked out from the decoded position. Prepare() then derives bounds,
 * ground elevation, runway order and light state from what was loaded. Runways are owned and
 * deleted by their airport, while comms are reference counted and can be shared. Both lists count
 * from 1.
 */
#include "core/sim/airport.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/navdb/database.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "support/gtfo.h"

std::int32_t CAirport::liveCount = 0;

namespace {

constexpr double kDegToRad = M_PI / 180.0;

// The place in this table, counted from 1, is the region number: "AGL" is 4. That number is also
// written to streams under 'regn', so reordering the entries would change the meaning of saved
// airports.
constexpr const char* kRegions[] = {"AAL", "ACE", "AEA", "AGL", "AIN", "ANE", "ANM", "ASO", "ASW", "AWP"};

// A text field of a record, NUL-terminated within its width.
StringSB recordField(const unsigned char* record, int offset, int length) {
    // The buffer bounds the width of a field; the widest one read in this code is the 40-byte
    // name.
    char text[64];
    recordText(record, offset, length, text);
    return StringSB(text);
}

// Stores the value lowest byte first whatever the host's byte order: 1.0 becomes six zero bytes,
// then F0 and 3F. loadRunways() uses it to patch a runway record before it is decoded.
void putRecordDouble(unsigned char* record, int offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) record[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Either of the two lowest bits is enough, so surface types 1, 2 and 3 pass while 4 and 8 do not.
bool hasHardSurface(const CRunway* runway) { return (runway->surfaceType & 3) != 0; }

}  // namespace

CStreamableObject* newAirport() {
    auto* airport = new (std::nothrow) CAirport;
    if (!airport) GTFO_AT("core\\airport", __LINE__, "No memory for CAirport");
    return airport;
}

// Runs first in each constructor. The count it raises is lowered again by the destructor,
// including for an airport whose database search found nothing.
void CAirport::init() {
    ++liveCount;
    reset();
}

CAirport::CAirport() {
    init();
    Prepare();
    setDetailLevel(0);
}

CAirport::CAirport(const unsigned char* record) {
    init();
    decodeRecord(record);
    loadRunways(nullptr);
    loadComms();
    setDetailLevel(0);
    Prepare();
}

// With byKey the text is looked up in one index only. Otherwise it is tried as an FAA identifier
// and, if that finds nothing, as an ICAO one. When several records match, the first is used.
CAirport::CAirport(const char* keyText, bool byKey, StringList* runwayIds) {
    init();
    const int length = static_cast<int>(std::strlen(keyText));
    CDatabase database("airport", byKey ? "airport" : "aprtfaa", 0, 0, nullptr, 0);
    SDBSearchResult found = database.search(keyText, length, 0);
    if (found.count == 0 && !byKey) {
        database.openIndex("aprticao");
        found = database.search(keyText, length, 0);
    }
    // An airport that is not found keeps the values from reset() and is neither prepared nor given
    // a detail level. The constructor reports nothing, so a caller has to look at the fields to
    // tell.
    if (found.count == 0) return;
    SAirportRecordArray records(database, found);
    if (records.count() == 0) return;
    decodeRecord(records.at(0));
    loadRunways(runwayIds);
    loadComms();
    Prepare();
    setDetailLevel(0);
}

CAirport::~CAirport() {
    // removeAt(1) takes the first entry until the list is empty and yields null. Runways are
    // deleted outright, but a comm is only released, as assign() may have given another airport a
    // reference to it.
    --liveCount;
    while (CRunway* runway = runways.removeAt(1)) delete runway;
    while (CComm* comm = comms.removeAt(1)) comm->release();
    delete weather;  // unsubscribes from the weather it is attached to
}

CAirport* CAirport::retain() {
    ++refCount;
    return this;
}

// Drops one reference and deletes the airport with the last one, so the caller must not use its
// pointer afterwards unless it holds another reference.
void CAirport::release() {
    if (--refCount <= 0) delete this;
}

// Meant for an object that holds nothing yet: the runway and weather pointers are cleared without
// freeing what they point to.
void CAirport::reset() {
    setGestalt(gestalt::visible);
    setType("airp");
    country = "USA";
    airportType = ownership = usage = region = 0;
    magneticVariation = 0.0;
    magneticEpochYear = 0;
    trafficPatternAltitude = 0.0;
    facilityFlags = 0;
    fuelTypes = frameRepair = engineRepair = bottledOxygen = bulkOxygen = 0;
    beaconLensColor = basedAircraftTypes = 0;
    annualCommercialOps = annualGeneralAviationOps = annualMilitaryOps = 0;
    attendanceSchedule = lightingSchedule = 0;
    for (float& u : unicom) u = 0.0f;
    ctaf = 0.0f;
    iconCategory = 0;
    iconFlag = 0;
    pilotLightTimer = pilotLightLevel = 0;
    arrowCount = 0;
    bestRunway = longestRunway = nullptr;
    weather = nullptr;
}

// Reads fixed byte offsets of an airport record. It fills the fields only; runways, comms and
// bounds are left to loadRunways(), loadComms() and Prepare(), which rely on the key and position
// set here.
void CAirport::decodeRecord(const unsigned char* record) {
    key = recordField(record, 4, 10);
    facilityId = recordField(record, 14, 4);
    icaoId = recordField(record, 18, 5);
    name = recordField(record, 23, 40);
    country = recordField(record, 63, 3);
    state = recordField(record, 66, 3);
    county = recordField(record, 69, 20);
    airportType = recordInt(record, 89);
    ownership = recordInt(record, 113);
    usage = recordInt(record, 117);

    const std::int32_t feet = recordInt(record, 109);
    setPosition(makePosition(recordDouble(record, 93), recordDouble(record, 101), feet));
    // databaseElevation keeps the record's figure, while elevation is replaced by the terrain
    // height once followGround() runs.
    elevation = databaseElevation = feet;

    trafficPatternAltitude = recordInt(record, 174);
    notamFacilityId = recordField(record, 126, 20);
    fssId = recordField(record, 146, 20);

    // Bytes 178 to 185 become bits 0 to 7, so a 'Y' at 180 sets bit 2, which the stream code calls
    // 'atcf'. Any other character clears its bit.
    for (int bit = 0; bit < 8; ++bit) {
        if (record[178 + bit] == 'Y')
            facilityFlags |= 1u << bit;
        else
            facilityFlags &= ~(1u << bit);
    }

    // The order here is the order of the integers in the record, at 186, 190 and so on up to 226.
    // Moving an entry would put values into the wrong fields. The lighting schedule is read apart
    // because the attendance hours lie between, at 230 to 237.
    std::int32_t* const integers[] = {&fuelTypes,          &frameRepair,         &engineRepair,
                                      &bottledOxygen,      &bulkOxygen,          &beaconLensColor,
                                      &basedAircraftTypes, &annualCommercialOps, &annualGeneralAviationOps,
                                      &annualMilitaryOps,  &attendanceSchedule};
    for (int i = 0; i < 11; ++i) *integers[i] = recordInt(record, 186 + 4 * i);
    lightingSchedule = recordInt(record, 238);
    iconCategory = static_cast<std::int8_t>(record[251]);
    iconFlag = record[258] != 0 ? 1u : 0u;

    // Start and end are two integers side by side, each a number of seconds.
    auto span = [&](CTimeOfDaySpan& target, int offset) {
        CQelTime start, end;
        start.setSeconds(recordInt(record, offset));
        end.setSeconds(recordInt(record, offset + 4));
        target.set(start, end);
    };
    span(attendanceHours, 230);
    span(lightingHours, 242);

    // A code that is not in the table leaves region as it was, which is 0 after reset().
    const StringSB code = recordField(record, 121, 5);
    for (int i = 0; i < 10; ++i)
        if (std::strcmp(code.text(), kRegions[i]) == 0) region = i + 1;
}

// The first runway offered becomes both choices. Only a strictly greater length replaces the
// longest, so of two equal runways the one loaded first stays. Each call compares with the choices
// made so far, so both pointers must be null before a new load starts.
void CAirport::chooseRunways(CRunway* runway) {
    if (!longestRunway || runway->length > longestRunway->length) longestRunway = runway;
    if (!bestRunway || (!bestRunway->hasILS() && runway->hasILS()) ||
        (!hasHardSurface(bestRunway) && hasHardSurface(runway)) || runway->length > bestRunway->length)
        bestRunway = runway;
}

void CAirport::loadRunways(StringList* runwayIds) {
    while (CRunway* runway = runways.removeAt(1)) delete runway;
    // The chosen runways were among those just deleted, and chooseRunways() would otherwise read
    // their lengths.
    bestRunway = longestRunway = nullptr;

    CDatabase database("runway", 0, 0, nullptr, 0);
    const SDBSearchResult found = database.search(key.text(), key.length(), 0);
    SRunwayRecordArray records(database, found);
    // Each record is copied so that absent end positions can be filled in before CRunway decodes
    // it.
    unsigned char record[CRunway::kRecordSize];
    for (std::int32_t i = 0; i < records.count(); ++i) {
        std::memcpy(record, records.at(i), sizeof record);
        // A coordinate of exactly 0.0 counts as absent, and one absent value is enough to
        // recompute both ends.
        if (recordDouble(record, 63) == 0.0 || recordDouble(record, 71) == 0.0 || recordDouble(record, 159) == 0.0 ||
            recordDouble(record, 167) == 0.0) {
            // The ends are laid out on both sides of the airport position, half a length away
            // each, and the halving drops a fraction: 5,001 gives 2,500. Each end lies in the
            // direction of the other end's heading, so with headings of 90 at the base end and 270
            // at the other, the base end goes to the west.
            const double half = recordInt(record, 24) / 2;
            SPosition baseEnd, recipEnd;
            // The ends' true headings (83 and 179); 91 and 187 hold the magnetic ones.
            baseEnd.setFromCourseDistance(position_, half, recordDouble(record, 179) * kDegToRad);
            recipEnd.setFromCourseDistance(position_, half, recordDouble(record, 83) * kDegToRad);
            putRecordDouble(record, 63, baseEnd.latitude);
            putRecordDouble(record, 71, baseEnd.longitude.value);
            putRecordDouble(record, 159, recipEnd.latitude);
            putRecordDouble(record, 167, recipEnd.longitude.value);
        }
        auto* runway = new CRunway(this, record);
        addRunway(runway);
        // The identifiers are appended in database order. Prepare() later sorts the runways by
        // length, so the two lists need not match index by index. The caller's list receives newly
        // allocated strings.
        if (runwayIds) runwayIds->append(new StringSB(recordField(record, 4, 10)));
        chooseRunways(runway);
    }
}

void CAirport::loadComms() {
    while (CComm* comm = comms.removeAt(1)) comm->release();
    // Comms found in the cache end the work here. No cache, or a cache without any for this key,
    // leads on to the database.
    if (gDBCache && gDBCache->collectAirportComms(key, comms) > 0) return;

    CDatabase database("comm", 0, 0, nullptr, 0);
    const SDBSearchResult found = database.search(key.text(), key.length(), 0);
    SCommRecordArray records(database, found);
    CCommFilter byName;
    for (std::int32_t i = 0; i < records.count(); ++i) {
        const unsigned char* record = records.at(i);
        bool any = false;
        // Five frequencies lie at offsets 48 to 80, eight bytes apart. A record in which all of
        // them are zero is skipped.
        for (int f = 0; f < 5; ++f) any = any || recordDouble(record, 48 + 8 * f) != 0.0;
        if (any) comms.insertSorted(new CComm(record), &byName);
    }
}

// The list takes over the runway: it is deleted with the airport, on a reload, or when another
// airport is assigned to this one.
void CAirport::addRunway(CRunway* runway) { runways.append(runway); }

// Copies the first comm that shares a bit with the mask. The copy's flags are then set to the mask
// itself: a comm with flags 6 asked for with mask 2 comes back with 2. When nothing matches, out
// is left untouched.
bool CAirport::getCommByType(std::uint32_t mask, CComm& out) const {
    CCommIter walker(const_cast<CCommList*>(&comms));
    while (CComm* comm = walker.getItem(true)) {
        if (comm->flags & mask) {
            out.assign(*comm);
            out.flags = mask;
            return true;
        }
    }
    return false;
}

// Arrows beyond the array's capacity are dropped silently. Prepare() empties the array again.
void CAirport::addArrow(const SPosition& from, const SPosition& to) {
    if (arrowCount >= kMaxArrows) return;
    arrows[arrowCount].from = from;
    arrows[arrowCount].to = to;
    ++arrowCount;
}

void CAirport::getBounds(SPosition& sw, SPosition& se, SPosition& nw, SPosition& ne, std::int32_t& elevationOut) const {
    sw = southWest;
    se = southEast;
    nw = northWest;
    ne = northEast;
    elevationOut = elevation;
}

// Widens the box to take in both points and never shrinks it. Longitudes are compared by their
// wrapped difference, so the box can cross the 180 degree meridian: from 179.5 to -179.5 degrees
// the difference of -1,292,400 arc-seconds wraps to 3,600, which is one degree further east.
void CAirport::extendBounds(const SPosition& a, const SPosition& b) {
    for (const SPosition* p : {&a, &b}) {
        if (p->latitude < southWest.latitude) southWest.latitude = p->latitude;
        if (p->latitude > northEast.latitude) northEast.latitude = p->latitude;
        if (wrapLongitude(p->longitude.value - southWest.longitude.value) < 0) southWest.longitude = p->longitude.value;
        if (wrapLongitude(p->longitude.value - northEast.longitude.value) > 0) northEast.longitude = p->longitude.value;
    }
    // Only the south-west and north-east corners are compared with the points; the other two are
    // rebuilt from them so that the box stays a rectangle.
    southEast.latitude = southWest.latitude;
    southEast.longitude = northEast.longitude.value;
    northWest.latitude = northEast.latitude;
    northWest.longitude = southWest.longitude.value;
}

// The comparisons are strict, so a point on the edge is outside. An airport without runways or
// taxiway extents has a box of a single point and contains nothing.
bool CAirport::contains(const SPosition& p) const {
    return southWest.latitude < p.latitude && p.latitude < northEast.latitude &&
           wrapLongitude(southWest.longitude.value - p.longitude.value) < 0 &&
           wrapLongitude(p.longitude.value - northEast.longitude.value) < 0;
}

// Walks the runways from the end of the list, which after Prepare() means the longest first, so
// where two runways cross the longer one decides. The taxiway pavement is asked only when no
// runway holds the position. If nothing matches, type is not written.
bool CAirport::surfaceAt(const SPosition& position, std::int32_t& type) const {
    for (std::uint32_t i = runways.count(); i >= 1; --i) {
        const CRunway* runway = runways.at(i);
        if (!runway->contains(position)) continue;
        switch (runway->surfaceType) {
            case 1:
                type = 0;
                break;
            case 4:
                type = 2;
                break;
            case 8:
                type = 3;
                break;
            default:
                type = 1;
                break;
        }
        return true;
    }
    // Level with the pavement: the ground under a position, whatever its altitude.
    SVector offset = subtractPosition(position, position_);
    offset.y = 0.0;
    if (taxiwayModels.loaded && taxiwayModels.isOnPavement(offset)) {
        type = 0;
        return true;
    }
    return false;
}

bool CAirport::hasRunwayWithEnds() const {
    for (std::uint32_t i = 1; i <= runways.count(); ++i)
        if (runways.at(i)->hasEndPositions()) return true;
    return false;
}

// Replaces the contents of this airport with a copy of the other's. The runways are cloned,
// because each airport deletes its own, while the comms are shared by taking a reference. The
// weather pointer is not copied, since both destructors would then delete the same object.
CAirport* CAirport::assign(const CAirport& other) {
    if (&other == this) return this;
    copyFrom(other);
    southWest = other.southWest;
    southEast = other.southEast;
    northEast = other.northEast;
    northWest = other.northWest;
    for (int i = 0; i < other.arrowCount; ++i) arrows[i] = other.arrows[i];
    arrowCount = other.arrowCount;

    // The chosen runways become the copies of the other's chosen ones: the ones they named
    // are deleted here.
    while (CRunway* runway = runways.removeAt(1)) delete runway;
    bestRunway = longestRunway = nullptr;
    for (std::uint32_t i = 1; i <= other.runways.count(); ++i) {
        const CRunway* original = other.runways.at(i);
        CRunway* copy = original->clone();
        // A runway that could not be cloned is left out, and if it was a chosen one, that choice
        // stays null.
        if (!copy) continue;
        // The copy has to name this airport as its owner instead of the one it was cloned from.
        copy->setAirport(this);
        addRunway(copy);
        if (original == other.bestRunway) bestRunway = copy;
        if (original == other.longestRunway) longestRunway = copy;
    }
    while (CComm* comm = comms.removeAt(1)) comm->release();
    for (std::uint32_t i = 1; i <= other.comms.count(); ++i) comms.append(other.comms.at(i)->retain());

    key = other.key;
    facilityId = other.facilityId;
    icaoId = other.icaoId;
    state = other.state;
    county = other.county;
    city = other.city;
    country = other.country;
    name = other.name;
    sectionalName = other.sectionalName;
    fssId = other.fssId;
    notamFacilityId = other.notamFacilityId;
    copyPosition(position_, other.position_);
    elevation = other.elevation;
    databaseElevation = other.databaseElevation;
    airportType = other.airportType;
    ownership = other.ownership;
    usage = other.usage;
    region = other.region;
    magneticVariation = other.magneticVariation;
    magneticEpochYear = other.magneticEpochYear;
    trafficPatternAltitude = other.trafficPatternAltitude;
    facilityFlags = other.facilityFlags;
    fuelTypes = other.fuelTypes;
    frameRepair = other.frameRepair;
    engineRepair = other.engineRepair;
    bottledOxygen = other.bottledOxygen;
    bulkOxygen = other.bulkOxygen;
    beaconLensColor = other.beaconLensColor;
    basedAircraftTypes = other.basedAircraftTypes;
    iconCategory = other.iconCategory;
    iconFlag = other.iconFlag;
    pilotLightTimer = other.pilotLightTimer;
    pilotLightLevel = other.pilotLightLevel;
    for (int i = 0; i < 6; ++i) unicom[i] = other.unicom[i];
    ctaf = other.ctaf;
    attendanceSchedule = other.attendanceSchedule;
    attendanceHours.assign(other.attendanceHours);
    lightingSchedule = other.lightingSchedule;
    lightingHours.assign(other.lightingHours);
    annualCommercialOps = other.annualCommercialOps;
    annualGeneralAviationOps = other.annualGeneralAviationOps;
    annualMilitaryOps = other.annualMilitaryOps;
    return this;
}

// ---- the world object ----

void CAirport::setElevation(std::int32_t feet) {
    const double altitude = feet;
    position_.altitude = altitude;
    southWest.altitude = southEast.altitude = northEast.altitude = northWest.altitude = altitude;
    elevation = feet;
    for (std::uint32_t i = 1; i <= runways.count(); ++i) runways.at(i)->setElevation(feet);
    taxiwayModels.origin.altitude = altitude;
}

// The conversion drops the fraction, so ground at 432.9 gives 432, and setElevation() passes the
// whole number on to the runways and corners.
void CAirport::followGround() {
    elevation = static_cast<std::int32_t>(globeGroundAltitude(position_));
    setElevation(elevation);
}

// Rebuilds what depends on the runways and position, and can be called again after either changes.
// The box first collapses to the airport position, so anything added earlier by
// extendBoundsByTaxiways() is lost and must be added again.
void CAirport::Prepare() {
    southWest = southEast = northEast = northWest = position_;
    for (std::uint32_t i = 1; i <= runways.count(); ++i) {
        SPosition low = southWest, high = northEast;
        runways.at(i)->getExtent(low, high);
        extendBounds(low, high);
    }
    followGround();
    arrowCount = 0;
    // Sorts the runways by length, shortest first, by exchanging pairs in place. surfaceAt()
    // relies on this order. The chosen runways are held as pointers, so they remain valid.
    const std::uint32_t count = runways.count();
    for (std::uint32_t i = 1; i < count; ++i)
        for (std::uint32_t j = i + 1; j <= count; ++j)
            if (runways.at(i)->length > runways.at(j)->length) {
                CRunway* a = runways.at(i);
                runways.array()->setAt(i, runways.at(j));
                runways.array()->setAt(j, a);
            }
    // The second name is the global weather, not the member. The data object is made once and
    // kept; if there was no global weather yet, a later call can still make it.
    if (!weather && ::weather) weather = new CObjectWeatherData(position_);
    // With pilot-controlled lighting a timer has to run down, and that is all simulate() does.
    if (lightingSchedule & 8) setGestalt(gestalt::simulated);
    updateRunwayLights();
}

// Counts down in the same unit as frameStep. Passing below zero clears the light level too, but
// landing exactly on zero leaves it set, which is why pilotControlledLightLevel() looks at the
// timer as well. The runways' own light flags follow at the next updateRunwayLights().
void CAirport::simulate() {
    if (pilotLightTimer > 0) {
        pilotLightTimer -= frameStep;
        if (pilotLightTimer < 0) pilotLightTimer = pilotLightLevel = 0;
    }
}

// The schedule is a set of bits, and both the month's and the weekday's bit must be set: month 6
// tests bit 8, and day 0 tests bit 16. With no schedule or no situation the airport counts as
// unattended.
bool CAirport::isAttended() const {
    if (attendanceSchedule == 0 || !situation) return false;
    const CQelTime& now = situation->situationTime;
    const std::uint32_t schedule = static_cast<std::uint32_t>(attendanceSchedule);
    const std::uint32_t monthBit = 1u << (now.month + 2);
    const std::uint32_t dayBit = 1u << (16 + now.dayOfWeek());
    if (!(schedule & monthBit) || !(schedule & dayBit)) return false;
    // Bit 28 means attended at any hour of a matching day. Bit 29 limits it to the attendance
    // hours. With neither bit the answer is no.
    if (schedule & (1u << 28)) return true;
    return (schedule & (1u << 29)) && attendanceHours.contains(now);
}

// A visibility of 3.0 or less is enough by itself, with 3.0 included. Without weather data the
// weather never calls for lights.
bool CAirport::weatherCallsForLights() const {
    if (!weather) return false;
    CWeatherStatus status;
    weather->getStatus(status);
    if (status.visibility <= 3.0f) return true;
    // Overcast with rain; the finer precipitation test some readings add is not kept.
    if (!status.hasRain()) return false;
    for (std::uint32_t n = 0; n < status.cloudLayerCount; ++n)
        if (status.getCloudCover(n) == 5) return true;
    return false;
}

// The order of the tests sets their priority. Bit 2 keeps the lights on at any time, and bit 4
// does so while the airport is attended. With a schedule of 12, an attended airport is lit, and an
// unattended one goes by the pilot timer.
bool CAirport::lightsOn() const {
    if (lightingSchedule & 2) return true;
    if ((lightingSchedule & 4) && isAttended()) return true;
    // This returns either way, so under pilot control an expired timer means dark, whatever the
    // time of day or the weather.
    if (lightingSchedule & 8) return pilotLightTimer > 0;
    // In phase 1 the weather decides, and in the other phases the lights are on. Without a
    // situation, phase 1 is assumed.
    const std::int32_t phase = situation ? situation->getDayPhase() : 1;
    return phase == 1 ? weatherCallsForLights() : true;
}

// Copies the airport's light state to its runways. The flags there do not change by themselves, so
// this must run again after the timer, the hour or the weather has changed.
bool CAirport::updateRunwayLights() {
    const bool lit = lightsOn();
    for (std::uint32_t i = 1; i <= runways.count(); ++i) runways.at(i)->lightsOn = lit ? 1 : 0;
    return lit;
}

// The timer holds seconds in units of 1/65536, so 15 minutes become 58,982,400. The product must
// fit 32 bits, which allows up to 546 minutes. A new call replaces the time that was left.
void CAirport::activatePilotLighting(std::int32_t minutes, std::int32_t level) {
    pilotLightLevel = level;
    pilotLightTimer = minutes * 60 * 65536;
}

// Gives 0 when the lights are not under pilot control or the timer has run out, even if a level is
// still stored.
std::int32_t CAirport::pilotControlledLightLevel() const {
    return (lightingSchedule & 8) && pilotLightTimer != 0 ? pilotLightLevel : 0;
}

// ---- taxiway models ----

namespace {
// The facility ID is preferred and the ICAO one serves when it is empty. With neither there is no
// model to look for, and the callers test for null.
const char* taxiwayModelName(const CAirport& airport) {
    if (!airport.facilityId.isEmpty()) return airport.facilityId.text();
    if (!airport.icaoId.isEmpty()) return airport.icaoId.text();
    return nullptr;
}
}  // namespace

bool CAirport::hasTaxiwayModels() {
    const char* name = taxiwayModelName(*this);
    return name && taxiwayModels.exists(name);
}

void CAirport::loadTaxiwayModels() {
    const char* name = taxiwayModelName(*this);
    if (!name) return;
    taxiwayModels.load(name);
    // Set after loading, so that the models stand at the airport's present altitude. Later changes
    // come through setElevation().
    taxiwayModels.origin.altitude = position_.altitude;
}

// The extents are offsets from the airport position. Call this after Prepare(), which resets the
// box. It returns false and changes nothing while no models are loaded.
bool CAirport::extendBoundsByTaxiways() {
    if (!taxiwayModels.loaded) return false;
    SVector low, high;
    taxiwayModels.getExtents(low, high);
    extendBounds(addVector(position_, low), addVector(position_, high));
    return true;
}

// ---- the stream ----

namespace {

// The world object's type code is four letters; the airport type of older files, written
// under the same tag, is a number.
bool isAirportTypeValue(const CStream& stream, std::uint32_t code) {
    // In a text stream the line just read is still in the buffer, and a leading digit or sign
    // marks a number.
    if (stream.isText()) {
        const char first = stream.getLineBuffer()[0];
        return std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+';
    }
    // In a binary stream the four bytes decide. A type of 2 is stored as 02 00 00 00, which is not
    // printable, while the letters of "airp" all are. Any number from 0 up to 16,777,215 has a
    // zero byte and is recognised by it.
    char text[5];
    tagToString(code, text);
    for (char c : {text[0], text[1], text[2], text[3]})
        if (!std::isprint(static_cast<unsigned char>(c))) return true;
    return false;
}

std::int32_t airportTypeValue(const CStream& stream, std::uint32_t code) {
    // The binary code has the first byte read at the top, so the bytes are swapped: 2A 01 00 00
    // arrives as 0x2A010000 and becomes 0x12A, or 298.
    if (stream.isText()) return static_cast<std::int32_t>(std::strtol(stream.getLineBuffer(), nullptr, 10));
    // The four bytes as read, little-endian.
    return static_cast<std::int32_t>(((code >> 24) & 0xFF) | ((code >> 8) & 0xFF00) | ((code << 8) & 0xFF0000) |
                                     ((code << 24) & 0xFF000000u));
}

}  // namespace

// Reads the value that belongs to one tag into its field. Tags unknown here go on to CWorldObject.
// Since a field without a tag keeps its present value, the defaults from reset() stand in for
// whatever the writer left out.
int CAirport::handleTag(const char* tagText, CStream& stream) {
    // For these tags the presence is the value, and nothing more is read. Bits are only set, never
    // cleared, so an airport that already has flags keeps them.
    auto flag = [&](int bit) {
        facilityFlags |= 1u << bit;
        return kHandled;
    };
    switch (makeTag(tagText)) {
        case makeTag("acft"):
            stream.readLong(basedAircraftTypes);
            return kHandled;
        case makeTag("anco"):
            stream.readLong(annualCommercialOps);
            return kHandled;
        case makeTag("anga"):
            stream.readLong(annualGeneralAviationOps);
            return kHandled;
        case makeTag("anmo"):
            stream.readLong(annualMilitaryOps);
            return kHandled;
        case makeTag("atcf"):
            return flag(2);
        case makeTag("atts"):
            stream.readInt(attendanceSchedule);
            stream.readTimeRange(attendanceHours);
            return kHandled;
        case makeTag("boox"):
            stream.readInt(bottledOxygen);
            return kHandled;
        case makeTag("buox"):
            stream.readInt(bulkOxygen);
            return kHandled;
        case makeTag("circ"):
            return flag(3);
        case makeTag("city"):
            stream.readString(city);
            return kHandled;
        case makeTag("cnty"):
            stream.readString(county);
            return kHandled;
        case makeTag("ctaf"):
            stream.readFloat(ctaf);
            return kHandled;
        case makeTag("ctry"):
            stream.readString(country);
            return kHandled;
        case makeTag("cust"):
            return flag(7);
        case makeTag("engi"):
            stream.readInt(engineRepair);
            return kHandled;
        case makeTag("fcid"):
            stream.readString(facilityId);
            return kHandled;
        case makeTag("fram"):
            stream.readInt(frameRepair);
            return kHandled;
        case makeTag("fssf"):
            return flag(0);
        case makeTag("fssi"):
            stream.readString(fssId);
            return kHandled;
        case makeTag("fuel"):
            stream.readLong(fuelTypes);
            return kHandled;
        case makeTag("lens"):
            stream.readInt(beaconLensColor);
            return kHandled;
        case makeTag("lfee"):
            return flag(4);
        case makeTag("ligs"):
            stream.readInt(lightingSchedule);
            stream.readTimeRange(lightingHours);
            return kHandled;
        case makeTag("mage"):
            stream.readInt(magneticEpochYear);
            return kHandled;
        case makeTag("magv"):
            stream.readDouble(magneticVariation);
            return kHandled;
        case makeTag("mcju"):
            return flag(5);
        case makeTag("mill"):
            return flag(6);
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("notd"):
            return flag(1);
        case makeTag("ntid"):
            stream.readString(notamFacilityId);
            return kHandled;
        case makeTag("owne"):
            stream.readInt(ownership);
            return kHandled;
        case makeTag("regn"):
            stream.readInt(region);
            return kHandled;
        case makeTag("rnwy"): {
            auto* runway = new (std::nothrow) CRunway(this);
            if (!runway) {
                // The runway's data still has to be consumed, or the next tag would be looked for
                // in the middle of it. The scratch object reads it and is thrown away.
                CRunway scratch(this);
                scratch.readFrom(stream, 1);
                return kHandled;
            }
            runway->readFrom(stream, 1);
            addRunway(runway);
            return kHandled;
        }
        case makeTag("sect"):
            stream.readString(sectionalName);
            return kHandled;
        case makeTag("stat"):
            stream.readString(state);
            return kHandled;
        case makeTag("tpal"):
            stream.readDouble(trafficPatternAltitude);
            return kHandled;
        case makeTag("aptp"):
            stream.readInt(airportType);
            return kHandled;
        case makeTag("type"): {
            // Older files wrote the airport type here too, ahead of the object type.
            const std::uint32_t code = stream.readCode();
            if (isAirportTypeValue(stream, code)) {
                airportType = airportTypeValue(stream, code);
            } else {
                char text[5];
                tagToString(code, text);
                setType(text);
            }
            return kHandled;
        }
        case makeTag("unic"):
            // The frequencies carry no count, so reader and writer must go through the same number
            // of them in the same order.
            for (float& frequency : unicom) stream.readFloat(frequency);
            return kHandled;
        case makeTag("usag"):
            stream.readInt(usage);
            return kHandled;
        default:
            return CWorldObject::handleTag(tagText, stream);
    }
}

void CAirport::writeBody(CStream& stream) {
    // The airport's own fields go out only under a 'levl' tag. Under any other tag just the
    // CWorldObject part is written.
    if (makeTag(stream.getTag()) == makeTag("levl")) {
        auto string = [&](const char* tag, const char* comment, const StringSB& value) {
            stream.writeTag(tag, comment);
            stream.writeString(value);
        };
        auto integer = [&](const char* tag, const char* comment, std::int32_t value) {
            stream.writeTag(tag, comment);
            stream.writeInt(value);
        };
        auto longValue = [&](const char* tag, const char* comment, std::int32_t value) {
            stream.writeTag(tag, comment);
            stream.writeLong(value);
        };
        auto number = [&](const char* tag, const char* comment, double value) {
            stream.writeTag(tag, comment);
            stream.writeDouble(value);
        };
        // Writes the tag only when the bit is set, matching the reader, which sets the bit on
        // seeing the tag. The result tells the caller whether a dependent field should follow, as
        // with the flight service station's ID.
        auto flag = [&](int bit, const char* tag, const char* comment) {
            if (facilityFlags & (1u << bit)) stream.writeTag(tag, comment);
            return (facilityFlags & (1u << bit)) != 0;
        };
        string("fcid", "---- airport facility ID ----", facilityId);
        string("name", "---- name ----", name);
        // Its own tag: the world object's type line, written after these, shares 'type'.
        integer("aptp", "---- airport type ----", airportType);
        if (!city.isEmpty()) string("city", "---- city ----", city);
        if (!state.isEmpty()) string("stat", "---- state ----", state);
        if (!county.isEmpty()) string("cnty", "---- county ----", county);
        stream.writeTag("ctry", "---- country ----");
        // An empty country is written as "USA", the same default that reset() gives.
        if (country.isEmpty())
            stream.writeLine("USA");
        else
            stream.writeString(country);
        // Zero is left out here, as it is for the fuel types below; a newly built airport already
        // has it when the stream is read back.
        if (region != 0) integer("regn", "---- region ----", region);
        integer("owne", "---- airport ownership ----", ownership);
        integer("usag", "---- airport usage ----", usage);
        number("magv", "---- magnetic variation ----", magneticVariation);
        integer("mage", "---- magnetic epoch year ----", magneticEpochYear);
        number("tpal", "---- traffic pattern altitude ----", trafficPatternAltitude);
        string("sect", "---- airport sectional name ----", sectionalName);
        if (flag(0, "fssf", "---- flight service station available ----"))
            string("fssi", "---- flight service station id ----", fssId);
        if (flag(1, "notd", "---- NOTAM 'D' available"))
            string("ntid", "---- facility ID responsible for NOTAM/weather ----", notamFacilityId);
        if (fuelTypes != 0) longValue("fuel", "---- fuel types available ----", fuelTypes);
        integer("fram", "---- frame repair service ----", frameRepair);
        integer("engi", "---- engine repair service ----", engineRepair);
        integer("boox", "---- bottled oxygen type ----", bottledOxygen);
        integer("buox", "---- bulk oxygen type ----", bulkOxygen);
        integer("atts", "---- airport attendance schedule ----", attendanceSchedule);
        stream.writeTimeRange(attendanceHours);
        longValue("ligs", "---- airport lighting schedule ----", lightingSchedule);
        stream.writeTimeRange(lightingHours);
        flag(2, "atcf", "---- air traffic control available ----");
        flag(7, "cust", "---- customs entry airport ----");
        flag(4, "lfee", "---- landing fee charged for non commercial use ----");
        flag(5, "mcju", "---- military civil joint use agreement ----");
        flag(6, "mill", "---- military landing rights ----");
        stream.writeTag("unic", "---- UNICOM frequencies ----");
        for (float frequency : unicom) stream.writeFloat(frequency);
        stream.writeTag("ctaf", "---- Common Traffic Advisory Frequency ----");
        stream.writeFloat(ctaf);
        flag(3, "circ", "---- segmented circle available ----");
        integer("lens", "---- operable beacon lens color ----", beaconLensColor);
        longValue("acft", "---- aircraft types based at this airport ----", basedAircraftTypes);
        longValue("anco", "---- annual commercial operations ----", annualCommercialOps);
        longValue("anga", "---- annual general aviation operations ----", annualGeneralAviationOps);
        longValue("anmo", "---- annual military operations ----", annualMilitaryOps);
        for (std::uint32_t i = 1; i <= runways.count(); ++i) {
            CRunway* runway = runways.at(i);
            // Runways without end positions are not saved, so they are absent after reading the
            // stream back.
            if (!runway->hasEndPositions()) continue;
            stream.writeTag("rnwy", "---- runway object ----");
            runway->writeTo(stream, nullptr, nullptr);
        }
    }
    CWorldObject::writeBody(stream);
}
