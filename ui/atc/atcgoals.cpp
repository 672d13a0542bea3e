/*
 * Starts and restarts the controller service of a tuned frequency, and carries single messages to
 * the pilot and back. The top goal picks a service from the type bits of the comm record and hangs
 * it below itself as a subgoal; transmission goals say one message, then watch the pilot queue for
 * a reply. Goals meet through the shared subscription: its two queues, the message under
 * construction and the last transmission. Each update runs the base goal first and goes on only
 * while the status is still running. User choices arrive apart from the updates, as numbered
 * messages from a window.
 */
#include "ui/atc/atcgoals.h"

#include <cstdio>

#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

namespace {

// The first phrase kind of the oldest message in the queue, as a tag; 0 when empty.
std::uint32_t oldestReplyTag(CRadioTransmissionQueue& queue) {
    if (queue.isEmpty()) return 0;
    const char* tag = queue.peekTag();
    // A first phrase without a tag also gives 0, so callers treat it like an empty queue and leave
    // the message where it is.
    return tag && *tag ? makeTag(tag[0], tag[1], tag[2], tag[3]) : 0;
}

// The queue gives up an entry only by copying it out, so the copy lands in a local and is
// discarded.
void dropOldest(CRadioTransmissionQueue& queue) {
    if (queue.isEmpty()) return;
    CRadioTransmission gone;
    queue.pop(gone);
}

// The service goal's class tag for an exact service type; 0 for CTAF and mixed types.
std::uint32_t serviceGoalTag(std::uint32_t type, bool vfr) {
    // The whole value is compared, not single bits: kTower | kGround equals none of the cases and
    // gives 0, which makes the top goal wait for the user to choose. Flight rules matter for
    // approach alone.
    switch (type) {
        case CComm::kTower: return makeTag("towr");
        case CComm::kClearance: return makeTag("cler");
        case CComm::kGround: return makeTag("gndc");
        case CComm::kApproach: return vfr ? makeTag("vfra") : makeTag("ifra");
        case CComm::kDeparture: return makeTag("dprt");
        case CComm::kFSS: return makeTag("fss_");
        case CComm::kCenter: return makeTag("cntr");
        case CComm::kATIS: return makeTag("atis");
        case CComm::kMulticom: return makeTag("mult");
        default: return 0;
    }
}

struct SOfferedService {
    std::uint32_t bit;
    const char* name;
};
// Ground and CTAF are never offered.
constexpr SOfferedService kOfferedServices[] = {
    {CComm::kTower, "Tower"},          {CComm::kClearance, "Clearance Delivery"}, {CComm::kApproach, "Approach Control"},
    {CComm::kDeparture, "Departure Control"}, {CComm::kFSS, "Flight Service"},   {CComm::kCenter, "Center"},
    {CComm::kATIS, "ATIS"},            {CComm::kMulticom, "Multicom"},
};

}  // namespace

// ---- the top goal ----

void CGoalATCTop::classTag(char* text) const { std::snprintf(text, 5, "%s", "atop"); }

StringSB CGoalATCTop::goalName() const { return StringSB("ATC Top"); }

const char* CGoalATCTop::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kTuneToService: return "tune to service";
        case kUseService: return "use atc service";
        case kSpawnService: return "spawn atc service";
        case kChooseService: return "choose service";
        case kWaitForActivation: return "wait for activation";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

// Handles the two requests that need no service goal. Any other tag stays at the head of the queue
// for the running service.
void CGoalATCTop::answerPilotRequest() {
    if (!subscription) return;
    CRadioTransmissionQueue& requests = subscription->pilotQueue;
    CRadioTransmissionQueue& answers = subscription->controllerQueue;
    // Room is checked before anything is composed, so with a full answer queue the request stays
    // and is tried again on the next update.
    if (requests.isEmpty() || answers.isFull()) return;
    const std::uint32_t tag = oldestReplyTag(requests);
    if (tag != makeTag("ralt") && tag != makeTag("rdck")) return;
    CRadioTransmission& message = subscription->messageUnderConstruction;
    subscription->beginControllerMessage(message);
    if (tag == makeTag("ralt"))
        subscription->sayAltimeter();
    else
        subscription->sayLoudAndClear();
    prepareReadback(message);
    answers.push(message);
    // The request goes only once its answer is queued, so one request gets exactly one answer.
    dropOldest(requests);
}

// Ends in one of two phases: kUseService with a new subgoal, or kWaitForActivation when the type
// names no single service or no goal could be made. A missing comm record counts as type 0 and
// therefore waits.
void CGoalATCTop::spawnService() {
    if (!subscription) return;
    subscription->choosePilotVoice();
    const std::uint32_t type = subscription->commRecord ? subscription->commRecord->flags : 0;
    const std::uint32_t tag = serviceGoalTag(type, subscription->vfr != 0);
    CATCGoal* service = tag ? makeGoal(tag) : nullptr;
    if (!service) {
        phase = kWaitForActivation;
        return;
    }
    service->reset(subscription);
    // The push comes before the assignment because it records the old subgoal; kSpawnService is
    // the phase to come back to when the service ends, which starts the service anew.
    push(kSpawnService, subgoal);
    subgoal = service;
    phase = kUseService;
}

void CGoalATCTop::openChoiceWindow() {
    // The phase stays kChooseService while the user decides, so this runs on every update; the
    // search by id keeps a second window from opening.
    if (!subscription || findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    if (!subscription->subscribedRadio || !subscription->subscribedRadio->isPowered()) return;
    const std::uint32_t type = subscription->commRecord ? subscription->commRecord->flags : 0;
    StringList lines;
    offeredCount = 0;
    for (const SOfferedService& service : kOfferedServices)
        if ((type & service.bit) && offeredCount < kMaxOffered) {
            // Bits are stored in the order of the window's lines, so line n belongs to
            // offeredServices[n - 1]. For kTower | kGround the only line is "Tower" and
            // offeredCount is 1.
            offeredServices[offeredCount++] = static_cast<std::int32_t>(service.bit);
            lines.append(new StringSB(translateText(service.name)));
        }
    new CATCWindow(&lines, this);
}

void CGoalATCTop::update() {
    // Runs ahead of the base update so that a radio or altimeter check is off the queue before the
    // service goal gets its turn.
    answerPilotRequest();
    CATCGoal::update();
    if (status != kRunning) return;
    // The phase is read after the base update, so a service that ended in this update is replaced
    // in the same one.
    if (phase == kSpawnService)
        spawnService();
    else if (phase == kChooseService)
        openChoiceWindow();
}

// A running service shows its own choices. Without one, only the waiting phase moves on to
// choosing; the window itself opens in the next update.
void CGoalATCTop::offerChoices() {
    if (subgoal)
        subgoal->offerChoices();
    else if (phase == kWaitForActivation)
        phase = kChooseService;
}

// Returns 1 when the message was used and 0 when it was not. Choices count from 1, and -1 means
// the window closed without a choice.
int CGoalATCTop::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    if (phase != kChooseService) return 0;
    const std::int32_t choice = message.intValue();
    if (choice == -1) {
        phase = kWaitForActivation;
        return 1;
    }
    if (choice < 1 || choice > offeredCount) return 0;
    if (subscription && subscription->commRecord)
        subscription->commRecord->flags = static_cast<std::uint32_t>(offeredServices[choice - 1]);
    phase = kSpawnService;
    return 1;
}

// ---- the transmission ----

CGoalTransmitWaitAck::CGoalTransmitWaitAck(CATCSubscription* attached, const CRadioTransmission& message) {
    CGoalTransmitWaitAck::reset(attached);
    // The copy follows the reset, which leaves the transmission alone. The second copy in the
    // subscription keeps the first wording, because a repeated question overwrites this goal's own
    // message.
    transmission = message;
    if (attached) attached->lastTransmission = message;
}

void CGoalTransmitWaitAck::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    timer = 0.0f;
    transmissionTime = 0.0f;
    repeatCount = 0;
}

void CGoalTransmitWaitAck::classTag(char* text) const { std::snprintf(text, 5, "%s", "tack"); }

StringSB CGoalTransmitWaitAck::goalName() const { return StringSB("Transmit Wait Ack"); }

const char* CGoalTransmitWaitAck::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kWaitingForChannel: return "waiting for channel";
        case kHaveChannel: return "have channel";
        case kSayMessage: return "say message";
        case kWaitForReadback: return "wait for readback";
        case kSayReadbackCorrect: return "say readback correct";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

// Moves at most one phase per call, so the message goes out on the call after the one that found
// the frequency clear.
void CGoalTransmitWaitAck::stepSaying(float step, bool awaitReply) {
    switch (phase) {
        case kWaitingForChannel:
            if (isFrequencyClear(transmission.frequency, transmission.position)) phase = kHaveChannel;
            break;
        case kHaveChannel:
            transmit(transmission);
            transmissionTime = transmission.computeDuration();
            phase = kSayMessage;
            break;
        case kSayMessage:
            timer += step;
            // The comparison is strict: from a zero timer, a 2 s message at 0.5 s per step ends on
            // the fifth step, at 2.5 s.
            if (timer > transmissionTime) {
                if (awaitReply) {
                    phase = kWaitForReadback;
                    // One timer serves both the speaking and the wait, so it must start again at
                    // zero here or the message's length would count as waiting.
                    timer = 0.0f;
                } else {
                    status = kSucceeded;
                }
            }
            break;
        default:
            break;
    }
}

void CGoalTransmitWaitAck::stepReplyClock(float step, int repeats, int readbackId) {
    // Only time on a clear frequency counts: the pilot cannot answer over others.
    if (!isFrequencyClear(transmission.frequency, transmission.position)) return;
    timer += step;
    if (timer <= kReadbackWaitSeconds) return;
    // With repeats at 2, the first two expiries ask again and the third fails the goal.
    if (repeatCount >= repeats) {
        status = kFailed;
        return;
    }
    timer = 0.0f;
    if (subscription) {
        // Rewrites the goal's message in place; the instruction survives only as the
        // subscription's last transmission.
        subscription->beginControllerMessage(transmission);
        subscription->addPhraseTo(transmission, 1030, "cpy?", readbackId);
    }
    // Skips kWaitingForChannel because this same call has just found the frequency clear.
    phase = kHaveChannel;
    ++repeatCount;
}

// Needs a subscription, which both callers check first. Zeroing the count grants the full number
// of questions again, and dropping the reply keeps it from restarting the message a second time.
void CGoalTransmitWaitAck::restartForSayAgain() {
    repeatCount = 0;
    phase = kWaitingForChannel;
    transmission = subscription->lastTransmission;
    dropOldest(subscription->pilotQueue);
}

void CGoalTransmitWaitAck::update() {
    CATCGoal::update();
    if (status != kRunning) return;
    // Without a subscription the step is 0, so the timers stand still.
    const float step = subscription ? subscription->frameSeconds() : 0.0f;
    switch (phase) {
        case kWaitingForChannel:
        case kHaveChannel:
        case kSayMessage:
            stepSaying(step, transmission.needsReadback());
            break;
        case kWaitForReadback: {
            // Read-back id 0 rather than -1 keeps needsReadback() true for the question, so the
            // goal waits again after asking.
            stepReplyClock(step, 2, 0);
            // A failure on the clock wins over a reply in the same frame. If the clock merely
            // asked again, the reply below still counts.
            if (status != kRunning || !subscription) break;
            CRadioTransmissionQueue& replies = subscription->pilotQueue;
            const std::uint32_t tag = oldestReplyTag(replies);
            if (tag == makeTag("rdbk") || tag == makeTag("rogr")) {
                dropOldest(replies);
                status = kSucceeded;
            } else if (tag == makeTag("syag")) {
                restartForSayAgain();
            }
            break;
        }
        case kSayReadbackCorrect:
            timer += step;
            if (timer > transmissionTime) status = kSucceeded;
            break;
        default:
            break;
    }
}

void CGoalTransmitWaitAck::offerChoices() {
    // The order of the lines fixes the numbers receiveMessage() gets: 1 for say again, 2 for the
    // readback.
    if (phase == kWaitForReadback) offerATCChoices(this, {"Say again", "Readback"});
}

int CGoalTransmitWaitAck::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (choice != 1 && choice != 2) return 0;
    if (!subscription || !pilotMayTalk()) return 0;
    if (choice == 1) {
        subscription->beginPilotMessageHere();
        subscription->saySayAgain();
        transmit(subscription->messageUnderConstruction);
        if (subscription->subscribedRadio) subscription->subscribedRadio->incomingQueue().clear();
    } else {
        // The pilot reads the instruction back in the words prepared with it.
        CRadioTransmission& reply = subscription->messageUnderConstruction;
        subscription->beginPilotMessage(reply);
        reply.text = transmission.readbackText;
        reply.waves = transmission.readbackWaves;
        reply.phraseCount = 1;
        // The message object is reused for every transmission, so the first phrase is blanked
        // before it is filled; -1 then marks the reply as needing no readback of its own.
        reply.phrases[0] = SRadioPhrase{};
        reply.phrases[0].readbackPhrase = -1;
        std::snprintf(reply.phrases[0].tag, sizeof reply.phrases[0].tag, "%s", "rdbk");
        transmit(reply);
    }
    return 1;
}

// Mirrors writeBody(): a tag written there needs its case here with the same type, or the saved
// field is not restored. Unknown tags go to the base goal.
int CGoalTransmitWaitAck::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("trns"): transmission.readFrom(stream, 1); return kHandled;
        case makeTag("tmr_"): stream.readFloat(timer); return kHandled;
        case makeTag("time"): stream.readFloat(transmissionTime); return kHandled;
        case makeTag("rptC"): stream.readInt(repeatCount); return kHandled;
        default: return CATCGoal::handleTag(tagText, stream);
    }
}

void CGoalTransmitWaitAck::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("trns", "---- transmission ----");
    transmission.writeTo(stream, nullptr, nullptr);
    stream.writeTag("tmr_", "---- timer ----");
    stream.writeFloat(timer);
    stream.writeTag("time", "---- transmissionTime ----");
    stream.writeFloat(transmissionTime);
    stream.writeTag("rptC", "---- repeatCount ----");
    stream.writeInt(repeatCount);
}

// ---- the traffic advisory ----

CGoalSendTrafficUpdate::CGoalSendTrafficUpdate(CATCSubscription* attached, const CRadioTransmission& message)
    : CGoalTransmitWaitAck(attached, message) {}

void CGoalSendTrafficUpdate::classTag(char* text) const { std::snprintf(text, 5, "%s", "traf"); }

StringSB CGoalSendTrafficUpdate::goalName() const { return StringSB("Send Traffic Update"); }

const char* CGoalSendTrafficUpdate::phaseWord(int phaseValue) const {
    if (phaseValue == kWaitForReadback) return "wait for response";
    if (phaseValue == kSayReadbackCorrect) return CATCGoal::phaseWord(phaseValue);
    return CGoalTransmitWaitAck::phaseWord(phaseValue);
}

void CGoalSendTrafficUpdate::update() {
    // Calls the base goal directly, since the parent's update would accept "rdbk" and "rogr",
    // which do not answer an advisory.
    CATCGoal::update();
    if (status != kRunning) return;
    const float step = subscription ? subscription->frameSeconds() : 0.0f;
    switch (phase) {
        case kWaitingForChannel:
        case kHaveChannel:
        case kSayMessage:
            // Always awaits a reply, whatever read-back ids the message carries; that is why the
            // question below can use -1.
            stepSaying(step, true);
            break;
        case kWaitForReadback: {
            stepReplyClock(step, 1, -1);
            if (status != kRunning || !subscription) break;
            CRadioTransmissionQueue& replies = subscription->pilotQueue;
            const std::uint32_t tag = oldestReplyTag(replies);
            if (tag == makeTag("tfst") || tag == makeTag("ngcn")) {
                dropOldest(replies);
                status = kSucceeded;
                // The tag is a number taken before the message was dropped, so it can still be
                // compared. A failed goal leaves returnValue untouched.
                subscription->returnValue = tag == makeTag("tfst") ? 1 : 2;
            } else if (tag == makeTag("syag")) {
                restartForSayAgain();
            }
            break;
        }
        default:
            break;
    }
}

void CGoalSendTrafficUpdate::offerChoices() {
    if (phase == kWaitForReadback) offerATCChoices(this, {"Say again", "Traffic in sight", "Negative contact"});
}

int CGoalSendTrafficUpdate::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    const std::int32_t choice = message.intValue();
    if (choice == -1) return 1;
    if (choice < 1 || choice > 3) return 0;
    if (!subscription || !pilotMayTalk()) return 0;
    subscription->beginPilotMessageHere();
    if (choice == 1)
        subscription->saySayAgain();
    else if (choice == 2)
        subscription->sayTrafficFollowing();
    else
        subscription->sayNegativeContact();
    transmit(subscription->messageUnderConstruction);
    // Only a real answer takes the oldest message off the radio's incoming queue; after a
    // say-again it stays.
    if (choice != 1 && subscription->subscribedRadio) {
        CRadioTransmissionQueue& inbound = subscription->subscribedRadio->incomingQueue();
        dropOldest(inbound);
    }
    return 1;
}
