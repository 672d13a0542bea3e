/*
 * Holds the steps that several service goals share. A goal fills an SServiceMenu and
 * openServiceWindow shows it; the chosen line comes back to the goal, which passes the matching
 * say method to transmitPilotRequest. For the controller's side, the en-route answers and the
 * centre hand-off compose a message on the goal's subscription and send it through the goal, so
 * they need a goal with a subscription attached.
 */
#include "ui/atc/servicemenu.h"

#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

// Keeps the heading as a bare pointer, so the text must outlive the menu; string literals do.
SServiceMenu siteMenu(const CATCSubscription& subscription, const char* heading) {
    SServiceMenu menu;
    menu.heading = heading;
    menu.fill = subscription.siteName();
    return menu;
}

bool subgoalOffersChoices(CATCGoal& goal) {
    if (!goal.subgoal) return false;
    goal.subgoal->offerChoices();
    return true;
}

void openServiceWindow(CATCGoal* goal, const SServiceMenu& menu) {
    // A window already open stays as it is, even if this menu differs.
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList headings;
    if (menu.heading && showServiceNames != 0) {
        StringSB heading(translateText(menu.heading));
        heading.fill(menu.fill);
        headings.append(new StringSB(heading));
    }
    // Notices join the heading list, not the requests, so they do not shift the numbers that come
    // back as choices.
    for (const char* notice : menu.notices) headings.append(new StringSB(translateText(notice)));
    StringList requests;
    for (const char* request : menu.requests) requests.append(new StringSB(translateText(request)));
    new CATCWindow(&headings, &requests, goal);
}

int transmitPilotRequest(CATCSubscription& subscription, PilotRequest say) {
    if (!say) return 0;
    // The order matters: begin sets up messageUnderConstruction, the say method fills it, and
    // transmit sends it.
    subscription.beginPilotMessageHere();
    (subscription.*say)();
    transmit(subscription.messageUnderConstruction);
    return 1;
}

CFPWaypoint* currentPlanWaypoint(const CATCSubscription& subscription) {
    const CFlightPlan* plan = subscription.flightPlan();
    return plan ? plan->getCurrentWaypoint() : nullptr;
}

// Keep these tags in step with the cases of answerEnRouteRequest. CGoalCenter drops a request from
// the queue before answering, so a tag accepted here without a case there would vanish unanswered.
bool isEnRouteRequest(std::uint32_t tag) {
    return tag == makeTag("hirr") || tag == makeTag("lowr") || tag == makeTag("nxwy") || tag == makeTag("rpps");
}

void answerEnRouteRequest(CATCGoal& goal, std::uint32_t tag) {
    CATCSubscription& s = *goal.subscription;
    switch (tag) {
        case makeTag("hirr"):
            s.answerClimbRequest();
            goal.transmitAndWait();
            break;
        case makeTag("lowr"):
            s.answerDescentRequest();
            goal.transmitAndWait();
            break;
        case makeTag("nxwy"): vectorToCurrentWaypoint(goal); break;
        case makeTag("rpps"):
            s.beginControllerMessageHere();
            s.sayRoger();
            goal.sendMessage();
            break;
        default: break;
    }
}

void vectorToCurrentWaypoint(CATCGoal& goal) {
    const CFPWaypoint* waypoint = currentPlanWaypoint(*goal.subscription);
    // Without a waypoint no message is begun and the request goes unanswered.
    if (!waypoint) return;
    goal.subscription->beginControllerMessageHere();
    goal.subscription->sayHeadingToPosition(waypoint->position);
    goal.transmitAndWait();
}

void handOffToCenter(CATCGoal& goal, const CFreq* center) {
    CATCSubscription& s = *goal.subscription;
    s.beginControllerMessageHere();
    if (center) {
        s.sayContactCenter(*center);
    } else {
        s.sayTerminated();
        s.sayResumeOwnNavigation();
    }
    s.sayGoodDay();
    // Leaves kFlying, so CGoalCenter does not repeat the hand-off next frame.
    goal.phase = CATCGoal::kPhaseNone;
    goal.transmitAndWait();
}

// Without a site the look-up is skipped and out is left untouched.
bool siteComm(const CATCSubscription& subscription, std::uint32_t bit, CComm& out) {
    return subscription.site && subscription.site->findComm(bit, out);
}

const CComm* airportComm(const CAirport* airport, std::uint32_t bit) {
    if (!airport) return nullptr;
    const CCommList& comms = airport->comms;
    // The list counts from 1. Null entries are skipped and the first match wins, so of two
    // approach records the earlier one is used.
    for (std::uint32_t i = 1; i <= comms.count(); ++i)
        if (const CComm* comm = comms.at(i); comm && (comm->flags & bit)) return comm;
    return nullptr;
}
