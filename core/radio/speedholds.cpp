/*
 * Turns speed, Mach and angle of attack targets into throttle, brake and pitch commands.
 * CASpeedHold works the throttle and passes overspeed to its inner brake hold; CAMachHold converts
 * its target for an inner CAPitchSpeedHold, which in turn commands a pitch hold. Where a hold
 * integrates, its integrator carries the command from step to step, scaled by stepTime. The
 * updates return at once without an owner.
 */
#include "core/radio/speedholds.h"

#include <algorithm>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

namespace {

// The indicated airspeed of the forward body speed.
double indicatedForwardSpeed(const CVehicle& v) { return v.calibratedAirspeed(apvalue::forwardSpeed(v)); }

}  // namespace

// ---------------------------------------------------------------------------------------

CABrakeHold::CABrakeHold() : CAirplaneAp("abrk") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CABrakeHold)

void CABrakeHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    // A hold of another type passes on just the base fields.
    if (const auto* hold = dynamic_cast<const CABrakeHold*>(&other)) stopMode = hold->stopMode;
}

void CABrakeHold::update() {
    if (!ownerPresent()) return;
    // Stop mode ignores the target and uses the largest error. With a gain of -0.1 and 0.05 s
    // steps the brake gains 0.05 per step and is full after 20.
    double e = -10.0;
    if (!stopMode) {
        e = target - owner->accelerationBody().z;
        error = e;
    }
    // The sign of the braking response is the sign of the gain in the description.
    integrator += stepTime() * proportionalGain * std::clamp(e, -10.0, 10.0);
    integrator = std::clamp(integrator, 0.0, 1.0);
    setApOutput(brakeOut, integrator);
}

void CABrakeHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoBrake(%d) %4.2f", engaged, integrator); }

// ---------------------------------------------------------------------------------------

CASpeedHold::CASpeedHold() : CAirplaneAp("aspd") {
    channels = airplaneApChannels(classTag);
    rateLimit = 1.0;
}

AP_COMPOSITE_STREAM(CASpeedHold, brake, "brak", "-- auto brake --")

void CASpeedHold::update() {
    if (!ownerPresent()) return;
    const double forward = apvalue::forwardSpeed(*owner);
    error = target - indicatedForwardSpeed(*owner);
    const double throttle = std::clamp(proportionalGain * error, 0.0, 1.0);
    setApOutput(throttleOut, throttle);
    if (throttle > 0.1) brake.clearIntegrator();
    // Up to 2 ft/s above the target the brake stays off: with a target of 200, a speed of 201 does
    // not brake, 210 asks for -10 ft/s² and 230 for -20.
    if (error >= -2.0) {
        brake.clearIntegrator();
    } else {
        // Too fast: the speed error in ft/s becomes the wanted deceleration in ft/s².
        brake.setStopMode(target < 1.0 ? 1 : 0);
        brake.command(std::clamp(error, -20.0, 20.0));
    }
    if (scope) {
        scopeClear();
        scopeAdd(throttle, 2.0);
        scopeAdd(target - forward, 50.0);
        scopeDraw();
    }
}

void CASpeedHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoSpeed(%d) %4.0f", engaged, target); }

// ---------------------------------------------------------------------------------------

CAAOAHold::CAAOAHold() : CAirplaneAp("aaoa") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAAOAHold)

void CAAOAHold::update() {
    if (!ownerPresent()) return;
    error = target - apvalue::angleOfAttack(*owner);
    // The rate is the world vertical acceleration, not a difference of errors, so no previous step
    // is needed.
    errorRate = owner->accelerationWorld().y;
    double throttle = proportionalGain * error + derivativeGain * errorRate;
    const double limit = 2.0 * RADIANS_PER_DEGREE;
    // The integral sees at most 2 degrees of error, while the proportional term sees all of it;
    // this slows the build-up during large errors.
    integrator += stepTime() * integralGain * std::clamp(error, -limit, limit);
    integrator = std::clamp(integrator, -1.0, 1.0);
    throttle = std::clamp(throttle + integrator, 0.0, 1.0);
    setApOutput(throttleOut, throttle);
    if (scope) {
        scopeClear();
        scopeAdd(throttle, 2.0);
        scopeAdd(target - apvalue::forwardSpeed(*owner), 50.0);
        scopeDraw();
    }
}

void CAAOAHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoAOA(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAFlapHold::CAFlapHold() : CAirplaneAp("aflp") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAFlapHold)

void CAFlapHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoFlap(%d) %4.2f", engaged, flapOut ? *flapOut : 0.0);
}

// ---------------------------------------------------------------------------------------

AP_COMPOSITE_STREAM(CAPitchSpeedHold, pitch, "pich", "-- auto pitch --")
AP_COMPOSITE_STREAM(CAMachHold, pitchSpeed, "pspd", "-- pitch for speed innier loop --")
AP_COMPOSITE_STREAM(CAPitchAOAHold, pitch, "pich", "-- auto pitch --")

CAPitchSpeedHold::CAPitchSpeedHold() : CAirplaneAp("pspd") { channels = airplaneApChannels(classTag); }

void CAPitchSpeedHold::update() {
    if (!ownerPresent()) return;
    // The command filter starts at the target.
    if (firstUpdate) filterState = target;
    const double command = filteredCommand(target);
    const double dt = stepTime();
    const double h = command - indicatedForwardSpeed(*owner);
    // The first step has no earlier error to compare with, and a zero step would divide by zero;
    // both give a rate of 0.
    errorRate = firstUpdate || !(dt > 0.0) ? 0.0 : (h - error) / dt;
    error = h;
    // Too slow with positive gains raises the pitch value: nose down.
    const double limit = 60.0 * RADIANS_PER_DEGREE;
    // The speed error counts as degrees per second of pitch: 10 ft/s at gain 0.5 adds 5 degrees
    // per second, or 0.25 degrees in a 0.05 s step.
    integrator += (proportionalGain * h * UNITS_PI / 180.0 + derivativeGain * errorRate) * dt;
    integrator = std::clamp(integrator, -limit, limit);
    pitch.command(integrator);
}

void CAPitchSpeedHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "PitchSpeed(%d) %4.0f", engaged, target / 1.689);
}

CAMachHold::CAMachHold() : CAirplaneAp("mach") { channels = airplaneApChannels(classTag); }

void CAMachHold::update() {
    if (!ownerPresent()) return;
    // Mach times the speed of sound is true airspeed, while the inner hold compares calibrated
    // airspeed. Converted again at each update, because the result for one Mach number changes
    // with altitude.
    pitchSpeed.command(owner->calibratedAirspeed(owner->speedOfSound() * target));
    // The inner hold is updated every step as a listed module would be: its filter and rate
    // start over only after a reset.
    pitchSpeed.firstUpdate = 0;
}

void CAMachHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoMach(%d) %4.2f", engaged, target); }

CAPitchAOAHold::CAPitchAOAHold() : CAirplaneAp("paoa") { channels = airplaneApChannels(classTag); }

void CAPitchAOAHold::update() {
    if (!ownerPresent()) return;
    setApOutput(throttleOut, 1.0);
    const double dt = stepTime();
    const double e = target - apvalue::angleOfAttack(*owner);
    errorRate = dt > 0.0 ? (e - error) / dt : 0.0;
    error = e;
    // Too small an angle lowers the pitch value, nose up as in CAPitchSpeedHold: a steady error of
    // 0.02 rad takes off 0.01 rad in 0.05 s.
    integrator += (-std::clamp(e, -10.0, 10.0) - 0.1 * errorRate) * dt * 10.0;
    pitch.command(integrator);
    // Full throttle up to an upward acceleration of 0.1, then less as it grows, down to 0.8 from
    // 0.3 on.
    setApOutput(throttleOut, std::clamp(1.1 - owner->accelerationWorld().y, 0.8, 1.0));
    if (scope) {
        scopeClear();
        scopeAdd(error, 5.0 * RADIANS_PER_DEGREE);
        scopeDraw();
    }
}

void CAPitchAOAHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoPitchAOA(%d) %4.1f", engaged, target * DEGREES_PER_RADIAN);
}
