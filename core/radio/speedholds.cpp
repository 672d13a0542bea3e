#include "core/radio/speedholds.h"

#include <algorithm>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

namespace {

double clampSpeedHold(double x, double low, double high) { return std::clamp(x, low, high); }

// The indicated airspeed of the forward body speed.
double indicatedForwardSpeed(const CVehicle& v) { return v.calibratedAirspeed(apvalue::forwardSpeed(v)); }

}  // namespace

// ---------------------------------------------------------------------------------------

CABrakeHold::CABrakeHold() : CAirplaneAp("abrk") { channels = airplaneApChannels(classTag); }

CAirplaneAp* CABrakeHold::clone() const {
    auto* copy = new CABrakeHold;
    copy->assign(*this);
    return copy;
}

void CABrakeHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* hold = dynamic_cast<const CABrakeHold*>(&other)) stopMode = hold->stopMode;
}

void CABrakeHold::update() {
    if (!ownerPresent()) return;
    double e = -10.0;
    if (!stopMode) {
        e = target - owner->accelerationBody().z;
        error = e;
    }
    // The sign of the braking response is the sign of the gain in the description.
    integrator += stepTime() * proportionalGain * clampSpeedHold(e, -10.0, 10.0);
    integrator = clampSpeedHold(integrator, 0.0, 1.0);
    setApOutput(brakeOut, integrator);
}

void CABrakeHold::drawDebugText(int x, int* y) { printTextLine(x, y, "AutoBrake(%d) %4.2f", engaged, integrator); }

// ---------------------------------------------------------------------------------------

CASpeedHold::CASpeedHold() : CAirplaneAp("aspd") {
    channels = airplaneApChannels(classTag);
    rateLimit = 1.0;
}

int CASpeedHold::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("brak")) {
        brake.readFrom(stream, 1);
        return kHandled;
    }
    return CAirplaneAp::handleTag(tagText, stream);
}

void CASpeedHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("brak", "-- auto brake --");
    brake.writeTo(stream, nullptr, nullptr);
}

void CASpeedHold::setOwner(CVehicle* vehicle) {
    CAirplaneAp::setOwner(vehicle);
    brake.setOwner(vehicle);
}

CAirplaneAp* CASpeedHold::clone() const {
    auto* copy = new CASpeedHold;
    copy->assign(*this);
    return copy;
}

void CASpeedHold::linkInner() {
    brake.copyOutputLinks(*this);
    brake.linkInner();
}

void CASpeedHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    if (const auto* hold = dynamic_cast<const CASpeedHold*>(&other)) brake.assign(hold->brake);
}

void CASpeedHold::reset() {
    CAirplaneAp::reset();
    brake.reset();
}

void CASpeedHold::update() {
    if (!ownerPresent()) return;
    const double forward = apvalue::forwardSpeed(*owner);
    error = target - indicatedForwardSpeed(*owner);
    const double throttle = clampSpeedHold(proportionalGain * error, 0.0, 1.0);
    setApOutput(throttleOut, throttle);
    if (throttle > 0.1) brake.clearIntegrator();
    if (error >= -2.0) {
        brake.clearIntegrator();
    } else {
        // Too fast: the speed error in ft/s becomes the wanted deceleration in ft/s².
        brake.setStopMode(target < 1.0 ? 1 : 0);
        brake.command(clampSpeedHold(error, -20.0, 20.0));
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

CAirplaneAp* CAAOAHold::clone() const {
    auto* copy = new CAAOAHold;
    copy->assign(*this);
    return copy;
}

void CAAOAHold::update() {
    if (!ownerPresent()) return;
    error = target - apvalue::angleOfAttack(*owner);
    errorRate = owner->accelerationWorld().y;
    double throttle = proportionalGain * error + derivativeGain * errorRate;
    const double limit = 2.0 * RADIANS_PER_DEGREE;
    integrator += stepTime() * integralGain * clampSpeedHold(error, -limit, limit);
    integrator = clampSpeedHold(integrator, -1.0, 1.0);
    throttle = clampSpeedHold(throttle + integrator, 0.0, 1.0);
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

CAirplaneAp* CAFlapHold::clone() const {
    auto* copy = new CAFlapHold;
    copy->assign(*this);
    return copy;
}

void CAFlapHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoFlap(%d) %4.2f", engaged, flapOut ? *flapOut : 0.0);
}
