/*
 * Flies an aircraft's vertical path through nested autopilot modules, where an outer module holds
 * the next inner one as a member. On update a module turns its own target into one for the inner
 * module and passes it on with command(), so the beam steering, AGL and altitude holds end in the
 * vertical-rate hold, which commands the pitch hold. Pitch commands are in radians and negative
 * for nose up. Descriptions nest the same way: a module hands the inner block to the inner module
 * and leaves tags it does not know to the base class.
 */
#include "core/radio/verticalholds.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "core/math/polar.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

namespace {

// Reads a value given in degrees into radians.
void readDegreesAsRadians(CStream& stream, double& radians) {
    double degrees = 0.0;
    stream.readDouble(degrees);
    radians = degrees * RADIANS_PER_DEGREE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CAVerticalRateHold

CAVerticalRateHold::CAVerticalRateHold() : CAirplaneAp("avrh"), pitchLimit(10.0 * RADIANS_PER_DEGREE) {
    channels = apchannel::kElevator | apchannel::kElevatorTrim;
}

int CAVerticalRateHold::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pich"):
            pitch.readFrom(stream, 1);
            return kHandled;
        case makeTag("aoaL"):
            readDegreesAsRadians(stream, aoaLimit);
            return kHandled;
        case makeTag("pchL"):
            readDegreesAsRadians(stream, pitchLimit);
            return kHandled;
        // The tag is accepted without reading a value, so reading goes on with the next tag. A
        // ptrm inside the pich block reaches the pitch hold instead.
        case makeTag("ptrm"):
            // Older descriptions name the trim here; it belongs to the pitch hold.
            return kHandled;
        default:
            return CAirplaneAp::handleTag(tagText, stream);
    }
}

void CAVerticalRateHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    // The inner hold and the limits go out only to a caller identified as sveh; for another caller
    // the body ends after the base class's part.
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("pich", "-- auto pitch --");
    pitch.writeTo(stream, nullptr, nullptr);
    stream.writeTag("aoaL", "-- AOA Limit --");
    stream.writeDouble(aoaLimit * DEGREES_PER_RADIAN);
    stream.writeTag("pchL", "-- Pitch Limit (deg) --");
    stream.writeDouble(pitchLimit * DEGREES_PER_RADIAN);
}

void CAVerticalRateHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    // A source of another class passes on only its base settings; the inner hold and the limits
    // need a source of this same class.
    if (const auto* same = dynamic_cast<const CAVerticalRateHold*>(&other)) {
        pitch.assign(same->pitch);
        aoaLimit = same->aoaLimit;
        pitchLimit = same->pitchLimit;
    }
}

// Supplies the declared overrides that have no body here, setOwner, clone, linkInner and reset, so
// that they reach the pitch hold too.
AP_COMPOSITE_INNER(CAVerticalRateHold, pitch)

void CAVerticalRateHold::update() {
    if (!ownerPresent()) return;
    const double verticalSpeed = apvalue::verticalSpeed(*owner);
    const double speed = apvalue::speed(*owner);
    error = target - verticalSpeed;
    double commandedPath = 0.0, actualPath = 0.0;
    // At zero speed both path angles stay 0, which avoids the division and leaves just the negated
    // angle of attack as the command.
    if (speed > 0.0) {
        commandedPath = safeAsin(target / speed);
        actualPath = safeAsin(verticalSpeed / speed);
    }
    // The pitch that flies the commanded path at the present angle of attack.
    double commanded = -(apvalue::angleOfAttack(*owner) + commandedPath);
    if (aoaLimit > 0.0) {
        // The nose rises at most aoaLimit above the lower of the commanded and actual paths.
        const double floor = -(aoaLimit + std::min(commandedPath, actualPath));
        // Nose up is negative, so the floor cuts off only nose-up pitch. For a 20 ft/s target from
        // level flight at 200 ft/s, 4 degrees angle of attack and a 5 degree limit, the command is
        // -9.74 degrees; the lower path is 0, so -5 is used.
        if (commanded < floor) commanded = floor;
    }
    pitch.command(apLimit(commanded, pitchLimit));
    if (scope) {
        scopeClear();
        scopeAdd(error, 20.0);
        scopeDraw();
    }
}

void CAVerticalRateHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoVert(%d) %4.0f", engaged, target * 60.0);
}

// ---------------------------------------------------------------------------------------
// CAAltitudeHold

CAAltitudeHold::CAAltitudeHold() : CAirplaneAp("aalt") { channels = apchannel::kElevator | apchannel::kElevatorTrim; }

int CAAltitudeHold::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vrtr"):
            verticalRate.readFrom(stream, 1);
            return kHandled;
        case makeTag("altL"):
            stream.readDouble(altitudeErrorLimit);
            return kHandled;
        default:
            return CAirplaneAp::handleTag(tagText, stream);
    }
}

void CAAltitudeHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("vrtr", "-- auto vertical rate --");
    verticalRate.writeTo(stream, nullptr, nullptr);
    if (altitudeErrorLimit > 0.0) {
        stream.writeTag("altL", "-- Altitude Error Limit --");
        stream.writeDouble(altitudeErrorLimit);
    }
}

void CAAltitudeHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* same = dynamic_cast<const CAAltitudeHold*>(&other)) {
        verticalRate.assign(same->verticalRate);
        altitudeErrorLimit = same->altitudeErrorLimit;
    }
}

AP_COMPOSITE_INNER(CAAltitudeHold, verticalRate)

void CAAltitudeHold::update() {
    if (!ownerPresent()) return;
    double difference = target - apvalue::altitude(*owner);
    // The limit comes before the rate is formed, so while the aircraft stays beyond it on one side
    // the error is constant and the derivative term is 0.
    if (altitudeErrorLimit > 0.0) difference = apLimit(difference, altitudeErrorLimit);
    const double dt = stepTime();
    // Here error still holds the previous step's limited difference, so it must be overwritten
    // only afterwards. Starting from 0, a first difference of 500 ft over 0.05 s gives 10000 ft/s,
    // or 100 ft/s at a derivative gain of 0.01.
    errorRate = dt > 0.0 ? (difference - error) / dt : 0.0;
    error = difference;
    verticalRate.command(proportionalGain * difference + derivativeGain * errorRate);
}

void CAAltitudeHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoAlt(%d) %7.0f", engaged, target); }

// ---------------------------------------------------------------------------------------
// CAAGLHold

CAAGLHold::CAAGLHold() : CAirplaneAp("aagl") { channels = apchannel::kElevator | apchannel::kElevatorTrim; }

AP_COMPOSITE_STREAM(CAAGLHold, altitude, "alth", "-- auto altitude --")

void CAAGLHold::update() {
    if (!ownerPresent()) return;
    // The elevation is read at each update: a target of 500 ft gives 1700 over ground at 1200 ft
    // and 1800 over ground at 1300.
    altitude.command(apvalue::groundElevation(*owner) + target);
}

void CAAGLHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoAGL(%d) %4.0f", engaged, target); }

// ---------------------------------------------------------------------------------------
// CAVerticalBeamSteering

CAVerticalBeamSteering::CAVerticalBeamSteering() : CAirplaneAp("avbs") {
    channels = apchannel::kElevator | apchannel::kElevatorTrim;
}

// Returns false without reading from the stream when the tag is not its own, so the caller can
// pass the tag on.
bool readVerticalBeamTag(std::uint32_t tag, CStream& stream, CAirplaneAp& verticalRate, double& flareHeight) {
    switch (tag) {
        case makeTag("vrtr"):
            verticalRate.readFrom(stream, 1);
            return true;
        case makeTag("flar"):
            stream.readDouble(flareHeight);
            return true;
        default:
            return false;
    }
}

void writeVerticalBeamTags(CStream& stream, CAirplaneAp& verticalRate, double flareHeight) {
    stream.writeTag("vrtr", "-- Vertical Rate --");
    verticalRate.writeTo(stream, nullptr, nullptr);
    if (flareHeight > 0.0) {
        stream.writeTag("flar", "-- Flare Height (ft) --");
        stream.writeDouble(flareHeight);
    }
}

int CAVerticalBeamSteering::handleTag(const char* tagText, CStream& stream) {
    if (readVerticalBeamTag(makeTag(tagText), stream, verticalRate, flareHeight)) return kHandled;
    return CAirplaneAp::handleTag(tagText, stream);
}

void CAVerticalBeamSteering::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    if (stream.callerIs("sveh")) writeVerticalBeamTags(stream, verticalRate, flareHeight);
}

void CAVerticalBeamSteering::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* same = dynamic_cast<const CAVerticalBeamSteering*>(&other)) {
        verticalRate.assign(same->verticalRate);
        altitudeError = same->altitudeError;
        altitudeErrorRate = same->altitudeErrorRate;
        flareHeight = same->flareHeight;
    }
}

AP_COMPOSITE_INNER(CAVerticalBeamSteering, verticalRate)

double verticalBeamRate(const CAirplaneAp& module, double flareHeight, bool degreeFloor, double& altitudeError,
                        double& altitudeErrorRate) {
    const CVehicle& v = *module.owner;
    const double height = apvalue::heightAboveGround(v);
    const double speed = apvalue::speed(v);
    // A flare height of 0 means no flare, even below the ground's elevation.
    const bool flaring = flareHeight > 0.0 && height < flareHeight;
    // Positive path angles lead down, as positive pitch is nose down: a 3 degree descent is +3
    // degrees here and a climbing path is negative.
    double pathAngle = module.segment.polar.pitch;
    if (flaring) {
        // The path flattens toward the ground.
        const double ratio = height / flareHeight;
        // At 45 ft with a flare height of 50 the ratio is 0.9, and a 3 degree path becomes 2.43
        // degrees. At 25 ft it becomes 0.75, which the one-degree floor raises to 1.
        pathAngle *= ratio * ratio;
        if (degreeFloor && !(pathAngle > RADIANS_PER_DEGREE)) pathAngle = RADIANS_PER_DEGREE;
    }
    const double flightPath = apvalue::pitch(v) + apvalue::angleOfAttack(v);
    const SPolar toFar = v.position().polarTo(module.segment.farEnd);
    // Both sines are scaled by the slant distance to the far end, giving the path's height at that
    // distance minus the aircraft's. At 30000 ft on a 3 degree path the path is about 1570 ft
    // above the far end; an aircraft at 1520 ft gets about +50.
    altitudeError = (std::sin(pathAngle) - std::sin(toFar.pitch)) * toFar.radius;
    // Positive when the aircraft descends more steeply than the path; level flight at 200 ft/s
    // against a 3 degree path gives about -10.5.
    altitudeErrorRate = std::sin(flightPath - pathAngle) * speed;
    const double pathRate = std::sin(-pathAngle) * speed;
    double commanded;
    // In the flare the gains and the altitude error play no part. One degree at 40 ft/s is -0.70
    // ft/s, so -1 is used; at 20 ft/s it is -0.35, and the limit of twice that rate below turns
    // the -1 into -0.70.
    if (flaring)
        commanded = pathRate < -1.0 ? pathRate : -1.0;
    else
        commanded = apLimit(altitudeError, 100.0) * module.proportionalGain +
                    module.derivativeGain * altitudeErrorRate + pathRate;
    // Never dive at more than twice the path's rate; climb back at no more than 10 ft/s
    // unless that floor itself is higher.
    if (commanded < 2.0 * pathRate)
        commanded = 2.0 * pathRate;
    else if (commanded > 10.0)
        commanded = 10.0;
    return commanded;
}

void CAVerticalBeamSteering::update() {
    if (!ownerPresent()) return;
    // The path stays a descent of at least one degree through the flare.
    verticalRate.command(verticalBeamRate(*this, flareHeight, true, altitudeError, altitudeErrorRate));
    if (scope) {
        scopeClear();
        scopeAdd(altitudeError, 20.0);
        scopeAdd(altitudeErrorRate, 20.0);
        scopeDraw();
    }
}

void CAVerticalBeamSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoVbeam(%d) %4.0f", engaged, verticalRate.target * 60.0);
    printTextLine(x, y, "AltError %f", altitudeError);
    printTextLine(x, y, "AltERate %f", altitudeErrorRate);
}
