// The receiver's navigation state: the active waypoint, the origin, the leg between them, the
// searches of the navigation database by identifier and the times and bearings the pages show.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/math/angles.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
constexpr double kNavDegreesPerRadian = 180.0 / 3.1415926535898;
// Speeds reach this code in feet per second; 202.68 ft/s times this factor is 120 knots.
constexpr double kNavKnotsPerFootSecond = 1.0 / 1.689;
// The comparisons with this limit are strict, so exactly 30 knots still shows dashes instead of a
// time.
constexpr double kNavMinimumKnots = 30.0;
constexpr double kNavDaySeconds = 86400.0;
constexpr int kNavMinutesPerDay = 1440;

// Identifiers are at most 8 characters; longer or unterminated texts are cut, never overrun.
constexpr std::size_t kNavIdentifierSize = 8;
// The destination name's program-wide buffer.
constexpr std::size_t kNavDestinationSize = 32;

// A null text gives an empty identifier. strnlen stops the read after eight characters, and the
// zeroed ninth byte ends the text even when all eight are used.
StringSB navIdentifier(const char* text) {
    char cut[kNavIdentifierSize + 1] = {};
    if (text) std::memcpy(cut, text, strnlen(text, kNavIdentifierSize));
    return StringSB(cut);
}

// The identifier upper-cased for the index, which keeps capitals.
void navSearchKey(const char* id, char (&out)[kNavIdentifierSize + 1]) {
    // Clearing the whole buffer supplies the terminator, because at most eight of its nine bytes
    // are written below. The id must not be null; navQuery rejects null and empty keys before
    // calling.
    std::memset(out, 0, sizeof out);
    const std::size_t n = strnlen(id, kNavIdentifierSize);
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
    // plain char above 127 can hold.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[i])));
}

// Compares without regard to case. A text that ends earlier differs at its terminator, so neither
// text is read past its end, and an unterminated one needs at least eight readable characters.
// Texts that agree in the first eight count as the same: "ABCDEFGH" matches "ABCDEFGHIJ".
bool navSameIdentifier(const char* a, const char* b) {
    for (std::size_t i = 0; i < kNavIdentifierSize; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
    return true;
}

// ---- raw records ----
struct SNavAirportText {
    char icao[6] = {};
    char faa[5] = {};
};

// Each array of the result is one byte larger than the width read into it, 5 for 4 and 6 for 5,
// which leaves room for a terminator.
SNavAirportText navAirportIds(const unsigned char* record) {
    SNavAirportText ids;
    recordText(record, 14, 4, ids.faa);
    recordText(record, 18, 5, ids.icao);
    return ids;
}

// The primary identifier when longer than 2 characters, else the alternative one, else "".
const char* navAirportIdentifier(const SNavAirportText& ids) {
    // The result points into ids, so it must be used while ids is alive; callers that pass a
    // temporary use the text within the same expression. With "Q" as primary and "ZLV" as
    // alternative the result is "ZLV".
    if (std::strlen(ids.icao) > 2) return ids.icao;
    if (std::strlen(ids.faa) > 2) return ids.faa;
    return "";
}

SPosition navAirportPosition(const unsigned char* record) {
    return makePosition(recordDouble(record, 93), recordDouble(record, 101), recordInt(record, 109));
}

void navNavaidIdentifier(const unsigned char* record, char (&out)[6]) { recordText(record, 14, 5, out); }

SPosition navNavaidPosition(const unsigned char* record) {
    return makePosition(recordDouble(record, 101), recordDouble(record, 109), recordInt(record, 117));
}

// The slaved variation when set, else the stored one, else the model's at the station.
double navNavaidRecordVariation(const unsigned char* record) {
    // Zero means not set for both record fields, so the model is asked only when both are zero.
    const double slaved = recordDouble(record, 75);
    if (slaved != 0.0) return slaved;
    const double stored = recordDouble(record, 67);
    if (stored != 0.0) return stored;
    return navNavaidPosition(record).magneticVariation();
}

// Bit 0 is tested first and wins over bit 3: type 1 gives 2, type 8 gives 3, type 9 gives 2, and a
// type with neither bit gives 5.
std::int32_t navNavaidKind(std::uint32_t type) { return (type & 1u) ? 2 : (type & 8u) ? 3 : 5; }

// Equality is exact, with no tolerance, so it holds for coordinates taken unchanged from the same
// record and not for recomputed ones. Altitude is ignored, and a null b matches nothing.
bool navExactly(const SPosition& a, const SPosition* b) {
    return b && a.latitude == b->latitude && a.longitude.value == b->longitude.value;
}

// The query's records for an identifier; none for an empty one.
template <class Records>
bool navQuery(const char* table, const char* index, std::uint32_t identifier, const char* key, Records& list) {
    // Freed before any check, so a failed query leaves an empty list and not the records of the
    // previous search.
    list.free();
    if (!key || !*key) return false;
    CDatabase database(table, index, 0, identifier, nullptr, 0);
    if (!database.isOpen()) return false;
    char upper[kNavIdentifierSize + 1];
    navSearchKey(key, upper);
    const SDBSearchResult found = database.search(upper, static_cast<int>(std::strlen(upper)), 0);
    if (found.count > 0) list.load(database, found);
    // The answer comes from the loaded list and not from the search count, so a search whose
    // records did not load counts as nothing found.
    return list.count() > 0;
}

// Works like navQuery, but the name goes to the search as given, neither upper-cased nor cut to
// eight characters.
bool navNameQuery(const char* table, const char* index, std::uint32_t identifier, const char* name,
                  SRecordArray& list) {
    list.free();
    if (!name || !*name) return false;
    CDatabase database(table, index, 0, identifier, nullptr, 0);
    if (!database.isOpen()) return false;
    const SDBSearchResult found = database.search(name, static_cast<int>(std::strlen(name)), 0);
    if (found.count > 0) list.load(database, found);
    return list.count() > 0;
}

constexpr std::uint32_t kNavAirportTable = makeTag("aprt");
constexpr std::uint32_t kNavNavaidTable = makeTag("navd");

// The index of the first record at exactly the position, else of the last one, with the
// identifier; -1 when none has it.
template <class IdOf>
int navPick(const SRecordArray& list, const char* id, const SPosition* position, IdOf idOf,
            SPosition (*positionOf)(const unsigned char*)) {
    // The last match is remembered as a fallback. A position that equals no record's position
    // therefore still yields a record, provided the identifier matches: with "XZVA" at indexes 0
    // and 1, the position of the first gives 0, while any other position, or none, gives 1.
    int last = -1;
    for (int i = 0; i < list.count(); ++i) {
        if (!navSameIdentifier(idOf(list.at(i)).text, id)) continue;
        if (navExactly(positionOf(list.at(i)), position)) return i;
        last = i;
    }
    return last;
}

// Wide as a search key, so comparing one never reads past it; the identifiers fill 5 of it.
struct SNavIdText {
    char text[kNavIdentifierSize] = {};
};
SNavIdText navAirportIdOf(const unsigned char* record) {
    SNavIdText out;
    const SNavAirportText ids = navAirportIds(record);
    // The size 6 allows five characters and the terminator; the remaining bytes of the text stay
    // zero.
    std::snprintf(out.text, 6, "%s", navAirportIdentifier(ids));
    return out;
}
SNavIdText navNavaidIdOf(const unsigned char* record) {
    char id[6];
    navNavaidIdentifier(record, id);
    SNavIdText out;
    // Copies all six bytes, terminator included, into the eight-byte text, whose last two bytes
    // stay zero.
    std::memcpy(out.text, id, sizeof id);
    return out;
}

// Matches counted: the count, the last match into index.
template <class IdOf>
int navCount(const SRecordArray& list, const char* id, IdOf idOf, int& index) {
    int count = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (!navSameIdentifier(idOf(list.at(i)).text, id)) continue;
        ++count;
        index = i;
    }
    return count;
}

// One buffer serves all radios. Each call of destinationName overwrites it, so a caller that needs
// the text for longer must copy it.
char navDestination[kNavDestinationSize] = {};
}  // namespace

// ---- flight-plan waypoints ----

SGPSWaypoint CKLN89GPSRadio::waypointRecord(const CFPWaypoint& waypoint) {
    // Fills position, variation and kind but not the name, which the callers take from
    // waypointText. Airports and navaids are read from their database records; other waypoints use
    // their own position and get kind 1, the same as an airport.
    SGPSWaypoint out;
    if (const auto* airport = dynamic_cast<const CFPAirportWaypoint*>(&waypoint)) {
        out.position = navAirportPosition(airport->airportRecord);
        // Our airport records carry no variation: the model's at the airport stands for it.
        out.variation = variationAt(out.position);
        out.kind = 1;
    } else if (const auto* navaid = dynamic_cast<const CFPNavaidWaypoint*>(&waypoint)) {
        out.position = navNavaidPosition(navaid->record);
        out.variation = navNavaidRecordVariation(navaid->record);
        out.kind = navNavaidKind(static_cast<std::uint32_t>(recordInt(navaid->record, 89)));
    } else {
        out.position = waypoint.position;
        out.variation = variationAt(waypoint.position);
        out.kind = 1;
    }
    return out;
}

StringSB planAirportIdentifier(const CFPAirportWaypoint& waypoint) {
    return StringSB(navAirportIdentifier(navAirportIds(waypoint.airportRecord)));
}

// An airport is named by its record. Other waypoints use their name first, and without one a
// prefix of at most four characters of their identifier. The final check covers both paths, so an
// airport whose identifiers are too short also shows question marks, and the result is never
// empty.
StringSB CKLN89GPSRadio::waypointText(const CFPWaypoint& waypoint) {
    StringSB text;
    if (const auto* airport = dynamic_cast<const CFPAirportWaypoint*>(&waypoint)) {
        text = planAirportIdentifier(*airport);
    } else {
        const StringSB name = waypoint.getName();
        if (name.length() > 0) {
            text = name;
        } else {
            const StringSB other = waypoint.getIdentifier();
            if (other.length() > 0) text = StringSB::initPrefix(other, 4);
        }
    }
    if (text.length() == 0) text = "???";
    return text;
}

// ---- setting the state ----

void CKLN89GPSRadio::tellActPage() {
    // The ACT page shows the new waypoint; the NAV page notices the change in its frame.
    actPage.refresh();
    navPage.refresh();
}

void CKLN89GPSRadio::setActiveFromPlanWaypoint(const CFPWaypoint& waypoint) {
    activeWaypoint = waypointRecord(waypoint);
    // The assignment above replaces the whole waypoint, name included, so the name has to be set
    // after it and before the pages refresh.
    activeWaypoint.name = waypointText(waypoint);
    tellActPage();
}

// Unlike the setter for the active waypoint, this refreshes no page and builds no leg; makeLeg has
// to follow for the new origin to take effect in guidance.
void CKLN89GPSRadio::setOriginFromPlanWaypoint(const CFPWaypoint& waypoint) {
    const SGPSWaypoint record = waypointRecord(waypoint);
    origin.name = waypointText(waypoint);
    origin.position = record.position;
    origin.variation = record.variation;
    origin.kind = record.kind;
}

// Without a vehicle the old position stays, while the name is still cleared and the kind still
// changes.
void CKLN89GPSRadio::setOriginToPresentPosition() {
    origin.name = "";
    if (const CVehicle* vehicle = ownerVehicle()) origin.position = vehicle->position();
    origin.kind = kPresentPosition;
}

// A null position leaves the origin as it was, name and kind included. The name may be null, long
// or unterminated, since navIdentifier bounds it.
void CKLN89GPSRadio::setOrigin(const char* name, const SPosition* position, std::int32_t kind) {
    if (!position) return;
    origin.name = navIdentifier(name);
    origin.position = *position;
    origin.kind = kind;
}

// Returns false with the active waypoint and the pages unchanged when no record matches. The
// position only chooses between records sharing the identifier; it does not have to match one.
bool CKLN89GPSRadio::directToAirport(const char* identifier, const SPosition* position) {
    SAirportRecordArray list;
    const int i = findAirportByIdentifier(identifier, position, list);
    if (i < 0) return false;
    // The record belongs to the local list, so its values are taken over into activeWaypoint
    // before the list goes out of scope.
    const unsigned char* record = list.at(i);
    activeWaypoint.name = navAirportIdentifier(navAirportIds(record));
    activeWaypoint.position = navAirportPosition(record);
    activeWaypoint.variation = variationAt(activeWaypoint.position);
    activeWaypoint.kind = 1;
    tellActPage();
    return true;
}

bool CKLN89GPSRadio::directToNavaid(const char* identifier, const SPosition* position) {
    SNavaidRecordArray list;
    int i = findVORByIdentifier(identifier, position, list);
    // The second search refills the same list, so i refers to the NDB records from here on. An
    // identifier carried by both a VOR and an NDB yields the VOR, even if the given position is
    // the NDB's.
    if (i < 0) i = findNDBByIdentifier(identifier, position, list);
    if (i < 0) return false;
    const unsigned char* record = list.at(i);
    activeWaypoint.name = navNavaidIdOf(record).text;
    activeWaypoint.position = navNavaidPosition(record);
    activeWaypoint.variation = navNavaidRecordVariation(record);
    // Narrows the kinds to two: whatever navNavaidKind does not report as 2, its 5 included,
    // becomes 3.
    activeWaypoint.kind = navNavaidKind(static_cast<std::uint32_t>(recordInt(record, 89))) == 2 ? 2 : 3;
    tellActPage();
    return true;
}

// Takes the nearest objects from the cache, then goes through the same database lookups as a typed
// identifier. Passing the object's own position selects its record among duplicates. Without a
// cache or a vehicle nothing happens.
void CKLN89GPSRadio::directToNearest() {
    const CVehicle* vehicle = ownerVehicle();
    if (!gDBCache || !vehicle) return;
    double navaidDistance = -1.0, airportDistance = -1.0;
    CNavaid* navaid = gDBCache->findNearestNavaid(vehicle->position(), &navaidDistance, 0);
    CAirport* airport = gDBCache->findNearestAirport(vehicle->position(), &airportDistance, 3);
    // The navaid has to be strictly nearer to win: at 3 miles each the airport is taken, with the
    // navaid at 2 miles the navaid is.
    if (airport && (!navaid || navaidDistance >= airportDistance)) {
        const char* id = airport->icaoId.length() > 2 ? airport->icaoId.text()
                         : airport->facilityId.length() > 2 ? airport->facilityId.text()
                                                             : "";
        const SPosition where = airport->position();
        directToAirport(id, &where);
    } else if (navaid) {
        directToNavaid(navaid->identifier.text(), &navaid->position);
    }
    // Both objects are released whichever was chosen, and not before this point, because id and
    // the navaid's text and position are read from them above.
    if (navaid) navaid->release();
    if (airport) airport->release();
}

void CKLN89GPSRadio::offerActiveToDirectTo() { offerToDirectTo(activeWaypoint.name.text(), activeWaypoint.position); }

// Stores a proposal for the direct-to page and refreshes that page; the active waypoint and the
// leg stay as they are.
void CKLN89GPSRadio::offerToDirectTo(const char* name, const SPosition& position) {
    offeredName = navIdentifier(name);
    offeredPosition = position;
    directToPage.refresh();
}

// Switching guidance off drops the leg. Switching it on does not create one, so makeLeg has to be
// called separately once origin and active waypoint are set.
void CKLN89GPSRadio::setNavigationMode(std::int32_t mode) {
    navigationMode = mode;
    if (mode == kNoGuidance) clearActiveLegPath();
}

// Uses origin and activeWaypoint as they stand, so both must be set first. The nothrow form of new
// returns null on failure, which the check below turns into a reported error; otherwise ownership
// passes to setActiveLeg.
void CKLN89GPSRadio::makeLeg() {
    clearActiveLegPath();
    std::unique_ptr<CSegment> leg(new (std::nothrow) CSegment(origin.position, activeWaypoint.position));
    if (!leg) GTFO_AT("core/gpsradio", 0, "Unable to allocate waypointSegment.");
    setActiveLeg(std::move(leg));
}

// ---- searches ----

int CKLN89GPSRadio::findAirportByIdentifier(const char* id, const SPosition* position, SAirportRecordArray& list) const {
    if (!navQuery("airport", "aprticao", kNavAirportTable, id, list)) return -1;
    return navPick(list, id, position, navAirportIdOf, navAirportPosition);
}

// Takes the first record of the query as it comes, without the identifier comparison navPick
// makes. Airports go before VORs, NDBs are not searched, and on false text and position keep their
// old values.
bool CKLN89GPSRadio::firstAirportOrVOR(const char* id, StringSB& text, SPosition& position) const {
    SAirportRecordArray airports;
    if (navQuery("airport", "aprticao", kNavAirportTable, id, airports) && airports.count() > 0) {
        text = navAirportIdentifier(navAirportIds(airports.at(0)));
        position = navAirportPosition(airports.at(0));
        return true;
    }
    SNavaidRecordArray vors;
    if (navQuery("navaid", "navvorid", kNavNavaidTable, id, vors) && vors.count() > 0) {
        char identifier[6];
        navNavaidIdentifier(vors.at(0), identifier);
        text = identifier;
        position = navNavaidPosition(vors.at(0));
        return true;
    }
    return false;
}

// The name searches return 1 for found and -1 for not found, not an index; the caller reads the
// matches from list.
int CKLN89GPSRadio::findAirportByName(const char* name, SAirportRecordArray& list) const {
    return navNameQuery("airport", "aprtname", kNavAirportTable, name, list) ? 1 : -1;
}

int CKLN89GPSRadio::findVORByIdentifier(const char* id, const SPosition* position, SNavaidRecordArray& list) const {
    if (!navQuery("navaid", "navvorid", kNavNavaidTable, id, list)) return -1;
    return navPick(list, id, position, navNavaidIdOf, navNavaidPosition);
}

int CKLN89GPSRadio::findVORByName(const char* name, SNavaidRecordArray& list) const {
    return navNameQuery("navaid", "navvornm", kNavNavaidTable, name, list) ? 1 : -1;
}

int CKLN89GPSRadio::findNDBByIdentifier(const char* id, const SPosition* position, SNavaidRecordArray& list) const {
    if (!navQuery("navaid", "navndbid", kNavNavaidTable, id, list)) return -1;
    return navPick(list, id, position, navNavaidIdOf, navNavaidPosition);
}

int CKLN89GPSRadio::findNDBByName(const char* name, SNavaidRecordArray& list) const {
    return navNameQuery("navaid", "navndbnm", kNavNavaidTable, name, list) ? 1 : -1;
}

// Reports 0 when nothing matches, where countVORs and countNDBs report -1, so callers must not
// test all three in the same way. The index is that of the last match, or -1.
int CKLN89GPSRadio::countAirports(const char* id, const SPosition* /*position*/, int& index) const {
    index = -1;
    SAirportRecordArray list;
    if (!navQuery("airport", "aprticao", kNavAirportTable, id, list)) return 0;
    return navCount(list, id, navAirportIdOf, index);
}

int CKLN89GPSRadio::countVORs(const char* id, const SPosition* /*position*/, int& index) const {
    index = -1;
    SNavaidRecordArray list;
    if (!navQuery("navaid", "navvorid", kNavNavaidTable, id, list)) return -1;
    const int count = navCount(list, id, navNavaidIdOf, index);
    return count > 0 ? count : -1;
}

// Without a position this counts all matches. With one it stops at the exact record and returns
// how many matches came before it, but at least 1: for the second of three the result is 1 with
// index 1. If no record lies exactly there, the result is the total and index the last match.
int CKLN89GPSRadio::countNDBs(const char* id, const SPosition* position, int& index) const {
    index = -1;
    SNavaidRecordArray list;
    if (!navQuery("navaid", "navndbid", kNavNavaidTable, id, list)) return -1;
    if (!position) {
        const int count = navCount(list, id, navNavaidIdOf, index);
        return count > 0 ? count : -1;
    }
    int before = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (!navSameIdentifier(navNavaidIdOf(list.at(i)).text, id)) continue;
        if (navExactly(navNavaidPosition(list.at(i)), position)) {
            index = i;
            return before > 0 ? before : 1;
        }
        ++before;
        index = i;
    }
    return before > 0 ? before : -1;
}

// ---- readings ----

double CKLN89GPSRadio::distanceBetween(const SPosition& a, const SPosition& b) { return greatCircleDistance(a, b); }

double CKLN89GPSRadio::variationAt(const SPosition& position) { return position.magneticVariation(); }

double CKLN89GPSRadio::navaidVariation(const CNavaid& navaid) { return navaid.magneticVariation; }

// Exact comparison of latitude and longitude; altitude does not count.
bool CKLN89GPSRadio::samePlace(const SPosition& a, const SPosition& b) {
    return a.latitude == b.latitude && a.longitude.value == b.longitude.value;
}

double CKLN89GPSRadio::bearingTo(const SPosition& position) const {
    const CVehicle* vehicle = ownerVehicle();
    if (!vehicle) return 0.0;
    // The course is in radians and true, the variation in degrees, so the conversion comes before
    // the subtraction. The difference can fall below zero, 1 minus 3 for example, and wrap360
    // brings it to 358.
    return wrap360(vehicle->position().courseTo(position) * kNavDegreesPerRadian - variationAt(position));
}

double CKLN89GPSRadio::radialFrom(const SPosition& position) const {
    const CVehicle* vehicle = ownerVehicle();
    if (!vehicle) return 0.0;
    return wrap360(position.courseTo(vehicle->position()) * kNavDegreesPerRadian - vehicle->getMagneticVariation());
}

// Whole degrees by truncation, so 44.9 reads 44. Zero also stands for no leg or no vehicle, so
// callers cannot tell that case from a track of north.
std::int32_t CKLN89GPSRadio::desiredTrack() const {
    const CSegment* leg = heldLeg();
    if (!leg || !ownerVehicle()) return 0;
    return static_cast<std::int32_t>(wrap360(leg->polar.heading * kNavDegreesPerRadian - variationAt(leg->nearEnd)));
}

std::int32_t CKLN89GPSRadio::courseBetween(const SPosition& a, const SPosition& b) {
    const CSegment leg(a, b);
    return static_cast<std::int32_t>(wrap360(leg.polar.heading * kNavDegreesPerRadian - variationAt(b)));
}

// Feet divided by feet per second gives seconds. A speed that is zero, negative or not a number
// gives 0 and avoids the division.
double CKLN89GPSRadio::timeBetween(const SPosition& a, const SPosition& b, double speed) {
    return speed > 0.0 ? distanceBetween(a, b) / speed : 0.0;
}

void CKLN89GPSRadio::eteText(const SPosition& a, const SPosition& b, double speed, StringSB& out) {
    const double seconds = timeBetween(a, b, speed);
    // The speed test must stay beside the time test: without speed timeBetween returns 0, which
    // would otherwise print as 00:00. Seconds are cut, not rounded, so 119 seconds show as 00:01.
    if (speed * kNavKnotsPerFootSecond > kNavMinimumKnots && seconds < kNavDaySeconds) {
        char text[16];
        const int hours = static_cast<int>(seconds / 3600.0) % 24;
        const int minutes = static_cast<int>(seconds / 60.0) % 60;
        std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
        out = text;
    } else {
        out = "-:--";
    }
}

double CKLN89GPSRadio::etaText(const SPosition& a, const SPosition& b, double speed, double startMinutes,
                               StringSB& out) {
    const double seconds = timeBetween(a, b, speed);
    // The start is cut to a whole minute first: 600.9 plus 1,800 seconds is 630 minutes, shown as
    // 10:30. An arrival at minute 1440 or later shows dashes and does not wrap into the next day.
    const double arrival = std::trunc(startMinutes) + seconds / 60.0;
    if (speed * kNavKnotsPerFootSecond > kNavMinimumKnots && arrival < kNavMinutesPerDay) {
        char text[16];
        const int minutes = static_cast<int>(arrival);
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
        out = text;
    } else {
        out = "-:--";
    }
    // The travel time is returned even when the text shows dashes.
    return seconds;
}

// Applies no 30-knot limit, unlike the text versions. For 91,080 seconds the hours are 25 % 24 =
// 1, the minutes 1518 % 60 = 18, and over is 1 to mark a full day or more.
double CKLN89GPSRadio::eteParts(const SPosition& a, const SPosition& b, double speed, std::int32_t& hours,
                                std::int32_t& minutes, std::int32_t& over) {
    hours = minutes = over = 0;
    if (!(speed > 0.0)) return 0.0;
    const double seconds = timeBetween(a, b, speed);
    hours = static_cast<std::int32_t>(seconds / 3600.0) % 24;
    minutes = static_cast<std::int32_t>(seconds / 60.0) % 60;
    over = seconds < kNavDaySeconds ? 0 : 1;
    return seconds;
}

// Two waypoints are the minimum for a leg. The callers below dereference getLastWaypoint only
// after this check.
bool CKLN89GPSRadio::hasFlightPlan() const {
    const CFlightPlan* plan = flightPlan();
    return plan && plan->waypoints.count() > 1;
}

const char* CKLN89GPSRadio::destinationName() const {
    const char* name = "";
    // Declared outside the branch because name points into it until snprintf has copied the text.
    StringSB last;
    if (navigationMode == kDirectTo) {
        name = activeWaypoint.name.text();
    } else if (navigationMode == kFollowPlan && hasFlightPlan()) {
        last = waypointText(*flightPlan()->getLastWaypoint());
        name = last.text();
    }
    // Cuts the text at 31 characters and always terminates it.
    std::snprintf(navDestination, sizeof navDestination, "%s", name);
    return navDestination;
}

// Outside direct-to and a followed plan the result is a default position, so callers should look
// at the mode before using it.
SPosition CKLN89GPSRadio::destinationPosition() const {
    if (navigationMode == kDirectTo) return activeWaypoint.position;
    if (navigationMode == kFollowPlan && hasFlightPlan()) return waypointRecord(*flightPlan()->getLastWaypoint()).position;
    return SPosition{};
}

double CKLN89GPSRadio::fuelToActive() const {
    if (navigationMode == kNoGuidance || activeWaypoint.kind == kNoWaypoint) return 0.0;
    const CVehicle* vehicle = ownerVehicle();
    const double speed = groundSpeed();
    // Written as a negated comparison so that a speed that is not a number is refused along with
    // zero and negative ones, before the division below.
    if (!vehicle || !(speed > 0.0)) return 0.0;
    return distanceBetween(vehicle->position(), activeWaypoint.position) / speed * fuelFlowReading();
}
