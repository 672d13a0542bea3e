/*
 * Drives an aircraft along the ground, from steering on one segment up to whole routes to the
 * runway or to parking. The two route goals fill flightInfo's segments, from the site or from a
 * simple fallback, and hand them to a CPilotTaxiViaSegments. That follower first sends the
 * aircraft to the start of the route with CPilotTaxiToCourse, then runs a CPilotTaxiOnCourse per
 * segment and removes each finished one. The segment list is shared through flightInfo, so it must
 * be laid out before the follower's first update.
 */
#include "ui/pilots/taxigoals.h"

#include <algorithm>
#include <cmath>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/sim/flightevents.h"
#include "support/translate.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/aircraftstate.h"

namespace {

constexpr double kTaxiPi = 3.14159265358979323846;
constexpr double kTaxiDegreesPerRadian = 180.0 / kTaxiPi;

// Takes radians and gives degrees from 0 to 180. The wrap makes courses of 350 and 10 degrees
// differ by 20, not 340.
double headingErrorDegrees(double course, double heading) {
    return std::fabs(wrapPi(course - heading)) * kTaxiDegreesPerRadian;
}

// The bearing comes in degrees and is turned into radians for the course computation; the result
// keeps the origin's altitude.
SPosition pointFrom(const SPosition& origin, double feet, double bearingDegrees) {
    SPosition out;
    out.setFromCourseDistance(origin, feet, bearingDegrees / kTaxiDegreesPerRadian);
    out.altitude = origin.altitude;
    return out;
}

}  // namespace

// ---- steering on one segment ----

void CPilotTaxiToCourse::setup(CFlightInfo* info, const CSegment& segment, int end) {
    init(info);
    // The goal steers by its own copy, so removing the segment from the route later does not touch
    // it.
    course.copy(segment);
    targetEnd = end == 0 ? 1 : end;
}

void CPilotTaxiToCourse::update() {
    CVehicle* v = vehicle();
    if (!v) return;
    const SPosition& at = v->position();
    SPolar offset;
    course.polarToEnd(offset, at, targetEnd == 2 ? 1 : 0);
    const double error = headingErrorDegrees(offset.heading, pilotstate::heading(*v));
    // Measured with the aircraft's largest dimension taken off, so a bigger aircraft finishes
    // farther from the point.
    const double toGo = offset.radius - v->largestDimension();
    // k20 is what remains for 200 to 400 to go. A heading error over 45 degrees overrides the
    // distance: the aircraft creeps at k5 until it has turned.
    double speed = taxispeed::k20;
    if (error > 45.0)
        speed = taxispeed::k5;
    else if (toGo < 100.0)
        speed = taxispeed::k10;
    else if (toGo < 200.0)
        speed = taxispeed::k15;
    else if (toGo >= 400.0)
        speed = taxispeed::k30;
    if (CAirplaneControl* control = pilotstate::control(v)) {
        control->holdSpeed(speed);
        control->steerGround(offset.heading);
    }
    // Ends within 100 of the end, or when the distance has begun to grow while the aircraft points
    // within 15 degrees of it. The heading test keeps a wide turn, in which the range also grows,
    // from counting as arrival.
    if (toGo <= 100.0 || (course.rangeErrorGrowing(at, 1) && error < 15.0)) status = kSucceeded;
}

const char* CPilotTaxiToCourse::phaseWord(int phaseValue) const {
    return phaseValue == kPhaseNone ? "Taxiing" : CPilotGoal::phaseWord(phaseValue);
}

void CPilotTaxiOnCourse::setup(CFlightInfo* info, const CSegment& segment) {
    init(info);
    course.copy(segment);
}

void CPilotTaxiOnCourse::update() {
    CVehicle* v = vehicle();
    if (!v) return;
    const SPosition& at = v->position();
    const double heading = pilotstate::heading(*v);
    const double error = headingErrorDegrees(course.polar.heading, heading);
    const double crossTrack = course.absCrossTrackDistance(at);
    course.userValues[0] = 0.0;
    course.userValues[1] = 100.0;
    course.userValues[2] = 200.0;
    // Close to the line and well aligned. Only then does the coming turn decide the speed;
    // otherwise the aircraft stays slow until it is back on the segment.
    const bool fast = crossTrack < 50.0 && error < 10.0;
    double speed = taxispeed::k10;
    if (fast)
        speed = taxispeed::k30;
    else if (error > 45.0)
        speed = std::clamp(v->airspeed(), taxispeed::k5, taxispeed::k10);
    // At most 50 is taken off. An aircraft 120 long thus finishes 100 before the end (100 - 50 =
    // 50), one 30 long at 80.
    const double toGo = course.flatDistanceToEnd(at, 0) - std::min(v->largestDimension(), 50.0);
    if (fast) {
        // Braking before a turn sharper than 20 degrees goes in steps: with a 90-degree turn
        // ahead, 450 to go keeps k30, 300 gives k20, 150 gives k15 and 80 gives k10. An angle of
        // exactly zero gets k10 over the whole segment.
        const double turn = std::fabs(course.turnAngle) * kTaxiDegreesPerRadian;
        if (course.turnAngle == 0.0)
            speed = taxispeed::k10;
        else if (turn <= 20.0)
            speed = taxispeed::k30;
        else if (toGo < 100.0)
            speed = taxispeed::k10;
        else if (toGo < 200.0)
            speed = taxispeed::k15;
        else if (toGo < 400.0)
            speed = taxispeed::k20;
    }
    CAirplaneControl* control = pilotstate::control(v);
    if (control) control->holdSpeed(speed);
    switch (phase) {
        case kPhaseNone:
            // The segment is handed to the ground steering once, on the first update; later
            // updates change only the speed and the phase.
            if (control) control->steerGroundSegment(course);
            phase = kPhaseIntercept;
            break;
        case kPhaseIntercept: {
            // From a height of 10 up, the track over the ground is compared instead of the
            // heading.
            const double against = pilotstate::heightAboveGround(*v) >= 10.0 ? pilotstate::track(*v) : heading;
            if (headingErrorDegrees(course.polar.heading, against) < 45.0 && crossTrack < 20.0) phase = kPhaseOnCourse;
            break;
        }
        case kPhaseOnCourse:
            // The end is tested in this phase only, so a segment not yet intercepted cannot count
            // as finished.
            if (toGo <= 50.0 || course.rangeErrorGrowing(at, 1)) status = kSucceeded;
            break;
        default: break;
    }
}

const char* CPilotTaxiOnCourse::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseOnCourse: return "On Course";
        case kPhaseIntercept: return "Segment Intercept";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

// ---- following a route ----

void CPilotTaxiViaSegments::markCurrent() {
    CSegmentManager& segments = flightInfo->segments;
    segments.setCurrentType(3);
    segments.computeTurnToNext();
}

void CPilotTaxiViaSegments::update() {
    // After a reload the saved sub-goals are dropped and the route is started again from its first
    // segment.
    if (reloaded) {
        reloaded = false;
        clearSubgoals();
        phase = kPhaseInitialize;
    }
    if (runSubgoal()) return;
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* v = vehicle();
    if (!v || status != kRunning) return;
    CSegmentManager& segments = flightInfo->segments;
    CAirplaneControl* control = pilotstate::control(v);
    switch (phase) {
        case kPhaseNone:
        case kPhaseInitialize:
            if (control) control->disengageAll();
            segments.rewind();
            segments.next();
            if (segments.current()) {
                markCurrent();
                phase = kPhaseFirst;
            } else {
                v->setGroundHold(0);
            }
            break;
        case kPhaseFirst:
            if (const CSegment* segment = segments.current()) {
                auto* goal = new CPilotTaxiToCourse;
                // The pushed phase is the one to go on with when the sub-goal ends, so this step
                // leads to kPhaseFollow without setting `phase` itself.
                pushSubgoal(kPhaseFollow, subgoal);
                subgoal = goal;
                // Done before setup, which copies the segment: a turn computed afterwards would
                // not reach the copy.
                segments.computeTurnToNext();
                goal->setup(flightInfo, *segment, 0);
            }
            break;
        case kPhaseFollow:
            if (const CSegment* segment = segments.current()) {
                auto* goal = new CPilotTaxiOnCourse;
                pushSubgoal(kPhaseNext, subgoal);
                subgoal = goal;
                goal->setup(flightInfo, *segment);
            }
            break;
        case kPhaseNext: {
            if (control) {
                // Stops the aircraft and keeps its steering on the finished segment's course; this
                // has to come before that segment is removed.
                control->steerGround(segments.currentCourse());
                control->holdSpeed(0.0);
            }
            // Removing the current segment steps the cursor back, so the next one is one on.
            if (segments.currentType() == 3) segments.removeCurrent();
            if (segments.next() && segments.current()) {
                markCurrent();
                if (control) control->steerGround(segments.currentCourse());
                phase = kPhaseFollow;
            } else {
                v->setGroundHold(0);
                status = kSucceeded;
            }
            break;
        }
        default: break;
    }
}

const char* CPilotTaxiViaSegments::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseInitialize: return "Initializing path";
        case kPhaseFollow: return "Follow Segment";
        case kPhaseNext: return "Next Segment";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

// ---- the route to the runway ----

void layOutThresholdRoute(CSegmentManager& segments, const SPosition& aircraft, const SPosition& threshold,
                          double runwayWidth, double runwayHeadingDegrees) {
    // The bearing is from the threshold back to the aircraft, and `a` is that bearing relative to
    // the runway heading, positive on its right. For a runway heading of 90 and an aircraft due
    // west, the bearing is 270 and `a` has a size of 180: straight behind the threshold.
    const double bearing = wrap360(aircraft.courseTo(threshold) * kTaxiDegreesPerRadian + 180.0);
    const double a = wrap180(bearing - runwayHeadingDegrees);
    const double side = a >= 0.0 ? 1.0 : -1.0;
    if (std::fabs(a) >= 135.0) {
        // Behind the threshold one short segment is enough, starting half a runway width out on
        // the aircraft's own side.
        segments.appendCopy(CSegment(pointFrom(threshold, 0.5 * runwayWidth, bearing), threshold));
    } else if (std::fabs(a) >= 90.0) {
        // The start lies behind the threshold on the aircraft's side, so that the segment meets
        // the runway heading at 45 degrees. With heading 90 and bearing 190, `a` is 100 and the
        // start is at 225, which gives a course of 45.
        const double in = wrap360(runwayHeadingDegrees + side * 135.0);
        segments.appendCopy(CSegment(pointFrom(threshold, runwayWidth, in), threshold));
    } else {
        // The aircraft is abeam or ahead of the threshold, so it is brought in square to the
        // runway: from two widths out to half a width, then on to the threshold. With heading 90
        // and bearing 150, both points lie at 180.
        const double across = wrap360(runwayHeadingDegrees + side * 90.0);
        const SPosition near = pointFrom(threshold, 0.5 * runwayWidth, across);
        segments.appendCopy(CSegment(pointFrom(threshold, 2.0 * runwayWidth, across), near));
        segments.appendCopy(CSegment(near, threshold));
    }
}

// The follower is kept outside the sub-goal stack, so this goal must delete it itself, here and
// wherever it is replaced or finished.
CPilotTaxiToTakeoff::~CPilotTaxiToTakeoff() { delete segmentFollower; }

void CPilotTaxiToTakeoff::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    delete segmentFollower;
    segmentFollower = nullptr;
}

void CPilotTaxiToTakeoff::update() {
    CPilotGoal::update();
    CVehicle* v = vehicle();
    if (!v || status != kRunning) return;
    // The follower is not saved: a goal read back mid-taxi asks for its route again.
    if (phase == kPhaseTaxi && !segmentFollower) phase = kPhaseNone;
    switch (phase) {
        case kPhaseNone: {
            CSegmentManager& segments = flightInfo->segments;
            segments.clear();
            CATCSite* site = flightInfo->currentSite;
            float length = 0.0f;
            const SPosition& at = v->position();
            // Without a route the pilot reports it and falls back on the segments to the
            // threshold. Lacking an active runway or end as well, the follower starts with
            // whatever the list holds.
            if (!site || !site->routeToActiveEnd(at, pilotstate::heading(*v), segments, length)) {
                postFlightEvent(translateText("No path via Taxiway."), 2, v, makeTag("taxi"), 5);
                const CRunway* runway = site ? site->getActiveRunway() : nullptr;
                const CRunwayEndData* end = site ? site->getActiveEnd() : nullptr;
                if (runway && end) layOutThresholdRoute(segments, at, end->pos, runway->width, end->trueHeading);
            }
            phase = kPhaseTaxi;
            // A sub-goal that ended may have put back a phase from before the taxi began.
            delete segmentFollower;
            segmentFollower = new CPilotTaxiViaSegments;
            segmentFollower->init(flightInfo);
            break;
        }
        case kPhaseTaxi:
            segmentFollower->update();
            // Success and failure of the follower are treated alike: either one leads on to
            // kPhaseAlign, and the next update ends this goal.
            if (segmentFollower->status != kRunning) {
                delete segmentFollower;
                segmentFollower = nullptr;
                phase = kPhaseAlign;
            }
            break;
        case kPhaseAlign: status = kSucceeded; break;
        default: break;
    }
}

const char* CPilotTaxiToTakeoff::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseTaxi: return "Taxi to takeoff";
        case kPhaseAlign: return "Align";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}

// ---- the route to parking ----

void CPilotTaxiToParking::init(CFlightInfo* info) { CPilotGoal::init(info); }

void CPilotTaxiToParking::update() {
    if (reloaded) {
        reloaded = false;
        // Only the route's follower was saved, without its segments: lay the route out again.
        if (subgoal) {
            clearSubgoals();
            phase = kPhaseNone;
        }
    }
    if (runSubgoal()) return;
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
    CVehicle* v = vehicle();
    if (!v || status != kRunning) return;
    switch (phase) {
        case kPhaseNone: {
            CSegmentManager& segments = flightInfo->segments;
            segments.clear();
            CATCSite* site = flightInfo->currentSite;
            const SPosition at = v->position();
            if (!site || !site->routeToNode(at, at, pilotstate::heading(*v), segments, taxiDestination)) {
                // The fallback needs no taxiways: 150 sideways from where the aircraft stands,
                // then half the runway's length parallel to it.
                const CRunway* runway = site ? site->getActiveRunway() : nullptr;
                const CRunwayEndData* end = site ? site->getActiveEnd() : nullptr;
                if (runway && end) {
                    SVector along;
                    runway->alongUnitVector(along, *end);
                    const double horizontal = std::hypot(along.x, along.z);
                    // Guards the divisions below, which scale by the horizontal part of the runway
                    // vector.
                    if (horizontal > 0.0) {
                        // Swapping x and z and negating one turns the vector a quarter circle. For
                        // along = (0.6, 0, 0.8) this gives (-120, 0, 90), which is 150 long.
                        const SVector left(-along.z * 150.0 / horizontal, 0.0, along.x * 150.0 / horizontal);
                        const double half = 0.5 * runway->length / horizontal;
                        const SPosition first = addVector(at, left);
                        const SPosition second = addVector(first, SVector(along.x * half, 0.0, along.z * half));
                        segments.appendCopy(CSegment(at, first));
                        segments.appendCopy(CSegment(first, second));
                    }
                }
            }
            // kPhaseDone is saved as the phase to return to, while kPhaseTaxi set below is what
            // shows as the phase word during the taxi.
            pushSubgoal(kPhaseDone, subgoal);
            auto* follower = new CPilotTaxiViaSegments;
            follower->init(flightInfo);
            subgoal = follower;
            phase = kPhaseTaxi;
            break;
        }
        case kPhaseTaxi: phase = kPhaseDone; break;
        case kPhaseDone: status = kSucceeded; break;
        default: break;
    }
}

int CPilotTaxiToParking::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("txDs")) {
        stream.readVectorFlag(taxiDestination);
        return kHandled;
    }
    return CPilotGoal::handleTag(tagText, stream);
}

void CPilotTaxiToParking::writeBody(CStream& stream) {
    // Written ahead of the base goal's part; handleTag finds it by its tag.
    stream.writeTag("txDs", "---- taxiDestination ----");
    stream.writeVectorFlag(taxiDestination);
    CPilotGoal::writeBody(stream);
}

const char* CPilotTaxiToParking::phaseWord(int phaseValue) const {
    return phaseValue == kPhaseTaxi ? "Taxi to parking" : CPilotGoal::phaseWord(phaseValue);
}
