/*
 * Implements the simplified autopilot modules, which move the aircraft by direct steps in attitude
 * and velocity. The innermost holds (pitch, bank, speed, angle of attack, ground steering) compare
 * a target with the aircraft's state and write a step limited by stepTime times rateLimit. The
 * others work out a target and pass it to an inner module through command, for example height
 * above ground to altitude to vertical rate to pitch. Each update returns at once without an
 * owner, leaving the step vectors as they were. Composite modules also save, load and copy their
 * inner module along with their own settings.
 */
#include "core/radio/simplemodules.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/simutil.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "core/radio/attitudeholds.h"
#include "core/radio/groundsteering.h"
#include "core/radio/headinghold.h"
#include "core/radio/verticalholds.h"
#include "support/tag.h"

namespace {

// The largest change of one step.
double ezStep(const CAirplaneAp& module) { return module.stepTime() * module.rateLimit; }

// A module with no output linked gets a static dummy vector, so the update methods can write their
// step without a null test. The dummy is shared by all unlinked modules, so its contents mean
// nothing and must not be read back.
SVector& ezAttitudeStep(CAirplaneAp& module) {
    static SVector unlinked;
    return module.attitudeStepOut ? *module.attitudeStepOut : unlinked;
}
SVector& ezVelocityStep(CAirplaneAp& module) {
    static SVector unlinked;
    return module.velocityStepOut ? *module.velocityStepOut : unlinked;
}

// Writes the tag first and then the inner module's own record, the order in which handleTag meets
// them: it recognises the tag and lets the inner module read on from there.
void writeEzInner(CStream& stream, const char* tag, const char* comment, CAirplaneAp& inner) {
    stream.writeTag(tag, comment);
    inner.writeTo(stream, nullptr, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------

CAEzPitchHold::CAEzPitchHold() : CAirplaneAp("zpit") {
    // The channels are looked up from classTag, which the base constructor has to set first; that
    // is why this stands in the body. The other constructors here follow the same pattern.
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_SIMPLE_CLONE(CAEzPitchHold)

void CAEzPitchHold::update() {
    if (!ownerPresent()) return;
    const double pitch = apvalue::pitch(*owner);
    // Below 30 kt there is no flying: the aircraft is brought level.
    error = apvalue::forwardSpeed(*owner) < 50.67 ? -pitch : target - pitch;
    // Only x is written here. The bank hold writes z and y of the attitude step, so the two can
    // share one vector without disturbing each other.
    ezAttitudeStep(*this).x = apLimit(error, ezStep(*this));
}

void CAEzPitchHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoPitch(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzBankHold::CAEzBankHold() : CAirplaneAp("zyaw") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_SIMPLE_CLONE(CAEzBankHold)

void CAEzBankHold::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    const double bank = apvalue::bank(v);
    // On the ground the target is ignored and the wings are brought level.
    error = v.isOnGround() ? -bank : target - bank;
    SVector& step = ezAttitudeStep(*this);
    step.z = apLimit(error, ezStep(*this));
    const double speed = apvalue::speed(v);
    // Heading change of a coordinated turn, g times tan(bank) over speed, taken from the actual
    // bank and not the target. At 200 ft/s and 30 degrees of bank it is about 0.093 rad/s, or 5.3
    // degrees per second, with the sign opposite to the bank. The 10 ft/s floor keeps the division
    // from blowing up near standstill.
    step.y = speed > 10.0 ? stepTime() * (32.174 * std::tan(-bank) / speed) : 0.0;
}

void CAEzBankHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoBank(%d) %5.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzHeadingHold::CAEzHeadingHold() : CAirplaneAp("zhdg"), bankLimit_(30.0 * RADIANS_PER_DEGREE) {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_INNER(CAEzHeadingHold, bank)

int CAEzHeadingHold::handleTag(const char* tagText, CStream& stream) {
    // The shared helper gets the first look at a tag; what it does not take goes to the base
    // class. The settings must match those passed to writeHeadingHoldTags in writeBody.
    if (readHeadingHoldTag(tagText, stream, bank, bankLimit_)) return kHandled;
    return CAirplaneAp::handleTag(tagText, stream);
}

void CAEzHeadingHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    writeHeadingHoldTags(stream, bank, bankLimit_);
}

void CAEzHeadingHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    // Another kind of module may be passed in; then only the base part is copied and the bank hold
    // and its limit stay as they are.
    if (const auto* hold = dynamic_cast<const CAEzHeadingHold*>(&other)) {
        bank.assign(hold->bank);
        bankLimit_ = hold->bankLimit_;
    }
}

void CAEzHeadingHold::update() {
    if (!ownerPresent()) return;
    // The heading, not the track; no half-bank limit.
    error = wrapPi(target - apvalue::heading(*owner));
    // The error is capped before the gain and the result after it. With a gain of 1 and a limit of
    // 30 degrees, an error of 60 degrees becomes 45 and then a 30 degree bank. The wrap above
    // makes the turn go the short way: target 350 and heading 10 give -20, not 340.
    bank.command(apLimit(apLimit(error, 45.0 * RADIANS_PER_DEGREE) * proportionalGain, bankLimit_));
}

void CAEzHeadingHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoHdg(%d) %5.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzSpeedHold::CAEzSpeedHold() : CAirplaneAp("zspd") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_SIMPLE_CLONE(CAEzSpeedHold)

void CAEzSpeedHold::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    const double limit = ezStep(*this);
    SVector& step = ezVelocityStep(*this);
    error = target - apvalue::forwardSpeed(v);
    // Forward speed is driven to the target while any sideways speed is driven to zero, both under
    // the same limit per step.
    step.z = apLimit(error, limit);
    step.x = apLimit(-apvalue::lateralSpeed(v), limit);
    const double speed = apvalue::speed(v);
    const double stall = apvalue::stallSpeed(v);
    // Three cases decide the vertical step. The speeds are in ft/s: 33.78 is 20 kt and 16.89 is 10
    // kt above the stall. On the ground, when the inner condition fails, step.y is not written at
    // all and keeps the value it had.
    if (v.isOnGround()) {
        // Rolling slowly with the nose down: stay on the ground.
        if (speed < stall + 33.78 && -apvalue::pitch(v) < 5.0 * RADIANS_PER_DEGREE)
            step.y = apLimit(-apvalue::verticalSpeed(v), limit);
    } else if (speed > stall + 16.89) {
        // Fly the angle of attack that goes with the speed: none at cruise, P degrees when slow.
        const double cruise = apvalue::cruiseSpeed(v);
        // The weight w is 0 at rest and 1 at cruise speed or above; an aircraft with no cruise
        // speed counts as being at cruise, which also avoids dividing by zero.
        const double w = cruise > 0.0 ? std::clamp(speed / cruise, 0.0, 1.0) : 1.0;
        // Here proportionalGain is an angle in degrees, not a gain: with 10, half of cruise speed
        // asks for 5 degrees. From here on error holds the angle-of-attack error and no longer the
        // speed error.
        error = (1.0 - w) * proportionalGain * RADIANS_PER_DEGREE - apvalue::angleOfAttack(v);
        // The sign is reversed because a downward velocity raises the angle of attack, so too
        // small an angle calls for a negative step.
        step.y = apLimit(-error, limit);
    } else {
        // Too slow to fly an angle of attack, so the vertical speed in body axes is simply taken
        // out.
        step.y = apLimit(-apvalue::bodyVerticalSpeed(v), limit);
    }
}

void CAEzSpeedHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoSpeed(%d) %4.0f", engaged, target / 1.689); }

// ---------------------------------------------------------------------------------------

CAEzAOAHold::CAEzAOAHold() : CAirplaneAp("zaoa") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_SIMPLE_CLONE(CAEzAOAHold)

void CAEzAOAHold::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    const double limit = ezStep(*this);
    const double full = 5.0 * RADIANS_PER_DEGREE;
    const double a = std::clamp(target, 0.0, full);
    const double stall = apvalue::stallSpeed(v);
    // The wanted speed runs from approach speed at 0 degrees down to stall speed at 5. With a
    // stall of 80 and an approach speed of 120, a target of 2.5 degrees gives 100.
    const double wanted = stall + (apvalue::approachSpeed(v) - stall) * (1.0 - a / full);
    SVector& step = ezVelocityStep(*this);
    step.z = apLimit(wanted - apvalue::forwardSpeed(v), limit);
    step.x = apLimit(-apvalue::lateralSpeed(v), limit);
    // Uses the target as given, not the clamped one: a target of 8 degrees still steers the angle
    // towards 8, while the wanted speed stays at the stall.
    error = target - apvalue::angleOfAttack(v);
    step.y = apLimit(-error, limit);
}

void CAEzAOAHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoAOA(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzVerticalRateHold::CAEzVerticalRateHold() : CAirplaneAp("zvrh") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_INNER(CAEzVerticalRateHold, pitch)

int CAEzVerticalRateHold::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pich"):
            pitch.readFrom(stream, 1);
            return kHandled;
        case makeTag("aoaL"): {
            // The stream holds degrees and the field radians; writeBody converts back, so both
            // sides must change together.
            double degrees = 0.0;
            stream.readDouble(degrees);
            aoaLimit = degrees * RADIANS_PER_DEGREE;
            return kHandled;
        }
        default:
            return CAirplaneAp::handleTag(tagText, stream);
    }
}

void CAEzVerticalRateHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    // The inner hold and the limit go out only when the stream's caller is "sveh"; for others the
    // base body is all that is written.
    if (!stream.callerIs("sveh")) return;
    // The inner pitch hold is read, so it is written too: its rate limit would be lost.
    writeEzInner(stream, "pich", "-- auto pitch --", pitch);
    stream.writeTag("aoaL", "-- AOA Limit --");
    stream.writeDouble(aoaLimit * DEGREES_PER_RADIAN);
}

void CAEzVerticalRateHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* hold = dynamic_cast<const CAEzVerticalRateHold*>(&other)) {
        pitch.assign(hold->pitch);
        aoaLimit = hold->aoaLimit;
    }
}

void CAEzVerticalRateHold::update() {
    if (!ownerPresent()) return;
    error = target - apvalue::verticalSpeed(*owner);
    // The pitch target is a pure integral of the rate error, kept between updates, so it settles
    // at whatever pitch holds the rate. With a step of 0.1 s, a gain of 0.002 and an error of 10
    // ft/s, one update adds 0.002 rad. The 10 degree limit stops it from winding up while the rate
    // cannot be reached.
    integrator = apLimit(integrator + stepTime() * integralGain * error, 10.0 * RADIANS_PER_DEGREE);
    pitch.command(integrator);
}

// The target is held per second and shown per minute.
void CAEzVerticalRateHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoVert(%d) %4.0f", engaged, target * 60.0); }

// ---------------------------------------------------------------------------------------

CAEzAltitudeHold::CAEzAltitudeHold() : CAirplaneAp("zalt") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_INNER(CAEzAltitudeHold, verticalRate)

int CAEzAltitudeHold::handleTag(const char* tagText, CStream& stream) {
    double value = 0.0;
    switch (makeTag(tagText)) {
        case makeTag("vrtr"):
            verticalRate.readFrom(stream, 1);
            return kHandled;
        case makeTag("altL"):
            stream.readDouble(altitudeErrorLimit);
            return kHandled;
        case makeTag("upRL"):
            stream.readDouble(value);
            // Rates are per minute in the stream and per second in memory: 1200 is held as 20 and
            // written as 1200 again. The descent limit is treated the same way and is a negative
            // number.
            climbRateLimit = value / 60.0;
            return kHandled;
        case makeTag("dnRL"):
            stream.readDouble(value);
            descentRateLimit = value / 60.0;
            return kHandled;
        default:
            return CAirplaneAp::handleTag(tagText, stream);
    }
}

void CAEzAltitudeHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    writeEzInner(stream, "vrtr", "-- auto vertical rate --", verticalRate);
    // A limit is written only if it has its proper sign, positive here and for the climb, negative
    // for the descent; a limit of zero leaves no tag.
    if (altitudeErrorLimit > 0.0) {
        stream.writeTag("altL", "-- Altitude Error Limit --");
        stream.writeDouble(altitudeErrorLimit);
    }
    if (climbRateLimit > 0.0) {
        stream.writeTag("upRL", "-- Climb rate Limit (fps) --");
        stream.writeDouble(climbRateLimit * 60.0);
    }
    if (descentRateLimit < 0.0) {
        stream.writeTag("dnRL", "-- Descent Rate Limit (fps) --");
        stream.writeDouble(descentRateLimit * 60.0);
    }
}

void CAEzAltitudeHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* hold = dynamic_cast<const CAEzAltitudeHold*>(&other)) {
        verticalRate.assign(hold->verticalRate);
        altitudeErrorLimit = hold->altitudeErrorLimit;
        climbRateLimit = hold->climbRateLimit;
        descentRateLimit = hold->descentRateLimit;
    }
}

void CAEzAltitudeHold::update() {
    if (!ownerPresent()) return;
    error = target - apvalue::altitude(*owner);
    double command = 0.0;
    if (error > 500.0) {
        // Far below the target the error itself, in feet, serves as the wanted rate and is cut to
        // the climb limit: 800 ft low with a limit of 20 asks for 20 ft/s.
        command = apLimit(error, climbRateLimit);
    } else if (error >= -500.0) {
        // Near the target rateLimit is a gain: ft/s per foot of error.
        const double scaled = error * rateLimit;
        // With a rateLimit of 0.1, an error of 100 ft asks for 10 ft/s, and the command shrinks to
        // zero as the target is reached. The result stays between the descent and climb limits.
        command = scaled < descentRateLimit ? descentRateLimit : std::min(scaled, climbRateLimit);
    } else {
        // std::clamp needs its lower bound no greater than its upper one, so descentRateLimit must
        // not be positive. An error of -800 with a limit of -25 gives -25.
        command = std::clamp(error, descentRateLimit, -descentRateLimit);
    }
    verticalRate.command(command);
}

void CAEzAltitudeHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoAlt(%d) %7.0f", engaged, target); }

// ---------------------------------------------------------------------------------------

CAEzAGLHold::CAEzAGLHold() : CAirplaneAp("zagl") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_STREAM(CAEzAGLHold, altitudeHold, "alth", "-- auto altitude --")

void CAEzAGLHold::update() {
    if (!ownerPresent()) return;
    // The ground elevation is read anew on each update, so the commanded altitude follows the
    // terrain: ground at 1200 and a target of 500 give 1700.
    altitudeHold.command(apvalue::groundElevation(*owner) + target);
}

void CAEzAGLHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoAGL(%d) %4.0f", engaged, target); }

// ---------------------------------------------------------------------------------------

CAEzLateralBeamSteering::CAEzLateralBeamSteering() : CAirplaneAp("zlbs") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_STREAM(CAEzLateralBeamSteering, heading, "hdgh", "-- auto heading --")

double CAEzLateralBeamSteering::turnRadius() const {
    if (!ownerPresent()) return 0.0;
    // The radius comes from the bank limit of the inner heading hold, so changing that limit also
    // moves the intercept zones used in update.
    return levelTurnRadius(*owner, heading.bankLimit());
}

void CAEzLateralBeamSteering::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    const double course = wrapPi(segment.polar.heading);
    const double crossTrack = segment.crossTrackDistance(v.position());
    // Sideways speed relative to the course, from the angle between course and heading; it is zero
    // when the aircraft points along the course.
    const double crossSpeed = std::sin(wrapPi(course - apvalue::heading(v))) * apvalue::speed(v);
    const double forward = apvalue::forwardSpeed(v);
    double correction = derivativeGain * crossSpeed + proportionalGain * crossTrack;
    // The correction shrinks as forward speed grows, since the same sideways acceleration then
    // needs less change of heading. At zero forward speed there is no correction, which avoids the
    // division.
    correction = forward != 0.0 ? correction * -32.174 / forward : 0.0;
    // Always the turn-radius zones: no capture widths, no capture state.
    const double radius = turnRadius();
    // Starts as false on every update and is dropped afterwards, so nothing carries over from one
    // step to the next.
    bool tracking = false;
    // The zone widths scale with the turn: a radius of 3000 ft gives 1500 and 6000.
    heading.command(courseInterceptHeading(course, crossTrack, correction, radius / 2.0, 2.0 * radius, tracking));
}

void CAEzLateralBeamSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoLbeam(%d) %5.0f", engaged, heading.target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzVerticalBeamSteering::CAEzVerticalBeamSteering() : CAirplaneAp("zvbs") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_INNER(CAEzVerticalBeamSteering, verticalRate)

int CAEzVerticalBeamSteering::handleTag(const char* tagText, CStream& stream) {
    if (readVerticalBeamTag(makeTag(tagText), stream, verticalRate, flareHeight)) return kHandled;
    return CAirplaneAp::handleTag(tagText, stream);
}

void CAEzVerticalBeamSteering::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    if (stream.callerIs("sveh")) writeVerticalBeamTags(stream, verticalRate, flareHeight);
}

void CAEzVerticalBeamSteering::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* s = dynamic_cast<const CAEzVerticalBeamSteering*>(&other)) {
        verticalRate.assign(s->verticalRate);
        // The altitude error and its rate travel with the copy along with the settings; update
        // passes both to verticalBeamRate and the debug text shows them.
        altitudeError = s->altitudeError;
        altitudeErrorRate = s->altitudeErrorRate;
        flareHeight = s->flareHeight;
    }
}

void CAEzVerticalBeamSteering::update() {
    if (!ownerPresent()) return;
    // The path flattens through the flare all the way to level.
    verticalRate.command(verticalBeamRate(*this, flareHeight, false, altitudeError, altitudeErrorRate));
}

void CAEzVerticalBeamSteering::drawDebugText(int x, int* y) {
    // Shows the rate commanded to the inner hold, since this module's own target plays no part in
    // its update.
    printTextLine(x, y, "AutoVbeam(%d) %4.0f", engaged, verticalRate.target * 60.0);
    printTextLine(x, y, "AltError %f", altitudeError);
    printTextLine(x, y, "AltERate %f", altitudeErrorRate * 60.0);
}

// ---------------------------------------------------------------------------------------

CAEzGroundSteering::CAEzGroundSteering() : CAirplaneAp("zgnd") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_SIMPLE_CLONE(CAEzGroundSteering)

void CAEzGroundSteering::update() {
    if (!ownerPresent()) return;
    error = wrapPi(target - apvalue::heading(*owner));
    const double forward = apvalue::forwardSpeed(*owner);
    // The turn slows with speed and stops at 50 kt, and below 1 ft/s.
    const double g = std::clamp(forward / 84.45, 0.0, 1.0);
    // At 42.2 ft/s, about 25 kt, half of the normal step is left. Rolling backwards gives a limit
    // of zero, so the heading then stays put.
    const double limit = forward >= 1.0 ? ezStep(*this) * (1.0 - g) : 0.0;
    // The bank hold assigns this same component. If both modules are linked to one vector, the one
    // updated last decides the heading step.
    ezAttitudeStep(*this).y = apLimit(error, limit);
}

void CAEzGroundSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "GroundSteering(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAEzGroundSegmentSteering::CAEzGroundSegmentSteering() : CAirplaneAp("zgds") {
    channels = airplaneApChannels(classTag);
    simplified = 1;
}
AP_COMPOSITE_STREAM(CAEzGroundSegmentSteering, steering, "gnds", "-- Ground Steering --")

void CAEzGroundSegmentSteering::update() {
    if (!ownerPresent()) return;
    // Needed only for the call; the heading is all that is used here.
    double crossTrack = 0.0;
    steering.command(taxiSegmentHeading(*this, crossTrack));
}

void CAEzGroundSegmentSteering::drawDebugText(int x, int* y) {
    // The angle shown is the heading given to the inner steering module, not this module's own
    // target.
    printTextLine(x, y, "AutoTaxi(%d) %5.0f", engaged, steering.target * DEGREES_PER_RADIAN);
}

