#include "ui/windows/planmanager.h"

#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/objweather.h"
#include "support/tag.h"
#include "ui/windows/environment.h"

namespace {
CUIPlanManager theManager;
// Set while a selection change is announced: a change asked for meanwhile does nothing.
bool announcing = false;

std::uint32_t indexOf(CFPWaypointList& list, CFPWaypoint* waypoint) { return waypoint ? list.findIndex(waypoint) : 0; }

// The waypoint a step (1 or -1) along the plan from the selected one, wrapping past either
// end; one no longer in the plan gives the end the step wraps to, and with none selected the
// plan's current waypoint (else that end) is the start.
CFPWaypoint* steppedWaypoint(CFlightPlan& plan, CFPWaypoint* selected, int step) {
    CFPWaypointList& list = plan.waypoints;
    const auto wrapped = [&] { return step > 0 ? list.first() : list.last(); };
    if (!selected) {
        CFPWaypoint* current = plan.getCurrentWaypoint();
        return current ? current : wrapped();
    }
    const std::uint32_t i = indexOf(list, selected);
    if (i && step > 0 && i < list.count()) return list.at(i + 1);
    if (i && step < 0 && i > 1) return list.at(i - 1);
    return wrapped();
}

}  // namespace

CUIPlanManager* uiPlanManager = &theManager;

CVehicle* CUIPlanManager::getUserVehicle() {
    return situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
}

CFlightPlan* CUIPlanManager::getFlightPlan() {
    CVehicle* user = getUserVehicle();
    if (!user) return nullptr;
    CFlightPlan* plan = attachFlightPlan(*user);
    if (!subscribed) {
        plan->subscribe(this);
        subscribed = 1;
    }
    return plan;
}

CFPWaypointList* CUIPlanManager::getWaypointList() {
    CFlightPlan* plan = getFlightPlan();
    return plan ? &plan->waypoints : nullptr;
}

int CUIPlanManager::getWaypointCount() {
    CFlightPlan* plan = getFlightPlan();
    return plan ? static_cast<int>(plan->waypoints.count()) : 0;
}

CFPWaypoint* CUIPlanManager::getSelectedPosition(SPosition& out) const {
    if (selected) {
        copyPosition(out, selected->position);
        return selected;
    }
    if (CVehicle* user = getUserVehicle()) copyPosition(out, user->position());
    return nullptr;
}

void CUIPlanManager::selectWaypoint(CFPWaypoint* waypoint) {
    if (announcing) return;
    announcing = true;
    broadcast(makeTag("will"), makeTag("wayp"), waypoint);
    selected = waypoint;
    selectedInPlan = heldByUserPlan(waypoint);
    if (waypoint) selectedPointWeather().subscribe(waypoint->position);
    broadcast(makeTag("done"), makeTag("wayp"), waypoint);
    announcing = false;
}

void CUIPlanManager::selectNextWaypoint() {
    if (CFlightPlan* plan = getFlightPlan()) selectWaypoint(steppedWaypoint(*plan, selected, 1));
}

void CUIPlanManager::selectPreviousWaypoint() {
    if (CFlightPlan* plan = getFlightPlan()) selectWaypoint(steppedWaypoint(*plan, selected, -1));
}

void CUIPlanManager::clearPlan() {
    CFlightPlan* plan = getFlightPlan();
    if (!plan) return;
    if (selected && indexOf(plan->waypoints, selected)) selectWaypoint(nullptr);
    plan->clear();
    plan->notifyChanged();
}

bool CUIPlanManager::heldByUserPlan(CFPWaypoint* waypoint) {
    CVehicle* user = getUserVehicle();
    CFlightPlan* plan = user ? vehicleFlightPlan(*user) : nullptr;
    return waypoint && plan && plan->waypoints.findIndex(waypoint) != 0;
}

void CUIPlanManager::forgetSelection() {
    if (announcing)
        selected = nullptr;  // the change under way ends on none
    else
        selectWaypoint(nullptr);
    selectedInPlan = 0;
}

void CUIPlanManager::notify(std::uint32_t event, std::uint32_t subject, void* datum) {
    // A selected plan waypoint the plan no longer holds is freed (or soon will be): the
    // windows hear of none before they hear of the plan.
    if (subject == makeTag("plan") && selected) {
        if (event == makeTag("gone") && selectedInPlan)
            forgetSelection();
        else if (event == makeTag("mckd") && heldByUserPlan(selected))
            selectedInPlan = 1;
        else if (event == makeTag("mckd") && selectedInPlan)
            forgetSelection();
    }
    broadcast(event, subject, datum);
    if (subject == makeTag("plan") && event == makeTag("gone")) subscribed = 0;
}
