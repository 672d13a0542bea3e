/*
 * Works out the extra wind that a slope makes out of the general wind. Each call of slopeWind()
 * stores the inputs and runs update(), which splits the wind at the ground normal, multiplies
 * table values into two target speeds, moves the stored speeds toward them and builds a capped
 * vector from these. The two speeds and the last result live on between calls, so an answer
 * depends on earlier frames as well as on the inputs. The tables are read through handleTag() and
 * readied by prepare() before the first update.
 */
#include "core/flight/slopewind.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/sim/simobject.h"
#include "support/tag.h"

namespace {

constexpr float kKnotsToFeetPerSecond = 1.689f;

// The tables' tags, indexed by CSlopeWind::Slot.
constexpr const char* kSlopeTableTags[CSlopeWind::kSlotCount] = {"nAGL", "tAGL", "nElv", "tElv",
                                                                 "nTyp", "nSlp", "tSlp"};

// Drops components of up to 0.01 either way, so a fading wind ends in exact zeros: 0.01 becomes 0,
// while 0.02 stays.
double slopeComponent(double v) { return std::fabs(v) <= 0.01 ? 0.0 : v; }

}  // namespace

// copyFrom() deletes what the table slots hold, so they must be null before this body runs.
CSlopeWind::CSlopeWind(const CSlopeWind& other) : CVehiclePart(other) { copyFrom(other); }

CSlopeWind& CSlopeWind::operator=(const CSlopeWind& other) {
    // Without this test a self-assignment would delete each table and then clone the deleted one.
    if (this != &other) copyFrom(other);
    return *this;
}

CSlopeWind::~CSlopeWind() {
    for (CTable*& slot : tables) {
        delete slot;
        slot = nullptr;
    }
}

// Tables are cloned, so each object deletes its own. The running speeds and the last result go
// along too, and the copy carries on from the same moment.
void CSlopeWind::copyFrom(const CSlopeWind& other) {
    for (int i = 0; i < kSlotCount; ++i) {
        delete tables[i];
        tables[i] = other.tables[i] ? other.tables[i]->clone() : nullptr;
    }
    maxWind = other.maxWind;
    minHeight = other.minHeight;
    wind = other.wind;
    groundNormal = other.groundNormal;
    heightAboveGround = other.heightAboveGround;
    elevation = other.elevation;
    timeStep = other.timeStep;
    groundType = other.groundType;
    normalSpeed = other.normalSpeed;
    tangentSpeed = other.tangentSpeed;
    normalRate = other.normalRate;
    tangentRate = other.tangentRate;
    result = other.result;
    for (int i = 0; i < 6; ++i) looked[i] = other.looked[i];
}

int CSlopeWind::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kSlotCount; ++i) {
        if (tag == makeTag(kSlopeTableTags[i])) {
            readTable(i, stream);
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("maxW"):
            stream.readFloat(maxWind);
            // Knots in the description, feet per second from here on: 20 becomes 33.78.
            maxWind *= kKnotsToFeetPerSecond;
            return kHandled;
        case makeTag("sAlt"):
            stream.readFloat(minHeight);
            return kHandled;
        case makeTag("timN"):
            stream.readFloat(normalRate);
            return kHandled;
        case makeTag("timT"):
            stream.readFloat(tangentRate);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The new table is owned before it reads, so a read ended by a fatal report leaks nothing.
void CSlopeWind::readTable(int slot, CStream& stream) {
    // A tag that comes twice replaces the earlier table.
    delete tables[slot];
    tables[slot] = new CTable;
    tables[slot]->readFrom(stream, 1);
}

// Skips empty slots and tables already prepared, so it can be called again after more tables have
// been read.
void CSlopeWind::prepare() {
    for (int slot : {kNormalByElevation, kTangentByElevation, kNormalByHeight, kTangentByHeight, kNormalBySlope,
                     kTangentBySlope, kNormalByType})
        if (tables[slot] && !tables[slot]->isPrepared()) tables[slot]->prepare();
}

void CSlopeWind::approachTargets(float tangentTarget, float normalTarget) {
    rateLimit(tangentTarget, tangentRate, &tangentSpeed, timeStep);
    rateLimit(normalTarget, normalRate, &normalSpeed, timeStep);
}

// Takes only the direction from its argument; the stored speeds give the size. With (3, 0, 4), a
// tangent speed of 10 and a normal speed of -2 the result is (6, -2, 8). A negative tangent speed
// turns the direction round, and a zero vector has no direction, so it stays zero instead of
// dividing by zero.
void CSlopeWind::finishResult(const SVector& alongSlope) {
    SVector out = alongSlope;
    const double length = out.length();
    out = length > 0.0 ? out * (static_cast<double>(tangentSpeed) / length) : SVector();
    out.y = normalSpeed;
    out = SVector(slopeComponent(out.x), slopeComponent(out.y), slopeComponent(out.z));
    const double total = out.length();
    // The cap shortens the whole vector and keeps its direction; the stored speeds are not capped.
    if (total > maxWind) out = out * (static_cast<double>(maxWind) / total);
    result = out;
}

void CSlopeWind::update() {
    if (ignoreSlopeWind != 0) {
        // The stored speeds are left as they are, so a later update goes on from them.
        result = SVector();
        return;
    }
    if (heightAboveGround < minHeight) {
        // Near the ground with the slope wind died out, as on every rolling frame, the fade
        // below would give zeros again: leave them so.
        if (normalSpeed == 0.0f && tangentSpeed == 0.0f && result.x == 0.0 && result.z == 0.0 && !(maxWind < 0.0f)) {
            normalSpeed = tangentSpeed = 0.0f;
            result = SVector();
            return;
        }
        approachTargets(0.0f, 0.0f);
        // The vertical part is replaced anyway; the horizontal one keeps its direction, so the
        // along-slope speed fades at its own rate.
        finishResult(SVector(result.x, 0.0, result.z));
        return;
    }
    // The split holds for a normal of unit length. Wind (10, 0, 0) on normal (0.6, 0.8, 0) gives d
    // = 6 and an along-slope part of (6.4, -4.8, 0).
    const double d = wind.dot(groundNormal);
    const SVector alongSlope = wind - groundNormal * d;
    // Positive or zero d is wind leaving the slope, negative d is wind blowing into it. With p = 2
    // and q = 3 the targets are 3 along and -2 vertical in the first case, -3 and 2 in the second.
    const float s = d < 0.0 ? -1.0f : 1.0f;
    auto look = [this](int slot, int readOut, float x) {
        const auto v = static_cast<float>(tables[slot]->lookup(x));
        if (readOut >= 0) looked[readOut] = v;
        return v;
    };
    const auto slope = static_cast<float>(groundNormal.y);
    float p = 0.0f;
    // The height table starts the product and the others scale it: 4 x 0.5 x 0.5 gives 1. Without
    // a height table p stays 0 whatever the others hold; q below works the same way.
    if (tables[kNormalByHeight]) p = look(kNormalByHeight, 0, heightAboveGround);
    if (tables[kNormalByElevation]) p *= look(kNormalByElevation, 2, elevation);
    if (tables[kNormalBySlope]) p *= look(kNormalBySlope, 4, slope);
    // The -1 keeps this value out of the readouts, which have no place for the ground type.
    if (tables[kNormalByType]) p *= look(kNormalByType, -1, static_cast<float>(groundType));
    float q = 0.0f;
    if (tables[kTangentByHeight]) q = look(kTangentByHeight, 1, heightAboveGround);
    if (tables[kTangentByElevation]) q *= look(kTangentByElevation, 3, elevation);
    if (tables[kTangentBySlope]) q *= look(kTangentBySlope, 5, slope);
    approachTargets(s * q, -s * p);
    finishResult(alongSlope);
}

// Each call moves the speeds on by input.timeStep, so calling it twice for one frame would advance
// them twice. The inputs must be in place before update() reads them.
bool CSlopeWind::slopeWind(const SSlopeWindInput& input, SVector& out) {
    setTimeStep(input.timeStep);
    setWind(input.wind);
    setElevation(input.elevation);
    setGroundNormal(input.groundNormal);
    setGroundType(input.groundType);
    setHeightAboveGround(input.heightAboveGround);
    update();
    out = result;
    return true;
}

void CSlopeWind::debugPrint(CDebugTextTarget& target) const {
    debugPrintf(target, "%s", "-- Slope Wind --");
    debugPrintf(target, "Elevation %f", static_cast<double>(elevation));
    debugPrintf(target, "Normal %f", groundNormal.y);
    // These are the values of the last update that reached the tables; below the minimum height
    // they stay as they were. The speeds further down come from the finished result, after the
    // cap.
    debugPrintf(target, "nAGL %f", static_cast<double>(looked[0]));
    debugPrintf(target, "nElv %f", static_cast<double>(looked[2]));
    debugPrintf(target, "nSlp %f", static_cast<double>(looked[4]));
    debugPrintf(target, "tAGL %f", static_cast<double>(looked[1]));
    debugPrintf(target, "tElv %f", static_cast<double>(looked[3]));
    debugPrintf(target, "tSlp %f", static_cast<double>(looked[5]));
    debugPrintf(target, "nSpd %f", result.y);
    debugPrintf(target, "tSpd %f", std::sqrt(result.x * result.x + result.z * result.z));
    debugPrintf(target, "north %f", result.z);
}
