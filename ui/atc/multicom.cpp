/*
 * Runs two radio services that work without a local controller. CGoalMulticom offers a fixed list
 * of position reports, transmits the chosen one, and in update turns queued runway reports into
 * claims and releases of the active runway. CGoalCenter follows an aircraft along its flight plan:
 * in a frame it answers a queued request, or else looks for one reason to speak, in the order
 * descent, sector, course, new waypoint. A hand-off leaves the phase at kPhaseNone, which stops
 * those checks until reset sets kFlying again. Both goals work on the subscription that reset
 * attaches.
 */
#include "ui/atc/multicom.h"

#include <cstdio>

#include "core/flight/airplane.h"
#include "core/math/units_distance.h"
#include "core/navdb/centerdb.h"
#include "core/navdb/comm.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/navdata.h"
#include "core/navdb/segment.h"
#include "core/object/eventmsg.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/servicemenu.h"

namespace {

constexpr double kApproachHandoffMiles = 145.0;
constexpr double kTowerHandoffMiles = 15.0;
// Knots, standing in for the cruise speed in the descent estimate when the subscriber is not a
// CAirplane.
constexpr float kNonAirplaneSpeed = 100.0f;

struct SMulticomReport {
    const char* text;
    PilotRequest say;
};
// The order fixes the numbering: the window lists these texts from 1 up and receiveMessage uses
// the choice less one as the index, so choice 4 transmits sayReportTakingRunway.
constexpr SMulticomReport kMulticomReports[] = {
    {"Report entering downwind", &CATCSubscription::sayReportDownwind},
    {"Report entering base", &CATCSubscription::sayReportBase},
    {"Report entering final", &CATCSubscription::sayReportFinal},
    {"Report taking the runway", &CATCSubscription::sayReportTakingRunway},
    {"Report departed active runway", &CATCSubscription::sayReportRunwayVacated},
    {"Report departing the area", &CATCSubscription::sayReportDepartingArea},
    {"Report your position", &CATCSubscription::sayPositionReport},
};
constexpr int kMulticomReportCount = static_cast<int>(sizeof kMulticomReports / sizeof kMulticomReports[0]);

}  // namespace

// ---- multicom ----

void CGoalMulticom::classTag(char* text) const { std::snprintf(text, 5, "%s", "mult"); }
StringSB CGoalMulticom::goalName() const { return StringSB("Multicom"); }

void CGoalMulticom::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    SServiceMenu menu = siteMenu(*subscription, "<<1>> Multicom");
    for (const SMulticomReport& report : kMulticomReports) menu.requests.push_back(report.text);
    openServiceWindow(this, menu);
}

// Returns 1 for an accepted choice and 0 for a refused one. A choice of -1 is accepted before the
// other tests, so it passes even without a subscription or on a busy frequency.
int CGoalMulticom::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    if (choice < 1 || choice > kMulticomReportCount) return 0;
    return transmitPilotRequest(*subscription, kMulticomReports[choice - 1].say);
}

void CGoalMulticom::update() {
    CATCGoal::update();
    if (!subscription || status != kRunning) return;
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return;
    // Only these three tags touch the runway; another report, such as "trfn", leaves its holder as
    // it was.
    if (tag == makeTag("take"))
        subscription->claimRunway(subscription->subscriber);
    else if (tag == makeTag("dpta") || tag == makeTag("drtr"))
        subscription->freeRunway(subscription->subscriber);
    // Dropped whatever the tag was, since a report left in the queue would be read again next
    // frame.
    dropOldestPilotMessage();
}

// ---- centre ----

CGoalCenter::CGoalCenter(CATCSubscription* attached) { CGoalCenter::reset(attached); }

CGoalCenter::~CGoalCenter() { releaseDestination(); }

// Gives back the counted reference that reset's look-up or a caller stored. Clearing the pointer
// makes a second call harmless, as when the destructor follows reset(nullptr).
void CGoalCenter::releaseDestination() {
    if (destinationAirport) destinationAirport->release();
    destinationAirport = nullptr;
}

void CGoalCenter::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    chooseVoice(0, CComm::kCenter);
    phase = kFlying;
    courseCheckTimer = kCourseCheckSeconds;
    // Comes before the early returns below, so that a reset without a subscription or plan does
    // not keep the previous destination.
    releaseDestination();
    currentWaypointName = StringSB();
    if (!subscription) return;
    subscription->useAbbreviatedCallsign = 0;
    const CFlightPlan* plan = subscription->flightPlan();
    if (!plan) return;
    // A user waypoint has no key and names no airport.
    if (const CFPWaypoint* last = plan->getLastWaypoint(); last && last->databaseKey.length() > 0 && gDBCache)
        destinationAirport = gDBCache->findAirportByKey(last->databaseKey, 1);
    // Recording the name now keeps checkNewWaypoint silent about the waypoint already being flown
    // to; the first vector comes when the name changes.
    if (const CFPWaypoint* current = plan->getCurrentWaypoint()) currentWaypointName = current->getName();
}

// Writes four letters and the terminating null, so the buffer needs room for five characters.
void CGoalCenter::classTag(char* text) const { std::snprintf(text, 5, "%s", "cntr"); }
StringSB CGoalCenter::goalName() const { return StringSB("Center"); }

const char* CGoalCenter::phaseWord(int phaseValue) const {
    return phaseValue == kFlying ? "Flying" : CATCGoal::phaseWord(phaseValue);
}

void CGoalCenter::offerChoices() {
    if (subgoalOffersChoices(*this) || !subscription) return;
    const CComm* record = subscription->commRecord;
    SServiceMenu menu;
    menu.heading = record && record->name.length() > 0 ? record->name.text() : "Center";
    // The order of the requests must match the case numbers in receiveMessage, which refuses
    // choices under the same condition that shows the notice here.
    if (currentPlanWaypoint(*subscription))
        menu.requests = {"Request higher altitude", "Request lower altitude", "Request vectors to waypoint"};
    else
        menu.notices = {"(A flight plan with at least two waypoints is required to use Center.)"};
    openServiceWindow(this, menu);
}

int CGoalCenter::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    if (!currentPlanWaypoint(*subscription)) return 0;
    // Stays null for a number outside 1 to 3, which transmitPilotRequest turns into a 0.
    PilotRequest say = nullptr;
    switch (choice) {
        case 1: say = &CATCSubscription::sayRequestHigher; break;
        case 2: say = &CATCSubscription::sayRequestLower; break;
        case 3: say = &CATCSubscription::sayRequestVectorToWaypoint; break;
        default: break;
    }
    return transmitPilotRequest(*subscription, say);
}

// True when an en-route request was answered, which ends the frame's work in update. Other
// requests are discarded, except while a sub-goal runs: then they stay queued for it.
bool CGoalCenter::answerRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return false;
    if (!isEnRouteRequest(tag)) {
        if (!subgoal) dropOldestPilotMessage();
        return false;
    }
    dropOldestPilotMessage();
    answerEnRouteRequest(*this, tag);
    return true;
}

// Picks the next service by distance in nautical miles. At 16.6 an airport with approach gives a
// hand-off to approach; with a tower alone the service is terminated, because 16.6 is not below
// 15; at 12 the same airport gives a hand-off to the tower.
void CGoalCenter::handOffArrival(double miles) {
    CATCSubscription& s = *subscription;
    s.beginControllerMessageHere();
    const CComm* approach = airportComm(destinationAirport, CComm::kApproach);
    const CComm* tower = airportComm(destinationAirport, CComm::kTower);
    if (approach && miles < kApproachHandoffMiles) {
        s.sayContactApproach(approach->frequencies[0]);
    } else if (!tower || miles >= kTowerHandoffMiles) {
        s.sayTerminated();
        s.sayResumeOwnNavigation();
    } else {
        s.sayContactTower(tower->frequencies[0]);
    }
    s.sayGoodDay();
    phase = kPhaseNone;
    transmitAndWait();
}

bool CGoalCenter::checkTopOfDescent() {
    if (!destinationAirport || !subscription->subscriber) return false;
    const CVehicle& vehicle = *subscription->subscriber;
    const auto* plane = dynamic_cast<const CAirplane*>(&vehicle);
    const float speed = plane ? static_cast<float>(plane->getCruiseSpeed()) : kNonAirplaneSpeed;
    const double miles = greatCircleDistance(destinationAirport->position(), vehicle.position()) * NM_PER_FOOT;
    const float needed = descentDistance(static_cast<float>(vehicle.position().altitude),
                                         static_cast<float>(destinationAirport->elevation), speed,
                                         static_cast<float>(miles));
    // Speaks once the descent needs more distance than is left. From 10,000 ft above the field at
    // 100 kt it needs about 16.67 nm, so 16.8 nm out is too early and 16.6 nm hands off.
    if (needed <= miles) return false;
    handOffArrival(miles);
    return true;
}

bool CGoalCenter::checkSector() {
    CATCSubscription& s = *subscription;
    if (!s.subscriber) return false;
    CFreq frequency;
    char name[64] = {};
    const bool found = findAirTrafficCenter(s.subscriber->position(), frequency, name);
    // Matching the tuned frequency means the aircraft is still with its own centre. With no centre
    // found, the null passed below ends the service instead.
    if (found && frequency == s.tunedFrequency) return false;
    handOffToCenter(*this, found ? &frequency : nullptr);
    return true;
}

// The timer runs down only in frames that get this far, so pending messages and earlier checks
// hold it up.
bool CGoalCenter::checkCourse() {
    courseCheckTimer -= subscription->frameSeconds();
    if (courseCheckTimer >= 0.0f) return false;
    // Restarted before the plan is examined, so a check that finds no leg or no deviation also
    // waits the full interval.
    courseCheckTimer = kCourseCheckSeconds;
    const CFlightPlan* plan = subscription->flightPlan();
    CVehicle* vehicle = subscription->subscriber;
    if (!plan || !vehicle) return false;
    // The leg flown: from the waypoint before the current one to the current one.
    const int index = plan->getCurrentIndex();
    const CFPWaypoint* to = plan->getCurrentWaypoint();
    // Waypoints count from 1, so the first one has no leg leading to it and is not checked.
    const CFPWaypoint* from = index > 1 ? plan->waypoints.at(static_cast<std::uint32_t>(index - 1)) : nullptr;
    if (!from || !to) return false;
    const CSegment leg(from->position, to->position);
    const double off = leg.absCrossTrackDistance(vehicle->position());
    if (off <= kOffCourseFeet) return false;
    subscription->beginControllerMessageHere();
    subscription->sayOffCourse(static_cast<float>(off));
    transmitAndWait();
    return true;
}

// Compares names, not positions or indices: moving on to a waypoint of the same name gives no
// vector.
bool CGoalCenter::checkNewWaypoint() {
    const CFPWaypoint* waypoint = currentPlanWaypoint(*subscription);
    if (!waypoint) return false;
    const StringSB name = waypoint->getName();
    if (name == currentWaypointName) return false;
    subscription->beginControllerMessageHere();
    subscription->sayHeadingToPosition(waypoint->position);
    transmitAndWait();
    currentWaypointName = name;
    return true;
}

void CGoalCenter::update() {
    // Stands before the base update, so without a current waypoint the goal is idle and requests
    // stay in the queue.
    if (!subscription || !currentPlanWaypoint(*subscription)) return;
    // Moves the centre's comm record along with the aircraft.
    if (subscription->commRecord && subscription->subscriber)
        subscription->commRecord->position = subscription->subscriber->position();
    CATCGoal::update();
    if (status != kRunning || count >= kCapacity) return;
    if (answerRequest()) return;
    if (subgoal || !subscription->controllerQueue.isEmpty() || phase != kFlying) return;
    // Each check returns true after starting a message, and the short circuit then skips the rest,
    // so a frame starts at most one. The two hand-offs come first because they end the service.
    if (checkTopOfDescent() || checkSector() || checkCourse()) return;
    checkNewWaypoint();
}
