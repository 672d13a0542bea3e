/*
 * Lands an aircraft on the active runway as a chain of phases, each update setting the holds of
 * the airplane's control for the current one. The aircraft flies level until it meets the glide
 * path, follows it down, takes its landing configuration, flies by angle of attack to the ground
 * and rolls out. The path is a segment the goal owns: it is built from the site's active end,
 * rebuilt if a flying phase finds it gone, and freed at touchdown or when the landing is aborted.
 * Alignment is judged against the current segment of the flight's route and not against that path.
 */
#include "ui/pilots/landonactive.h"

#include <algorithm>
#include <cmath>

#include "core/airport/runway.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/segment.h"
#include "core/radio/airplanecontrol.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/aircraftstate.h"
#include "ui/pilots/pilotaircraft.h"

namespace {

// Distances are in feet at 6076 ft to the nautical mile; the twenty knots are in feet per second.
constexpr double kLandTwoMiles = 12152.0;
constexpr double kLandThreeMiles = 18228.0;
constexpr double kLandTwentyKnots = 33.78;
constexpr double kLandAlignedHeading = 3.0 * RADIANS_PER_DEGREE;
constexpr double kLandAlignedCrossTrack = 300.0;
// Farther than this from the threshold an animated aircraft is kept 100 ft above the ground.
const double kLandTerrainGuardDistance = 100.0 / std::tan(3.0 * RADIANS_PER_DEGREE);

}  // namespace

// The caller owns the result, which is null when the runway has no opposite end. A glide path
// angle of 0 means none is given, and 3 degrees is used. The length is the slope and not the
// ground distance: at 3 degrees 1000 / sin(3) is about 19107 ft, which drops exactly 1000 ft.
CSegment* newFinalApproachSegment(CRunway& runway, const CRunwayEndData& end) {
    const CRunwayEndData* other = pilotaircraft::otherEnd(runway, end);
    if (!other) return nullptr;
    const double degrees = end.glidePathAngle == 0.0f ? 3.0 : end.glidePathAngle;
    const double angle = degrees * RADIANS_PER_DEGREE;
    // From the landing end towards the opposite one, which is the direction of the landing.
    const double course = end.pos.polarTo(other->pos).heading;
    // Pitch is positive downward: the fix lies 1000 ft above the threshold, the path descends.
    auto* segment = new CSegment(end.pos, SPolar(CPilotLandOnActive::kFixHeight / std::sin(angle), angle, course), 1);
    segment->type = 7;
    return segment;
}

// Allows 0.05 knots for each foot below the target, at most 50 knots (reached at 1000 ft), and
// never less than the approach speed. 600 ft below gives 30 knots, about 50.7 ft/s, so an approach
// speed of 110 ft/s would win.
double interceptClimbSpeed(double approachSpeed, double below) {
    const double knots = std::min(0.05 * below, 50.0);
    return std::max(approachSpeed, knots * pilotaircraft::kFeetPerSecondPerKnot);
}

// Lowers the angle as the aircraft sinks below the path: at -10 ft the factor is 1, at -30 it is
// 0.5 and at -50 it is 0. The clamp at -50 keeps it from turning negative farther down.
double glidePathAngleOfAttack(double landingAngle, double deviation) {
    return landingAngle * (1.25 + 0.025 * std::max(deviation, -50.0));
}

CPilotLandOnActive::~CPilotLandOnActive() { delete finalSegment; }

void CPilotLandOnActive::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    phase = kInit;
    touchAndGo = 0;
    landingOption = 0;
    // Zero stands for "not given". The creator has to set both figures after init; kInit holds
    // approachAltitude just as it finds it.
    approachSpeed = 0.0f;
    approachAltitude = 0.0f;
    landingConfigured = false;
    delete finalSegment;
    finalSegment = nullptr;
}

// Leaves finalSegment null when the site, its active runway or end, or the opposite end is
// missing, so callers must test it before use.
void CPilotLandOnActive::buildFinalSegment() {
    delete finalSegment;
    finalSegment = nullptr;
    const CATCSite* site = flightInfo ? flightInfo->currentSite : nullptr;
    if (site && site->getActiveRunway() && site->getActiveEnd())
        finalSegment = newFinalApproachSegment(*site->getActiveRunway(), *site->getActiveEnd());
}

// Needs finalSegment for the heading of the climb away, and frees it only after that. The caller
// must return at once, since the segment is gone and the goal has failed.
void CPilotLandOnActive::abortLanding() {
    CVehicle* plane = vehicle();
    postFlightEvent(translateText("Landing Aborted"), 3, plane, makeTag("abrt"), 5);
    pilotaircraft::setConfiguration(plane, 0);
    if (CAirplaneControl* control = pilotstate::control(plane)) {
        control->holdHeading(finalSegment->polar.heading);
        control->holdAltitude(plane->position().altitude + 1000.0);
        control->holdSpeed(pilotaircraft::cruiseSpeed(plane));
    }
    delete finalSegment;
    finalSegment = nullptr;
    status = kFailed;
}

void CPilotLandOnActive::update() {
    CPilotGoal::update();
    if (subgoal || status != kRunning) return;
    CVehicle* plane = vehicle();
    CAirplaneControl* control = pilotstate::control(plane);
    if (!plane || !control) {
        status = kFailed;
        return;
    }
    const double height = pilotstate::heightAboveGround(*plane);
    const double altitude = plane->position().altitude;
    const SPosition& at = plane->position();

    // Only the phases that fly the path restore it. kInit builds its own, and from kTouchdown on
    // it has been dropped on purpose.
    switch (phase) {
        case kInterceptGlidePath:
        case kSlowAndDescend:
        case kSetLandingConfig:
        case kAoaAndDescend:
        case kCirclingDescent:
            // A goal read back from a file has lost its segment: lay it again.
            if (!finalSegment) buildFinalSegment();
            if (!finalSegment) {
                status = kFailed;
                return;
            }
            // Nor are the creator's figures saved: the airplane's own approach speed and the
            // fix's height stand in rather than a stop in the air or a dive to sea level.
            if (approachSpeed <= 0.0f) approachSpeed = static_cast<float>(pilotaircraft::approachSpeed(plane));
            if (approachAltitude <= 0.0f) approachAltitude = static_cast<float>(finalSegment->nearEnd.altitude);
            break;
        default:
            break;
    }
    if (finalSegment && finalSegment->flatDistanceToEnd(at, 0) > kLandTerrainGuardDistance) keepAboveGround(plane, 100);

    // Without a current segment aligned() stays false, and whatever depends on it, the abort
    // included, doesn't happen.
    const CSegment* current = flightInfo ? flightInfo->segments.current() : nullptr;
    auto aligned = [&] {
        return current && isAlignedWithSegment(plane, *current, kLandAlignedHeading, kLandAlignedCrossTrack);
    };

    switch (phase) {
        case kInit:
            control->holdAltitude(approachAltitude);
            buildFinalSegment();
            if (!finalSegment) {
                status = kFailed;
                return;
            }
            control->steerLateralBeam(*finalSegment);
            phase = kInterceptGlidePath;
            return;
        case kInterceptGlidePath: {
            control->steerLateralBeam(*finalSegment);
            control->holdSpeed(approachSpeed);
            // Positive when the aircraft is lower than its target.
            const double below = approachAltitude - altitude;
            // Close to the target yet under 500 ft above the ground, so the target goes up. Flying
            // at 1150 for 1200 with the ground at 800 makes it 1700; the next update finds 550 ft
            // missing and climbs, and the target isn't raised again until the aircraft is near it.
            if (std::fabs(below) < 100.0 && height < 500.0)
                approachAltitude += 500.0f;
            else if (below > 200.0)
                control->holdSpeed(interceptClimbSpeed(approachSpeed, below));
            control->holdAltitude(approachAltitude);
            // The path comes down to meet the level flight; a deviation above 0 means the aircraft
            // is now over it.
            if (finalSegment->verticalDeviation(at) > 0.0) phase = kSlowAndDescend;
            return;
        }
        case kSlowAndDescend: {
            control->followSegment(*finalSegment);
            control->holdSpeed(approachSpeed);
            const double above = finalSegment->verticalDeviation(at);
            // Within two miles, more than 500 ft too high leads to the circling descent; otherwise
            // the aircraft stays here on the path until it is aligned.
            if (above >= -10.0 && finalSegment->flatDistanceToEnd(at, 1) < kLandTwoMiles) {
                if (above > 500.0)
                    phase = kCirclingDescent;
                else if (aligned())
                    phase = kSetLandingConfig;
            }
            if (above < -10.0) phase = kSetLandingConfig;
            // Tested last, so that being on the ground wins over a circling descent chosen above.
            if (plane->isOnGround()) phase = kSetLandingConfig;
            return;
        }
        case kSetLandingConfig:
            // Asked again here whatever the flag says.
            if (aligned() && finalSegment->distanceToEnd(at, 1) < kLandThreeMiles) {
                landingConfigured = true;
                pilotaircraft::setConfiguration(plane, 2);
            }
            // Goes on whether or not the configuration was set; if not, the flag is still false
            // and kAoaAndDescend sees to it.
            phase = kAoaAndDescend;
            return;
        case kAoaAndDescend: {
            control->followSegment(*finalSegment);
            const double above = finalSegment->verticalDeviation(at);
            const double landingAngle = pilotaircraft::landingAngleOfAttack(plane);
            // More than 100 ft low, the aircraft is sent to the height of the path at its present
            // position, 20 knots faster: at 900 ft with a deviation of -150 it holds 1050.
            if (above < -100.0) {
                control->holdAltitude(altitude - above);
                control->holdSpeed(approachSpeed + kLandTwentyKnots);
            } else if (above >= -10.0) {
                control->holdAngleOfAttack(landingAngle);
            } else {
                control->holdAngleOfAttack(glidePathAngleOfAttack(landingAngle, above));
            }
            // At 50 ft or lower the landing is neither aborted nor reconfigured.
            if (height > 50.0) {
                const bool passed = finalSegment->rangeErrorGrowing(at, 1) != 0;
                if (passed && aligned()) {
                    abortLanding();
                    return;
                }
                // The flag keeps the configuration from being set again on each update. Alignment
                // isn't asked for here, unlike in kSetLandingConfig.
                if (!landingConfigured && (finalSegment->distanceToEnd(at, 1) < kLandThreeMiles ||
                                           altitude - finalSegment->farEnd.altitude < 500.0)) {
                    landingConfigured = true;
                    pilotaircraft::setConfiguration(plane, 2);
                }
            }
            if (plane->isOnGround()) phase = kTouchdown;
            return;
        }
        case kLandingComplete:
            status = kSucceeded;
            return;
        case kCirclingDescent:
            control->followSegment(*finalSegment);
            control->holdSpeed(approachSpeed);
            if (finalSegment->verticalDeviation(at) > 500.0) {
                // Taken from the present heading each time, so the aircraft keeps turning while it
                // sinks. wrapPi keeps the result within half a turn of zero.
                control->holdHeading(wrapPi(pilotstate::heading(*plane) - 90.0 * RADIANS_PER_DEGREE));
                control->holdVerticalRate(-20.0);
            } else {
                phase = kSetLandingConfig;
            }
            return;
        // Holds the heading it landed with and asks for no speed; these holds stay in force
        // through the rollout. touchAndGo must be 0 or 1 for the goal to leave this phase.
        case kTouchdown:
            control->holdHeading(pilotstate::heading(*plane));
            control->holdVerticalRate(0.0);
            control->holdSpeed(0.0);
            delete finalSegment;
            finalSegment = nullptr;
            if (touchAndGo == 0) phase = kRollout;
            if (touchAndGo == 1) phase = kTouchAndGo;
            return;
        case kTouchAndGo:
            phase = kLandingComplete;
            return;
        case kRollout:
            // Slowing down alone isn't enough: an aircraft that has bounced is not on the ground
            // and goes on waiting.
            if (plane->isOnGround() && plane->airspeed() < kRolloutSpeed) phase = kLandingComplete;
            return;
        default:
            status = kFailed;
            return;
    }
}

// Phases that aren't the landing's own, such as those shared by all goals, get their word from the
// base class.
const char* CPilotLandOnActive::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kInit:
            return "Init";
        case kInterceptGlidePath:
            return "Intercept GS";
        case kSlowAndDescend:
            return "Slow and Descend";
        case kSetLandingConfig:
            return "Set Landing Config";
        case kAoaAndDescend:
            return "AOA and Descend";
        case kLandingComplete:
            return "Landing Complete";
        case kCirclingDescent:
            return "Circling Descent";
        case kTouchdown:
            return "Touchdown";
        case kTouchAndGo:
            return "Touch N Go";
        case kRollout:
            return "Rollout";
        default:
            return CPilotGoal::phaseWord(phaseValue);
    }
}
