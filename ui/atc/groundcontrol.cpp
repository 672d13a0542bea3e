/*
 * Runs a ground controller's side of the radio talk with one subscriber as a phase machine. Each
 * update first ends the service for an aircraft that has climbed away, then answers at most one
 * queued pilot request, then moves the phase on if the controller's queue is empty. Answers
 * compose a message in the subscription and leave it to a transmit sub-goal, so the phase to
 * resume has to be set before transmitAndWait. The runway claimed for a departure is released in
 * the goodbye phase. A menu choice becomes a pilot transmission.
 */
#include "ui/atc/groundcontrol.h"

#include <cmath>
#include <cstdio>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/navdb/segment.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr double kGroundFeetPerSecondPerKnot = 1.689;
constexpr double kLinedUpSlowerThanKnots = 8.0;
// Above this ground no longer serves the aircraft.
constexpr double kGroundServiceCeilingFeet = 100.0;

struct SGroundRequest {
    const char* text;
    void (CATCSubscription::*say)();
};
// Row order is shared with the window: choice n runs row n - 1, so 2 asks for the terminal. The
// menu and the accepted range both follow from this table.
constexpr SGroundRequest kGroundRequests[] = {
    {"Request taxi to runway", &CATCSubscription::sayRequestTaxiToRunway},
    {"Request taxi to terminal", &CATCSubscription::sayRequestTaxiToRamp},
    {"Radio check", &CATCSubscription::sayRequestRadioCheck},
    {"Altimeter setting", &CATCSubscription::sayRequestAltimeter},
};
constexpr int kGroundRequestCount = static_cast<int>(sizeof kGroundRequests / sizeof kGroundRequests[0]);

}  // namespace

CGoalGroundControl::CGoalGroundControl(CATCSubscription* attached) { CGoalGroundControl::reset(attached); }

// The base reset has to come first, since it supplies the subscription tested below, which may be
// null.
void CGoalGroundControl::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    phase = kIdle;
    pathExists = 0;
    arrowPainter = nullptr;
    chooseVoice(0, CComm::kGround);
    if (subscription) subscription->useAbbreviatedCallsign = 0;
    showedMessage = 0;
    taxiDestination = SPosition{};
}

void CGoalGroundControl::classTag(char* text) const { std::snprintf(text, 5, "%s", "gndc"); }

StringSB CGoalGroundControl::goalName() const { return StringSB("Ground Control"); }

const char* CGoalGroundControl::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kIdle: return "none";
        case kTaxiToRunway: return "taxi to runway";
        case kHoldPosition: return "hold position";
        case kTaxiToParking: return "taxi to parking";
        case kLandedHandoff: return "landed handoff";
        case kTakeoffHandoff: return "takeoff handoff";
        case kGoodDay: return "goodday";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

// Placeholders are filled in call order: with depth 1 and runway 27 active, the line reads "(1:
// Ground Control,taxi to runway 27) ". The fourth placeholder exists in one phase, so its fill
// sits under the same test.
void CGoalGroundControl::describe(StringList& list, int depth) const {
    const StringSB name = goalName();
    StringSB line(phase == kTaxiToRunway ? "(<<1>>: <<2>>,<<3>> <<4>>) " : "(<<1>>: <<2>>,<<3>>) ");
    line.fillInt(depth).fillText(name.text()).fillText(phaseWord(phase));
    if (phase == kTaxiToRunway) {
        const CATCSite* site = subscription ? subscription->site : nullptr;
        line.fillText(site && site->activeEnd ? site->activeEnd->id.text() : "");
    }
    list.append(new StringSB(line));
    if (!namesOwnPhase(phase)) list.append(new StringSB(""));
    if (subgoal) subgoal->describe(list, depth + 1);
}

// Relies on the phase values running without a gap from kIdle to kGoodDay; a new phase placed
// after kGoodDay needs a wider range.
bool CGoalGroundControl::namesOwnPhase(int phaseValue) const { return phaseValue >= kIdle && phaseValue <= kGoodDay; }

// With a runway 4000 ft long and 100 ft wide, the aircraft must be between 50 ft before the active
// end and 2000 ft past it, and less than 50 ft from the centreline. At 40 ft before, 30 ft aside
// and 7.5 kt it qualifies; at 2010 ft along it does not.
bool CGoalGroundControl::linedUpToDepart() const {
    const CATCSite* site = subscription->site;
    if (!site || !site->activeRunway || !site->activeEnd || !subscription->subscriber) return false;
    const CRunway& runway = *site->activeRunway;
    const SPosition& at = subscription->subscriber->position();
    const double along = runway.distanceFromEnd(at, *site->activeEnd);
    const double beside = std::fabs(runway.lateralOffsetFromEnd(at, *site->activeEnd));
    return along > -50.0 && along < runway.length * 0.5 && beside < runway.width * 0.5 &&
           subscription->subscriberSpeed() < kLinedUpSlowerThanKnots * kGroundFeetPerSecondPerKnot;
}

// Expects the runway to be claimed already, as both callers do. The phase goes in before
// transmitAndWait, which saves it and switches to the transmit phase; taxiing resumes from the
// saved value after the readback.
void CGoalGroundControl::clearToRunway() {
    subscription->beginControllerMessageHere();
    subscription->sayTaxiToRunway();
    phase = kTaxiToRunway;
    transmitAndWait();
    pathExists = subscription->routeToRunway() ? 1 : 0;
    arrowPainter = subscription->airportObject();
}

void CGoalGroundControl::answerTaxiToRunway() {
    // The claim comes before the lined-up check, so an aircraft already on the runway holds it too
    // until the goodbye.
    if (!subscription->claimRunway(subscription->subscriber)) {
        subscription->beginControllerMessageHere();
        subscription->sayHoldPosition();
        phase = kHoldPosition;
        transmitAndWait();
        return;
    }
    // Already lined up on the runway: nothing to taxi, the tower takes it from here.
    if (linedUpToDepart()) {
        // Silent here: update goes on to stepPhase, which can compose the handoff in the same
        // frame.
        phase = kTakeoffHandoff;
        return;
    }
    clearToRunway();
}

void CGoalGroundControl::answerTaxiToTerminal() {
    // Fills taxiDestination with the chosen node; stepPhase later measures arrival against it.
    // Without a route there is no arrival to watch for, so the service goes straight to the landed
    // handoff.
    pathExists = subscription->routeToNearestNode(taxiDestination) ? 1 : 0;
    arrowPainter = subscription->airportObject();
    subscription->beginControllerMessageHere();
    if (pathExists) {
        subscription->sayTaxiToParking();
        phase = kTaxiToParking;
    } else {
        subscription->sayTaxiClearance();
        phase = kLandedHandoff;
    }
    transmitAndWait();
}

void CGoalGroundControl::layArrows(bool hintForUserOnly) {
    // The airport object is the situation's: once it has left the situation it may be gone, so
    // the arrows go to the one the situation holds now, if any.
    if (arrowPainter) arrowPainter = subscription->airportObject();
    // An AI-flown aircraft gets neither arrows nor the hint, because this return comes before
    // both.
    if (!pathExists || !arrowPainter || subscription->subscriberIsAIFlown()) return;
    const CSegmentManager* path = subscription->taxiPath;
    for (std::uint32_t i = 1; path && i <= path->count(); ++i) {
        const CSegment* segment = path->at(i);
        arrowPainter->addArrow(segment->nearEnd, segment->farEnd);
    }
    if (showedMessage || (hintForUserOnly && !subscription->subscriberIsUser())) return;
    postFlightEvent(translateText("Follow the arrows on the pavement."), 2, subscription->subscriber, 0, 5);
    showedMessage = 1;
}

bool CGoalGroundControl::findSiteComm(std::uint32_t bit, CComm& out) const {
    return subscription->site && subscription->site->findComm(bit, out);
}

// A base phase such as transmit falls to the default case, so no step is taken here while a
// transmission is at work.
void CGoalGroundControl::stepPhase() {
    CComm comm;
    switch (phase) {
        case kTaxiToRunway:
            layArrows(true);
            if (subscription->isNearRunwayStart()) phase = kTakeoffHandoff;
            break;
        case kHoldPosition:
            // The claim is retried on each step; the first success gives the clearance without a
            // new request.
            if (subscription->claimRunway(subscription->subscriber)) clearToRunway();
            break;
        case kTaxiToParking:
            layArrows(false);
            if (subscription->isNear(taxiDestination) && findSiteComm(CComm::kTower, comm)) phase = kLandedHandoff;
            break;
        case kLandedHandoff:
            subscription->beginControllerMessageHere();
            // Set before either branch: transmitAndWait saves it for later, while sendMessage
            // leaves it as the current phase.
            phase = kGoodDay;
            if (findSiteComm(CComm::kClearance, comm) && !subscription->subscriberIsAIFlown()) {
                subscription->sayContactClearance(comm.frequencies[0]);
                transmitAndWait();
            } else {
                subscription->sayTerminated();
                sendMessage();
            }
            break;
        case kTakeoffHandoff:
            subscription->beginControllerMessageHere();
            phase = kGoodDay;
            if (findSiteComm(CComm::kTower, comm)) {
                subscription->sayContactTower(comm.frequencies[0]);
                transmitAndWait();
            } else {
                subscription->sayTerminated();
                sendMessage();
            }
            break;
        case kGoodDay:
            subscription->freeRunway(subscription->subscriber);
            subscription->beginControllerMessageHere();
            subscription->sayGoodDay();
            sendMessage();
            phase = kIdle;
            break;
        default:
            break;
    }
}

void CGoalGroundControl::update() {
    CATCGoal::update();
    if (!subscription || status != kRunning) return;
    // Idle is left out and also set below, so the ending is said once even if the aircraft stays
    // high. Exactly 100 ft is still served.
    if (!subgoal && phase != kIdle && subscription->subscriberHeightAboveGround() > kGroundServiceCeilingFeet) {
        subscription->beginControllerMessageHere();
        subscription->sayTerminated();
        phase = kIdle;
        transmitAndWait();
        return;  // one message a frame: a request waits for the next
    }
    // Each answer saves what the service was doing: a request that finds no room for that
    // waits until a readback frees some.
    const std::uint32_t tag = count < CGoalStack::kCapacity ? pilotRequestTag() : 0;
    // Zero means no request or no room on the stack; both leave the queue untouched.
    switch (tag) {
        case 0: break;
        case makeTag("rxir"):
            // Removed before answering, or the next update would answer the same request again.
            dropOldestPilotMessage();
            answerTaxiToRunway();
            break;
        case makeTag("rxtt"):
            dropOldestPilotMessage();
            answerTaxiToTerminal();
            break;
        default:
            // A running sub-goal may be waiting for it.
            if (!subgoal) dropOldestPilotMessage();
            break;
    }
    if (subscription->controllerQueue.isEmpty()) stepPhase();
}

void CGoalGroundControl::offerChoices() {
    if (subgoal) {
        subgoal->offerChoices();
        return;
    }
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList headings;
    StringList requests;
    if (showServiceNames != 0) {
        StringSB heading(translateText("<<1>> Ground Control"));
        const StringSB site = subscription ? subscription->siteName() : StringSB();
        heading.fillText(site.text());
        headings.append(new StringSB(heading));
    }
    for (const SGroundRequest& request : kGroundRequests) requests.append(new StringSB(translateText(request.text)));
    new CATCWindow(&headings, &requests, this);
}

// Returns 1 when the choice was taken and 0 when it was refused. -1 is accepted before the
// frequency is checked, so it works while someone else is talking.
int CGoalGroundControl::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    if (choice < 1 || choice > kGroundRequestCount) return 0;
    subscription->beginPilotMessageHere();
    (subscription->*kGroundRequests[choice - 1].say)();
    transmit(subscription->messageUnderConstruction);
    return 1;
}

int CGoalGroundControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pthE"): stream.readInt(pathExists); return kHandled;
        case makeTag("txDs"): stream.readVectorFlag(taxiDestination); return kHandled;
        case makeTag("shwd"): stream.readInt(showedMessage); return kHandled;
        default: return CATCGoal::handleTag(tagText, stream);
    }
}

// Each tag here needs a matching case in handleTag that reads the same type.
void CGoalGroundControl::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("pthE", "---- pathExists ----");
    stream.writeInt(pathExists);
    stream.writeTag("txDs", "---- taxiDestination ----");
    stream.writeVectorFlag(taxiDestination);
    stream.writeTag("shwd", "---- showedMessage ----");
    stream.writeInt(showedMessage);
}
