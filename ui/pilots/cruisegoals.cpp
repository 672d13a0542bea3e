/*
 * Steers an aircraft through the cruise, or along a dead-reckoned leg, by giving its
 * CAirplaneControl a heading, a speed and an altitude to hold on each update. CPilotFlyTo sets
 * default targets in init, then lets the flight plan's current leg replace them and succeeds once
 * the descent needs more distance than is left. Its height checks come after the targets have been
 * handed over, so that they can override the altitude for that update alone. CPilotDeadReckon gets
 * its targets from setup and moves through phases 10 to 13, first turning, then measuring distance
 * or time.
 */
#include "ui/pilots/cruisegoals.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "core/flight/airvehicle.h"
#include "core/math/angles.h"
#include "core/navdb/flightplan.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/aircraftstate.h"

namespace {

constexpr double kCruiseDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr double kCruiseFeetPerNm = 6076.0;
// 6076 ft in 3600 s is about 1.688 ft/s, so dividing a speed in ft/s by this gives knots.
constexpr double kCruiseFpsPerKnot = 1.689;

// Altitude has its own unset marker, so a waypoint at 0 ft still counts as having one, while a
// speed of 0 means that none was given.
bool hasAltitude(const CFPWaypoint& waypoint) { return waypoint.altitude != CFPWaypoint::kAltitudeUnset; }
bool hasSpeed(const CFPWaypoint& waypoint) { return waypoint.speed > 0.0; }

}  // namespace

// ---- cruise ----

CPilotFlyTo::CPilotFlyTo(CFlightInfo* info) { CPilotFlyTo::init(info); }

float CPilotFlyTo::cruiseAltitude(float ceilingFeet, double headingDegrees) {
    // The cast truncates, so the added 500 ft rounds to the nearest thousand: a 12000 ft ceiling
    // gives 9600 + 500 = 10100, hence n = 10.
    auto n = static_cast<std::int32_t>((0.8f * ceilingFeet + 500.0f) / 1000.0f);
    const bool wantsEven = headingDegrees >= 0.0 && headingDegrees < 180.0;
    // Parity is corrected upward only: a 14000 ft ceiling gives n = 11, which stays 11 heading 300
    // but becomes 12 heading 90.
    if ((n % 2 == 0) != wantsEven) ++n;
    return static_cast<float>(n) * 1000.0f;
}

void CPilotFlyTo::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    elevationTimer = 0.0f;
    CVehicle* v = vehicle();
    // Without a vehicle the targets and the current site keep their earlier values; only the timer
    // has been reset.
    if (!v) return;
    const auto* air = dynamic_cast<const CAirVehicle*>(v);
    const double headingDegrees = wrap360(pilotstate::heading(*v) * kCruiseDegreesPerRadian);
    // A vehicle that is not a CAirVehicle counts as having a ceiling of 0, which gives 0 ft on an
    // even heading and 1000 ft on an odd one.
    desiredAltitude = cruiseAltitude(air ? static_cast<float>(air->serviceCeiling()) : 0.0f, headingDegrees);
    const auto* plane = dynamic_cast<const CAirplane*>(v);
    desiredSpeed = plane ? static_cast<float>(plane->getCruiseSpeed()) : 0.0f;
    if (info->destinationAirport)
        desiredHeading = static_cast<float>(v->position().courseTo(info->destinationAirport->position()));
    info->currentSite = info->destinationSite;
}

void CPilotFlyTo::update() {
    CPilotGoal::update();
    CVehicle* v = vehicle();
    if (!v) return;
    const SPosition& at = v->position();
    bool steeredByPlan = false;
    if (const CFlightPlan* plan = vehicleFlightPlan(*v)) {
        const CFPWaypoint* start = plan->getCurrentWaypoint();
        const CFPWaypoint* end = plan->getNextWaypoint();
        // The plan's last waypoint is not flown to as a leg end. On that leg the heading comes
        // from the destination airport further down, while the start waypoint's altitude still
        // applies.
        if (end == plan->getLastWaypoint()) end = nullptr;
        if (start && hasAltitude(*start)) desiredAltitude = static_cast<float>(start->altitude);
        if (end) {
            if (hasSpeed(*end)) desiredSpeed = static_cast<float>(end->speed);
            desiredHeading = static_cast<float>(at.courseTo(end->position));
            if (hasAltitude(*end)) {
                if (start && hasAltitude(*start)) {
                    const double leg = greatCircleDistance(start->position, end->position);
                    // m is the share of the leg still ahead, 1 at the start and 0 at the end. The
                    // clamp holds the start altitude while the aircraft is farther out than the
                    // start, and a leg of zero length takes the end altitude instead of dividing
                    // by zero.
                    const double m =
                        leg > 0.0 ? std::clamp(greatCircleDistance(at, end->position) / leg, 0.0, 1.0) : 0.0;
                    // With 4000 ft at the start, 8000 ft at the end and 15 of 20 nm to go, m is
                    // 0.75 and the target is 4000 + 4000 * 0.25 = 5000 ft.
                    desiredAltitude = static_cast<float>(start->altitude + (end->altitude - start->altitude) * (1.0 - m));
                } else {
                    desiredAltitude = static_cast<float>(end->altitude);
                }
            }
            // Keeps the direct course to the airport from overwriting the leg's heading below.
            steeredByPlan = true;
        }
    }
    if (const CAirport* destination = flightInfo->destinationAirport) {
        if (!steeredByPlan) desiredHeading = static_cast<float>(at.courseTo(destination->position()));
        const auto nm = static_cast<float>(greatCircleDistance(at, destination->position()) / kCruiseFeetPerNm);
        const auto* plane = dynamic_cast<const CAirplane*>(v);
        // The descent is judged by the aircraft's cruise speed, not by desiredSpeed, so a
        // waypoint's speed does not move the point where the goal ends.
        const auto knots = static_cast<float>((plane ? plane->getCruiseSpeed() : 0.0) / kCruiseFpsPerKnot);
        // The comparison is strict, so the goal goes on when the distance left exactly equals the
        // descent distance. There is no return here: the targets are still sent in the update that
        // succeeds.
        if (descentDistance(static_cast<float>(at.altitude), static_cast<float>(destination->elevation), knots, nm) > nm)
            status = kSucceeded;
    }
    CAirplaneControl* control = pilotstate::control(v);
    if (control) {
        control->holdHeading(desiredHeading);
        control->holdSpeed(desiredSpeed);
        control->holdAltitude(desiredAltitude);
    }
    if (keepAboveGround(v, 900)) {
        v->syncAfterMove();
        return;
    }
    if (!v->isPhysicsMode() || !control) return;
    const double ground = v->groundElevation();
    if (at.altitude - ground < 900.0) {
        // The climb target is relative to the aircraft's present altitude, so it rises with it
        // until 900 ft over the ground is reached. desiredAltitude is left alone, which lets the
        // planned altitude take over again by itself.
        control->holdAltitude(at.altitude + 1000.0);
        return;
    }
    if (ground + 1000.0 > desiredAltitude) control->holdAltitude(ground + 1000.0);
}

// Each value is read directly after its tag, and tags not listed here go to the base class.
int CPilotFlyTo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lvtn"): stream.readFloat(elevationTimer); return kHandled;
        case makeTag("dhed"): stream.readFloat(desiredHeading); return kHandled;
        case makeTag("dspd"): stream.readFloat(desiredSpeed); return kHandled;
        case makeTag("dalt"): stream.readFloat(desiredAltitude); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

// Each tag written here needs a case in handleTag that reads the same type, or the value would be
// passed to the base class on loading.
void CPilotFlyTo::writeBody(CStream& stream) {
    stream.writeTag("lvtn", "---- elevationTimer ----");
    stream.writeFloat(elevationTimer);
    stream.writeTag("dhed", "---- desiredHeading ----");
    stream.writeFloat(desiredHeading);
    stream.writeTag("dspd", "---- desiredSpeed ----");
    stream.writeFloat(desiredSpeed);
    stream.writeTag("dalt", "---- desiredAltitude ----");
    stream.writeFloat(desiredAltitude);
    CPilotGoal::writeBody(stream);
}

// ---- dead reckoning ----

CPilotDeadReckon::CPilotDeadReckon() { phase = 10; }

void CPilotDeadReckon::setup(CFlightInfo* info, int modeValue, double rangeFeet, float headingDegrees, float altitude,
                             float speed) {
    // The base setup has to come before the assignments, so that the caller's values are the ones
    // that stay.
    init(info);
    mode = modeValue;
    range = rangeFeet;
    desiredHeading = headingDegrees;
    desiredAltitude = altitude;
    desiredSpeed = speed;
    timeLeft = 0.0f;
    phase = 10;
}

void CPilotDeadReckon::update() {
    CVehicle* v = vehicle();
    if (!v) return;
    // Unlike the fly-to goal, desiredHeading is in degrees magnetic here, while the control takes
    // radians true.
    const double trueHeading = v->magneticToTrue(desiredHeading) / kCruiseDegreesPerRadian;
    const SPosition& at = v->position();
    // The new target is stored, not just sent, so it remains after the aircraft has climbed past
    // 500 ft.
    if (pilotstate::heightAboveGround(*v) < 500.0) desiredAltitude = static_cast<float>(at.altitude + 500.0);
    if (CAirplaneControl* control = pilotstate::control(v)) {
        control->holdHeading(trueHeading);
        control->holdSpeed(desiredSpeed);
        // More than 500 ft above the target the aircraft descends at a fixed 20 ft/s, which is
        // 1200 ft a minute; from exactly 500 ft on, the altitude hold takes over.
        if (desiredAltitude - at.altitude >= -500.0)
            control->holdAltitude(desiredAltitude);
        else
            control->holdVerticalRate(-20.0);
    }
    switch (phase) {
        case 10:
            // Wrapping the difference lets a track of 359 degrees count as 2 degrees off a heading
            // of 1. Modes other than range and time stay in this phase and keep holding their
            // targets.
            if (std::fabs(wrapPi(pilotstate::track(*v) - trueHeading)) * kCruiseDegreesPerRadian < 3.0) {
                if (mode == kEndByRange) {
                    // Distance counts from the end of the turn, so the ground covered while
                    // turning does not shorten the leg.
                    startPosition = at;
                    phase = 11;
                } else if (mode == kEndByTime) {
                    phase = 12;
                }
            }
            break;
        case 11:
            if (subtractPosition(at, startPosition).lengthSquared() >= range * range) phase = 13;
            break;
        case 12:
            timeLeft -= static_cast<float>(pilotstate::frameSeconds());
            if (timeLeft < 0.0f) phase = 13;
            break;
        // Success is reported one update after the range or time has run out.
        case 13: status = kSucceeded; break;
        default: break;
    }
}

const char* CPilotDeadReckon::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case 10: return "Turn toward dest";
        case 11: return "Range";
        case 12: return "Time";
        default: return CPilotGoal::phaseWord(phaseValue);
    }
}
