// Host API entries 75 to 103: the navigation data as flat records. The host copies navaids,
// ILS transmitters, communication stations, fixes and airports (with their runways and
// stations) into records chained into lists that the plug-in walks and hands back to the
// free entry of their kind. The data come from the navigation-data manager's lists of what
// is loaded around the user, its nearest searches, and the database files by index.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/airport/runway.h"
#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "sdk/hostapi.h"
#include "sdk/hostapi_navrecords.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

SDLLPosition navRecordPosition(const SPosition& p) { return SDLLPosition{p.latitude, p.longitude.value, p.altitude}; }

// Records are C allocations, zeroed, so that a plug-in in C may hand back a record of its own
// allocation (a copy of one the host filled) on a one-record chain. Null when memory is out.
template <class Record>
Record* navNew() {
    // calloc runs no constructor, so Record must be a plain struct. The zeroing matters to the
    // fill functions too: they free whatever list pointers a record holds before they set new
    // ones, and in a new record these must be null.
    return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

template <std::size_t N>
void navRecordText(char (&field)[N], const char* text) {
    // N is deduced from the array itself, so the limit always matches the field; a plain pointer
    // would not compile here.
    copyHostText(field, static_cast<std::int32_t>(N), text);
}

// Appends the record to the chain whose head and last record are given; false for none.
template <class Record>
bool navAppend(Record*& head, Record*& last, Record* record) {
    // Callers may pass the result of an allocation straight in. A null leaves the chain unchanged.
    if (!record) return false;
    // Head and last must both start as null. The first record then gets a null previous and
    // becomes the head; the second gets the first as previous and is linked from its next.
    record->previous = last;
    record->next = nullptr;
    if (last)
        last->next = record;
    else
        head = record;
    last = record;
    return true;
}

// Null when memory is out. Otherwise the caller owns the record and frees it with std::free.
SILS* newILSRecord(const CILS& ils) {
    auto* record = navNew<SILS>();
    if (record) fillILSRecord(*record, ils);
    return record;
}

void freeRunwayEndRecords(SRunwayEnd& end) {
    std::free(end.glideslope);
    std::free(end.localizer);
    // With both pointers null again, the end can be refilled or freed a second time without harm,
    // since free ignores null.
    end.glideslope = end.localizer = nullptr;
}

void fillRunwayEndRecord(SRunwayEnd& out, const CRunwayEndData& end) {
    navRecordText(out.id, end.id.text());
    out.trueHeading = static_cast<float>(end.trueHeading);
    out.magneticHeading = static_cast<float>(end.magneticHeading);
    out.markings = end.markings;
    out.pos = navRecordPosition(end.pos);
    out.thresholdCrossingHeight = end.thresholdCrossingHeight;
    out.displacedThreshold = end.displacedThreshold;
    out.rvr = end.rvr;
    out.rvv = static_cast<char>(end.rvv);
    // The order of this table is the meaning of the bits: bit 0 is the edge lights, bit 1 the end
    // lights, bit 2 the centerline lights, and so on to bit 6. A lights value of 5 therefore sets
    // edge and centerline. Reordering it would mix up the plug-in's fields.
    char* lights[] = {&out.edgeLights,     &out.endLights,    &out.centerlineLights, &out.touchdownLights,
                      &out.alignLights,    &out.thresholdLights, &out.sequenceFlashing};
    for (int bit = 0; bit < 7; ++bit) *lights[bit] = (end.lights >> bit) & 1u ? 1 : 0;
    out.numLightSystems = end.numLightSystems;
    // The size is taken from the destination, so the source array must be at least as long.
    std::memcpy(out.lightSystems, end.lightSystems, sizeof out.lightSystems);
    out.edgeLightIntensity = static_cast<char>(end.edgeLightIntensity);
    out.glideslopeType = end.glideslopeType;
    out.glideslopePlacement = end.glideslopePlacement;
    out.glideslopeConfiguration = end.glideslopeConfiguration;
    // A record that was filled before loses its old transmitters here, before new ones take their
    // place. For this the pointers must be null or come from the C allocator, so the record must
    // have been zeroed at the start.
    freeRunwayEndRecords(out);
    // An end without the equipment keeps a null pointer, and so does one whose record could not be
    // allocated.
    if (end.glideslope) out.glideslope = newILSRecord(*end.glideslope);
    if (end.localizer) out.localizer = newILSRecord(*end.localizer);
}

SRunway* newRunwayRecord(const CRunway& runway) {
    auto* out = navNew<SRunway>();
    if (!out) return nullptr;
    navRecordText(out->airportKey, runway.airportKey.text());
    out->length = runway.length;
    out->width = runway.width;
    out->surfaceType = runway.surfaceType;
    out->surfaceCondition = runway.surfaceCondition;
    out->pavementType = runway.pavementType;
    out->pcn = runway.pcn;
    out->subgradeStrength = runway.subgradeStrength;
    out->tirePressure = runway.tirePressure;
    // Bit 0 of the status flags is closed and bit 1 is pcl, so a value of 3 sets both.
    out->closed = (runway.statusFlags & 1u) ? 1 : 0;
    out->pcl = (runway.statusFlags & 2u) ? 1 : 0;
    out->pattern = runway.pattern;
    out->elevation = runway.elevation;
    // The two ends are filled last and may each allocate transmitter records, which from then on
    // belong to this runway record and are freed with it.
    fillRunwayEndRecord(out->baseEnd, runway.base);
    fillRunwayEndRecord(out->reciprocalEnd, runway.recip);
    return out;
}

void freeRunwayRecords(SRunway* runway) {
    while (runway) {
        // next is read before the record is freed. The ends go first, because the runway holds the
        // only pointers to their transmitters.
        SRunway* next = runway->next;
        freeRunwayEndRecords(runway->baseEnd);
        freeRunwayEndRecords(runway->reciprocalEnd);
        std::free(runway);
        runway = next;
    }
}

template <class Record>
void freeChain(Record* record) {
    // Frees the records and nothing they point to, so it suits only kinds that own no further
    // memory. Runways, airports and search results have their own loops.
    while (record) {
        Record* next = record->next;
        std::free(record);
        record = next;
    }
}

// Each record of a manager list, in list order, under the list's in-use mark.
template <class Record, class List, class Fill>
void listRecords(Record** head, List CNavDataManager::*list, std::uint32_t busyBit, Fill fill) {
    if (!head) return;
    *head = nullptr;
    // The head is already null here, so a plug-in that calls without a manager sees an empty list,
    // not its old pointer.
    if (!gDBCache) return;
    // Remembers whether the mark was already set. If someone further up the call chain holds it,
    // it must still be set after this function, so the last line clears it only when this call set
    // it.
    const std::uint32_t held = gDBCache->busyBits & busyBit;
    gDBCache->busyBits |= busyBit;
    Record* last = nullptr;
    List& items = gDBCache->*list;
    // Manager lists count from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= items.count(); ++i) {
        auto* record = navNew<Record>();
        // When memory runs out the records made so far stay as a valid, shorter chain. This is a
        // break, not a return, so that the in-use mark is still cleared below.
        if (!record) break;
        fill(*record, *items.at(i));
        navAppend(*head, last, record);
    }
    if (!held) gDBCache->busyBits &= ~busyBit;
}

SPosition navEntryPosition(const SDLLPosition* p) {
    // Without a position the search starts from a default SPosition. Otherwise makePosition
    // applies the host's longitude rule to the plug-in's value.
    return p ? makePosition(p->latitude, p->longitude, p->altitude) : SPosition{};
}

// The found record copied into the caller's, its chain words 0; 1 found, 0 not (untouched).
template <class Record, class Found, class Fill>
std::int32_t answerNearest(Found* found, double distance, Record* out, float* distanceOut, Fill fill) {
    if (!found) return 0;
    // The record is blanked before the fill, which for an airport is required: fillAirportRecord
    // frees the lists it finds, and in a record from the plug-in's stack those pointers could be
    // anything.
    if (out) {
        *out = Record{};
        fill(*out, *found);
    }
    if (distanceOut) *distanceOut = static_cast<float>(distance);
    // Gives back the reference that came with the search result. The record holds copies, so
    // nothing in it depends on the object afterwards, but found must not be used past this point.
    found->release();
    return 1;
}

void fillAirportDataRecord(SAirport& out, const CAirport& airport) { fillAirportRecord(out, airport); }

// A plain database or index name: letters and digits only, so it names a file in the
// database folder and nothing beside it.
bool isPlainDatabaseName(const char* name) {
    // Null and empty names are refused. The cast to unsigned char is needed because isalnum is
    // undefined for negative values, which a plain char can hold. "navvorid" passes; a name with a
    // dot, a slash or a colon does not.
    if (!name || !*name) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// Every record the index finds for the text (a prefix), passed to `take` in index order.
template <class Take>
void searchIndex(const char* database, const char* index, const char* key, Take take) {
    // An empty key finds nothing, although as a prefix it would match every record.
    if (!key || !*key) return;
    // With a null index the database is opened through the constructor without one, as
    // zylHostFindILS does.
    CDatabase db = index ? CDatabase(database, index, 0, 0, nullptr, 0) : CDatabase(database, 0, 0, nullptr, 0);
    if (!db.isOpen()) return;
    const SDBSearchResult found = db.search(key, static_cast<int>(std::strlen(key)), 0);
    if (found.count <= 0) return;
    const std::int32_t size = db.recordSize();
    // One buffer serves all hits and is overwritten by the next, so take must copy what it wants
    // to keep. A record that cannot be read is skipped and the search goes on.
    auto* record = new unsigned char[static_cast<std::size_t>(size)];
    for (std::int32_t i = 0; i < found.count; ++i)
        if (db.getRecord(found.offsetAt(i), record, size)) take(record, size);
    delete[] record;
}

std::int32_t findNavaids(const char* text, std::int32_t mask, const char* vorIndex, const char* ndbIndex,
                         SNavaid** head) {
    if (!head) return 0;
    *head = nullptr;
    SNavaid* last = nullptr;
    std::int32_t count = 0;
    const auto take = [&](const unsigned char* record, std::int32_t size) {
        // The constructor decodes raw bytes at fixed places, so a record of any other length is
        // passed over before it gets that far.
        if (size != CNavaid::kRecordSize) return;
        auto* navaid = new CNavaid(record);
        // The mask is tested again on the record's own type, since the index alone does not decide
        // what it holds. Failed allocation and unwanted type end the same way, with a null out.
        auto* out = (navaid->type & static_cast<std::uint32_t>(mask)) ? navNew<SNavaid>() : nullptr;
        if (out) {
            fillNavaidRecord(*out, *navaid);
            navAppend(*head, last, out);
            ++count;
        }
        // The navaid object exists only to decode the bytes, so it is released whether or not a
        // record was made from it.
        navaid->release();
    };
    // Bit 1 selects the first index and bit 8 the second. A mask of 9 searches both, with the hits
    // of vorIndex ahead in the chain; a mask with neither bit, such as 2, finds nothing.
    if (mask & 1) searchIndex("navaid", vorIndex, text, take);
    if (mask & 8) searchIndex("navaid", ndbIndex, text, take);
    return count;
}

std::int32_t findAirports(const char* index, const char* text, SAirport** head) {
    if (!head) return 0;
    *head = nullptr;
    SAirport* last = nullptr;
    std::int32_t count = 0;
    searchIndex("airport", index, text, [&](const unsigned char* record, std::int32_t size) {
        if (size != CAirport::kRecordSize) return;
        // The record is allocated before the airport is built, so a failure leaves nothing to
        // undo.
        auto* out = navNew<SAirport>();
        if (!out) return;
        auto* airport = new CAirport(record);
        fillAirportRecord(*out, *airport);
        airport->release();
        navAppend(*head, last, out);
        ++count;
    });
    return count;
}

}  // namespace

// Sets the data fields only. The chain words stay as they are, so it serves both chained records
// and a single record owned by the caller. The same holds for the other fill functions.
void fillNavaidRecord(SNavaid& out, const CNavaid& navaid) {
    navRecordText(out.name, navaid.name.text());
    navRecordText(out.id, navaid.identifier.text());
    out.type = static_cast<std::int32_t>(navaid.type);
    out.classification = navaid.navClass;
    out.usage = navaid.serviceClass;
    out.pos = navRecordPosition(navaid.position);
    out.freq = static_cast<float>(navaid.frequency.toMHz());
    out.range = navaid.range;
    out.magneticVariation = navaid.magneticVariation;
    out.slavedVariation = navaid.slavedVariation;
}

void fillILSRecord(SILS& out, const CILS& ils) {
    navRecordText(out.airportKey, ils.airportKey.text());
    navRecordText(out.runwayID, ils.runwayEnd.text());
    out.type = static_cast<std::int32_t>(ils.type);
    out.classification = ils.navClass;
    out.pos = navRecordPosition(ils.position);
    out.range = ils.range;
    out.magneticVariation = ils.magneticVariation;
    out.glideslopeAngle = static_cast<float>(ils.glideSlopeAngle);
    out.approachBearing = static_cast<float>(ils.localizerCourse);
    // Only bit 0 of the flags is passed on.
    out.backCourseAvailable = (ils.ilsFlags & 1u) ? 1 : 0;
    out.frequency = static_cast<float>(ils.frequency.toMHz());
}

void fillCommRecord(SComm& out, const CComm& comm) {
    navRecordText(out.airportKey, comm.airportKey.text());
    navRecordText(out.name, comm.name.text());
    out.type = static_cast<std::int32_t>(comm.flags);
    // All five slots are copied, with no test for whether one is in use.
    for (int i = 0; i < 5; ++i) out.freq[i] = static_cast<float>(comm.frequencies[i].toMHz());
    out.pos = navRecordPosition(comm.position);
}

void fillWaypointRecord(SWaypoint& out, const CNavWaypoint& waypoint) {
    navRecordText(out.name, waypoint.identifier.text());
    out.colocated = waypoint.flagByte ? 1 : 0;
    out.type = waypoint.waypointType;
    out.usage = waypoint.waypointCode;
    // The altitude is set to 0 whatever the host's position holds.
    out.pos = SDLLPosition{waypoint.position.latitude, waypoint.position.longitude.value, 0.0};
    // These defaults are what a fix without a reference navaid reports: zero bearing, zero
    // distance and an empty name. They are written each time, so values from an earlier fill
    // cannot remain.
    out.bearingToNavaid = out.distanceToNavaid = 0.0f;
    out.navaid[0] = 0;
    if (const CNavaid* navaid = waypoint.navaid) {
        // From the reference navaid to the fix: degrees true and nautical miles.
        out.bearingToNavaid = static_cast<float>(navaid->position.courseTo(waypoint.position) * (180.0 / 3.14159265358979323846));
        // Tested after the narrowing to float, which can round up: 359.999999 becomes 360.0 and
        // must read 0.
        if (out.bearingToNavaid >= 360.0f) out.bearingToNavaid -= 360.0f;
        // The distance is in feet, at 6076 to the nautical mile, so 60760 ft gives 10.
        out.distanceToNavaid = static_cast<float>(greatCircleDistance(navaid->position, waypoint.position) / 6076.0);
        navRecordText(out.navaid, navaid->identifier.text());
    }
}

void fillAirportRecord(SAirport& out, const CAirport& airport) {
    navRecordText(out.airportKey, airport.key.text());
    navRecordText(out.faaID, airport.facilityId.text());
    navRecordText(out.icaoID, airport.icaoId.text());
    out.type = airport.airportType;
    navRecordText(out.name, airport.name.text());
    navRecordText(out.country, airport.country.text());
    navRecordText(out.state, airport.state.text());
    navRecordText(out.county, airport.county.text());
    navRecordText(out.city, airport.city.text());
    out.elevation = static_cast<float>(airport.elevation);
    out.ownership = airport.ownership;
    out.usage = airport.usage;
    out.magneticVariation = static_cast<float>(airport.magneticVariation);
    out.trafficAltitude = static_cast<float>(airport.trafficPatternAltitude);
    // As with the runway lights, the position in the table is the bit number: bit 0 is
    // fssAvailable and bit 7 customsEntryPoint. A flags value of 6 sets notamAvailable and
    // atcAvailable.
    char* flags[] = {&out.fssAvailable,       &out.notamAvailable,   &out.atcAvailable,
                     &out.segmentedCircle,    &out.landingFeesCharged, &out.jointUseAirport,
                     &out.militaryLandingRights, &out.customsEntryPoint};
    for (int bit = 0; bit < 8; ++bit) *flags[bit] = (airport.facilityFlags >> bit) & 1u ? 1 : 0;
    out.fuelTypes = airport.fuelTypes;
    out.frameService = airport.frameRepair;
    out.engineService = airport.engineRepair;
    out.bottledOxygen = airport.bottledOxygen;
    out.bulkOxygen = airport.bulkOxygen;
    out.beaconLensColor = airport.beaconLensColor;
    out.basedAircraft = airport.basedAircraftTypes;
    out.annualCommercialOps = airport.annualCommercialOps;
    out.annualGeneralAvOps = airport.annualGeneralAviationOps;
    out.annualMilitaryOps = airport.annualMilitaryOps;
    out.attendanceFlags = airport.attendanceSchedule;
    out.lightingFlags = airport.lightingSchedule;
    out.zero = 0;
    const SPosition& p = airport.position();
    // The altitude comes from the airport's elevation, not from the altitude in its position.
    out.pos = SDLLPosition{p.latitude, p.longitude.value, static_cast<double>(airport.elevation)};
    // Lists from an earlier fill are freed before new ones are built. The record must therefore
    // arrive zeroed, or hold lists this function made; uninitialised pointers would be passed to
    // free.
    freeAirportLists(out);
    SRunway* lastRunway = nullptr;
    // A runway that cannot be allocated is refused by navAppend and the loop moves on, so the
    // chain may lack it but is never broken.
    for (std::uint32_t i = 1; i <= airport.runways.count(); ++i)
        navAppend(out.runways, lastRunway, newRunwayRecord(*airport.runways.at(i)));
    SComm* lastComm = nullptr;
    for (std::uint32_t i = 1; i <= airport.comms.count(); ++i) {
        auto* comm = navNew<SComm>();
        if (!comm) break;
        fillCommRecord(*comm, *airport.comms.at(i));
        navAppend(out.comms, lastComm, comm);
    }
}

void freeAirportLists(SAirport& airport) {
    freeRunwayRecords(airport.runways);
    freeChain(airport.comms);
    // Nulling both heads lets the record be filled or freed again.
    airport.runways = nullptr;
    airport.comms = nullptr;
}

extern "C" {

void zylHostGetLocalNavaids(SNavaid** head) {
    // The list, its in-use bit and the fill must belong together. The compiler matches the fill to
    // the record type, but a wrong bit would go unnoticed and leave the list unmarked while it is
    // walked. The plug-in owns the chain and returns it to zylHostFreeNavaidList.
    listRecords(head, &CNavDataManager::navaids, CNavDataManager::kNavaidsBusy, fillNavaidRecord);
}
void zylHostGetLocalILS(SILS** head) {
    listRecords(head, &CNavDataManager::ilsList, CNavDataManager::kILSBusy, fillILSRecord);
}
void zylHostGetLocalComms(SComm** head) {
    listRecords(head, &CNavDataManager::airportComms, CNavDataManager::kAirportCommsBusy, fillCommRecord);
}
void zylHostGetLocalCenterComms(SComm** head) {
    // Center stations use the same record as airport stations, so both chains go back to
    // zylHostFreeCommList.
    listRecords(head, &CNavDataManager::centerComms, CNavDataManager::kCenterCommsBusy, fillCommRecord);
}
void zylHostGetLocalAirports(SAirport** head) {
    // Each of these records carries its own runway and station chains, so the list must go to
    // zylHostFreeAirportList and not to a plain chain walk.
    listRecords(head, &CNavDataManager::airports, CNavDataManager::kAirportsBusy, fillAirportDataRecord);
}
void zylHostGetLocalWaypoints(SWaypoint** head) {
    listRecords(head, &CNavDataManager::waypoints, CNavDataManager::kWaypointsBusy, fillWaypointRecord);
}

std::int32_t zylHostNearestNavaid(const SDLLPosition* position, std::int32_t mask, SNavaid* out, float* distance) {
    // Without a manager the answer is 0 and both outputs keep their contents, just as when nothing
    // is found.
    if (!gDBCache) return 0;
    double d = 0.0;
    CNavaid* found = gDBCache->findNearestNavaid(navEntryPosition(position), &d, static_cast<std::uint32_t>(mask));
    return answerNearest(found, d, out, distance, fillNavaidRecord);
}

std::int32_t zylHostNearestNavaidByFreq(const SDLLPosition* position, std::int32_t mask, float mhz, SNavaid* out,
                                        float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CNavaid* found = gDBCache->findNearestNavaidOnFrequency(navEntryPosition(position), CFreq(mhz), &d,
                                                            static_cast<std::uint32_t>(mask));
    return answerNearest(found, d, out, distance, fillNavaidRecord);
}

std::int32_t zylHostNearestILS(const SDLLPosition* position, float mhz, SILS* out, float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CILS* found = gDBCache->findNearestILSOnFrequency(navEntryPosition(position), CFreq(mhz), &d);
    return answerNearest(found, d, out, distance, fillILSRecord);
}

// The three station entries differ only in the manager search they call; the record, the distance
// and the answer are handled alike.
std::int32_t zylHostNearestComm(const SDLLPosition* position, float mhz, SComm* out, float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CComm* found = gDBCache->findNearestCommOnFrequency(navEntryPosition(position), CFreq(mhz), &d);
    return answerNearest(found, d, out, distance, fillCommRecord);
}

std::int32_t zylHostNearestAirportComm(const SDLLPosition* position, float mhz, SComm* out, float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CComm* found = gDBCache->findCommByFrequency(navEntryPosition(position), CFreq(mhz), &d);
    return answerNearest(found, d, out, distance, fillCommRecord);
}

std::int32_t zylHostNearestCenterComm(const SDLLPosition* position, float mhz, SComm* out, float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CComm* found = gDBCache->findCenterByFrequency(navEntryPosition(position), CFreq(mhz), &d);
    return answerNearest(found, d, out, distance, fillCommRecord);
}

// The runway and station chains hung into out are new allocations that belong to the caller, even
// though out itself is the caller's own memory.
std::int32_t zylHostNearestAirport(const SDLLPosition* position, SAirport* out, float* distance) {
    if (!gDBCache) return 0;
    double d = 0.0;
    CAirport* found = gDBCache->findNearestAirport(navEntryPosition(position), &d, 0);
    return answerNearest(found, d, out, distance, fillAirportDataRecord);
}

// Unlike its neighbour this returns the host's object, not a record. It must not be handed to a
// free entry, and it is good only as long as the manager keeps the airport.
void* zylHostGetNearestAirportObject(const SDLLPosition* position, float* distance) {
    if (!gDBCache) return nullptr;
    double d = 0.0;
    CAirport* found = gDBCache->findNearestAirport(navEntryPosition(position), &d, 0);
    if (!found) return nullptr;
    // The distance is written only when an airport was found.
    if (distance) *distance = static_cast<float>(d);
    // The manager's list keeps the airport; the handle holds no reference of its own.
    found->release();
    return found;
}

std::int32_t zylHostSearchAirportsByKey(const char* key, SAirport* out) {
    if (!key || !*key || !out || !gDBCache) return 0;
    // Airports already loaded are tried first, by key. Only when that fails is the database read,
    // through the ICAO index.
    CAirport* airport = gDBCache->findAirportByKey(StringSB(key), 0);
    if (!airport) {
        searchIndex("airport", "aprticao", key, [&](const unsigned char* record, std::int32_t size) {
            // searchIndex has no way to stop early, so the test on airport keeps the first hit and
            // ignores the rest. Without it each later hit would replace the pointer and lose the
            // object before it.
            if (!airport && size == CAirport::kRecordSize) airport = new CAirport(record);
        });
    }
    if (!airport) return 0;
    *out = SAirport{};
    // The record was blanked just above, so the fill finds no old lists to free.
    fillAirportRecord(*out, *airport);
    // Gives up the reference from either source, the manager's search or the new object built from
    // the file.
    airport->release();
    return 1;
}

std::int32_t zylHostFindNavaidsById(const char* id, std::int32_t mask, SNavaid** head) {
    // The search by identifier and the one by name share everything but the pair of indexes.
    return findNavaids(id, mask, "navvorid", "navndbid", head);
}

std::int32_t zylHostFindNavaidsByName(const char* name, std::int32_t mask, SNavaid** head) {
    return findNavaids(name, mask, "navvornm", "navndbnm", head);
}

std::int32_t zylHostFindWaypointsByName(const char* name, SWaypoint** head) {
    if (!head) return 0;
    *head = nullptr;
    SWaypoint* last = nullptr;
    std::int32_t count = 0;
    searchIndex("waypoint", "wptname", name, [&](const unsigned char* record, std::int32_t size) {
        if (size != CNavWaypoint::kRecordSize) return;
        // Allocated first, so that running out of memory skips the hit without an object to
        // release. The count covers only fixes that reached the chain.
        auto* out = navNew<SWaypoint>();
        if (!out) return;
        auto* waypoint = new CNavWaypoint(record);
        fillWaypointRecord(*out, *waypoint);
        waypoint->release();
        navAppend(*head, last, out);
        ++count;
    });
    return count;
}

// The three airport searches differ only in the index. Their chains all go back to
// zylHostFreeAirportList.
std::int32_t zylHostFindAirportsByFAA(const char* id, SAirport** head) { return findAirports("aprtfaa", id, head); }
std::int32_t zylHostFindAirportsByICAO(const char* id, SAirport** head) { return findAirports("aprticao", id, head); }
std::int32_t zylHostFindAirportsByName(const char* name, SAirport** head) {
    return findAirports("aprtname", name, head);
}

std::int32_t zylHostFindILS(const char* airportKey, const char* runwayId, SILS** head) {
    if (!head) return 0;
    *head = nullptr;
    // The head is cleared before this test, so even a refused call leaves an empty list.
    if (!airportKey || !runwayId) return 0;
    // The database key is the airport key followed directly by the runway name: "ABC" and "16R"
    // search for "ABC16R". As the search goes by prefix, an empty runway name searches on the
    // airport key alone. The string is a local because key.text() must stay valid for the whole
    // search.
    const StringSB key = StringSB(airportKey) + StringSB(runwayId);
    SILS* last = nullptr;
    std::int32_t count = 0;
    searchIndex("ils", nullptr, key.text(), [&](const unsigned char* record, std::int32_t size) {
        if (size != CILS::kRecordSize) return;
        auto* ils = new CILS(record);
        // navAppend answers false for a null record, so a failed allocation is not counted.
        if (navAppend(*head, last, newILSRecord(*ils))) ++count;
        ils->release();
    });
    return count;
}

std::int32_t zylHostSearchDatabase(const char* database, const char* index, const char* key,
                                   SDatabaseRecordNode** head) {
    if (!head) return 0;
    *head = nullptr;
    // Both names come from the plug-in, so they are checked before a file is opened. An empty
    // index name is allowed and means the same as null.
    if (!isPlainDatabaseName(database) || (index && *index && !isPlainDatabaseName(index))) return 0;
    SDatabaseRecordNode* last = nullptr;
    std::int32_t count = 0;
    searchIndex(database, index && *index ? index : nullptr, key, [&](const unsigned char* record, std::int32_t size) {
        auto* node = navNew<SDatabaseRecordNode>();
        if (!node) return;
        // The node needs a second block for its bytes, because the search buffer is reused for the
        // next hit. If that fails the node is freed too, so no node without data enters the chain.
        node->record = std::malloc(static_cast<std::size_t>(size));
        if (!node->record) {
            std::free(node);
            return;
        }
        // The bytes go over as stored, without decoding, and the size is not written to the node:
        // the plug-in has to know the record layout of the database it asked for.
        std::memcpy(node->record, record, static_cast<std::size_t>(size));
        navAppend(*head, last, node);
        ++count;
    });
    return count;
}

// These four take the head of a chain, since freeChain walks only forward. A null head is accepted
// and does nothing.
void zylHostFreeNavaidList(SNavaid* head) { freeChain(head); }
void zylHostFreeWaypointList(SWaypoint* head) { freeChain(head); }
void zylHostFreeILSList(SILS* head) { freeChain(head); }
void zylHostFreeCommList(SComm* head) { freeChain(head); }

void zylHostFreeAirportList(SAirport* head) {
    while (head) {
        SAirport* next = head->next;
        // The inner lists go before the record that holds the only pointers to them.
        freeAirportLists(*head);
        std::free(head);
        head = next;
    }
}

void zylHostFreeSearchResults(SDatabaseRecordNode* head) {
    while (head) {
        SDatabaseRecordNode* next = head->next;
        // The copied bytes are a block of their own and must be freed before the node.
        std::free(head->record);
        std::free(head);
        head = next;
    }
}

}  // extern "C"

void fillNavigationEntries(ZylHostEntry* table) {
    // The cast strips the signature, so each index constant must be paired with its own function
    // by hand, and a caller has to restore the right type before the call.
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostGetLocalNavaids, zylHostGetLocalNavaids);
    set(kHostGetLocalILS, zylHostGetLocalILS);
    set(kHostGetLocalComms, zylHostGetLocalComms);
    set(kHostGetLocalCenterComms, zylHostGetLocalCenterComms);
    set(kHostGetLocalAirports, zylHostGetLocalAirports);
    set(kHostGetLocalWaypoints, zylHostGetLocalWaypoints);
    set(kHostNearestNavaid, zylHostNearestNavaid);
    set(kHostNearestNavaidByFreq, zylHostNearestNavaidByFreq);
    set(kHostNearestILS, zylHostNearestILS);
    set(kHostNearestComm, zylHostNearestComm);
    set(kHostNearestAirportComm, zylHostNearestAirportComm);
    set(kHostNearestCenterComm, zylHostNearestCenterComm);
    set(kHostNearestAirport, zylHostNearestAirport);
    set(kHostGetNearestAirportObject, zylHostGetNearestAirportObject);
    set(kHostSearchAirportsByKey, zylHostSearchAirportsByKey);
    set(kHostFindNavaidsById, zylHostFindNavaidsById);
    set(kHostFindNavaidsByName, zylHostFindNavaidsByName);
    set(kHostFindWaypointsByName, zylHostFindWaypointsByName);
    set(kHostFindAirportsByFAA, zylHostFindAirportsByFAA);
    set(kHostFindAirportsByICAO, zylHostFindAirportsByICAO);
    set(kHostFindAirportsByName, zylHostFindAirportsByName);
    set(kHostFindILS, zylHostFindILS);
    set(kHostSearchDatabase, zylHostSearchDatabase);
    set(kHostFreeNavaidList, zylHostFreeNavaidList);
    set(kHostFreeWaypointList, zylHostFreeWaypointList);
    set(kHostFreeILSList, zylHostFreeILSList);
    set(kHostFreeCommList, zylHostFreeCommList);
    set(kHostFreeAirportList, zylHostFreeAirportList);
    set(kHostFreeSearchResults, zylHostFreeSearchResults);
}
