/*
 * Fills a runway from a navigation record, from tagged text or from a tagged stream, and answers
 * geometric questions about it. Loading a record stores the raw fields of both ends and then runs
 * afterRead, which levels the ends, finds their ILS, and derives aiming points, unit vectors,
 * extents and headings in an order where later steps use earlier results. The text and stream
 * readers only store fields, so derived values do not follow until afterRead runs. The position
 * queries rest on the along and across vectors, which point from the base end. Each end holds
 * counted references to its ILS objects.
 */
#include "core/airport/runway.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/airport/runwaysurface.h"
#include "core/base/stream.h"
#include "core/navdb/database.h"
#include "core/navdb/ils.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Copied into a runway when it is constructed, so a later change does not reach runways that
// already exist. A clone takes its source's value instead.
float lightIntensityStandard = 0.5f;

namespace {

CAirportWorld defaultAirportWorld;
// Null means that the default world above answers.
CAirportWorld* installedAirportWorld = nullptr;

constexpr double kDegToRad = M_PI / 180.0;

void retainILS(CILS* ils) {
    if (ils) ils->retain();
}
// Takes the pointer by reference and clears it, so a second release of the same field does
// nothing.
void releaseILS(CILS*& ils) {
    if (ils) ils->release();
    ils = nullptr;
}

SVector scaled(const SVector& v, double length) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Two ends at the same place give a zero vector; returning zero avoids dividing by zero and
    // spreading NaN through the positions built from it.
    if (l == 0.0) return SVector(0, 0, 0);
    return SVector(v.x / l * length, v.y / l * length, v.z / l * length);
}

double dot(const SVector& a, const SVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool isLetter(const char* tagText, char c) { return tagText[0] == c; }

// Each code is a single bit, so the codes of two different words can be added into one type. The
// match is exact and case-sensitive, and an unknown word gives 0. The words for a treatment use
// the top two bits; the topmost is built as unsigned because it does not fit a positive 32-bit
// int.
std::int32_t surfaceCode(const std::string& word) {
    struct Word {
        const char* text;
        std::int32_t code;
    } static const kWords[] = {{"CONC", 1},
                               {"ASPH", 2},
                               {"ASHP", 2},
                               {"BRICK", 2},
                               {"GRASS", 4},
                               {"TURF", 4},
                               {"SOD", 4},
                               {"DIRT", 8},
                               {"GRVL", 16},
                               {"GRAVEL", 16},
                               {"ALUM", 32},
                               {"ALUMN", 32},
                               {"METAL", 32},
                               {"STEEL", 32},
                               {"SAND", 64},
                               {"DECK", 128},
                               {"MAT", 128},
                               {"MATS", 128},
                               {"WOOD", 128},
                               {"WATER", 256},
                               {"GRVD", 1 << 30},
                               {"TRTD", static_cast<std::int32_t>(1u << 31)},
                               {"TREATED", static_cast<std::int32_t>(1u << 31)}};
    for (const Word& w : kWords)
        if (word == w.text) return w.code;
    return 0;
}

std::int32_t conditionCode(const std::string& letter) {
    return letter == "G" ? 3 : letter == "F" ? 2 : letter == "P" ? 1 : 0;
}

// Returns arc seconds. "40-38-23.1N" with positive 'N' gives 40 * 3600 + 38 * 60 + 23.1 =
// 146303.1, and the same text ending in S gives the negative. Null or empty text gives 0.
double parseDms(const char* text, char positive) {
    const std::string s = text ? text : "";
    const std::size_t first = s.find('-');
    // Text without a dash is taken as decimal degrees, and its own sign is kept.
    if (first == std::string::npos) return std::atof(s.c_str()) * 3600.0;
    const std::size_t second = s.find('-', first + 1);
    double value = std::atoi(s.substr(0, first).c_str()) * 3600.0;
    value +=
        std::atoi(s.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str()) *
        60.0;
    if (second == std::string::npos || second + 1 >= s.size()) return value;
    const std::string rest = s.substr(second + 1);
    // The last character is taken as the hemisphere letter and cut off before the seconds are
    // read.
    const char hemisphere = rest.back();
    value += std::atof(rest.substr(0, rest.size() - 1).c_str());
    return hemisphere == positive ? value : -value;
}

}  // namespace

// Returns the world that was installed, null if there was none, so that the caller can put it
// back. Nothing is deleted here: the installed world must outlive its use.
CAirportWorld* setAirportWorld(CAirportWorld* world) {
    CAirportWorld* const previous = installedAirportWorld;
    installedAirportWorld = world;
    return previous;
}

CAirportWorld& airportWorld() { return installedAirportWorld ? *installedAirportWorld : defaultAirportWorld; }

double parseRunwayLatitude(const char* text) { return parseDms(text, 'N'); }
double parseRunwayLongitude(const char* text) { return parseDms(text, 'E'); }

// Splits at the first slash, or else the first space, or else the first dash. "ASPH-G" gives type
// 2 and condition 3; "ASPH-CONC-G" gives type 2 + 1 = 3 and condition 3. Null or unknown text
// leaves both at 0.
void parseSurfaceText(const char* text, std::int32_t& type, std::int32_t& condition) {
    type = condition = 0;
    const std::string s = text ? text : "";
    std::size_t sep = s.find('/');
    if (sep == std::string::npos) sep = s.find(' ');
    if (sep == std::string::npos) sep = s.find('-');
    if (sep == std::string::npos) {
        type = surfaceCode(s);
        return;
    }
    type = surfaceCode(s.substr(0, sep));
    const std::string rest = s.substr(sep + 1);
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos) {
        // With no further dash, a single character can only be a condition letter; anything longer
        // is looked up as a second surface word.
        if (rest.size() == 1)
            condition = conditionCode(rest);
        else
            type += surfaceCode(rest);
        return;
    }
    type += surfaceCode(rest.substr(0, dash));
    condition = conditionCode(rest.substr(dash + 1));
}

// ---------------------------------------------------------------------------------------

CRunwayEndData& CRunwayEndData::operator=(const CRunwayEndData& other) {
    // Self-assignment has to stop here, since memcpy must not be given overlapping memory.
    if (this == &other) return *this;
    id = other.id;
    trueHeading = other.trueHeading;
    magneticHeading = other.magneticHeading;
    markings = other.markings;
    copyPosition(pos, other.pos);
    thresholdCrossingHeight = other.thresholdCrossingHeight;
    displacedThreshold = other.displacedThreshold;
    rvr = other.rvr;
    rvv = other.rvv;
    lights = other.lights;
    numLightSystems = other.numLightSystems;
    std::memcpy(lightSystems, other.lightSystems, sizeof lightSystems);
    edgeLightIntensity = other.edgeLightIntensity;
    glideslopeType = other.glideslopeType;
    glideslopePlacement = other.glideslopePlacement;
    glideslopeConfiguration = other.glideslopeConfiguration;
    copyPosition(touchdownPos, other.touchdownPos);
    // The new references are taken before the old ones are dropped. If both ends already share an
    // ILS, its count then cannot reach zero between the two steps.
    retainILS(other.localizer);
    retainILS(other.glideslope);
    releaseILS(localizer);
    releaseILS(glideslope);
    localizer = other.localizer;
    glideslope = other.glideslope;
    glideslopeLateralOffset = other.glideslopeLateralOffset;
    glideslopeDistance = other.glideslopeDistance;
    aimingDistance = other.aimingDistance;
    glidePathAngle = other.glidePathAngle;
    return *this;
}

CRunwayEndData::~CRunwayEndData() {
    releaseILS(localizer);
    releaseILS(glideslope);
}

// Takes over a reference the caller already holds and does not retain one itself. A caller that
// wants to go on using the object needs a reference of its own.
void CRunwayEndData::setLocalizer(CILS* ils) {
    releaseILS(localizer);
    localizer = ils;
}

void CRunwayEndData::setGlideslope(CILS* ils) {
    releaseILS(glideslope);
    glideslope = ils;
}

// A point 100 ft past the displaced threshold, along this end's true heading. The heading is kept
// in degrees and converted to radians for the call.
SPosition CRunwayEndData::lineUpPosition() const {
    SPosition out;
    out.setFromCourseDistance(pos, displacedThreshold + 100.0, trueHeading * kDegToRad);
    return out;
}

// Also writes to the ILS objects, which are shared by reference: a copy of this end holding the
// same ILS sees its altitude change too.
void CRunwayEndData::setElevation(std::int32_t feet) {
    pos.altitude = feet;
    touchdownPos.altitude = feet;
    if (localizer) localizer->position.altitude = feet;
    if (glideslope) glideslope->position.altitude = feet;
}

// The reach in feet of the longest approach light system at this end. Codes without a case count
// as 0, so systems 12 and 42 together give 1,700 and an end with no listed system gives 0.
float CRunwayEndData::approachLightLength() const {
    float longest = 0.0f;
    for (int i = 0; i < numLightSystems && i < 8; ++i) {
        float l = 0.0f;
        switch (lightSystems[i]) {
            case 10:
            case 11:
            case 13:
            case 15:
                l = 2400.0f;
                break;
            // Barrettes to 1,400 ft and flashers on to 1,700 ft: the flashers bound the system.
            case 12:
            case 14:
                l = 1700.0f;
                break;
            case 42:
                l = 1500.0f;
                break;
            default:
                break;
        }
        if (l > longest) longest = l;
    }
    return longest;
}

// ---------------------------------------------------------------------------------------

CRunway::CRunway(CAirport* owner) : airport(owner) {
    lightIntensity = lightIntensityStandard;
    // The surface list is shared, and a runway constructed while it is still empty loads it. Once
    // it holds surfaces, later runways skip the load.
    if (runwaySurfaceList && runwaySurfaceList->surfaceCount == 0) runwaySurfaceList->load();
}

// Delegating first gives the runway its standard light intensity and the surface list before the
// record is read.
CRunway::CRunway(CAirport* owner, const unsigned char* record) : CRunway(owner) { loadFromRecord(record); }

// Reads a record with fixed byte offsets. The runway's own fields come first, then one block for
// each end, then the texture names. The derived values are worked out last.
void CRunway::loadFromRecord(const unsigned char* r) {
    char text[17];
    recordText(r, 4, 10, text);
    runwayKey = text;
    recordText(r, 14, 10, text);
    airportKey = text;
    length = static_cast<float>(recordInt(r, 24));
    width = static_cast<float>(recordInt(r, 28));
    surfaceType = recordInt(r, 32);
    surfaceCondition = recordInt(r, 36);
    pavementType = static_cast<char>(r[40]);
    pcn = recordInt(r, 44);
    subgradeStrength = static_cast<char>(r[48]);
    tirePressure = static_cast<char>(r[52]);
    pattern = static_cast<char>(r[56]);
    // Two yes/no bytes are packed into bits 0 and 1, so any nonzero byte counts as yes.
    statusFlags = (r[57] ? 1u : 0u) | (r[58] ? 2u : 0u);
    for (int side = 0; side < 2; ++side) {
        CRunwayEndData& e = side == 0 ? base : recip;
        // The end blocks have the same layout and are 96 bytes each: 59 + 96 = 155 starts the
        // second, and 155 + 96 = 251 is where the texture name begins. The offsets below are
        // relative to the block.
        const unsigned char* b = r + (side == 0 ? 59 : 155);
        recordText(b, 0, 4, text);
        e.id = text;
        e.pos = makePosition(recordDouble(b, 4), recordDouble(b, 12), recordInt(b, 20));
        e.trueHeading = recordDouble(b, 24);
        e.magneticHeading = recordDouble(b, 32);
        e.displacedThreshold = recordInt(b, 40);
        // Cleared first, because the lines below only set bits.
        e.lights = 0;
        if (b[48]) e.lights |= CRunwayEndData::kEndLights;
        if (b[49]) e.lights |= CRunwayEndData::kAlignLights;
        if (b[50]) e.lights |= CRunwayEndData::kCenterlineLights;
        if (b[51]) e.lights |= CRunwayEndData::kTouchdownLights;
        if (b[52]) e.lights |= CRunwayEndData::kThresholdLights;
        // One byte serves twice: nonzero means that there are edge lights, and its signed value is
        // their intensity. At zero the intensity field is left as it was.
        if (b[53]) {
            e.lights |= CRunwayEndData::kEdgeLights;
            e.edgeLightIntensity = static_cast<signed char>(b[53]);
        }
        if (b[54]) e.lights |= CRunwayEndData::kSequenceFlashing;
        e.markings = static_cast<signed char>(b[55]);
        e.rvr = static_cast<signed char>(b[56]);
        e.rvv = recordInt(b, 57);
        e.glideslopeType = static_cast<signed char>(b[61]);
        e.glideslopeConfiguration = static_cast<signed char>(b[62]);
        e.glideslopePlacement = static_cast<signed char>(b[63]);
        // Codes outside 9 to 55 are dropped and the others packed to the front, so an index here
        // is not the slot in the record. Slots holding 0, 12, 60, 42 give two systems, 12 and 42.
        e.numLightSystems = 0;
        for (int i = 0; i < 8; ++i) {
            const std::int32_t code = recordInt(b, 64 + 4 * i);
            if (code >= 9 && code <= 55) e.lightSystems[e.numLightSystems++] = code;
        }
    }
    // The runway keeps five texture places and eleven characters of base name.
    recordText(r, 251, 11, textureBaseName);
    ownTextureCount = recordInt(r, 267);
    // The count comes from the record, so it is limited at both ends before it is used to index
    // the texture names.
    if (ownTextureCount < 0) ownTextureCount = 0;
    if (ownTextureCount > kMaxOwnTextures) ownTextureCount = kMaxOwnTextures;
    // The names are numbered from 1: base name "rw" with a count of 2 gives "rw1.tif" and
    // "rw2.tif".
    for (int i = 0; i < ownTextureCount; ++i)
        std::snprintf(ownTextures[i], sizeof ownTextures[i], "%s%d.tif", textureBaseName, i + 1);
    afterRead();
}

// Turns fields as read into a usable runway. The order matters: the ends are levelled before the
// along vector is taken, that vector is needed to finish each end, and finishing an end settles
// the aiming distance used for its touchdown point.
void CRunway::afterRead() {
    for (CRunwayEndData* e : {&base, &recip}) {
        if (e->glidePathAngle == 0.0f) e->glidePathAngle = 3.0f;
        // The aiming point is where a glide path crossing the threshold at this height meets the
        // ground. A height of 50 ft at 3 degrees gives 50 / tan(3) = about 954 ft, and a displaced
        // threshold of 500 ft moves it to about 1,454. A height of 0 leaves the distance for
        // finishEnd to settle.
        if (e->thresholdCrossingHeight != 0)
            e->aimingDistance = static_cast<float>(
                e->thresholdCrossingHeight / std::tan(e->glidePathAngle * kDegToRad) + e->displacedThreshold);
    }
    // Limited to a quarter of the length, 2,000 ft on an 8,000 ft runway. The aiming distances
    // above have already used the value as read.
    for (CRunwayEndData* e : {&base, &recip})
        if (e->displacedThreshold > length / 4.0f) e->displacedThreshold = static_cast<std::int32_t>(length / 4.0f);
    // Only a type of exactly 1 or 2 keeps the markings it was read with; 5 is the code that
    // setFieldFromText gives to "NRS".
    if (surfaceType != 1 && surfaceType != 2) base.markings = recip.markings = 5;
    // The runway is treated as level. The owner's elevation wins when there is one, otherwise the
    // base end's altitude is used, and both ends are set to it. The recip end's own altitude is
    // not kept.
    elevation = hasOwnerElevation ? static_cast<float>(ownerElevation) : static_cast<float>(base.pos.altitude);
    base.pos.altitude = recip.pos.altitude = elevation;
    // Points from the base end to the recip end. It is taken after the levelling, so a difference
    // between the altitudes in the record does not tilt it.
    alongVector = subtractPosition(recip.pos, base.pos);
    finishEnd(base);
    finishEnd(recip);
    const SVector unit = scaled(alongVector, 1.0);
    // The touchdown points lie inward from their ends: the base end's is added along the vector,
    // the recip end's subtracted.
    base.touchdownPos = addVector(
        base.pos, SVector(unit.x * base.aimingDistance, unit.y * base.aimingDistance, unit.z * base.aimingDistance));
    recip.touchdownPos = recip.pos.subtractVector(
        SVector(unit.x * recip.aimingDistance, unit.y * recip.aimingDistance, unit.z * recip.aimingDistance));
    // The along vector turned a quarter circle in the horizontal plane: a runway running along +z
    // gets +x as its across direction. The altitude part is dropped, so this vector is always
    // horizontal.
    acrossUnit = scaled(SVector(alongVector.z, 0.0, -alongVector.x), 1.0);
    alongUnit = unit;
    vgsiLampCount = 4;
    vgsiLampSize = 2.0f;
    vgsiLampGap = 6.0f;
    vgsiBoxWidth = 38.0;
    vgsiBoxHeight = 6.0;
    vgsiBoxDepth = 2.0;
    // The heading as read: the matrix is set before the headings are recomputed.
    headingMatrix.setFromAngles(SVector(0.0, base.trueHeading * kDegToRad, 0.0));
    computeExtents();
    computeTrueHeadings();
}

// Finds the end's ILS, brings it to the runway's altitude and settles the aiming distance. It
// needs alongVector and the levelled altitudes to be set already.
void CRunway::finishEnd(CRunwayEndData& end) {
    findILS(end);
    if (end.localizer) end.localizer->position.altitude = end.pos.altitude;
    if (end.glideslope) end.glideslope->position.altitude = end.pos.altitude;
    // With a glideslope transmitter and a nonzero type the aiming distance is the straight-line
    // distance from the end to the transmitter: 400 ft to the side and 1,000 ft along give about
    // 1,077 ft. If the distance along is exactly 0, the aiming distance stays as it was.
    if (end.glideslope && end.glideslopeType != 0) {
        computeGlideslopeOffsets(end);
        if (end.glideslopeDistance != 0.0f)
            end.aimingDistance = std::sqrt(end.glideslopeLateralOffset * end.glideslopeLateralOffset +
                                           end.glideslopeDistance * end.glideslopeDistance);
    } else {
        // Here the copying goes the other way: the aiming distance, given or by default, also
        // becomes the glideslope distance.
        setDefaultAimingPoint(end);
        end.glideslopeDistance = end.aimingDistance;
    }
}

void CRunway::setDefaultAimingPoint(CRunwayEndData& end) {
    // A distance already worked out from the threshold crossing height is kept.
    if (end.aimingDistance != 0.0f) return;
    // The shorter the usable runway, the nearer the aiming point. A length of 3,500 ft with a
    // threshold displaced by 200 leaves 3,300, so the point is 400 ft past the threshold, 600 ft
    // from the end. At 3 degrees the crossing height is then tan(3) * 600 = 31.4, cut to 31.
    const auto available = static_cast<std::int32_t>(length - end.displacedThreshold);
    const int past = available < 1000   ? 100
                     : available < 2000 ? 200
                     : available < 3000 ? 300
                     : available < 4000 ? 400
                                        : 750;
    end.aimingDistance = static_cast<float>(end.displacedThreshold + past);
    end.thresholdCrossingHeight =
        static_cast<std::int32_t>(std::tan(end.glidePathAngle * kDegToRad) * end.aimingDistance);
}

// Looks for the localizer and glideslope of one end, first in the airport world and then, only if
// that returns none, in the database. What the end held before is released first, so the search
// can be run again.
void CRunway::findILS(CRunwayEndData& end) {
    releaseILS(end.localizer);
    releaseILS(end.glideslope);
    auto adoptGlidePath = [&end](CILS* ils) {
        // A glideslope without a positive angle gets the usual 3 degrees, so the tangents taken of
        // this angle elsewhere are not zero on its account.
        end.glidePathAngle = ils->glideSlopeAngle > 0.0 ? static_cast<float>(ils->glideSlopeAngle) : 3.0f;
    };
    CILSList found(true);
    const int count = airportWorld().collectRunwayILS(airportKey.text(), end.id.text(), found);
    if (count != 0) {
        CILSIter walk(&found);
        while (!walk.isDone()) {
            // Each item arrives with a reference that this loop must dispose of: it passes to the
            // end through a setter or is released. A new branch has to do one or the other.
            CILS* ils = walk.getItem(true);
            if (end.localizer && end.glideslope) {
                ils->release();
            } else if (ils->type & CILS::kLocalizer) {
                end.setLocalizer(ils);
            } else if (ils->type & CILS::kGlideSlope) {
                end.setGlideslope(ils);
                adoptGlidePath(ils);
            } else {
                ils->release();
            }
        }
        found.removeAll();
        // One item from the world is enough to skip the database, even if the end is then left
        // without a glideslope.
        return;
    }
    // The database key is the airport key followed directly by the end's id, with no separator.
    const std::string key = std::string(airportKey.text()) + end.id.text();
    CDatabase db("ils", 0, makeTag("ils "), nullptr, 0);
    const SDBSearchResult result = db.search(key.c_str(), static_cast<int>(key.size()), 0);
    SILSRecordArray records(db, result);
    // Stops as soon as both are found, so that no further records are turned into objects.
    for (int i = 0; i < records.count() && !(end.localizer && end.glideslope); ++i) {
        const std::int32_t type = recordInt(records.at(i), 74);
        if (type == 64) {
            end.setLocalizer(new CILS(records.at(i)));
        } else if (type == 128) {
            end.setGlideslope(new CILS(records.at(i)));
            adoptGlidePath(end.glideslope);
        }
    }
}

// Both ends measure along the base-to-recip direction. For the recip end, a transmitter beside the
// runway therefore gives a negative distance; finishEnd squares it, so the aiming distance still
// comes out positive.
void CRunway::computeGlideslopeOffsets(CRunwayEndData& end) {
    const SVector v = subtractPosition(end.glideslope->position, end.pos);
    const SVector u = scaled(alongVector, 1.0);
    end.glideslopeDistance = static_cast<float>(v.x * u.x + v.y * u.y + v.z * u.z);
    end.glideslopeLateralOffset = static_cast<float>(u.x * v.z - u.z * v.x + v.y * u.y);
}

// The box around the runway and its lights, in feet, with the base end at 0 and ahead pointing to
// the recip end. A base end displaced by 500 ft with 2,400 ft of approach lights puts the back at
// -2,900.
void CRunway::computeExtents() {
    extentBack = -(base.displacedThreshold > 0 ? base.displacedThreshold : 0) - base.approachLightLength();
    extentAhead = length + (recip.displacedThreshold > 0 ? recip.displacedThreshold : 0) + recip.approachLightLength();
    extentLeft = -width / 2.0f;
    extentRight = width / 2.0f;
    if (base.glideslopeType != 0) {
        // 'B' stands in both tests, so it widens the box by 100 ft on each side, while 'L' and 'R'
        // widen one side only.
        if (base.glideslopePlacement == 'B' || base.glideslopePlacement == 'L') extentLeft -= 100.0f;
        if (base.glideslopePlacement == 'B' || base.glideslopePlacement == 'R') extentRight += 100.0f;
    }
}

// Replaces the headings as read with the bearings between the two end positions, converted from
// radians to degrees.
void CRunway::computeTrueHeadings() {
    base.trueHeading = base.pos.polarTo(recip.pos).heading / kDegToRad;
    recip.trueHeading = recip.pos.polarTo(base.pos).heading / kDegToRad;
}

void CRunway::setElevation(std::int32_t feet) {
    elevation = static_cast<float>(feet);
    base.setElevation(feet);
    recip.setElevation(feet);
}

// The caller owns the new runway. It shares the ILS objects with the original, each end holding
// references of its own, and points to the same airport.
CRunway* CRunway::clone() const {
    auto* copy = new CRunway(airport);
    copy->assign(*this);
    return copy;
}

// Copies field by field, so a field added to the class has to be added here too or clones will
// lose it.
void CRunway::assign(const CRunway& o) {
    if (this == &o) return;
    extentLeft = o.extentLeft;
    extentBack = o.extentBack;
    extentRight = o.extentRight;
    extentAhead = o.extentAhead;
    stripeTrailingGap = o.stripeTrailingGap;
    stripeWidth = o.stripeWidth;
    stripeGap = o.stripeGap;
    stripeCentreGap = o.stripeCentreGap;
    thresholdZoneLength = o.thresholdZoneLength;
    markedWidth = o.markedWidth;
    edgeLightInset = o.edgeLightInset;
    vgsiLampCount = o.vgsiLampCount;
    vgsiLampSize = o.vgsiLampSize;
    vgsiLampGap = o.vgsiLampGap;
    vgsiBoxWidth = o.vgsiBoxWidth;
    vgsiBoxHeight = o.vgsiBoxHeight;
    vgsiBoxDepth = o.vgsiBoxDepth;
    lightsOn = o.lightsOn;
    airport = o.airport;
    airportKey = o.airportKey;
    runwayKey = o.runwayKey;
    length = o.length;
    width = o.width;
    alongVector = o.alongVector;
    surfaceType = o.surfaceType;
    surfaceCondition = o.surfaceCondition;
    pavementType = o.pavementType;
    subgradeStrength = o.subgradeStrength;
    tirePressure = o.tirePressure;
    pcn = o.pcn;
    statusFlags = o.statusFlags;
    pattern = o.pattern;
    // These use the ends' own assignment, which retains the ILS objects; a raw copy of the memory
    // would leave their counts too low.
    base = o.base;
    recip = o.recip;
    elevation = o.elevation;
    std::memcpy(textureBaseName, o.textureBaseName, sizeof textureBaseName);
    ownTextureCount = o.ownTextureCount;
    std::memcpy(ownTextures, o.ownTextures, sizeof ownTextures);
    lightIntensity = o.lightIntensity;
    acrossUnit = o.acrossUnit;
    alongUnit = o.alongUnit;
    headingMatrix = o.headingMatrix;
    markingCursor = o.markingCursor;
    ownerElevation = o.ownerElevation;
    hasOwnerElevation = o.hasOwnerElevation;
}

// The unit vector pointing down the runway from the given end. The end is recognised by its
// position, not its address, so a copy of an end works as well; a position that matches neither
// end is an error.
void CRunway::alongUnitVector(SVector& out, const CRunwayEndData& end) const {
    const SVector u = scaled(alongVector, 1.0);
    if (end.pos.equals(base.pos)) {
        out = u;
    } else if (end.pos.equals(recip.pos)) {
        out = SVector(-u.x, -u.y, -u.z);
    } else {
        GTFO_AT("core\\runway", __LINE__, "Illegal runway end");
    }
}

// The across direction as seen from the given end. It is reversed for the recip end, so a positive
// offset is on the same hand for a viewer looking down the runway from either end.
void CRunway::acrossUnitVector(SVector& out, const CRunwayEndData& end) const {
    if (end.pos.equals(base.pos)) {
        out = acrossUnit;
    } else if (end.pos.equals(recip.pos)) {
        out = SVector(-acrossUnit.x, -acrossUnit.y, -acrossUnit.z);
    } else {
        GTFO_AT("core\\runway", __LINE__, "Illegal runway end");
    }
}

// Signed distance from the centreline as seen from the base end; positive on the side acrossUnit
// points to.
double CRunway::lateralOffset(const SPosition& position) const {
    return dot(acrossUnit, subtractPosition(position, base.pos));
}

// The same offset seen from a chosen end: a point at +50 from the base end is at -50 from the
// recip end.
double CRunway::lateralOffsetFromEnd(const SPosition& position, const CRunwayEndData& end) const {
    SVector u;
    acrossUnitVector(u, end);
    return dot(u, subtractPosition(position, end.pos));
}

// Distance along the runway, negative before the end. On an 8,000 ft runway a point 1,000 ft from
// the base end is 7,000 ft from the recip end.
double CRunway::distanceFromEnd(const SPosition& position, const CRunwayEndData& end) const {
    SVector u;
    alongUnitVector(u, end);
    return dot(u, subtractPosition(position, end.pos));
}

// The reverse of the two queries above: it starts at the end and goes `along` down the runway and
// `lateral` across it, with the same signs.
void CRunway::positionFromEnd(SPosition& out, double lateral, double along, const CRunwayEndData& end) const {
    SVector a, c;
    alongUnitVector(a, end);
    acrossUnitVector(c, end);
    out = addVector(end.pos,
                    SVector(a.x * along + c.x * lateral, a.y * along + c.y * lateral, a.z * along + c.z * lateral));
}

bool CRunway::contains(const SPosition& position) const {
    // The transpose of a rotation is its inverse, so this turns the offset from the base end into
    // the runway's own axes, with x across and z along. The edges count as inside, and height is
    // ignored.
    const SVector r = headingMatrix.transformTransposed(subtractPosition(position, base.pos));
    return -width / 2.0 <= r.x && r.x <= width / 2.0 && 0.0 <= r.z && r.z <= length;
}

// Widens the box it is given and does not start a new one, so the caller must set both corners
// beforehand. Calling it for several runways in turn gives a box around them all.
void CRunway::getExtent(SPosition& minimum, SPosition& maximum) const {
    auto widen = [&](const SPosition& p) {
        if (p.latitude < minimum.latitude) minimum.latitude = p.latitude;
        if (p.latitude > maximum.latitude) maximum.latitude = p.latitude;
        // Longitudes are compared by their wrapped difference, so the box also grows correctly
        // across the 180 degree meridian: in degrees, from 179 to -179 the plain difference is
        // -358, which wraps to +2 and counts as east.
        if (wrapLongitude(p.longitude.value - minimum.longitude.value) < 0) minimum.longitude = p.longitude.value;
        if (wrapLongitude(p.longitude.value - maximum.longitude.value) > 0) maximum.longitude = p.longitude.value;
    };
    const SVector u = scaled(alongVector, 1.0);
    for (const CRunwayEndData* e : {&base, &recip}) {
        const double half = width / 2.0;
        widen(addVector(e->pos, SVector(acrossUnit.x * half, 0, acrossUnit.z * half)));
        widen(addVector(e->pos, SVector(-acrossUnit.x * half, 0, -acrossUnit.z * half)));
        // The approach lights lie outside the runway, so they run against the along vector at the
        // base end and with it at the recip end. A length of 0 just adds the end itself.
        const double l = e->approachLightLength() * (e == &base ? -1.0 : 1.0);
        widen(addVector(e->pos, SVector(u.x * l, 0, u.z * l)));
    }
}

// Stores one field given as text. The result is 0 only for an end latitude or longitude that comes
// out as 0; unknown tags are ignored and give 1.
int CRunway::setFieldFromText(const char* tagText, const char* value) {
    const std::string v = value ? value : "";
    const std::uint32_t tag = makeTag(tagText);
    CRunwayEndData& e = isLetter(tagText, 'r') ? recip : base;
    // The first letter picks the end and is then replaced by 'b', so a single set of cases serves
    // both ends: "redt" is handled by the "bedt" case with the recip end.
    const std::uint32_t endTag = makeTag('b', tagText[1], tagText[2], tagText[3]);
    switch (tag) {
        case makeTag("leng"):
            length = static_cast<float>(std::atof(value));
            return 1;
        case makeTag("widt"):
            width = static_cast<float>(std::atof(value));
            return 1;
        case makeTag("sftc"):
            parseSurfaceText(value, surfaceType, surfaceCondition);
            return 1;
        // This tag starts with 'r' but belongs to the whole runway, so it has to be matched before
        // the first letter is taken as an end.
        case makeTag("rpcn"): {
            if (v.empty()) return 1;
            pcn = std::atoi(value);
            const std::size_t slash = v.find('/');
            if (slash != std::string::npos) {
                // The letters sit at every second place after the first slash: "80/F/A/X/T" gives
                // 80, then F, A and X. Text that ends early gives a zero character instead of
                // reading past its end.
                auto at = [&](std::size_t i) { return i < v.size() ? v[i] : '\0'; };
                pavementType = at(slash + 1);
                subgradeStrength = at(slash + 3);
                tirePressure = at(slash + 5);
            }
            return 1;
        }
        default:
            break;
    }
    if (!isLetter(tagText, 'b') && !isLetter(tagText, 'r')) return 1;
    switch (endTag) {
        case makeTag("beid"):
            e.id = value;
            return 1;
        case makeTag("bemh"):
            e.magneticHeading = std::atof(value);
            return 1;
        case makeTag("bgpa"):
            e.glidePathAngle = static_cast<float>(std::atof(value));
            return 1;
        case makeTag("bedt"):
            e.displacedThreshold = std::atoi(value);
            return 1;
        case makeTag("btch"):
            e.thresholdCrossingHeight = std::atoi(value);
            return 1;
        case makeTag("berm"): {
            struct W {
                const char* text;
                int code;
            } static const kMarks[] = {{"BSC", 1},  {"BUOY", 2}, {"NONE", 0}, {"NPI", 4},      {"NRS", 5},
                                       {"NSTD", 6}, {"PIR", 7},  {"STOL", 8}, {"PIRAUSPIR", 9}};
            // Cleared first, so an unknown word gives 0 and does not keep the old marking.
            e.markings = 0;
            for (const W& w : kMarks)
                if (v == w.text) e.markings = w.code;
            return 1;
        }
        case makeTag("brvr"): {
            struct W {
                const char* text;
                int code;
            } static const kRvr[] = {{"N", 0}, {"T", 1}, {"M", 2}, {"TM", 3}, {"R", 4}, {"TR", 5}, {"TMR", 7}};
            e.rvr = 0;
            for (const W& w : kRvr)
                if (v == w.text) e.rvr = w.code;
            return 1;
        }
        case makeTag("brvv"):
            e.rvv = v == "Y" ? 1 : 0;
            return 1;
        case makeTag("blat"):
            e.pos.latitude = parseRunwayLatitude(value);
            // Until a touchdown position is given, it follows the end's own. One already set by an
            // earlier tag is not overwritten.
            if (e.touchdownPos.latitude == 0.0) e.touchdownPos.latitude = e.pos.latitude;
            // Text that cannot be read parses to 0, so 0 is reported as a failure.
            return e.pos.latitude == 0.0 ? 0 : 1;
        case makeTag("blon"):
            e.pos.longitude = parseRunwayLongitude(value);
            if (e.touchdownPos.longitude.value == 0.0) e.touchdownPos.longitude = e.pos.longitude.value;
            return e.pos.longitude.value == 0.0 ? 0 : 1;
        case makeTag("belv"):
            e.pos.altitude = std::atof(value);
            if (!e.touchdownPos.isSet()) e.touchdownPos.altitude = e.pos.altitude;
            return 1;
        case makeTag("btlt"): {
            const double lat = parseRunwayLatitude(value);
            // A zero is taken as no value, which keeps the touchdown latitude copied from the end.
            if (lat != 0.0) e.touchdownPos.latitude = lat;
            return 1;
        }
        case makeTag("btln"): {
            const double lon = parseRunwayLongitude(value);
            if (lon != 0.0) e.touchdownPos.longitude = lon;
            return 1;
        }
        case makeTag("btel"):
            if (e.touchdownPos.isSet()) e.touchdownPos.altitude = std::atof(value);
            return 1;
        default:
            return 1;
    }
}

// Reads the value that follows a tag into its field. Only tags handled here may read from the
// stream; others are passed on to the base class with the value still unread.
int CRunway::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    auto readFloat = [&stream](float& f) { stream.readFloat(f); };
    switch (tag) {
        case makeTag("leng"):
            readFloat(length);
            return kHandled;
        case makeTag("widt"):
            readFloat(width);
            return kHandled;
        case makeTag("sfct"):
            stream.readInt(surfaceType);
            return kHandled;
        case makeTag("sfcc"):
            stream.readInt(surfaceCondition);
            return kHandled;
        // The runway's own tags that begin with 'r' are matched here first; after this switch an
        // 'r' means the recip end.
        case makeTag("rpcn"):
            stream.readLong(pcn);
            return kHandled;
        case makeTag("rpty"):
            stream.readChar(pavementType);
            return kHandled;
        case makeTag("rsst"):
            stream.readChar(subgradeStrength);
            return kHandled;
        case makeTag("rptp"):
            stream.readChar(tirePressure);
            return kHandled;
        default:
            break;
    }
    if (tagText[0] != 'b' && tagText[0] != 'r') return CStreamableObject::handleTag(tagText, stream);
    CRunwayEndData& e = tagText[0] == 'r' ? recip : base;
    // As in setFieldFromText, the first letter is replaced by 'b' so that both ends share the
    // cases.
    switch (makeTag('b', tagText[1], tagText[2], tagText[3])) {
        case makeTag("beid"):
            stream.readString(e.id);
            return kHandled;
        case makeTag("bemh"):
            stream.readDouble(e.magneticHeading);
            return kHandled;
        case makeTag("beth"):
            stream.readDouble(e.trueHeading);
            return kHandled;
        case makeTag("berm"):
            stream.readInt(e.markings);
            return kHandled;
        case makeTag("bpos"):
            stream.readVectorFlag(e.pos);
            return kHandled;
        case makeTag("bgpa"):
            readFloat(e.glidePathAngle);
            return kHandled;
        case makeTag("btps"):
            stream.readVectorFlag(e.touchdownPos);
            return kHandled;
        case makeTag("btch"):
            stream.readLong(e.thresholdCrossingHeight);
            return kHandled;
        case makeTag("bedt"):
            stream.readInt(e.displacedThreshold);
            return kHandled;
        case makeTag("brvr"):
            stream.readInt(e.rvr);
            return kHandled;
        case makeTag("brvv"):
            stream.readInt(e.rvv);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes the fields as tag and value pairs that handleTag can read back. Vectors, extents, light
// systems and ILS objects are not among them, so a reader has to get those in another way.
void CRunway::writeBody(CStream& stream) {
    const char* caller = stream.getTag();
    // Nothing is written unless the stream's current tag begins with "levl"; a missing tag also
    // writes nothing.
    if (!caller || std::strncmp(caller, "levl", 4) != 0) return;
    stream.writeTag("leng", "---- runway length (to nearest foot) ----");
    stream.writeFloat(length);
    stream.writeTag("widt", "---- runway width (to nearest foot) ----");
    stream.writeFloat(width);
    stream.writeTag("sfct", "---- runway surface type ----");
    stream.writeInt(surfaceType);
    stream.writeTag("sfcc", "---- runway surface condition ----");
    stream.writeInt(surfaceCondition);
    // The four pavement values go together. When the number is 0 none is written, and a runway
    // reading the stream keeps what it had for them.
    if (pcn != 0) {
        stream.writeTag("rpcn", "---- runway pavement classifcation number (PCN) ----");
        stream.writeLong(pcn);
        stream.writeTag("rpty", "---- runway pavement type ----");
        stream.writeChar(pavementType);
        stream.writeTag("rsst", "---- runway pavement subgrade strength ----");
        stream.writeChar(subgradeStrength);
        stream.writeTag("rptp", "---- runway tire pressure code ----");
        stream.writeChar(tirePressure);
    }
    stream.writeTag("beid", "---- base end ID ----");
    stream.writeString(base.id);
    stream.writeTag("bemh", "---- base end magnetic heading ----");
    stream.writeDouble(base.magneticHeading);
    stream.writeTag("beth", "---- base end true heading ----");
    stream.writeDouble(base.trueHeading);
    stream.writeTag("berm", "---- base end runway markings ----");
    stream.writeInt(base.markings);
    stream.writeTag("bpos", "---- base end position (lat/lon) ----");
    stream.writeVectorFlag(base.pos);
    stream.writeTag("bgpa", "---- base end glide path angle (hundreths of degrees) ----");
    // The value written is in degrees, the unit in which the glide path angle is used throughout.
    stream.writeFloat(base.glidePathAngle);
    stream.writeTag("btps", "---- base end touchdown position (lat/lon) ----");
    stream.writeVectorFlag(base.touchdownPos);
    stream.writeTag("btch", "---- base end threshold crossing height AGL ----");
    stream.writeLong(base.thresholdCrossingHeight);
    stream.writeTag("bedt", "---- base end displaced threshold (in feet) ----");
    stream.writeInt(base.displacedThreshold);
    stream.writeTag("brvr", "---- base end runway visual range equipment (RVR) ----");
    stream.writeInt(base.rvr);
    stream.writeTag("brvv", "---- base end runway visibility value equipment (RVV) ----");
    stream.writeInt(base.rvv);
    // The recip end uses the same tags with 'r' in front. Its fields come in a slightly different
    // order, which does not matter because each value is found by its tag.
    stream.writeTag("reid", "---- reciprocal end ID ----");
    stream.writeString(recip.id);
    stream.writeTag("remh", "---- reciprocal end magnetic heading ----");
    stream.writeDouble(recip.magneticHeading);
    stream.writeTag("reth", "---- reciprocal end true heading ----");
    stream.writeDouble(recip.trueHeading);
    stream.writeTag("rerm", "---- reciprocal end runway markings ----");
    stream.writeInt(recip.markings);
    stream.writeTag("rpos", "---- reciprocal end position (lat/lon) ----");
    stream.writeVectorFlag(recip.pos);
    stream.writeTag("rtch", "---- reciprocal end threshold crossing height AGL ----");
    stream.writeLong(recip.thresholdCrossingHeight);
    stream.writeTag("redt", "---- reciprocal end displaced threshold (in feet) ----");
    stream.writeInt(recip.displacedThreshold);
    stream.writeTag("rgpa", "---- reciprocal end glide path angle (hundreths of degrees) ----");
    stream.writeFloat(recip.glidePathAngle);
    stream.writeTag("rtps", "---- reciprocal end touchdown position (lat/lon) ----");
    stream.writeVectorFlag(recip.touchdownPos);
    stream.writeTag("rrvr", "---- reciprocal end runway visual range equipment (RVR) ----");
    stream.writeInt(recip.rvr);
    stream.writeTag("rrvv", "---- reciprocal end runway visibility value equipment (RVV) ----");
    stream.writeInt(recip.rvv);
}
