#include "ui/atc/servicemenu.h"

#include "core/navdb/comm.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "support/translate.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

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
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList headings;
    if (menu.heading && showServiceNamesOn()) {
        StringSB heading(translateText(menu.heading));
        heading.fill(menu.fill);
        headings.append(new StringSB(heading));
    }
    for (const char* notice : menu.notices) headings.append(new StringSB(translateText(notice)));
    StringList requests;
    for (const char* request : menu.requests) requests.append(new StringSB(translateText(request)));
    new CATCWindow(&headings, &requests, goal);
}

int transmitPilotRequest(CATCSubscription& subscription, PilotRequest say) {
    if (!say) return 0;
    subscription.beginPilotMessageHere();
    (subscription.*say)();
    transmit(subscription.messageUnderConstruction);
    return 1;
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
    goal.phase = CATCGoal::kPhaseNone;
    goal.transmitAndWait();
}

const CComm* airportComm(const CAirport* airport, std::uint32_t bit) {
    if (!airport) return nullptr;
    const CCommList& comms = airport->comms;
    for (std::uint32_t i = 1; i <= comms.count(); ++i)
        if (const CComm* comm = comms.at(i); comm && (comm->flags & bit)) return comm;
    return nullptr;
}
