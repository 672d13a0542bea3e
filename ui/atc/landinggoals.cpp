/*
 * Runs an aircraft's landing sequence as a goal that is updated frame by frame. An update lets the
 * base goal work first, then takes pilot reports from the queue and looks for a landing, and only
 * then lets the current phase give an instruction. Instructions are built on the subscription and
 * sent with transmitAndWait, which holds the goal in the transmit phase until the readback and
 * then resumes the phase set beforehand. A report picked in the window is merely transmitted; the
 * phase moves once its tag is found in the pilot queue.
 */
#include "ui/atc/landinggoals.h"

#include <cmath>
#include <cstdio>

#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"

namespace {

// Falls back to a default position when there is no subscriber, so the distance calculations need
// no null check of their own.
SPosition landingSubscriberPosition(const CATCSubscription& subscription) {
    return subscription.subscriber ? subscription.subscriber->position() : SPosition{};
}

constexpr double kFeetPerNauticalMile = 6076.0;
// Past this many feet beside the centreline after the threshold an IFR arrival goes around.
constexpr double kMaxOffsetPastThreshold = 200.0;
constexpr double kOffsetFeetPerMile = 5280.0;

// On the ground and slow: a landing on the airport succeeds; a user-flown aircraft down
// anywhere else is terminated and fails. An AI pilot off the airport is left to itself.
void detectLandingOf(CATCGoal& goal, CATCSubscription& subscription) {
    if (goal.status != CATCGoal::kRunning) return;
    // The speed limit is exclusive and needs contact as well: touching at 51 ft/s is not yet a
    // landing, touching at 50 ft/s is.
    if (!subscription.subscriberHasGroundContact() || subscription.subscriberSpeed() >= kLandedSpeed) return;
    if (subscription.onAirport()) {
        goal.status = CATCGoal::kSucceeded;
        subscription.returnValue = 1;
        return;
    }
    if (subscription.subscriberIsAIFlown()) return;
    // This message is sent without waiting for a readback, because the goal fails right here and
    // will not be running to receive one.
    subscription.beginControllerMessageHere();
    subscription.sayTerminated();
    goal.sendMessage();
    goal.status = CATCGoal::kFailed;
    subscription.returnValue = 2;
}

// A report heard while an instruction waits for its readback takes effect when that ends;
// set at once, it would be lost to the phase saved under the instruction.
void enterLandingPhase(CATCGoal& goal, int next) {
    // The last saved phase is the one resumed after the readback. A downwind clearance saves
    // kBase; if "trfn" arrives meanwhile, the saved entry becomes kFinal and the goal resumes
    // there.
    if (goal.phase == CATCGoal::kPhaseTransmit && goal.count > 0)
        goal.phases[goal.count - 1] = next;
    else
        goal.phase = next;
}

// The runway's own measure from the active threshold, positive into the runway: the site's
// along-runway distance counts the other way, out along the approach.
double feetIntoActiveRunway(const CATCSubscription& subscription) {
    // At 0.1 nm out on the approach side this gives about -608 ft; at 0.3 nm beyond the threshold,
    // about +1823 ft.
    return -subscription.distanceAlongRunway(landingSubscriberPosition(subscription)) * kFeetPerNauticalMile;
}


}  // namespace

// ---- VFR ----

CGoalVFRLanding::CGoalVFRLanding(CATCSubscription* attached) { CGoalVFRLanding::reset(attached); }

void CGoalVFRLanding::reset(CATCSubscription* attached) {
    // The base reset has to come first, so that the starting phase set below is the one that
    // remains.
    CATCGoal::reset(attached);
    phase = kFlyToEntry;
    extendDownwindTimer = 0.0f;
    clearedToLand = 0;
}

// Writes four characters and the terminating null, so the caller's buffer must hold at least five
// bytes.
void CGoalVFRLanding::classTag(char* text) const { std::snprintf(text, 5, "%s", "vfrl"); }

StringSB CGoalVFRLanding::goalName() const { return StringSB("VFR Landing"); }

const char* CGoalVFRLanding::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kFlyToEntry: return "fly to entry point";
        case kDownwind: return "downwind";
        case kBase: return "base";
        case kFinal: return "final";
        case kExtendedDownwind: return "extended downwind";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

// The range test relies on the five phase values staying contiguous, from 0 to 4.
bool CGoalVFRLanding::namesOwnPhase(int phaseValue) const {
    return phaseValue >= kFlyToEntry && phaseValue <= kExtendedDownwind;
}

void CGoalVFRLanding::readRequest() {
    const std::uint32_t tag = pilotRequestTag();
    if (!tag || !subscription) return;
    switch (tag) {
        case makeTag("rvta"):
            // A request is dropped before it is answered; left in the queue, it would be answered
            // again after the readback.
            dropOldestPilotMessage();
            subscription->beginControllerMessageHere();
            subscription->sayHeadingToAirport();
            transmitAndWait();
            return;
        case makeTag("trbs"): dropOldestPilotMessage(); enterLandingPhase(*this, kDownwind); return;
        case makeTag("trdw"): dropOldestPilotMessage(); enterLandingPhase(*this, kBase); return;
        case makeTag("trfn"): dropOldestPilotMessage(); enterLandingPhase(*this, kFinal); return;
        case makeTag("tapp"): return;  // the tower answers it by starting the landing again
        default:
            // While a subgoal is active an unknown tag stays queued, because it may be meant for
            // the subgoal, as "rdbk" is for a pending instruction.
            if (!subgoal) dropOldestPilotMessage();
            return;
    }
}

void CGoalVFRLanding::update() {
    // The base update can end the goal or resume a saved phase, so status and subscription are
    // tested only after it.
    CATCGoal::update();
    if (status != kRunning || !subscription) return;
    readRequest();
    // The landing is checked ahead of the queue test, so a touchdown counts even while controller
    // messages are still waiting.
    detectLandingOf(*this, *subscription);
    if (status != kRunning || !subscription->controllerQueue.isEmpty()) return;
    switch (phase) {
        case kDownwind:
            // The runway's own measure, positive from the threshold into the runway: it turns
            // negative once the aircraft has passed abeam the threshold on its way out.
            if (feetIntoActiveRunway(*subscription) >= 0.0) break;
            subscription->beginControllerMessageHere();
            // Claiming succeeds for a free runway and also for one this aircraft already holds, so
            // the claim can be repeated on final.
            if (subscription->claimRunway(subscription->subscriber)) {
                subscription->sayClearedToLand();
                // The next phase must be set before transmitAndWait, which saves the current one
                // for resuming. In the reverse order the transmit phase itself would be
                // overwritten.
                phase = kBase;
                transmitAndWait();
                clearedToLand = 1;
            } else {
                extendDownwindTimer = 0.0f;
                subscription->sayExtendDownwind();
                phase = kExtendedDownwind;
                transmitAndWait();
            }
            break;
        case kFinal:
            // The claim is renewed on each final frame, even after a clearance, so losing the
            // runway late still leads to a go-around.
            if (subscription->claimRunway(subscription->subscriber)) {
                if (clearedToLand) break;
                subscription->beginControllerMessageHere();
                subscription->sayClearedToLand();
                transmitAndWait();
                clearedToLand = 1;
            } else {
                subscription->beginControllerMessageHere();
                subscription->sayGoAround();
                phase = kFlyToEntry;
                transmitAndWait();
            }
            break;
        case kExtendedDownwind:
            extendDownwindTimer += subscription->frameSeconds();
            // With half-second frames the timer reaches 60.0 on frame 120 and still waits; frame
            // 121 sends the aircraft around. A pilot report can move the phase on before that.
            if (extendDownwindTimer <= kExtendedDownwindSeconds) break;
            subscription->beginControllerMessageHere();
            subscription->sayGoAround();
            phase = kFlyToEntry;
            transmitAndWait();
            break;
        default:
            break;
    }
}

void CGoalVFRLanding::offerChoices() {
    if (subgoal) subgoal->offerChoices();
    // The order of these lines must match the 1-based choice values that receiveMessage switches
    // on.
    offerATCChoices(this, {"Report entering downwind", "Report entering base", "Report entering final",
                           "Request vector to airport", "Cancel landing"});
}

int CGoalVFRLanding::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    // Cancelling says nothing, so it needs no clear frequency.
    if (choice == kCancel) {
        status = kFailed;
        return 1;
    }
    if (choice < kReportDownwind || choice > kRequestVector) return 0;
    // Returning 0 leaves the choice untaken, as when someone else is talking on the frequency; the
    // pilot has to pick it again.
    if (!subscription || !pilotMayTalk()) return 0;
    subscription->beginPilotMessageHere();
    switch (choice) {
        case kReportDownwind: subscription->sayReportDownwind(); break;
        case kReportBase: subscription->sayReportBase(); break;
        case kReportFinal: subscription->sayReportFinal(); break;
        default: subscription->sayRequestVectorToAirport(); break;
    }
    transmit(subscription->messageUnderConstruction);
    return 1;
}

int CGoalVFRLanding::handleTag(const char* tagText, CStream& stream) {
    // Reads back the two tags writeBody adds and passes the others to the base, so a new field
    // needs a change in both methods.
    switch (makeTag(tagText)) {
        case makeTag("xtnd"): stream.readFloat(extendDownwindTimer); return kHandled;
        case makeTag("clrd"): stream.readInt(clearedToLand); return kHandled;
        default: return CATCGoal::handleTag(tagText, stream);
    }
}

void CGoalVFRLanding::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("xtnd", "---- extendDownwindTimer ----");
    stream.writeFloat(extendDownwindTimer);
    stream.writeTag("clrd", "---- clearedToLand ----");
    stream.writeInt(clearedToLand);
}

// ---- IFR ----

CGoalIFRLanding::CGoalIFRLanding(CATCSubscription* attached) { CGoalIFRLanding::reset(attached); }

void CGoalIFRLanding::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    phase = kOnFinal;
    clearedToLand = 0;
}

void CGoalIFRLanding::classTag(char* text) const { std::snprintf(text, 5, "%s", "ifrl"); }

StringSB CGoalIFRLanding::goalName() const { return StringSB("IFR Landing"); }

const char* CGoalIFRLanding::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kOnFinal: return "on final";
        case kMissedApproach: return "missed approach";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

bool CGoalIFRLanding::namesOwnPhase(int phaseValue) const {
    return phaseValue == kOnFinal || phaseValue == kMissedApproach;
}

void CGoalIFRLanding::sendAround() {
    phase = kPhaseFail;  // the goal fails once the instruction is read back
    subscription->beginControllerMessageHere();
    subscription->sayMissedApproach();
    CComm approach;
    // The handoff and the farewell are said together, and only if the site lists an approach
    // frequency; otherwise the instruction stands alone.
    if (subscription->site && subscription->site->findComm(CComm::kApproach, approach)) {
        subscription->sayContactApproach(approach.frequencies[0]);
        subscription->sayGoodDay();
    }
    transmitAndWait();
}

void CGoalIFRLanding::update() {
    // Without a subscription the distances are plain zeros, and the check after the base update
    // returns before they are used.
    const SPosition at = subscription ? landingSubscriberPosition(*subscription) : SPosition{};
    const double along = subscription ? subscription->distanceAlongRunway(at) : 0.0;
    const double across = subscription ? subscription->distanceAcrossRunway(at) : 0.0;
    CATCGoal::update();
    if (status != kRunning || !subscription) return;
    switch (pilotRequestTag()) {
        // An empty queue needs its own case, since the default would try to drop a message that is
        // not there.
        case 0: break;
        case makeTag("cnap"):
            dropOldestPilotMessage();
            // With no readback pending, the phase changes at once and the go-around is spoken
            // further down in this same update.
            enterLandingPhase(*this, kMissedApproach);
            break;
        default:
            if (!subgoal) dropOldestPilotMessage();
            break;
    }
    detectLandingOf(*this, *subscription);
    if (status != kRunning || !subscription->controllerQueue.isEmpty()) return;
    if (phase == kOnFinal) {
        if (along > kFinalFrom && along < kFinalTo) {
            // At 2 nm out, 0.5 nm across gives 0.25 and passes, while 0.73 gives 0.365 and misses.
            // The course is tested first, so an aircraft off course never claims the runway here.
            if (std::fabs(across / along) >= kMaxCourseRatio || !subscription->claimRunway(subscription->subscriber)) {
                // Only the phase changes in this frame; sendAround runs on the next update that
                // finds the controller queue empty.
                phase = kMissedApproach;
            } else if (!clearedToLand) {
                subscription->beginControllerMessageHere();
                subscription->sayClearedToLand();
                transmitAndWait();
                clearedToLand = 1;
            }
        }
        // Both sides of the centreline count alike: 0.0494 across gives about 261 and goes around,
        // 0.0165 gives about 87 and continues.
        if (along < 0.0 && std::fabs(across) * kOffsetFeetPerMile > kMaxOffsetPastThreshold) phase = kMissedApproach;
    } else if (phase == kMissedApproach) {
        sendAround();
    }
}

void CGoalIFRLanding::offerChoices() {
    if (subgoal) subgoal->offerChoices();
    offerATCChoices(this, {"Cancel landing"});
}

int CGoalIFRLanding::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    // Unlike the VFR cancel, this one has to be spoken, so it needs a clear frequency and leaves
    // the status alone until "cnap" is read.
    if (choice != kCancel || !subscription || !pilotMayTalk()) return 0;
    subscription->beginPilotMessageHere();
    subscription->sayCancelApproach();
    transmit(subscription->messageUnderConstruction);
    return 1;
}

int CGoalIFRLanding::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("clrd")) {
        stream.readInt(clearedToLand);
        return kHandled;
    }
    return CATCGoal::handleTag(tagText, stream);
}

// The base fields go out first and the clearance follows under the tag that handleTag recognises.
void CGoalIFRLanding::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("clrd", "---- clearedToLand ----");
    stream.writeInt(clearedToLand);
}
