/*
 * Implements the waypoints of a flight plan and the route data each one carries. An airport,
 * navaid or fix waypoint holds a database key; loadRecords looks it up, keeps the raw record bytes
 * and sets position and magnetic variation from them, while names, identifiers and icons are
 * decoded from those bytes on request. A user waypoint has no record and takes its variation from
 * the magnetic model. The tag handlers only store keys and values, so loadRecords has to run after
 * a key or position changes before the derived data matches it.
 */
#include "core/navdb/fpwaypoint.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/navdb/database.h"
#include "core/navdb/segment.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Four icon names a row: the plain, selected, in-route and list icons.
struct SIconRow {
    const char* names[4];
};

// The pieces are joined as adjacent string literals, so code must itself be a literal: "13" gives
// Fp-Ico13, Fp-Sel13 and Fp-Rte13.
#define FP_ICONS(code, list)                                                                            \
    {                                                                                                   \
        { "Icons\\Fp-Ico" code ".bmp", "Icons\\Fp-Sel" code ".bmp", "Icons\\Fp-Rte" code ".bmp", list } \
    }
// Indexed by the result of airportIconIndex. The row count 25 is repeated in airportIconName and
// must change with the table.
const SIconRow kAirportIcons[25] = {
    FP_ICONS("13", "UI\\AD-icon3.bmp"), FP_ICONS("13", "UI\\AD-icon3.bmp"), FP_ICONS("10", "UI\\AD-icon5.bmp"),
    FP_ICONS("09", "UI\\AD-icon1.bmp"), FP_ICONS("07", "UI\\AD-icon6.bmp"), FP_ICONS("14", "UI\\AD-ico10.bmp"),
    FP_ICONS("13", "UI\\AD-icon3.bmp"), FP_ICONS("12", "UI\\AD-icon4.bmp"), FP_ICONS("11", "UI\\AD-icon2.bmp"),
    FP_ICONS("08", "UI\\AD-icon7.bmp"), FP_ICONS("15", "UI\\AD-icon9.bmp"), FP_ICONS("06", "UI\\AD-icon8.bmp"),
    FP_ICONS("12", "UI\\AD-icon4.bmp"),
    // rows 13 to 23 repeat rows 1 to 11
    FP_ICONS("13", "UI\\AD-icon3.bmp"), FP_ICONS("10", "UI\\AD-icon5.bmp"), FP_ICONS("09", "UI\\AD-icon1.bmp"),
    FP_ICONS("07", "UI\\AD-icon6.bmp"), FP_ICONS("14", "UI\\AD-ico10.bmp"), FP_ICONS("13", "UI\\AD-icon3.bmp"),
    FP_ICONS("12", "UI\\AD-icon4.bmp"), FP_ICONS("11", "UI\\AD-icon2.bmp"), FP_ICONS("08", "UI\\AD-icon7.bmp"),
    FP_ICONS("15", "UI\\AD-icon9.bmp"), FP_ICONS("06", "UI\\AD-icon8.bmp"), FP_ICONS("12", "UI\\AD-icon4.bmp")};
// Rows follow the classes 0 to 3 that navaidIconClass returns.
const SIconRow kNavaidIcons[4] = {FP_ICONS("05", "UI\\ND-Icon5.bmp"), FP_ICONS("02", "UI\\ND-Icon3.bmp"),
                                  FP_ICONS("04", "UI\\ND-Icon4.bmp"), FP_ICONS("01", "UI\\ND-Icon2.bmp")};
// Rows follow the classes 0 to 2 that waypointIconClass returns.
const SIconRow kWaypointIcons[3] = {FP_ICONS("W1", "UI\\WD-IconR.bmp"), FP_ICONS("W2", "UI\\WD-IconO.bmp"),
                                    FP_ICONS("W3", "UI\\WD-IconY.bmp")};
const SIconRow kUserIcons = FP_ICONS("WU", "UI\\WD-IconB.bmp");
#undef FP_ICONS

const char* pickIcon(const SIconRow* rows, int count, int row, bool selected, bool inRoute, bool forList) {
    // A row outside the table (a record's category out of range) takes the first.
    const SIconRow& r = rows[row >= 0 && row < count ? row : 0];
    // The list icon wins over selected, and selected over in-route, so a selected waypoint on the
    // route shows names[1].
    return r.names[forList ? 3 : selected ? 1 : inRoute ? 2 : 0];
}

// The longest field read through here is the 70-byte airport name; a field that does not fit 128
// bytes with its terminator needs a larger buffer.
StringSB textAt(const unsigned char* record, int offset, int length) {
    char text[128];
    recordText(record, offset, length, text);
    return StringSB(text);
}

// The latitude and longitude arguments are byte offsets into the record, not coordinates. The
// altitude is a value in feet, because the record types store it differently or not at all.
SPosition positionFrom(const unsigned char* record, int latitude, int longitude, double altitude) {
    return makePosition(recordDouble(record, latitude), recordDouble(record, longitude), altitude);
}

// Shared by all plans in the process. Only the constructor that takes a position advances it.
int nextUserWaypoint = 1;

// Looks at each field as it stands, without normalising: 1 minute and -60 seconds do not count as
// zero.
bool durationIsZero(const SDuration& d) {
    return !d.ms && !d.seconds && !d.minutes && !d.hours && !d.days && !d.months && !d.years;
}

}  // namespace

// ---- route data ----

const char* const CRouteData::kPathTypeNames[9] = {"Unknown",       "HeadingTo", "CourseTo", "CourseFrom", "InitialFix",
                                                   "ProcedureTurn", "DmeArc",    "DirectTo", "FixTo"};
// In both name tables the place of a name is the number held in memory and the text is what goes
// into the file. Reordering changes the meaning of numbers used elsewhere, and renaming makes
// existing files read as entry 0. The table sizes are repeated in handleTag and writeBody.
const char* const CRouteData::kTerminatorNames[7] = {"None",     "Fix",         "Radial",   "Vector",
                                                     "Altitude", "DmeDistance", "Intercept"};

// The route data owns both segments.
CRouteData::~CRouteData() {
    delete legSegment;
    delete nextLegSegment;
}

// Takes ownership of the segment, and null just clears it. Setting the pointer already held must
// not delete it, or the member would be left dangling.
void CRouteData::setLegSegment(CSegment* segment) {
    if (segment != legSegment) delete legSegment;
    legSegment = segment;
}

void CRouteData::setNextLegSegment(CSegment* segment) {
    if (segment != nextLegSegment) delete nextLegSegment;
    nextLegSegment = segment;
}

namespace {

// The match is exact, including case: "DmeArc" gives 6. Text that is not in the table gives 0,
// which is "Unknown" for a path and "None" for a terminator.
std::int32_t readName(CStream& stream, const char* const* names, int count) {
    StringSB text;
    stream.readString(text);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(text.text(), names[i]) == 0) return i;
    return 0;
}

// An index outside the table is written as the first name, so a path type of 12 goes out as
// "Unknown" and comes back as 0.
const char* nameAt(const char* const* names, int count, std::int32_t index) {
    return names[index >= 0 && index < count ? index : 0];
}

}  // namespace

// Each tag fills one field, so the order in the stream does not matter and a missing tag leaves
// its field as it was. Tags not known here go to the base class.
int CRouteData::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("path"):
            pathType = readName(stream, kPathTypeNames, 9);
            return kHandled;
        case makeTag("term"):
            terminator = readName(stream, kTerminatorNames, 7);
            return kHandled;
        case makeTag("cHdg"):
            stream.readFloat(legHeading);
            return kHandled;
        case makeTag("cRdl"):
            stream.readFloat(courseRadial);
            return kHandled;
        case makeTag("cDME"):
            stream.readFloat(courseDistance);
            return kHandled;
        case makeTag("tAlt"):
            stream.readFloat(terminationAltitude);
            return kHandled;
        case makeTag("tRdl"):
            stream.readFloat(terminationRadial);
            return kHandled;
        case makeTag("tDME"):
            stream.readFloat(terminationDistance);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes all eight fields whatever the path type is. The tags and value types must stay in step
// with handleTag.
void CRouteData::writeBody(CStream& stream) {
    stream.writeTag("path", "-- Leg Path Type --");
    stream.writeString(nameAt(kPathTypeNames, 9, pathType));
    stream.writeTag("term", "-- Task Terminator --");
    stream.writeString(nameAt(kTerminatorNames, 7, terminator));
    stream.writeTag("cHdg", "-- Leg Heading (degrees) --");
    stream.writeFloat(legHeading);
    stream.writeTag("cRdl", "-- Course Radial (degrees) --");
    stream.writeFloat(courseRadial);
    stream.writeTag("cDME", "-- Course DME Distance (ft) --");
    stream.writeFloat(courseDistance);
    stream.writeTag("tAlt", "-- Termination Altitude (ft) --");
    stream.writeFloat(terminationAltitude);
    stream.writeTag("tRdl", "-- Termination Radial (degrees) --");
    stream.writeFloat(terminationRadial);
    stream.writeTag("tDME", "-- Termination DME Distance (ft) --");
    stream.writeFloat(terminationDistance);
}

// ---- waypoint ----

CFPWaypoint::CFPWaypoint(const char* typeCode) { std::memcpy(type, typeCode, 4); }

// Takes radians and returns degrees. Variation is positive to the east and so is subtracted: a
// true course of 2 degrees with a variation of 3 gives -1, wrapped to 359.
double CFPWaypoint::toMagnetic(float trueCourseRadians) const {
    return wrap360(trueCourseRadians * kDegreesPerRadian - magneticVariation);
}

// The reverse of toMagnetic, from degrees to radians: 87 degrees magnetic with a variation of 3
// gives 90 degrees, returned as pi / 2.
double CFPWaypoint::toTrue(float magneticDegrees) const {
    return wrap360f(magneticDegrees + magneticVariation) * kRadiansPerDegree;
}

// Copies what the waypoint classes share, for use by clone. The route data is left out: it owns
// its segments through raw pointers, and copying those would have two waypoints delete the same
// segment. The magnetic variation is left out too; the loadRecords call at the end of each clone
// sets it.
void CFPWaypoint::copyFrom(const CFPWaypoint& other) {
    arrivalExtension = other.arrivalExtension;
    arrivalTime = other.arrivalTime;
    departureTime = other.departureTime;
    legTime = other.legTime;
    databaseKey = other.databaseKey;
    std::memcpy(type, other.type, 4);
    position = other.position;
    speed = other.speed;
    altitude = other.altitude;
    legDistance = other.legDistance;
    legCourse = other.legCourse;
    warpGate = other.warpGate;
    effectiveSpeed = other.effectiveSpeed;
    effectiveAltitude = other.effectiveAltitude;
}

// Finds one record by its master key, through the named index if one is given. The length may not
// exceed the 300 bytes of the local buffer. False means the database did not open or the key was
// not found.
bool CFPWaypoint::lookUp(const char* database, const char* indexName, std::uint32_t identifier, const StringSB& key,
                         unsigned char* out, int length) {
    // strncpy adds no terminator when it fills its limit; the zeroed tenth byte supplies it.
    char keyBuffer[10] = {};
    std::strncpy(keyBuffer, key.text(), 9);  // longer keys are cut to nine characters
    unsigned char found[300] = {};
    int ok = 0;
    if (indexName) {
        CDatabase db(database, indexName, 0, identifier, nullptr, 0);
        ok = db.isOpen() && db.findByMasterKey(keyBuffer, found, length);
    } else {
        CDatabase db(database, 0, identifier, nullptr, 0);
        ok = db.isOpen() && db.findByMasterKey(keyBuffer, found, length);
    }
    // Copied only on success, so after a failed look-up the caller still has its previous record
    // intact.
    if (ok) std::memcpy(out, found, static_cast<std::size_t>(length));
    return ok != 0;
}

int CFPWaypoint::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"): {
            StringSB name;
            stream.readString(name);
            setName(name);
            return kHandled;
        }
        case makeTag("llps"):
            stream.readVectorFlag(position);
            return kHandled;
        // Another way to give the position, as latitude and longitude text followed by feet.
        // writeBody writes only "llps"; if a stream holds both, the later one stands.
        case makeTag("geop"): {
            StringSB latitude, longitude;
            double feet = 0.0;
            stream.readString(latitude);
            stream.readString(longitude);
            stream.readDouble(feet);
            position = makePosition(parseLatitude(latitude.text()), parseLongitude(longitude.text()), feet);
            return kHandled;
        }
        case makeTag("extd"):
            stream.readDuration(arrivalExtension);
            return kHandled;
        case makeTag("dbky"):
            stream.readString(databaseKey);
            return kHandled;
        case makeTag("type"): {
            const std::uint32_t code = stream.readCode();
            // The first character sits in the highest byte of the code: for "usrw" the shift of 24
            // yields 'u' and the shift of 0 yields 'w'.
            for (int i = 0; i < 4; ++i) type[i] = static_cast<char>(code >> (24 - 8 * i));
            return kHandled;
        }
        case makeTag("altd"):
            stream.readDouble(altitude);
            return kHandled;
        case makeTag("sped"):
            stream.readDouble(speed);
            return kHandled;
        case makeTag("rout"):
            routeData.readFrom(stream, 1);
            return kHandled;
        case makeTag("warp"): {
            // Starts from the present flag, so it is kept if the read leaves value untouched.
            std::int32_t value = warpGate ? 1 : 0;
            stream.readInt(value);
            warpGate = value != 0;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes what the user or the route sets. Leg distances, courses, times and effective speeds and
// altitudes are not written, since the plan's computeTimes works them out again. An empty name and
// a zero extension are omitted, so a reader must accept their absence.
void CFPWaypoint::writeBody(CStream& stream) {
    const StringSB name = getName();
    if (!name.isEmpty()) {
        stream.writeTag("name", "---- waypoint name ----");
        stream.writeString(name);
    }
    stream.writeTag("llps", "---- lat/lon position ----");
    stream.writeVectorFlag(position);
    if (!durationIsZero(arrivalExtension)) {
        stream.writeTag("extd", "---- arrival time extension ----");
        stream.writeDuration(arrivalExtension);
    }
    stream.writeTag("dbky", "-- database key --");
    stream.writeString(databaseKey);
    stream.writeTag("type", "-- waypoint type --");
    stream.writeCode(type);
    stream.writeTag("altd", "-- altitude (ft) --");
    stream.writeDouble(altitude);
    stream.writeTag("sped", "-- speed (ft/sec) --");
    stream.writeDouble(speed);
    stream.writeTag("rout", "-- Route data --");
    routeData.writeTo(stream, nullptr, nullptr);
    stream.writeTag("warp", "-- warp gate --");
    stream.writeInt(warpGate ? 1 : 0);
}

const char* CFPWaypoint::airportIconName(int row, bool selected, bool inRoute, bool forList) {
    return pickIcon(kAirportIcons, 25, row, selected, inRoute, forList);
}

// Bit 1 decides first, then bit 8, and bit 16 selects the second variant of either: 1 gives 0, 17
// gives 2, 8 gives 1 and 24 gives 3. With neither bit 1 nor bit 8 set the class is 0, even for 16.
// When both are set, bit 1 wins, so 25 gives 2.
int CFPWaypoint::navaidIconClass(std::uint32_t bits) {
    if (bits & 1u) return (bits & 16u) ? 2 : 0;
    if (!(bits & 8u)) return 0;
    return (bits & 16u) ? 3 : 1;
}

const char* CFPWaypoint::navaidIconName(int iconClass, bool selected, bool inRoute, bool forList) {
    return pickIcon(kNavaidIcons, 4, iconClass, selected, inRoute, forList);
}

// Bit 4 wins over bit 2: 6 gives 0, 2 gives 1, and with neither set the class is 2.
int CFPWaypoint::waypointIconClass(std::uint32_t bits) {
    if (bits & 4u) return 0;
    return (bits & 2u) ? 1 : 2;
}

const char* CFPWaypoint::waypointIconName(int iconClass, bool selected, bool inRoute, bool forList) {
    return pickIcon(kWaypointIcons, 3, iconClass, selected, inRoute, forList);
}

// ---- airport waypoint ----

CFPAirportWaypoint::CFPAirportWaypoint() : CFPWaypoint("sarw") {}

// The keys must be stored before loadRecords, which reads them. Unlike setReference, this also
// sets stopFlag.
CFPAirportWaypoint::CFPAirportWaypoint(const char* airportKey, const char* departureKey, const char* departureEnd,
                                       const char* arrivalKey, const char* arrivalEnd)
    : CFPWaypoint("sarw") {
    databaseKey = airportKey;
    departureRunwayKey = departureKey;
    departureRunwayEnd = departureEnd;
    arrivalRunwayKey = arrivalKey;
    arrivalRunwayEnd = arrivalEnd;
    stopFlag = 1;
    loadRecords();
}

// Points an existing waypoint at another airport and keeps its speed, altitude, stop flag and
// route data. For a key that is not found, the earlier record stays in place.
void CFPAirportWaypoint::setReference(const char* airportKey, const char* departureKey, const char* departureEnd,
                                      const char* arrivalKey, const char* arrivalEnd) {
    databaseKey = airportKey;
    departureRunwayKey = departureKey;
    departureRunwayEnd = departureEnd;
    arrivalRunwayKey = arrivalKey;
    arrivalRunwayEnd = arrivalEnd;
    loadRecords();
}

CFPWaypoint* CFPAirportWaypoint::clone() const {
    auto* copy = new CFPAirportWaypoint;
    copy->copyFrom(*this);
    copy->stopFlag = stopFlag;
    // The record is copied before loadRecords runs, so the clone still has its name and identifier
    // when the look-up fails.
    std::memcpy(copy->airportRecord, airportRecord, sizeof airportRecord);
    copy->departureRunwayKey = departureRunwayKey;
    copy->departureRunwayEnd = departureRunwayEnd;
    copy->arrivalRunwayKey = arrivalRunwayKey;
    copy->arrivalRunwayEnd = arrivalRunwayEnd;
    copy->stopOver = SDuration(0, 0, 0, 0, 15, 0, 0);
    copy->loadRecords();
    return copy;
}

// The three look-ups are independent: a missing airport does not stop the runways from loading.
// Without an airport record the position stays as it was, for example as read from the stream. The
// numbers are byte offsets into the packed record, which is why the fields are fetched through the
// record helpers and not through a struct.
void CFPAirportWaypoint::loadRecords() {
    if (lookUp("airport", nullptr, makeTag("aprt"), databaseKey, airportRecord, kAirportRecordSize)) {
        position = positionFrom(airportRecord, 93, 101, static_cast<double>(recordInt(airportRecord, 109)));
        magneticVariation = static_cast<float>(recordDouble(airportRecord, 166));
        variationComputed = 0;
    }
    lookUp("runway", nullptr, makeTag("rnwy"), departureRunwayKey, departureRunwayRecord, kRunwayRecordSize);
    lookUp("runway", nullptr, makeTag("rnwy"), arrivalRunwayKey, arrivalRunwayRecord, kRunwayRecordSize);
}

const char* CFPAirportWaypoint::getIconName(bool selected, bool inRoute, bool forList) const {
    const std::int32_t use = recordInt(airportRecord, 113);
    // Byte 251 is taken as signed, so 0xFF becomes -1. Byte 258 counts as a flag, and the integer
    // at 113 is reduced to whether it lies between 3 and 5. If the resulting row falls outside the
    // table, pickIcon uses row 0.
    const int row = airportIconIndex(static_cast<std::int8_t>(airportRecord[251]), airportRecord[258] ? 1 : 0,
                                     use >= 3 && use <= 5 ? 1 : 0);
    return airportIconName(row, selected, inRoute, forList);
}

// The 70 bytes from 23 end just before the latitude at 93.
StringSB CFPAirportWaypoint::getName() const { return textAt(airportRecord, 23, 70); }

// Two adjacent fields hold identifiers, four bytes at 14 and five at 18; the second is used only
// when the first is blank.
StringSB CFPAirportWaypoint::getIdentifier() const {
    StringSB first = textAt(airportRecord, 14, 4);
    return first.isEmpty() ? textAt(airportRecord, 18, 5) : first;
}

StringSB CFPAirportWaypoint::getTypeName() const { return translateText("Airport"); }

// Stores the runway keys without looking them up; the runway records change only when loadRecords
// runs.
int CFPAirportWaypoint::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("depr"):
            stream.readString(departureRunwayKey);
            return kHandled;
        case makeTag("arrr"):
            stream.readString(arrivalRunwayKey);
            return kHandled;
        default:
            return CFPWaypoint::handleTag(tagText, stream);
    }
}

// The shared fields come first, followed by the runway keys that are set.
void CFPAirportWaypoint::writeBody(CStream& stream) {
    CFPWaypoint::writeBody(stream);
    if (!departureRunwayKey.isEmpty()) {
        stream.writeTag("depr", "---- departure runway key ----");
        stream.writeString(departureRunwayKey);
    }
    if (!arrivalRunwayKey.isEmpty()) {
        stream.writeTag("arrr", "---- arrival runway key ----");
        stream.writeString(arrivalRunwayKey);
    }
}

// ---- navaid waypoint ----

CFPNavaidWaypoint::CFPNavaidWaypoint() : CFPWaypoint("snav") {}

CFPNavaidWaypoint::CFPNavaidWaypoint(const char* key) : CFPWaypoint("snav") {
    databaseKey = key;
    loadRecords();
}

void CFPNavaidWaypoint::setReference(const char* key) {
    databaseKey = key;
    loadRecords();
}

// The record itself is not copied but fetched again by key, so copyFrom has to come before
// loadRecords. If the look-up fails, the copied position remains.
CFPWaypoint* CFPNavaidWaypoint::clone() const {
    auto* copy = new CFPNavaidWaypoint;
    copy->copyFrom(*this);
    copy->loadRecords();
    return copy;
}

// A key that is not found leaves position, variation and record alone. Here the altitude is an
// integer at 117, right after the two coordinates.
void CFPNavaidWaypoint::loadRecords() {
    if (!lookUp("navaid", nullptr, makeTag("navd"), databaseKey, record, kRecordSize)) return;
    position = positionFrom(record, 101, 109, static_cast<double>(recordInt(record, 117)));
    magneticVariation = static_cast<float>(recordDouble(record, 75));
    variationComputed = 0;
}

const char* CFPNavaidWaypoint::getIconName(bool selected, bool inRoute, bool forList) const {
    // The integer at 89 holds the bits that navaidIconClass tests.
    return navaidIconName(navaidIconClass(static_cast<std::uint32_t>(recordInt(record, 89))), selected, inRoute,
                          forList);
}

// The fields adjoin: identifier in bytes 14 to 18, name in 19 to 58, and the frequency as a double
// from 59.
StringSB CFPNavaidWaypoint::getName() const { return textAt(record, 19, 40); }
StringSB CFPNavaidWaypoint::getIdentifier() const { return textAt(record, 14, 5); }
StringSB CFPNavaidWaypoint::getTypeName() const { return translateText("Navaid"); }
double CFPNavaidWaypoint::getFrequency() const { return recordDouble(record, 59); }

// ---- fix waypoint ----

CFPWaypointWaypoint::CFPWaypointWaypoint() : CFPWaypoint("wywy") {}

CFPWaypointWaypoint::CFPWaypointWaypoint(const char* key) : CFPWaypoint("wywy") {
    databaseKey = key;
    loadRecords();
}

void CFPWaypointWaypoint::setReference(const char* key) {
    databaseKey = key;
    loadRecords();
}

// As for a navaid, the key and position are copied first and the record is then read from the
// database.
CFPWaypoint* CFPWaypointWaypoint::clone() const {
    auto* copy = new CFPWaypointWaypoint;
    copy->copyFrom(*this);
    copy->loadRecords();
    return copy;
}

// The only look-up here that names its index. The record supplies no altitude, so the position is
// set at 0 ft, replacing any altitude it had.
void CFPWaypointWaypoint::loadRecords() {
    if (!lookUp("waypoint", "waykey", makeTag("wypt"), databaseKey, record, kRecordSize)) return;
    position = positionFrom(record, 55, 63, 0.0);
    const double variation = recordDouble(record, 71);
    // A stored variation of exactly 0 means none was surveyed: the model gives it.
    if (variation == 0.0) {
        // The model is evaluated at the waypoint's own position, so the position must already be
        // set from the record.
        magneticVariation = static_cast<float>(position.magneticVariation());
        variationComputed = 1;
    } else {
        magneticVariation = static_cast<float>(variation);
        variationComputed = 0;
    }
}

const char* CFPWaypointWaypoint::getIconName(bool selected, bool inRoute, bool forList) const {
    // The bits at 47 follow directly after the 33-byte name that starts at 14.
    return waypointIconName(waypointIconClass(static_cast<std::uint32_t>(recordInt(record, 47))), selected, inRoute,
                            forList);
}

StringSB CFPWaypointWaypoint::getName() const { return textAt(record, 14, 33); }
StringSB CFPWaypointWaypoint::getTypeName() const { return translateText("Waypoint"); }

// ---- user waypoint ----

CFPUserWaypoint::CFPUserWaypoint() : CFPWaypoint("usrw") {}

// Names the waypoint from the running counter: WPT0001, WPT0002 and so on. Four digits are the
// minimum width, so 10000 gives WPT10000, and the buffer has room for any int.
CFPUserWaypoint::CFPUserWaypoint(const SPosition& where) : CFPWaypoint("usrw") {
    char name[32];
    std::snprintf(name, sizeof name, "WPT%04d", nextUserWaypoint++);
    userName = name;
    copyPosition(position, where);
    loadRecords();
}

// Moves the waypoint and keeps its name. The variation depends on the place, hence the reload.
void CFPUserWaypoint::setReference(const SPosition& where) {
    position = where;
    loadRecords();
}

// The clone keeps the source's name and does not use up a new number. userName belongs to this
// class, so copyFrom does not carry it over.
CFPWaypoint* CFPUserWaypoint::clone() const {
    auto* copy = new CFPUserWaypoint;
    copy->copyFrom(*this);
    copy->userName = userName;
    copy->loadRecords();
    return copy;
}

// Nothing is looked up: the variation is computed for the current position and marked as computed.
// It has to run again after each change of position.
void CFPUserWaypoint::loadRecords() {
    magneticVariation = static_cast<float>(position.magneticVariation());
    variationComputed = 1;
}

const char* CFPUserWaypoint::getIconName(bool selected, bool inRoute, bool forList) const {
    // The single row is passed as a table of one, always at row 0.
    return pickIcon(&kUserIcons, 1, 0, selected, inRoute, forList);
}

// The same text as for a database fix, so the type name does not tell the two apart; the type code
// does.
StringSB CFPUserWaypoint::getTypeName() const { return translateText("Waypoint"); }
