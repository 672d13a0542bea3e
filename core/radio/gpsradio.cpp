/*
 * Gives GPS receivers an active leg and a view of the flight plan of the vehicle that carries
 * them. The leg is owned here and copied deeply, while the plan is looked up through the owner at
 * each call and never kept. Steering code should read the leg through activeLeg(), which hides it
 * while the power is off.
 */
#include "core/radio/gpsradio.h"

#include <cstring>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/flightplan.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CGPSRadio::classRecord("CGPSRadio", makeTag("gpsR"), nullptr, &CRadio::classRecord, 0);

CGPSRadio::CGPSRadio(CVehicle* owner, std::uint32_t classTag) : CRadio(owner, classTag) { kindBits_ = radiokind::kGPS; }

CGPSRadio::~CGPSRadio() = default;

void CGPSRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "gpsR", 5); }

void CGPSRadio::addHelpLines(StringList& lines) const {
    lines.append(new StringSB("CGPSRadio"));
    CRadio::addHelpLines(lines);
}

CGPSRadio* CGPSRadio::clone() const {
    // The copy belongs to the same vehicle as the original, and copyFrom() then brings over the
    // radio state and the leg.
    auto* copy = new CGPSRadio(ownerVehicle(), makeTag("gpsR"));
    copy->copyFrom(*this);
    return copy;
}

const CSegment* CGPSRadio::activeLeg() const { return isPowerOn() ? leg_.get() : nullptr; }

void CGPSRadio::copyFrom(const CGPSRadio& other) {
    if (&other == this) return;
    assign(other);
    // Set again after the base's assignment, so the kind stays GPS whatever that copied.
    kindBits_ = radiokind::kGPS;
    if (!other.leg_) return;
    // The whole path, course word included, which the segment's own copy leaves out.
    auto leg = std::make_unique<CSegment>();
    leg->copy(*other.leg_);
    leg->userWord = other.leg_->userWord;
    leg_ = std::move(leg);
}

double CGPSRadio::legTrueCourse() const {
    const CSegment* leg = activeLeg();
    // The leg's heading is in radians and may be negative: minus a quarter turn becomes 270. A
    // result of 0 can also mean no leg, so callers who care must check activeLeg().
    return leg ? wrap360(leg->polar.heading * DEGREES_PER_RADIAN) : 0.0;
}

CFlightPlan* CGPSRadio::ownerFlightPlan() const {
    const CVehicle* vehicle = ownerVehicle();
    return vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
}

namespace {
std::string gpsWaypointName(const CFPWaypoint* waypoint) {
    return waypoint ? std::string(waypoint->getName().text()) : std::string();
}
}  // namespace

std::string CGPSRadio::planWaypointName() const {
    const CFlightPlan* plan = ownerFlightPlan();
    return plan ? gpsWaypointName(plan->getNextWaypoint()) : std::string();
}

std::string CGPSRadio::currentWaypointName() const {
    const CFlightPlan* plan = ownerFlightPlan();
    return plan ? gpsWaypointName(plan->getCurrentWaypoint()) : std::string();
}

std::string CGPSRadio::waypointAfterNextName() const {
    const CFlightPlan* plan = ownerFlightPlan();
    return plan ? gpsWaypointName(plan->getWaypointAfterNext()) : std::string();
}

bool CGPSRadio::planChanged() {
    const CFlightPlan* plan = ownerFlightPlan();
    // The mark starts at -1, so a plan whose counter is 0 already counts as changed at the first
    // call. Looking uses the change up: a second caller on the same radio will not see it.
    if (!plan || plan->changeCount == planChangeMark) return false;
    planChangeMark = plan->changeCount;
    return true;
}
