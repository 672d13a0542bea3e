/*
 * Turns the current and next waypoints of the owner's flight plan into the active leg of a GPS
 * radio. poll() lets the base radio run first and then calls update(), which returns early while a
 * held leg still matches an unchanged plan.
 */
#include "core/radio/virtualgps.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CVirtualGPS::classRecord("CVirtualGPS", makeTag("vgps"), nullptr, &CGPSRadio::classRecord, 0);

CVirtualGPS::CVirtualGPS(CVehicle* owner) : CGPSRadio(owner, makeTag("vgps")) {}

void CVirtualGPS::classSignature(char (&out)[5]) const { std::memcpy(out, "vgps", 5); }

void CVirtualGPS::addHelpLines(StringList& lines) const {
    lines.append(new StringSB("CVirtualGPS"));
    CGPSRadio::addHelpLines(lines);
}

CVirtualGPS* CVirtualGPS::clone() const {
    auto* copy = new CVirtualGPS(ownerVehicle());
    copy->copyFrom(*this);
    return copy;
}

void CVirtualGPS::poll(float& elapsed) {
    CGPSRadio::poll(elapsed);
    update();
}

// With the waypoint at 2,000 ft, a planned 1,500 gives 3,000 and a planned 5,000 stays 5,000.
double CVirtualGPS::legEndAltitude(const CFPWaypoint& waypoint) {
    const double above = waypoint.position.altitude + 1000.0;
    return waypoint.altitude >= above ? waypoint.altitude : above;
}

void CVirtualGPS::update() {
    const bool hadLeg = heldLeg() != nullptr;
    const bool changed = planChanged();
    if (hadLeg && !changed) return;
    CFlightPlan* plan = ownerFlightPlan();
    if (plan) {
        // A plan is started here only if it has changed and no leg was held. One that loses its
        // current waypoint under a held leg merely has that leg dropped, and later polls see no
        // change, so they do not start it either.
        if (!hadLeg && changed && !plan->getCurrentWaypoint()) {
            plan->activate(false);
            planChanged();  // our own step is no change to follow
        }
        const CFPWaypoint* current = plan->getCurrentWaypoint();
        const CFPWaypoint* ahead = plan->getNextWaypoint();
        if (current && ahead) {
            SPosition from = current->position;
            SPosition to = ahead->position;
            from.altitude = legEndAltitude(*current);
            to.altitude = legEndAltitude(*ahead);
            clearActiveLegPath();
            setActiveLeg(std::unique_ptr<CSegment>(new (std::nothrow) CSegment(from, to)));
            return;
        }
    }
    clearActiveLegPath();
}
