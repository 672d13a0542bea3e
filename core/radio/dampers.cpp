/*
 * Autopilot modules that damp pitch and yaw, coordinate the rudder and move the trims. On each
 * update a module reads the aircraft's motion or control positions through its owner, computes a
 * command and writes it to an output channel; without an owner it writes nothing. The pitch damper
 * is purely proportional, the two rudder modules accumulate in `integrator` from step to step, and
 * the trim modules start afresh from where the trim stands. Several write the same channel, so the
 * order in which they run matters.
 */
#include "core/radio/dampers.h"

#include <algorithm>
#include <cmath>

#include "core/math/simutil.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "core/radio/attitudeholds.h"

namespace {

// A trim's next position in units of its travel: the present deflection moved by the surface's
// deflection, at most rateLimit per second. 0 without a trim control with a travel.
bool nextTrimPosition(const CAirplaneAp& module, int trimRole, int surfaceRole, double& out) {
    // With the trim at 2, the surface at 5, a rateLimit of 1, a step of 0.1 s and a scale of 10,
    // the surface counts as 1 and the result is (0.1 * 1 + 2) / 10 = 0.21.
    CController* trim = module.ownerControl(trimRole);
    const double a = apvalue::deflection(trim);
    const double b = apvalue::deflection(module.ownerControl(surfaceRole));
    const double d = apLimit(b, module.rateLimit);
    // Set before the test, so callers that ignore the return value still get 0 when there is no
    // usable trim.
    out = 0.0;
    if (!trim || !(trim->getScale() > 0.0)) return false;
    out = (module.stepTime() * d + a) / trim->getScale();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------

CAPitchTrim::CAPitchTrim() : CAirplaneAp("ptrm") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAPitchTrim)

void CAPitchTrim::assign(const CAirplaneAp& other) {
    assignBase(other);
    // The source may be another kind of module; then only the base part is copied and trimEnabled
    // keeps its value.
    if (const auto* trim = dynamic_cast<const CAPitchTrim*>(&other)) trimEnabled = trim->trimEnabled;
}

// Moves the trim at a rate proportional to `target`. On the ground or with trimEnabled off, the
// integrator is just the present position, so that position is put out instead of 0. A zero gain
// leaves the output untouched.
void CAPitchTrim::update() {
    if (integralGain == 0.0) return;
    if (!ownerPresent()) return;
    CController* trim = ownerControl(CAeroControlAccess::kElevatorTrim);
    // Each step starts from where the trim stands.
    integrator = trim && trim->getScale() > 0.0 ? trim->getAngle() / trim->getScale() : 0.0;
    if (trimEnabled && !owner->isOnGround()) {
        // From 0.2, with a factor of 1, a step of 0.1 s, a target of 0.5 and a gain of 0.2, the
        // position becomes 0.2 + 0.1 * 0.5 * 0.2 = 0.21.
        integrator += boundedDynoFactor() * (stepTime() * target * integralGain);
        integrator = apLimit(integrator, 1.0);
    }
    // Adds to the channel instead of replacing it, so whatever is already there counts towards the
    // sum.
    if (elevatorTrimOut) *elevatorTrimOut += integrator;
}

void CAPitchTrim::drawDebugText(int x, int* y) { printTextLine(x, y, "PitchTrim(%d)", engaged); }

// ---------------------------------------------------------------------------------------

CAPitchDamper::CAPitchDamper() : CAirplaneAp("pdmp") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAPitchDamper)

void CAPitchDamper::update() {
    if (!ownerPresent()) return;
    // A pitch rate above the target gives a negative error: target 0, rate 0.1 and gain 2 with a
    // factor of 1 command -0.2. Nothing is accumulated, so the command vanishes together with the
    // error.
    error = target - apvalue::pitchRate(*owner);
    setApOutput(elevatorOut, dynoFactor() * proportionalGain * error);
}

void CAPitchDamper::drawDebugText(int x, int* y) { printTextLine(x, y, "PitchDamper(%d)", engaged); }

// ---------------------------------------------------------------------------------------

CAYawDamper::CAYawDamper() : CAirplaneAp("ydmp") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAYawDamper)

void CAYawDamper::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    const double p = apvalue::pitch(v);
    // The horizontal speed, put together from the body's forward and vertical speeds by pitch and
    // bank. In level flight with zero pitch it is simply the forward speed.
    const double vh =
        std::cos(p) * apvalue::forwardSpeed(v) + std::cos(apvalue::bank(v)) * std::sin(-p) * apvalue::bodyVerticalSpeed(v);
    // The yaw rate a coordinated turn needs at this speed: a target of -0.5 rad at 200 gives
    // 32.174 * 0.479 / 200, about 0.077 rad/s. At 10 or less the wanted rate is 0, which also
    // keeps the division away from zero.
    const double coordinated = vh > 10.0 ? 32.174 * std::sin(-target) / vh : 0.0;
    error = coordinated - apvalue::yawRate(v);
    // The error is limited to 2 degrees before integration, so a sudden large yaw rate can move
    // the rudder only gradually. An error of 0.1 rad counts as about 0.035.
    integrator += stepTime() * integralGain * apLimit(error, 2.0 * RADIANS_PER_DEGREE);
    integrator = apLimit(integrator, 1.0);
    // The integrated command is the damper's rudder; without it the engaged damper would hold
    // the rudder channel at 0.
    setApOutput(rudderOut, integrator);
}

void CAYawDamper::drawDebugText(int x, int* y) { printTextLine(x, y, "YawDamper(%d)", engaged); }

// ---------------------------------------------------------------------------------------

CACoordinatedRudder::CACoordinatedRudder() : CAirplaneAp("cord") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CACoordinatedRudder)

void CACoordinatedRudder::update() {
    if (!ownerPresent()) return;
    const CVehicle& v = *owner;
    // The difference between yaw rate times forward speed and the measured sideways acceleration.
    // A rate of 0.1 at speed 200 with an acceleration of 5 gives 15, which the next line cuts to
    // 10.
    error = apvalue::yawRate(v) * apvalue::forwardSpeed(v) - v.accelerationBody().x;
    error = apLimit(error, 10.0);
    // Once per update, whatever the step.
    integrator += dynoFactor() * (error * integralGain);
    // Limiting the integrator itself, not just the output, stops it from winding up: when the
    // error changes sign, the rudder starts back at once.
    integrator = apLimit(integrator, 1.0);
    setApOutput(rudderOut, integrator);
}

void CACoordinatedRudder::drawDebugText(int x, int* y) { printTextLine(x, y, "CoordRudder(%d)", engaged); }

// ---------------------------------------------------------------------------------------

CAElevatorTrim::CAElevatorTrim() : CAirplaneAp("etrm") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAElevatorTrim)

void CAElevatorTrim::update() {
    if (!ownerPresent()) return;
    double position = 0.0;
    // The position is limited to the trim's full travel, 1 either way. Without a usable trim it
    // stays 0, and the elevator channel is cleared all the same.
    if (nextTrimPosition(*this, CAeroControlAccess::kElevatorTrim, CAeroControlAccess::kElevator, position))
        position = apLimit(position, 1.0);
    setApOutput(elevatorTrimOut, position);
    // The trim takes over from the elevator: whatever an earlier module wrote there goes.
    setApOutput(elevatorOut, 0.0);
}

void CAElevatorTrim::drawDebugText(int x, int* y) { printTextLine(x, y, "ETrim(%d)", engaged); }

CAAileronTrim::CAAileronTrim() : CAirplaneAp("atrm") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAAileronTrim)

void CAAileronTrim::update() {
    if (!ownerPresent()) return;
    double position = 0.0;
    // The result may be ignored, since a failure leaves the position at 0 and that is what goes
    // out. Unlike the elevator trim, this module leaves its surface's own channel alone.
    nextTrimPosition(*this, CAeroControlAccess::kAileronTrim, CAeroControlAccess::kAileron, position);
    setApOutput(aileronTrimOut, position);
}

void CAAileronTrim::drawDebugText(int x, int* y) { printTextLine(x, y, "ATrim(%d)", engaged); }

CARudderTrim::CARudderTrim() : CAirplaneAp("rtrm") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CARudderTrim)

void CARudderTrim::update() {
    if (!ownerPresent()) return;
    double position = 0.0;
    // The rudder's present deflection drives the trim: while it is held to one side the trim keeps
    // moving that way, and with the rudder centred the trim stays where it stands.
    nextTrimPosition(*this, CAeroControlAccess::kRudderTrim, CAeroControlAccess::kRudder, position);
    setApOutput(rudderTrimOut, position);
}

void CARudderTrim::drawDebugText(int x, int* y) { printTextLine(x, y, "RTrim(%d)", engaged); }
