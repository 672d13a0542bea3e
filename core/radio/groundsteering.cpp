/*
 * Steers an aircraft on the ground in two layers. The segment module turns the distance from a
 * taxi line into a heading and hands it to its inner heading module, which turns the heading error
 * into rudder. Angles are in radians and distances in feet, with positive cross-track to the right
 * of the line.
 */
#include "core/radio/groundsteering.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/simutil.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

double taxiSegmentHeading(const CAirplaneAp& module, double& crossTrack) {
    const CVehicle& v = *module.owner;
    const CSegment& path = module.segment;
    const double course = path.polar.heading;
    crossTrack = path.crossTrackDistance(v.position());
    // Used as an angle in radians as it stands: no wind, no scaling by speed.
    const double correction = module.derivativeGain * std::sin(wrapPi(course - apvalue::heading(v))) * apvalue::speed(v) +
                              module.proportionalGain * crossTrack;
    // Right of the line the cut-in heading lies left of the course, and the other way round: 100
    // ft right in the outer zone gives course minus 90 degrees.
    const double side = crossTrack < 0.0 ? -1.0 : 1.0;
    const double distance = std::fabs(crossTrack);
    double capture = path.captureWidth();
    double intercept = path.interceptWidth();
    // Written as a negation so that a width that is not a number is caught along with zero and
    // negative ones.
    if (!(capture > 0.0)) {
        // A 20 ft turn radius counts as 25, giving zones of 50 and 75 ft; a 40 ft radius gives 80
        // and 120.
        const double radius = std::max(v.minimumTurnRadius(), 25.0);
        capture = 2.0 * radius;
        intercept = 3.0 * radius;
    }
    if (distance > intercept) return course - side * 90.0 * RADIANS_PER_DEGREE;
    if (distance > capture) return course - side * 45.0 * RADIANS_PER_DEGREE;
    const double limit = 30.0 * RADIANS_PER_DEGREE;
    // The limit keeps a large offset or gain from turning the aircraft more than 30 degrees off
    // the line while tracking.
    return course + std::clamp(correction, -limit, limit);
}

// ---------------------------------------------------------------------------------------

CAGroundSteering::CAGroundSteering() : CAirplaneAp("gnds") { channels = airplaneApChannels(classTag); }

AP_SIMPLE_CLONE(CAGroundSteering)

void CAGroundSteering::update() {
    if (!ownerPresent()) return;
    // Wrapping picks the shorter turn: target 350 degrees at heading 0 is an error of -10, not
    // 350.
    error = wrapPi(target - apvalue::heading(*owner));
    errorRate = apvalue::yawRate(*owner);
    const double limit = 90.0 * RADIANS_PER_DEGREE;
    // Only the error is limited, not the rate term. The derivative gain needs the opposite sign to
    // damp the turn: with gains 1 and -2, a yaw rate of 0.1 takes 0.2 off the rudder.
    setApOutput(rudderOut, derivativeGain * errorRate + proportionalGain * std::clamp(error, -limit, limit));
    if (scope) {
        scopeClear();
        scopeAdd(error, 10.0 * RADIANS_PER_DEGREE);
        scopeDraw();
    }
}

void CAGroundSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "GroundSteering(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------

CAGroundSegmentSteering::CAGroundSegmentSteering() : CAirplaneAp("gdss") { channels = airplaneApChannels(classTag); }

AP_COMPOSITE_STREAM(CAGroundSegmentSteering, steering, "gnds", "-- Ground Steering --")

void CAGroundSegmentSteering::update() {
    if (!ownerPresent()) return;
    double crossTrack = 0.0;
    // Not wrapped: the ground steering wraps its error.
    steering.command(taxiSegmentHeading(*this, crossTrack));
    if (scope) {
        scopeClear();
        scopeAdd(crossTrack, 10.0);
        scopeDraw();
    }
}

void CAGroundSegmentSteering::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoTaxi(%d) %5.0f", engaged, steering.target * DEGREES_PER_RADIAN);
}
