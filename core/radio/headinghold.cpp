/*
 * Steers an aircraft in flight by a chain of modules. The beam steering works out where the
 * aircraft lies from a segment's line and commands a heading; the heading hold turns the heading
 * error into a bank angle and commands its inner bank module. Far from the line the beam steering
 * cuts in at 90 or 45 degrees, and close to it it tracks with a correction from the gains. Angles
 * are in radians in memory, and the bank limit is in degrees in descriptions.
 */
#include "core/radio/headinghold.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/polar.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

// ---------------------------------------------------------------------------------------
// CAHeadingHold

CAHeadingHold::CAHeadingHold() : CAirplaneAp("ahdg"), bankLimit_(30.0 * RADIANS_PER_DEGREE) {
    channels = apchannel::kRudder | apchannel::kAileron;
}

// Takes the inner module and the limit as arguments, so it is not tied to one class. False means
// the tag is not one of these two and the caller must offer it to its base.
bool readHeadingHoldTag(const char* tagText, CStream& stream, CAirplaneAp& bank, double& bankLimit) {
    switch (makeTag(tagText)) {
        case makeTag("bank"):
            bank.readFrom(stream, 1);
            return true;
        case makeTag("bLim"): {
            double degrees = 0.0;
            stream.readDouble(degrees);
            bankLimit = degrees * RADIANS_PER_DEGREE;
            return true;
        }
        default:
            return false;
    }
}

void writeHeadingHoldTags(CStream& stream, CAirplaneAp& bank, double bankLimit) {
    // Both tags are left out unless the stream's caller is "sveh".
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("bank", "-- auto bank --");
    bank.writeTo(stream, nullptr, nullptr);
    stream.writeTag("bLim", "-- bank limit --");
    stream.writeDouble(bankLimit * DEGREES_PER_RADIAN);
}

int CAHeadingHold::handleTag(const char* tagText, CStream& stream) {
    if (readHeadingHoldTag(tagText, stream, bank, bankLimit_)) return kHandled;
    return CAirplaneAp::handleTag(tagText, stream);
}

void CAHeadingHold::writeBody(CStream& stream) {
    CAirplaneAp::writeBody(stream);
    writeHeadingHoldTags(stream, bank, bankLimit_);
}

void CAHeadingHold::assign(const CAirplaneAp& other) {
    assignBase(other);
    // Another kind of module passes on only the common part; the inner bank and the limits then
    // stay as they are.
    if (const auto* same = dynamic_cast<const CAHeadingHold*>(&other)) {
        bank.assign(same->bank);
        bankLimit_ = same->bankLimit_;
        halfBank = same->halfBank;
    }
}

AP_COMPOSITE_INNER(CAHeadingHold, bank)

void CAHeadingHold::update() {
    if (!ownerPresent()) return;
    // The track's heading alone, as its polar form has it (0 at rest), without the pitch.
    const SVector& velocity = owner->velocityWorld();
    const double track = velocity.length() == 0.0 ? 0.0 : fullAtan2(velocity.x, velocity.z);
    // The error is measured from the direction of motion, not from where the nose points, so a
    // drift angle does not count as an error.
    error = wrapPi(target - track);
    // Limited twice: the error before the gain, the bank after it. With gain 1 and a 30 degree
    // limit in force, an error of 60 degrees becomes 45 and then a bank of 30.
    const double commanded = apLimit(error, 45.0 * RADIANS_PER_DEGREE) * proportionalGain;
    bank.command(apLimit(commanded, activeBankLimit()));
}

void CAHeadingHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoHdg(%d) %5.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------
// CALateralBeamSteering

CALateralBeamSteering::CALateralBeamSteering() : CAirplaneAp("albs") {
    channels = apchannel::kRudder | apchannel::kAileron;
}

AP_COMPOSITE_STREAM(CALateralBeamSteering, heading, "hdgh", "-- auto heading --")

double levelTurnRadius(const CVehicle& vehicle, double bankLimit) {
    const double speed = apvalue::speed(vehicle);
    return speed * speed * (1.0 / CSimulatedObject::kGravity) / std::tan(bankLimit);
}

// Picks the heading by zone; a distance equal to a width belongs to the zone outside it. With
// course 90 degrees and widths 1000 and 4000, 2500 right of the line gives 45, 2500 left gives 135
// and 5000 right gives 0. `tracking` tells the caller whether the correction was used.
double courseInterceptHeading(double course, double crossTrack, double correction, double captureWidth,
                              double interceptWidth, bool& tracking) {
    const double side = crossTrack < 0.0 ? -1.0 : 1.0;
    const double distance = std::fabs(crossTrack);
    tracking = distance < captureWidth;
    double commanded;
    if (tracking)
        commanded = course + apLimit(correction, 90.0 * RADIANS_PER_DEGREE);
    else if (distance < interceptWidth)
        commanded = course - side * 45.0 * RADIANS_PER_DEGREE;
    else
        commanded = course - side * 90.0 * RADIANS_PER_DEGREE;
    return wrapPi(commanded);
}

double CALateralBeamSteering::turnRadius() const {
    if (!ownerPresent()) return 0.0;
    return levelTurnRadius(*owner, heading.activeBankLimit());
}

double CALateralBeamSteering::interceptHeading(double crossTrack, double correction) {
    double captureWidth = segment.captureWidth();
    double interceptWidth = segment.interceptWidth();
    // Without a usable capture width the zones follow the turn radius, so they grow with speed: a
    // radius of 2000 ft gives 1000 and 4000.
    if (!(captureWidth > 0.0)) {
        const double radius = turnRadius();
        captureWidth = radius / 2.0;
        interceptWidth = 2.0 * radius;
    }
    bool tracking = false;
    const double commanded =
        courseInterceptHeading(segment.polar.heading, crossTrack, correction, captureWidth, interceptWidth, tracking);
    // 2 is tracking, 1 is still cutting in. update() reads this right after the call to decide
    // about the integrator.
    captureState_ = tracking ? 2 : 1;
    return commanded;
}

void CALateralBeamSteering::update() {
    if (!ownerPresent()) return;
    const double course = wrapPi(segment.polar.heading);
    const SPolar toFar = owner->position().polarTo(segment.farEnd);
    const double bearing = wrapPi(toFar.heading);
    // Positive right of the line, looking along the course.
    const double crossTrack = std::sin(wrapPi(course - bearing)) * toFar.radius;
    const double lateralWind = owner->rotateByOrientationTransposed(owner->windTerm()).x;
    const double crossSpeed =
        lateralWind + std::sin(wrapPi(course - apvalue::heading(*owner))) * apvalue::speed(*owner);
    const double forward = apvalue::forwardSpeed(*owner);
    // Dividing by forward speed makes the same offset ask for a smaller angle when the aircraft is
    // faster. At zero speed there is no correction, which avoids the division.
    const double correction = forward != 0.0 ? (derivativeGain * crossSpeed + proportionalGain * crossTrack) *
                                                   -CSimulatedObject::kGravity / forward
                                             : 0.0;
    // Compressed distances move the aircraft too far per step to track a line: fly at the end.
    if (owner->getWarpFactor() > 1) {
        heading.command(bearing);
        return;
    }
    // No new command is given, so the inner heading keeps its last target. The warp case above is
    // handled first and ignores the suspension.
    if (trackSuspended == 1) return;
    double commanded = interceptHeading(crossTrack, correction);
    if (captureState_ == 2) {
        // The integrator gathers only while the sideways speed is under 10, so a fast crossing of
        // the line does not build it up. It adds a share per update, not per second, and stays
        // within a quarter turn.
        if (std::fabs(crossSpeed) < 10.0) integrator = apLimit(integrator - crossTrack * integralGain, UNITS_PI / 2.0);
        commanded = wrapPi(commanded + integrator);
    } else {
        // Cleared outside the capture zone, so an old offset does not bias the next capture.
        integrator = 0.0;
    }
    heading.command(commanded);
}

void CALateralBeamSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoLbeam(%d) %5.0f", engaged, heading.target * DEGREES_PER_RADIAN);
}
