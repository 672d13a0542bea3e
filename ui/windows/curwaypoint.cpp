/*
 * Shows the plan manager's selection and turns the buttons into calls on that manager. The window
 * subscribes to the manager and redraws from its notices, so a button handler changes the
 * selection and leaves the text alone. A waypoint picked in a directory belongs to this window
 * while it is selected, which is why replacing it and closing the window both take care over the
 * manager's pointer.
 */
#include "ui/windows/curwaypoint.h"

#include <new>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/waypointdir.h"

CUICurWaypoint::CUICurWaypoint() : CZylWindow("curwpt.win") {
    if (uiPlanManager) uiPlanManager->subscribe(this);
    refresh();
}

CUICurWaypoint::~CUICurWaypoint() {
    // Unsubscribing comes first, so that clearing the selection below does not call back into a
    // window being destroyed.
    if (uiPlanManager) uiPlanManager->unsubscribe(this);
    // held_ is deleted after this body; the manager must let go of it before that.
    if (held_ && uiPlanManager && uiPlanManager->getSelectedWaypoint() == held_.get())
        uiPlanManager->selectWaypoint(nullptr);
}

void CUICurWaypoint::refresh() {
    CFlightPlan* plan = uiPlanManager ? uiPlanManager->getFlightPlan() : nullptr;
    CFPWaypoint* selected = uiPlanManager ? uiPlanManager->getSelectedWaypoint() : nullptr;
    const bool hasWaypoints = plan && plan->waypoints.count() > 0;
    // Positions count from 1 and 0 means not found, so a selected waypoint outside the plan gives
    // false.
    const bool inPlan = hasWaypoints && selected && plan->waypoints.findIndex(selected) != 0;
    StringSB text;
    if (selected) {
        text = dynamic_cast<CFPAirportWaypoint*>(selected) ? "<<1>> (<<2>>)" : "<<1>>";
        text.fill(selected->getName()).fill(selected->getIdentifier());
        if (!inPlan) text.appendText(translateText("  [not in flight plan]"));
    } else {
        text = translateText("no waypoint selected");
        if (!hasWaypoints) text.appendText("  [no flight plan available]");
    }
    setChildText(makeTag("name"), text.text());
    enableChild(makeTag("next"), hasWaypoints);
    enableChild(makeTag("prev"), hasWaypoints);
    setChildText(makeTag("next"), translateText(inPlan ? "Next Waypoint" : "First Waypoint"));
    setChildText(makeTag("prev"), translateText(inPlan ? "Previous Waypoint" : "Last Waypoint"));
}

void CUICurWaypoint::openDirectory() {
    // The choice comes back later through notify() as 'wsel' with 'selw'.
    if (auto* directory = new (std::nothrow) CUIWaypointDirectory) directory->subscribe(this);
}

int CUICurWaypoint::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this || !isOrContains(source) || !uiPlanManager) return 1;
    if (source->id == makeTag("next"))
        uiPlanManager->selectNextWaypoint();
    else if (source->id == makeTag("prev"))
        uiPlanManager->selectPreviousWaypoint();
    else if (source->id == makeTag("slct"))
        openDirectory();
    return 1;
}

void CUICurWaypoint::notify(std::uint32_t first, std::uint32_t second, void* data) {
    if (second == makeTag("plan") && (first == makeTag("gone") || first == makeTag("mckd"))) {
        refresh();
    } else if (first == makeTag("done") && second == makeTag("wayp")) {
        // The held waypoint goes once the selection moved on from it.
        if (held_ && uiPlanManager && uiPlanManager->getSelectedWaypoint() != held_.get()) held_.reset();
        refresh();
    } else if (first == makeTag("wsel") && second == makeTag("selw") && data && uiPlanManager) {
        auto* directory = static_cast<CUIWaypointDirectory*>(data);
        // The waypoint returned is owned here from now on; null means nothing was chosen.
        std::unique_ptr<CFPWaypoint> chosen(directory->getSelectedWaypoint(true));
        if (!chosen) return;
        // Keeps the old waypoint alive during the switch, as the manager still has it selected
        // until selectWaypoint() is through.
        std::unique_ptr<CFPWaypoint> previous = std::move(held_);
        held_ = std::move(chosen);
        uiPlanManager->selectWaypoint(held_.get());
        if (uiPlanManager->getSelectedWaypoint() != held_.get()) held_.reset();  // the manager was busy
        if (previous && uiPlanManager->getSelectedWaypoint() == previous.get()) previous.release();
    }
}
