/*
 * Steers the autopilot along the current leg, with legStep as the entry for each frame. It picks a
 * method by the leg's path type and terminator; that method first puts the leg's settings on the
 * panel and then returns its end test. All leg data is read afresh through a chain from panel to
 * owner, vehicle, plan and waypoint, and a break in the chain yields neutral values. Between
 * frames the object keeps only the cached vehicle cast and the last plan change count it saw.
 */
#include "core/radio/legsteering.h"

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/navaid.h"
#include "core/navdb/segment.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/radio.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"

CAutoNav* CAutoNav::cloneFor(CAutopilotPanel* panel) const {
    // The copied count keeps the new object from taking a plan already seen for a changed one. The
    // vehicle cache is left empty, since the new panel may have another owner. The caller owns the
    // result.
    auto* copy = new CAutoNav(panel);
    copy->planChangeCount_ = planChangeCount_;
    return copy;
}

CVehicle* CAutoNav::vehicle() {
    if (!panel_) return nullptr;
    // The result is cached per owner, even when the cast fails: an owner that is no vehicle gives
    // null without being cast again each frame.
    if (panel_->owner() != castOwner_) {
        castOwner_ = panel_->owner();
        vehicle_ = dynamic_cast<CVehicle*>(panel_->owner());
    }
    return vehicle_;
}

CFlightPlan* CAutoNav::flightPlan() {
    const CVehicle* v = vehicle();
    return v ? vehicleFlightPlan(*v) : nullptr;
}

CFPWaypoint* CAutoNav::currentWaypoint() {
    const CFlightPlan* plan = flightPlan();
    return plan ? plan->getCurrentWaypoint() : nullptr;
}

void CAutoNav::currentPosition(SPosition& out) {
    const CVehicle* v = vehicle();
    out = v ? v->position() : SPosition{};
}

// ---- readers ----

const CRouteData& CAutoNav::route() {
    // Every reader gives 0, and no segment, without a current waypoint.
    static const CRouteData noLeg;
    const CFPWaypoint* w = currentWaypoint();
    // Returns a reference into the waypoint itself, or to the static empty data, so nothing is
    // copied and the result is never dangling for lack of a waypoint.
    return w ? w->routeData : noLeg;
}

double CAutoNav::legHeading() { return route().legHeading; }
double CAutoNav::terminationAltitude() { return route().terminationAltitude; }
double CAutoNav::terminationDme() { return route().terminationDistance; }
// The two segments have separate roles: this one is the line whose crossing ends the leg, while
// courseSegment is the path to be flown. Either may be null, and the plan's data keeps them.
CSegment* CAutoNav::terminationSegment() { return route().nextLegSegment; }
CSegment* CAutoNav::courseSegment() { return route().legSegment; }
double CAutoNav::courseRadial() { return route().courseRadial; }
double CAutoNav::courseDme() { return route().courseDistance; }
std::int32_t CAutoNav::pathType() { return route().pathType; }
std::int32_t CAutoNav::terminator() { return route().terminator; }
double CAutoNav::waypointFrequency() {
    const CFPWaypoint* w = currentWaypoint();
    return w ? w->getFrequency() : 0.0;
}

double CAutoNav::stationDistance() {
    const CRadio* radio = panel_ ? panel_->navSourceRadio() : nullptr;
    const CBasicNavaid* station = radio ? radio->tunedStation() : nullptr;
    // A tuned station without distance equipment counts the same as no station.
    if (!station || !station->hasDME()) return 0.0;
    SPosition here;
    currentPosition(here);
    return station->position.polarTo(here).radius;
}

// ---- the frame's step ----

std::int32_t CAutoNav::legStep() {
    // With no panel or the selector elsewhere the step stops before touching any setting, so -1 is
    // distinct from the 0 of a leg still in progress.
    if (!panel_ || panel_->fcsSwitchPosition() != 0) return -1;
    // The terminator's values in order, from 1 to 6. Path type 2 with terminator 5 therefore runs
    // courseToDme. A pairing not listed returns 0 and leaves the panel alone.
    enum { kFix = 1, kRadial, kVector, kAltitude, kDmeDistance, kIntercept };
    const std::int32_t end = terminator();
    switch (pathType()) {
        case 1:
            switch (end) {
                case kRadial: return headingToRadial();
                case kVector: return headingToVector();
                case kAltitude: return headingToAltitude();
                case kDmeDistance: return headingToDme();
                case kIntercept: return headingToIntercept();
                default: return 0;
            }
        case 2:
            switch (end) {
                case kFix: return courseToFix();
                case kRadial: return courseToRadial();
                case kVector: return courseToVector();
                case kAltitude: return courseToAltitude();
                case kDmeDistance: return courseToDme();
                case kIntercept: return courseToIntercept();
                default: return 0;
            }
        case 3:
            switch (end) {
                case kRadial: return courseFromRadial();
                case kVector: return courseFromVector();
                case kAltitude: return courseFromAltitude();
                case kDmeDistance: return courseFromDme();
                case kIntercept: return courseFromIntercept();
                default: return 0;
            }
        case 4: return initialFix();
        case 5: return procedureTurn();
        case 6: return dmeArc();
        case 7: return directTo();
        // Takes every path type outside 1 to 7, including the 0 read when there is no current
        // waypoint; fixTo then finds no course segment and returns 0.
        default: return fixTo();
    }
}

// ---- end conditions ----

std::int32_t CAutoNav::altitudeReached() { return terminationAltitude() > panel_->indicatedAltitude() ? 1 : 0; }

// Met only when strictly nearer than the leg's distance. The two are compared as they stand, so
// both must be in the same unit.
std::int32_t CAutoNav::dmeReached() { return terminationDme() > stationDistance() ? 1 : 0; }

std::int32_t CAutoNav::terminationLineCrossed() {
    CSegment* line = terminationSegment();
    // Without a line there is nothing to cross, so the leg does not end by this test.
    if (!line) return 0;
    SPosition here;
    currentPosition(here);
    return line->crossTrackGrowing(here);
}

// ---- heading legs ----

std::int32_t CAutoNav::headingToAltitude() {
    setLegHeading(legHeading());
    return altitudeReached();
}
std::int32_t CAutoNav::headingToDme() {
    setLegHeading(legHeading());
    return dmeReached();
}
std::int32_t CAutoNav::headingToIntercept() {
    setLegHeading(legHeading());
    return terminationLineCrossed();
}
// Has no end condition of its own: the heading is held and 0 returned for as long as the leg is
// current.
std::int32_t CAutoNav::headingToVector() {
    setLegHeading(legHeading());
    return 0;
}
// A radial is tested like an intercept, as the crossing of the termination segment.
std::int32_t CAutoNav::headingToRadial() {
    setLegHeading(legHeading());
    return terminationLineCrossed();
}

// ---- course legs ----

std::int32_t CAutoNav::courseToFix() {
    setLegCourse();
    CSegment* course = courseSegment();
    if (!course) return 0;
    SPosition here;
    currentPosition(here);
    return course->rangeErrorGrowing(here, 1);
}
std::int32_t CAutoNav::courseToAltitude() {
    setLegCourse();
    return altitudeReached();
}
std::int32_t CAutoNav::courseToDme() {
    setLegCourse();
    return dmeReached();
}
std::int32_t CAutoNav::courseToIntercept() {
    setLegCourse();
    return terminationLineCrossed();
}
std::int32_t CAutoNav::courseToVector() {
    setLegCourse();
    return 0;
}
// The methods that forward to another do so through virtual calls, so overriding courseToIntercept
// also changes this one and those that forward here.
std::int32_t CAutoNav::courseToRadial() { return courseToIntercept(); }
std::int32_t CAutoNav::courseFromIntercept() {
    setLegCourse();
    // Tests the opposite way from dmeReached: flying away from the station, the leg ends once the
    // distance exceeds the course distance.
    return courseDme() < stationDistance() ? 1 : 0;
}
std::int32_t CAutoNav::courseFromAltitude() { return courseToAltitude(); }
std::int32_t CAutoNav::courseFromDme() { return courseToIntercept(); }
std::int32_t CAutoNav::courseFromVector() { return courseToVector(); }
std::int32_t CAutoNav::courseFromRadial() { return courseToRadial(); }

std::int32_t CAutoNav::fixTo() {
    CSegment* course = courseSegment();
    if (planChanged() && course) {
        sendLateralPath(course);
        constexpr double kDegreesPerRadian = 180.0 / 3.1415926535898;
        // The segment's heading is a true one in radians, while the bug takes magnetic degrees, so
        // it is converted twice: pi/2 becomes 90 true and then magnetic.
        const double trueCourse = course->polar.heading * kDegreesPerRadian;
        const CVehicle* v = vehicle();
        setLegHeading(v ? v->trueToMagnetic(trueCourse) : wrap360(trueCourse));
        // The panel is known to exist here: planChanged gives 1 only with a plan, and a plan is
        // found only through the panel's vehicle.
        panel_->setNavHold(1);
    }
    if (!course) return 0;
    SPosition here;
    currentPosition(here);
    return course->rangeErrorGrowing(here, 1);
}

// ---- panel settings ----

void CAutoNav::setLegHeading(double degrees) {
    if (!panel_) return;
    // The bug holds whole degrees, so 274.6 is set as 274.
    if (panel_->headingTarget() != degrees) panel_->setHeadingBug(truncToInt32(degrees));
    if (panel_->headingHold() == 0) panel_->setHeadingHold(1);
}

void CAutoNav::setLegCourse() {
    if (!panel_) return;
    const double course = courseRadial();
    // The heading follows the course only when the course changes. On later frames of the same
    // leg, a bug the pilot has turned is left alone.
    if (panel_->selectedCourse() != course) {
        panel_->setSelectedCourse(course);
        setLegHeading(course);
    }
    const double mhz = waypointFrequency();
    if (CSegment* path = courseSegment()) {
        // Writes into the plan's own segment, so that the path carries the frequency and
        // whole-degree course of this leg when the panel gets it.
        path->frequency = mhz;
        path->userWord = static_cast<std::int16_t>(truncToInt32(course));
        panel_->setAuxiliaryLateralPath(path);
    }
    if (panel_->navHold() == 0) panel_->setNavHold(1);
    // A waypoint that is no navaid has no frequency: leave the receiver where the pilot put it
    // rather than tune it to nothing.
    if (mhz == 0.0) return;
    if (CRadio* radio = panel_->navSourceRadio()) {
        const CFreq frequency(mhz);
        // The check keeps the radio from being tuned again on every frame of the leg.
        if (!radio->isTunedTo(frequency)) radio->setActiveFrequency(frequency);
    }
}

void CAutoNav::sendLateralPath(CSegment* segment) {
    if (panel_) panel_->setAuxiliaryLateralPath(segment);
}

std::int32_t CAutoNav::planChanged() {
    const CFlightPlan* plan = flightPlan();
    // Asking uses up the change: the new count is stored, and a second call returns 0 until it
    // moves again. Without a plan the stored count stays as it was.
    if (!plan || plan->changeCount == planChangeCount_) return 0;
    planChangeCount_ = plan->changeCount;
    return 1;
}
