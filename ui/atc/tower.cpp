/*
 * Runs a control tower as a goal that is updated frame by frame, taking an airplane through
 * takeoff, landing and the handoffs to other services. A menu choice is only sent as a pilot
 * message; the tower acts when it finds a request's tag among the pilot's messages. Each update
 * first lets the flight-following base run, then reads the result of a finished landing, answers
 * at most one request, and otherwise reminds about the squawk code and advances the phase.
 * Instructions that need a readback save the current phase on a small stack, so the phase to
 * resume must be set before transmitting. The subscription carries the state shared with the
 * landing goals, above all returnValue and the claim on the runway.
 */
#include "ui/atc/tower.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"


namespace {

constexpr double kMenuGroundFeet = 100.0;
constexpr double kSquawkNagFeet = 500.0;
constexpr double kDepartedFeet = 1000.0;
constexpr double kTaxiSpeed = 15.0;  // ft/s
// tan 20 degrees: farther off the final approach course is no approach.
constexpr double kApproachCourseRatio = 0.3639;
constexpr double kShortestFinal = 1.0;  // nm

// Pairs a menu line with the call that composes the matching pilot message. A row's place in its
// table is its menu number less one, so reordering rows changes what a choice means.
struct STowerRequest {
    const char* text;
    void (CATCSubscription::*say)();
};

constexpr STowerRequest kTowerAirborneRequests[] = {
    {"Request cross through airspace", &CATCSubscription::sayRequestTransit},
    {"Request approach for landing", &CATCSubscription::sayRequestApproach},
};
constexpr STowerRequest kTowerGroundRequests[] = {
    {"At the terminal.  Request taxi to runway", &CATCSubscription::sayRequestTaxiToRunway},
    {"At the runway.  Request taxi to terminal", &CATCSubscription::sayRequestTaxiToRamp},
    {"Radio check", &CATCSubscription::sayRequestRadioCheck},
    {"Altimeter setting", &CATCSubscription::sayRequestAltimeter},
    {"Request takeoff clearance.", &CATCSubscription::sayRequestTakeoff},
};
constexpr STowerRequest kTowerTakeoffRequest[] = {
    {"Request takeoff clearance.", &CATCSubscription::sayRequestTakeoff},
};

// A view of one of the constant tables above; it owns nothing and may be copied freely.
struct STowerMenu {
    const STowerRequest* rows;
    int count;
};

// These are the phases phaseWord spells out itself. kIFRLanding is not among them, so its word
// comes from CFlightFollowing.
bool isTowerPhase(int phase) {
    switch (phase) {
        case CGoalTower::kIdle:
        case CGoalTower::kTakeoff:
        case CGoalTower::kHoldShort:
        case CGoalTower::kVFRLanding:
        case CGoalTower::kHandoffGround:
        case CGoalTower::kHandoffTakeoff:
        case CGoalTower::kGoodDay:
            return true;
        default:
            return false;
    }
}

bool isLandingPhase(int phase) { return phase == CGoalTower::kVFRLanding || phase == CGoalTower::kIFRLanding; }

// The first frequency of the site airport's comm record of a service; false without one.
bool serviceFrequency(const CATCSubscription& subscription, std::uint32_t bit, CFreq& out) {
    if (!subscription.site) return false;
    CComm record;
    // The record is filled into a local, and out is written only on success, so a caller's
    // frequency is unchanged when the service is not found.
    if (!subscription.site->findComm(bit, record)) return false;
    out = record.frequencies[0];
    return true;
}

// Feet along the active runway from its threshold; 0 without a runway.
double feetDownRunway(const CATCSubscription& subscription) {
    const CATCSite* site = subscription.site;
    if (!site || !site->activeRunway || !site->activeEnd || !subscription.subscriber) return 0.0;
    return site->activeRunway->distanceFromEnd(subscription.subscriber->position(), *site->activeEnd);
}

}  // namespace

CGoalTower::CGoalTower(CATCSubscription* attached) { CGoalTower::reset(attached); }

// The base is reset first, and the tower's own starting values are set on top of it. With no
// subscription the reset ends after those, since the rest reads or writes the subscription.
void CGoalTower::reset(CATCSubscription* attached) {
    CFlightFollowing::reset(attached);
    phase = kIdle;
    squawkTimer = 0.0f;
    squawkNagging = 0;
    if (!attached) return;
    if (attached->commRecord) serviceFlags = attached->commRecord->flags;
    chooseVoice(0, 1);
    attached->useAbbreviatedCallsign = 0;
    // A result left by an earlier goal would otherwise be there to be taken for the outcome of a
    // landing.
    attached->returnValue = 0;
}

void CGoalTower::classTag(char* text) const { std::snprintf(text, 5, "%s", "towr"); }

StringSB CGoalTower::goalName() const { return StringSB("Tower"); }

const char* CGoalTower::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kIdle: return "none";
        case kTakeoff: return "Takeoff";
        case kHoldShort: return "Hold short of active";
        case kVFRLanding: return "vfr landing";
        case kHandoffGround: return "handoff ground";
        case kHandoffTakeoff: return "handoff takeoff";
        case kGoodDay: return "goodday";
        default: return CFlightFollowing::phaseWord(phaseValue);
    }
}

bool CGoalTower::namesOwnPhase(int phaseValue) const { return isTowerPhase(phaseValue); }

namespace {

// Height decides first: at exactly 100 ft the airborne menu already applies. Below that, a tower
// that also works ground offers the full ground list, and one that does not offers takeoff
// clearance alone.
STowerMenu towerMenu(const CATCSubscription& subscription, std::uint32_t serviceFlags) {
    if (subscription.subscriberHeightAboveGround() >= kMenuGroundFeet)
        return {kTowerAirborneRequests, static_cast<int>(std::size(kTowerAirborneRequests))};
    if (serviceFlags & CComm::kGround) return {kTowerGroundRequests, static_cast<int>(std::size(kTowerGroundRequests))};
    return {kTowerTakeoffRequest, 1};
}

}  // namespace

void CGoalTower::offerChoices() {
    // While a sub-goal runs, it has the say over what the pilot can choose, and the tower's own
    // menu stays hidden.
    if (subgoal) {
        subgoal->offerChoices();
        return;
    }
    // An ATC window that is already open is left alone, so repeated calls do not stack up windows.
    if (!subscription || findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList headings;
    if (showServiceNames != 0) {
        const StringSB site = subscription->siteName();
        char text[96];
        std::snprintf(text, sizeof text, translateText("%s Tower"), site.text() ? site.text() : "");
        headings.append(new StringSB(text));
    }
    StringList requests;
    const STowerMenu menu = towerMenu(*subscription, serviceFlags);
    for (int i = 0; i < menu.count; ++i) requests.append(new StringSB(translateText(menu.rows[i].text)));
    new CATCWindow(&headings, &requests, this);
}

int CGoalTower::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    // Closing the window is accepted even when the pilot may not talk at the moment, because it
    // sends nothing.
    if (choice == -1) return 1;
    if (!subscription || !pilotMayTalk()) return 0;
    // The menu is worked out again from the present height and flags, and the choice is checked
    // against its row count: choice 2 fits the two airborne rows but is refused on the single
    // takeoff row.
    const STowerMenu menu = towerMenu(*subscription, serviceFlags);
    if (choice < 1 || choice > menu.count) return 0;
    subscription->beginPilotMessageHere();
    (subscription->*menu.rows[choice - 1].say)();
    transmit(subscription->messageUnderConstruction);
    return 1;
}

// The claim on the runway comes before any clearance. An airplane already on the runway is refused
// aloud when the claim fails; one waiting near the runway's start goes to kHoldShort; one
// elsewhere goes to kHandoffGround. The last two say nothing here and leave the next move to
// stepPhase.
void CGoalTower::requestTakeoff() {
    CVehicle* plane = subscription->subscriber;
    if (subscription->onActiveRunwayArea()) {
        if (!subscription->claimRunway(plane)) {
            subscription->beginControllerMessageHere();
            subscription->sayNegative();
            subscription->sayTaxiClearance();
            transmitAndWait();
            return;
        }
    } else {
        if (!subscription->isNearRunwayStart()) {
            phase = kHandoffGround;
            return;
        }
        if (!subscription->claimRunway(plane)) {
            phase = kHoldShort;
            return;
        }
    }
    subscription->beginControllerMessageHere();
    subscription->sayClearedForTakeoff();
    // transmitAndWait saves the current phase for after the readback, so kTakeoff has to be set
    // before it.
    phase = kTakeoff;
    transmitAndWait();
}

// Uses two places on the stack. The push saves idle, to return to when the landing ends;
// transmitAndWait then saves the landing phase and its goal, to return to after the readback. The
// caller must have begun the approach message. If makeGoal gives nothing, the phase and the stack
// stay as they are.
void CGoalTower::startLanding(std::uint32_t landingTag, int landingPhase) {
    CATCGoal* landing = makeGoal(landingTag);
    if (!landing) return;
    landing->reset(subscription);
    push(kIdle, subgoal);
    phase = landingPhase;
    subgoal = landing;
    transmitAndWait();
}

void CGoalTower::requestLanding() {
    if (subscription->vfr) {
        subscription->beginControllerMessageHere();
        subscription->sayApproachRunway(1);
        startLanding(makeTag("vfrl"), kVFRLanding);
        return;
    }
    SPosition at{};
    if (subscription->subscriber) at = subscription->subscriber->position();
    double along = subscription->distanceAlongRunway(at);
    const double across = subscription->distanceAcrossRunway(at);
    // Keeps the division below from dividing by zero when the airplane is level with the
    // threshold.
    if (along == 0.0) along = 0.001;
    // An approach is refused when it is too far off the course or too close in. At 5 nm out, 2 nm
    // to the side gives 0.4 and is refused, while 1 nm gives 0.2 and passes. An airplane past the
    // threshold has a negative distance and fails the second test.
    if (std::fabs(across / along) >= kApproachCourseRatio || along <= kShortestFinal) {
        CFreq approach;
        subscription->beginControllerMessageHere();
        if (serviceFrequency(*subscription, CComm::kApproach, approach)) {
            subscription->sayMissedApproach();
            subscription->sayContactApproach(approach);
            subscription->sayGoodDay();
        } else {
            phase = kIdle;
            subscription->sayMissedApproach();
        }
        transmitAndWait();
        return;
    }
    subscription->beginControllerMessageHere();
    subscription->sayApproachRunway(0);
    startLanding(makeTag("ifrl"), kIFRLanding);
}

// Result 1 sends the airplane on to ground, 2 returns to idle, any other value except 0 starts
// another landing request, and 0 changes nothing. The value is cleared first so that one result is
// not read twice.
void CGoalTower::readLandingResult() {
    const int result = subscription->returnValue;
    subscription->returnValue = 0;
    if (result == 1) {
        phase = kHandoffGround;
        int hour = 0, minute = 0, second = 0;
        if (situation) situation->situationTime.getTime(hour, minute, second);
        // The letter follows the hour of the situation: 0 gives A and 14 gives O. Without a
        // situation the hour stays 0.
        subscription->atisCode = static_cast<char>('A' + hour % 24);
    } else if (result == 2) {
        phase = kIdle;
    } else if (result != 0) {
        requestLanding();
    }
}

// True means a request was handled and the frame is used up. False lets update go on to the squawk
// reminder and the phase, also when a request is left waiting.
bool CGoalTower::answerPilotRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag) return false;
    // Each answer saves what the tower was doing, a landing twice: a request that finds no
    // room for that waits until a readback frees some.
    if (count + (tag == makeTag("tapp") ? 2 : 1) > kCapacity) return false;
    switch (tag) {
        case makeTag("rqto"):
            // The request is taken off the queue before it is answered, or the same message would
            // be answered again in a later frame.
            dropOldestPilotMessage();
            subscription->beginControllerMessageHere();
            subscription->sayClearedThrough();
            phase = kIdle;
            transmitAndWait();
            break;
        case makeTag("tapp"):
            dropOldestPilotMessage();
            requestLanding();
            break;
        case makeTag("tkof"):
            dropOldestPilotMessage();
            requestTakeoff();
            break;
        default:
            // A running sub-goal may be waiting for it.
            if (!subgoal) dropOldestPilotMessage();
            return false;
    }
    return true;
}

void CGoalTower::remindSquawk() {
    const int wanted = subscription->desiredSquawkCode;
    const bool aiFlown = subscription->subscriberIsAIFlown();
    const int shown = subscription->transponderCode();
    // A wanted code of -1 means there is nothing to remind about. The timer grows only while all
    // these conditions hold, and it keeps its value when one of them fails.
    if (wanted != -1 && !aiFlown && squawkNagging < kMaxSquawkNags &&
        subscription->subscriberHeightAboveGround() > kSquawkNagFeet && shown != wanted) {
        squawkTimer += subscription->frameSeconds();
        // With a full stack the timer is not reset, so the reminder goes out as soon as there is
        // room again.
        if (squawkTimer > kSquawkNagSeconds && count < kCapacity) {
            squawkTimer = 0.0f;
            subscription->beginControllerMessageHere();
            subscription->saySquawkCode();
            transmitAndWait();
            ++squawkNagging;
        }
    }
    // Ends the reminders once the code matches or the AI takes over the flying. Setting the count
    // back to 0 makes this message go out once and allows a new round of reminders later.
    if (squawkNagging != 0 && (shown == wanted || aiFlown)) {
        subscription->beginControllerMessageHere();
        subscription->sayRadarContact();
        sendMessage();
        squawkNagging = 0;
    }
}

// Expects what update checks before the call: a subscription, no sub-goal, an empty controller
// queue and a free place on the stack for transmitAndWait.
void CGoalTower::stepPhase() {
    CATCSubscription& s = *subscription;
    switch (phase) {
        case kTakeoff: {
            if (s.subscriberHeightAboveGround() > kDepartedFeet) phase = kHandoffTakeoff;
            // Without an active runway both the length and the distance down it are 0, so neither
            // comparison below holds and the runway is not freed.
            const double runwayLength = s.site && s.site->activeRunway ? s.site->activeRunway->length : 0.0;
            const double down = feetDownRunway(s);
            // A slow airplane off the runway counts as having given up the takeoff only past the
            // halfway point. On a 4000 ft runway, one taxiing at 2500 ft is sent to ground, while
            // one at 1500 ft may still be on its way to line up.
            if (s.subscriberSpeed() < kTaxiSpeed && !s.onActiveRunwayArea() && down > runwayLength * 0.5)
                phase = kHandoffGround;
            if (down > runwayLength) s.freeRunway(s.subscriber);
            break;
        }
        case kHoldShort:
            // The claim is tried again at each step in this phase, in silence, until it succeeds;
            // only then is the clearance spoken.
            if (s.claimRunway(s.subscriber)) {
                s.beginControllerMessageHere();
                s.sayClearedForTakeoff();
                phase = kTakeoff;
                transmitAndWait();
            }
            break;
        case kHandoffGround: {
            // This tower works ground itself, so there is nobody to hand over to and it simply
            // goes idle.
            if (serviceFlags & CComm::kGround) {
                phase = kIdle;
                break;
            }
            CFreq ground;
            s.beginControllerMessageHere();
            if (serviceFrequency(s, CComm::kGround, ground))
                s.sayContactGround(ground);
            else
                s.sayTerminated();
            s.sayGoodDay();
            phase = kIdle;
            transmitAndWait();
            break;
        }
        case kHandoffTakeoff: {
            s.beginControllerMessageHere();
            CFreq departure;
            // An airplane flown by the AI is released to its own navigation even when the airport
            // has a departure frequency.
            if (s.subscriberIsAIFlown()) {
                s.sayTerminated();
                s.sayResumeOwnNavigation();
            } else if (serviceFrequency(s, CComm::kDeparture, departure)) {
                s.sayContactDeparture(departure);
            } else {
                s.sayTerminated();
            }
            s.sayGoodDay();
            phase = kIdle;
            transmitAndWait();
            break;
        }
        default:
            break;
    }
}

void CGoalTower::update() {
    // Traffic advisories report through the same return value, so only the frame in which
    // the landing ends (and the idle phase saved under it comes back) reads its result.
    const bool landing = isLandingPhase(phase) && subgoal;
    // Nor may a traffic call-out start in that frame and clear the result before it is read.
    const std::int32_t following = useFlightFollowing;
    if (landing) useFlightFollowing = 0;
    CFlightFollowing::update();
    useFlightFollowing = following;
    // The base update can end the goal, so the subscription and status are checked after it and
    // before anything else is done.
    if (!subscription || status != kRunning) return;
    // landing was noted before the base ran. Finding the idle phase now means that the landing
    // goal ended within this very update.
    if (landing && phase == kIdle) readLandingResult();
    // One step a frame: a request answered now is followed up in the next one.
    if (answerPilotRequest()) return;
    remindSquawk();
    // The phase advances only when nothing is outstanding, so a new instruction does not overtake
    // one still being sent or read back.
    if (!subgoal && subscription->controllerQueue.isEmpty() && count < kCapacity) stepPhase();
}

// Reads back the three values writeBody adds and leaves other tags to the base. A value added to
// one of the two methods needs its tag in the other.
int CGoalTower::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("timr"): stream.readFloat(squawkTimer); return kHandled;
        case makeTag("nagn"): stream.readInt(squawkNagging); return kHandled;
        case makeTag("srvc"): {
            // The stream works with signed integers, so the flags pass through one here and in
            // writeBody, and the casts keep their bits.
            std::int32_t flags = 0;
            stream.readInt(flags);
            serviceFlags = static_cast<std::uint32_t>(flags);
            return kHandled;
        }
        default: return CFlightFollowing::handleTag(tagText, stream);
    }
}

void CGoalTower::writeBody(CStream& stream) {
    CFlightFollowing::writeBody(stream);
    stream.writeTag("timr", "---- squawkTimer ----");
    stream.writeFloat(squawkTimer);
    stream.writeTag("nagn", "---- squawkNagging ----");
    stream.writeInt(squawkNagging);
    stream.writeTag("srvc", "---- serviceFlags ----");
    stream.writeInt(static_cast<std::int32_t>(serviceFlags));
}
