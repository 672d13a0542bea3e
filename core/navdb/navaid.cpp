/*
 * Decodes fixed-layout database records into stations and waypoints and decides whether a receiver
 * can use a station. Reception runs in two stages: the base compares frequency and the record's
 * range, then CNavaid applies limits by service class and height, each stage leaving its reason in
 * `status`. Objects start with one reference and delete themselves on the last release. A waypoint
 * may hold a reference to a station, which it looks up by key while decoding.
 */
#include "core/navdb/navaid.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/database.h"
#include "core/terrain/globe.h"
#include "support/tag.h"

std::int32_t CNavaid::liveCount = 0;
std::int32_t CNavWaypoint::liveCount = 0;

CBasicNavaid::CBasicNavaid() { frequency.setMHz(0.0); }

// The creator owns the first reference, as refCount starts at 1. After its own release a caller
// must not touch the object, which may be gone.
void CBasicNavaid::release() {
    if (--refCount <= 0) delete this;
}

double CBasicNavaid::distanceNm(const SPosition& at) const { return greatCircleDistance(position, at) / 6076.0; }

float CBasicNavaid::heightAbove(const SPosition& at) const {
    const double base = position.altitude == 0.0 ? groundAltitudeAt(position) : position.altitude;
    return static_cast<float>(at.altitude - base);
}

// Frequency is tested first, so a station both mistuned and too far away reports the mismatch.
bool CBasicNavaid::receive(const CFreq& tuned, const SPosition& at) {
    status = kFrequencyMismatch;
    if (frequency != tuned) return false;
    if (distanceNm(at) > range) {
        status = kOutOfRange;
        return false;
    }
    status = kSuccess;
    return true;
}

// Leaves `status` alone, unlike the override in CNavaid.
bool CBasicNavaid::inServiceVolume(const SPosition& at) { return range >= distanceNm(at); }

bool CBasicNavaid::isValid() const { return position.isSet() && frequency.isInRange(); }

StringSB& CBasicNavaid::getStatusText(StringSB& out) const {
    // Indexed by Status, so the order must follow that enum.
    static constexpr const char* kTexts[] = {"Navaid Status: Success",      "Navaid Status: Frequency Mismatch",
                                             "Navaid Status: Out of Range", "Navaid Status: Too High",
                                             "Navaid Status: Too Low",      "Navaid Status: Too Wide"};
    out = status >= 0 && status <= 5 ? kTexts[status] : "Navaid Status: Unknown";
    return out;
}

int CBasicNavaid::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("clas"):
            stream.readInt(navClass);
            return kHandled;
        case makeTag("freq"): {
            double mhz = 0;
            stream.readDouble(mhz);
            frequency = CFreq(mhz, 1);
            return kHandled;
        }
        case makeTag("posi"):
            stream.readVectorFlag(position);
            return kHandled;
        case makeTag("rang"):
            stream.readFloat(range);
            return kHandled;
        case makeTag("type"): {
            std::int32_t t = 0;
            stream.readInt(t);
            type = static_cast<std::uint32_t>(t);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes only when the stream's current tag begins with "levl"; otherwise nothing goes out. The
// tags must match those in handleTag. Key and variation are not among them.
void CBasicNavaid::writeBody(CStream& stream) {
    const char* caller = stream.getTag();
    if (!caller || std::strncmp(caller, "levl", 4) != 0) return;
    stream.writeTag("type", "---- nav aid type ----");
    stream.writeInt(static_cast<std::int32_t>(type));
    stream.writeTag("clas", "---- nav aid classification ----");
    stream.writeInt(navClass);
    stream.writeTag("posi", "---- position in lat/lon/alt ----");
    stream.writeVectorFlag(position);
    stream.writeTag("freq", "---- frequency ----");
    stream.writeDouble(frequency.toMHz());
    stream.writeTag("rang", "---- range (nmi) ----");
    stream.writeFloat(range);
}

// ---------------------------------------------------------------------------------------

float defaultNavaidRange(std::uint32_t type, std::int32_t navClass) {
    static constexpr float kVor[] = {140, 140, 70, 35, 140, 140, 140};
    static constexpr float kNdb[] = {65, 65, 140, 140, 40, 90, 140};
    // Guards the table index: type 8 with class 4 gives 40 nm, with class 7 the general 140.
    const bool known = navClass >= 0 && navClass <= 6;
    switch (type) {
        case 1:
        case 4:
        case 5:
        case 17:
        case 8192:
            return known ? kVor[navClass] : 140.0f;
        case 8:
        case 24:
            return known ? kNdb[navClass] : 140.0f;
        case 32:
            return 25.0f;
        default:
            return 140.0f;
    }
}

CNavaid::CNavaid() {
    std::memcpy(kindTag, "naid", 5);
    ++liveCount;
}

// Delegates to the default constructor, so the object is counted once.
CNavaid::CNavaid(const unsigned char* record) : CNavaid() { decodeRecord(record); }

CNavaid::~CNavaid() { --liveCount; }

void CNavaid::decodeRecord(const unsigned char* record) {
    // One more than the longest field read, the name's 40 characters.
    char text[41];
    std::memcpy(kindTag, "naid", 5);
    recordText(record, 4, 10, text);
    key = text;
    recordText(record, 14, 5, text);
    identifier = text;
    recordText(record, 19, 40, text);
    name = text;
    type = static_cast<std::uint32_t>(recordInt(record, 89));
    navClass = recordInt(record, 93);
    serviceClass = recordInt(record, 97);
    frequency.setMHz(recordDouble(record, 59));
    position = makePosition(recordDouble(record, 101), recordDouble(record, 109), recordInt(record, 117));
    magneticVariation = static_cast<float>(recordDouble(record, 67));
    slavedVariation = static_cast<float>(recordDouble(record, 75));
    auxiliaryCode = recordInt(record, 121);
    range = static_cast<float>(recordInt(record, 125));
    // Needs type and class, both decoded above.
    if (range == 0.0f) range = defaultNavaidRange(type, navClass);
    // Zero counts as not given. The slaved value wins, else the plain one fills both (0 and 3
    // become 3 and 3), else the magnetic model supplies both, which requires the position to be
    // set already.
    if (slavedVariation != 0.0f)
        magneticVariation = slavedVariation;
    else if (magneticVariation != 0.0f)
        slavedVariation = magneticVariation;
    else
        magneticVariation = slavedVariation = static_cast<float>(position.magneticVariation());
}

// Reference count, status and kindTag stay this object's own. From a source that is not a CNavaid,
// the fields of the last block keep their old values.
void CNavaid::assign(const CBasicNavaid& other) {
    if (this == &other) return;
    type = other.type;
    navClass = other.navClass;
    copyPosition(position, other.position);
    frequency = other.frequency;
    range = other.range;
    key = other.key;
    magneticVariation = other.magneticVariation;
    if (const auto* n = dynamic_cast<const CNavaid*>(&other)) {
        name = n->name;
        identifier = n->identifier;
        serviceClass = n->serviceClass;
        slavedVariation = n->slavedVariation;
        hours.assign(n->hours);
        auxiliaryCode = n->auxiliaryCode;
    }
}

// The base has already refused anything beyond `range`, so the class limits can only narrow it
// here: with a range of 140 at 20000 ft, a receiver 135 nm out passes the base and fails the 130
// nm limit.
bool CNavaid::receive(const CFreq& tuned, const SPosition& at) {
    if (!CBasicNavaid::receive(tuned, at)) return false;
    status = kSuccess;
    return inServiceVolume(at);
}

bool CNavaid::inServiceVolume(const SPosition& at) {
    status = kSuccess;
    const float h = heightAbove(at);
    const double d = distanceNm(at);
    // Near the ground the usable height rises from 0 at the station to 1000 ft at the range.
    auto lowTest = [&]() {
        if (d < 5.0) return true;
        // With a range of 40, a receiver 20 nm out must be above 500 ft; exactly 500 is refused.
        if (d > range || !(h > d / range * 1000.0)) {
            status = kOutOfRange;
            return false;
        }
        return true;
    };
    // Classes 1 to 3 share one set of limits, 4 has its own, and other values are held to the
    // range alone.
    const std::int32_t c = serviceClass >= 1 && serviceClass <= 3 ? 1 : serviceClass;
    double limit = range;
    if (c == 1) {
        // For example 130 nm at 20000 ft, 100 at 46000 or 15000, and 70 at 5000.
        if (h >= 18000.0f)
            limit = h > 45000.0f ? 100.0 : 130.0;
        else if (h >= 14500.0f)
            limit = 100.0;
        else if (h >= 1000.0f)
            limit = 70.0;
        else
            return lowTest();
    } else if (c == 4) {
        // Exactly 16000 ft still passes; from 1000 ft up to there the range is the limit.
        if (h > 16000.0f) {
            status = kTooHigh;
            return false;
        }
        if (h < 1000.0f) return lowTest();
    }
    if (d <= limit) return true;
    status = kOutOfRange;
    return false;
}

// ---------------------------------------------------------------------------------------

CNavWaypoint::CNavWaypoint(const unsigned char* record) {
    ++liveCount;
    // Inside a constructor this virtual call runs this class's version. `navaid` is already null,
    // so the release in it is skipped.
    decodeRecord(record);
    type = 4096;
}

CNavWaypoint::~CNavWaypoint() {
    if (navaid) navaid->release();
    --liveCount;
}

void CNavWaypoint::decodeRecord(const unsigned char* record) {
    char text[27];
    recordText(record, 14, 26, text);
    identifier = text;
    recordText(record, 4, 10, text);
    recordKey = text;
    waypointCode = recordInt(record, 51);
    waypointType = recordInt(record, 47);
    position = makePosition(recordDouble(record, 55), recordDouble(record, 63), 0.0);
    for (int i = 0; i < 4; ++i) waypointData[i] = recordInt(record, 79 + 4 * i);
    magneticVariation = static_cast<float>(position.magneticVariation());
    flagByte = record[46];
    // An object may be decoded again, so the old station is given up first. The pointer must be
    // cleared before the early return below, or the destructor would release it a second time.
    if (navaid) navaid->release();
    navaid = nullptr;
    // An empty key means no linked station, and the database isn't opened.
    if (!record[95]) return;
    CDatabase db("navaid", 0, makeTag("navd"), nullptr, 0);
    unsigned char found[CNavaid::kRecordSize];
    // The size check comes first because decoding reads fixed offsets up to the record's last
    // byte. If the lookup fails the waypoint stays without a station; otherwise the new object's
    // initial reference is the one held.
    if (db.recordSize() == CNavaid::kRecordSize && db.findByMasterKey(record + 95, found, sizeof found))
        navaid = new CNavaid(found);
}
