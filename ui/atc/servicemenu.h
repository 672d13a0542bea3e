// What the radar and information services share: the request window (a heading shown only
// while service names are on, notices that are always shown, then the numbered requests), the
// pilot's side of a chosen request, the en-route answers and hand-offs, and the look-ups of
// comm records and the plan's current waypoint.
#pragma once
#include <cstdint>
#include <vector>

#include "support/stringsb.h"

class CATCGoal;
class CATCSubscription;
class CAirport;
class CComm;
class CFPWaypoint;
class CFreq;

struct SServiceMenu {
    // Translated, "<<1>>" filled with the fill text; null for no heading.
    const char* heading = nullptr;
    StringSB fill;
    std::vector<const char*> notices;
    std::vector<const char*> requests;
};

// A menu whose heading names the subscription's site in its "<<1>>".
SServiceMenu siteMenu(const CATCSubscription& subscription, const char* heading);

// While a sub-goal runs, the window is its own: true when the sub-goal was asked instead.
bool subgoalOffersChoices(CATCGoal& goal);

// Opens the ATC window of the menu for the goal, unless one is shown already.
void openServiceWindow(CATCGoal* goal, const SServiceMenu& menu);

using PilotRequest = void (CATCSubscription::*)();

// Puts the chosen request on the air as the pilot's message: 1, or 0 for no request.
int transmitPilotRequest(CATCSubscription& subscription, PilotRequest say);

// The waypoint the subscriber's flight plan flies to, or null without one.
CFPWaypoint* currentPlanWaypoint(const CATCSubscription& subscription);

// The requests departure and the centre both answer: higher, lower, vectors to the current
// waypoint and a position report. The caller takes the request off the queue first.
bool isEnRouteRequest(std::uint32_t tag);
void answerEnRouteRequest(CATCGoal& goal, std::uint32_t tag);
// The heading to the current waypoint, when the plan has one.
void vectorToCurrentWaypoint(CATCGoal& goal);

// Hands the aircraft to the centre on the frequency, or, with none, ends the service and
// leaves the pilot to navigate; the goal's phase machine stops either way.
void handOffToCenter(CATCGoal& goal, const CFreq* center);

// The site's comm record with the service bit; false without a site or a record.
bool siteComm(const CATCSubscription& subscription, std::uint32_t bit, CComm& out);

// The first comm record of the airport with the service bit, or null.
const CComm* airportComm(const CAirport* airport, std::uint32_t bit);
