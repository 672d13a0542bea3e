/*
 * Runs a controller's work for one subscriber as nested goals and saves that nesting to a stream.
 * An update sends at most one waiting message, then updates the running sub-goal; when that has
 * finished, it is deleted and the pair saved last on the stack takes over. Sending with a wait
 * uses the same mechanism, with a sub-goal that waits for the acknowledgement. Reading rebuilds
 * the goals recursively through the class registry, and a goal that lost part of its tree starts
 * again, while the goals around it keep what they read.
 */
#include "ui/atc/atcgoal.h"

#include <cstdio>
#include <memory>

#include "core/atc/zylphrases.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airwaves.h"
#include "core/radio/transmission.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr int kMaxVoices = 20;
// Trees deeper than any service builds come only from damaged files.
constexpr int kMaxGoalDepth = 32;
// Counts the readGoalObject calls under way. Sub-goals and saved goals both raise it, since either
// can nest further.
int goalReadDepth = 0;

// Readbacks that start with the instruction itself rather than "roger".
bool readsBackWithoutRoger(int readbackId) {
    return readbackId == 6510 || readbackId == 6520 || readbackId == 7511;
}

// The class tag goes before the object because readGoalObject must create the right class before
// it can read the contents.
void writeGoalObject(CStream& stream, CATCGoal& goal) {
    char tag[5] = {};
    goal.classTag(tag);
    stream.writeCode(tag);
    goal.writeTo(stream, nullptr, nullptr);
}

// The goal that follows a class tag code in the stream; null (its object skipped) when the
// registry cannot make that tag.
CATCGoal* readGoalObject(CStream& stream, std::uint32_t classTag) {
    CATCGoal* goal = goalReadDepth < kMaxGoalDepth ? makeGoal(classTag) : nullptr;
    if (!goal) {
        // Skipping the whole object leaves the stream at what follows it, so the parent can go on
        // reading its own fields.
        stream.skipObject();
        return nullptr;
    }
    // Nothing may leave between the two changes of the counter, or later reads would start at a
    // raised depth and reach the limit early.
    ++goalReadDepth;
    goal->readFrom(stream, 1);
    --goalReadDepth;
    return goal;
}

}  // namespace

int showServiceNames = 1;

CATCGoal* makeGoal(std::uint32_t classTag) {
    if (!gZylInstance) return nullptr;
    // Holds the new object until the cast shows that it is a goal; an object of another class is
    // deleted on return. On success the caller owns the goal.
    std::unique_ptr<CStreamableObject> made(gZylInstance->create(category::goal, classTag));
    auto* goal = dynamic_cast<CATCGoal*>(made.get());
    if (goal) made.release();
    return goal;
}

// ---- the stack ----

CGoalStack::~CGoalStack() { CGoalStackBase::clear(); }

// Takes over the goal, which may be null for a phase that had no sub-goal. When the stack is full
// the pair is not stored.
void CGoalStack::push(int phase, CATCGoal* goal) {
    if (count >= kCapacity) {
        GTFO("Push: ATC goal stack is full");
        return;
    }
    phases[count] = phase;
    goals[count] = goal;
    ++count;
}

void CGoalStack::pop(int& phase, CATCGoal*& goal) {
    if (count <= 0) {
        GTFO("Pop: ATC goal stack is empty");
        phase = 0;
        goal = nullptr;
        return;
    }
    --count;
    phase = phases[count];
    goal = goals[count];
    // The caller owns the goal now; a pointer left here could be deleted a second time.
    goals[count] = nullptr;
}

void CGoalStack::deleteSavedGoal(int slot) {
    CATCGoal* goal = goals[slot];
    goals[slot] = nullptr;
    delete goal;
}

// False means that the goal was lost, which is different from a pair that was saved without one.
bool CGoalStack::readSavedGoal(int slot, CStream& stream, std::uint32_t code) {
    goals[slot] = readGoalObject(stream, code);
    return goals[slot] != nullptr;
}

void CGoalStack::writeSavedGoal(int slot, CStream& stream) { writeGoalObject(stream, *goals[slot]); }

// ---- the goal ----

CATCGoal::~CATCGoal() {
    delete subgoal;
    subgoal = nullptr;
    // The ATC window must not outlive the goal it shows, or it would keep a pointer to a deleted
    // object.
    if (auto* window = findDesktopWindow<CATCWindow>(kATCWindowId); window && window->showsGoal(this)) delete window;
    clear();
}

void CATCGoal::reset(CATCSubscription* attached) {
    subscription = attached;
    // startPhase is virtual, so a class with another starting phase gets it here and wherever a
    // goal is restarted.
    phase = startPhase();
    status = kRunning;
    delete subgoal;
    subgoal = nullptr;
}

void CATCGoal::classTag(char* text) const { std::snprintf(text, 5, "%s", "goal"); }

StringSB CATCGoal::goalName() const { return StringSB("CATCGoal"); }

const char* CATCGoal::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kPhaseNone: return "none";
        case kPhaseTransmit: return "transmit";
        case kPhaseSuccess: return "success";
        case kPhaseFail: return "fail";
        default: return "???";
    }
}

void CATCGoal::describe(StringList& list, int depth) const {
    char line[160];
    const StringSB name = goalName();
    std::snprintf(line, sizeof line, "(%d: %s,%s) ", depth, name.text() ? name.text() : "", phaseWord(phase));
    list.append(new StringSB(line));
    if (!namesOwnPhase(phase)) list.append(new StringSB(""));
    // Follows the running sub-goals; the goals saved on the stacks are not listed.
    if (subgoal) subgoal->describe(list, depth + 1);
}

void CATCGoal::offerChoices() {
    if (subgoal) subgoal->offerChoices();
}

int CATCGoal::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    return subgoal ? subgoal->receiveMessage(id, group, message) : 0;
}

// Refills the queue from the held messages before sending, so older messages keep their place.
// While the frequency is busy at the site the message stays queued.
void CATCGoal::sendQueuedMessage() {
    if (!subscription) return;
    CRadioTransmissionQueue& queue = subscription->controllerQueue;
    // Messages held back while the queue was full go in as room appears.
    while (!heldMessages_.empty() && !queue.isFull()) {
        queue.push(heldMessages_.front());
        heldMessages_.erase(heldMessages_.begin());
    }
    if (queue.isEmpty()) return;
    if (!isFrequencyClear(subscription->tunedFrequency, subscription->sitePosition())) return;
    CRadioTransmission message;
    queue.pop(message);
    transmit(message);
}

std::uint32_t CATCGoal::oldestPilotTag() const {
    if (!subscription || subscription->pilotQueue.isEmpty()) return 0;
    const char* tag = subscription->pilotQueue.peekTag();
    // Reads four characters, so a tag that is not empty must have at least four.
    return tag && *tag ? makeTag(tag[0], tag[1], tag[2], tag[3]) : 0;
}

std::uint32_t CATCGoal::pilotRequestTag() const {
    if (!subscription || !subscription->controllerQueue.isEmpty()) return 0;
    return oldestPilotTag();
}

void CATCGoal::dropOldestPilotMessage() {
    if (!subscription || subscription->pilotQueue.isEmpty()) return;
    CRadioTransmission gone;
    subscription->pilotQueue.pop(gone);
}

// Tests the frequency at the aircraft, whereas sendQueuedMessage tests it at the controller's
// site. Without a subscriber the position stays all zeros.
bool CATCGoal::pilotMayTalk() const {
    if (!subscription) return false;
    SPosition at{};
    if (subscription->subscriber) subscription->subscriber->getPosition(at);
    return isFrequencyClear(subscription->tunedFrequency, at);
}

void CATCGoal::retireSubgoal() {
    // Must come before the pop, which writes the saved goal into this same pointer.
    delete subgoal;
    subgoal = nullptr;
    // A tree read from a file may hold a sub-goal with nothing saved under it.
    if (count == 0) {
        phase = startPhase();
        return;
    }
    int saved = 0;
    pop(saved, subgoal);
    phase = saved;
}

void CATCGoal::update() {
    sendQueuedMessage();
    if (subgoal) {
        subgoal->update();
        if (subgoal->status != kRunning) {
            // Only a failed transmission fails the goal that waited for it.
            if (phase == kPhaseTransmit && subgoal->status == kFailed) status = kFailed;
            // Replaces phase, so the test for a failed transmission has to come first. With phase
            // 3 saved under a failed transmission, status becomes kFailed and phase then goes back
            // to 3.
            retireSubgoal();
        }
    }
    // Looks at the phase after a possible pop, so a goal that set kPhaseSuccess before waiting on
    // a transmission succeeds in the frame in which the acknowledgement ends the wait.
    if (phase == kPhaseSuccess) status = kSucceeded;
    if (phase == kPhaseFail) status = kFailed;
}

void CATCGoal::transmitAndWait() {
    if (!subscription) return;
    prepareReadback(subscription->messageUnderConstruction);
    // Saves the pair before both members are overwritten. From phase 5 without a sub-goal, (5,
    // null) is stored, phase becomes 1000, and retireSubgoal brings 5 back later.
    push(phase, subgoal);
    phase = kPhaseTransmit;
    subgoal = new CGoalTransmitWaitAck(subscription, subscription->messageUnderConstruction);
}

void CATCGoal::sendMessage() {
    if (!subscription) return;
    prepareReadback(subscription->messageUnderConstruction);
    // A message also waits when others are already held, even if the queue has room again;
    // otherwise it would overtake them.
    CRadioTransmissionQueue& queue = subscription->controllerQueue;
    // A full queue keeps the message here until the queue has room.
    if (queue.isFull() || !heldMessages_.empty())
        heldMessages_.push_back(subscription->messageUnderConstruction);
    else
        queue.push(subscription->messageUnderConstruction);
}

void CATCGoal::prepareReadback(CRadioTransmission& message) {
    if (!subscription || !message.needsReadback()) return;
    CRadioTransmission readback;
    subscription->beginPilotMessage(readback);
    // The count is tested before the first phrase is read. A first phrase without a readback,
    // marked -1, is not in the list, so its answer still starts with "roger".
    if (message.phraseCount > 0 && !readsBackWithoutRoger(message.phrases[0].readbackPhrase))
        subscription->addPhraseTo(readback, 1160, "rogr", -1);
    // The count is cut to the size of the phrase array, so a larger value cannot make the loop
    // read past its end.
    const int phraseCount = message.phraseCount < CRadioTransmission::kMaxPhrases ? message.phraseCount
                                                                                   : CRadioTransmission::kMaxPhrases;
    for (int i = 0; i < phraseCount; ++i)
        if (message.phrases[i].readbackPhrase >= 0)
            subscription->addPhraseTo(readback, message.phrases[i].readbackPhrase, "rdbk", -1);
    message.readbackText = readback.text;
    message.readbackWaves = readback.waves;
}

void CATCGoal::chooseVoice(int speakerType, int serviceBit) {
    int speakers[kMaxVoices] = {};
    int found = 0;
    if (phraseDictionary) phraseDictionary->speakersOfType(speakerType, speakers, found, kMaxVoices);
    if (found <= 0) {
        GTFO("No ATC voices to chose from");
        return;
    }
    if (!subscription) return;
    int voice = speakers[0];
    if (serviceBit != 64) {
        // The same service at the same site keeps its voice as long as the speaker list is
        // unchanged. With three voices, bit 8 and name bytes that add up to 10, the index is 18 %
        // 3 = 0.
        int sum = serviceBit;
        const StringSB name = subscription->siteName();
        for (const char* at = name.text(); at && *at; ++at) sum += static_cast<unsigned char>(*at);
        int index = sum % found;
        // In C++ the remainder takes the sign of the sum, so a negative serviceBit could give a
        // negative index.
        if (index < 0) index += found;
        voice = speakers[index];
    }
    subscription->atcSpeakerNumber = voice;
}

void CATCGoal::readFinished() {
    if (!streamDamaged_) return;
    // What was saved under the lost goal means nothing without it.
    streamDamaged_ = false;
    delete subgoal;
    subgoal = nullptr;
    clear();
    phase = startPhase();
    status = kRunning;
}

int CATCGoal::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("phas"): stream.readInt(phase); return kHandled;
        case makeTag("stts"): stream.readInt(status); return kHandled;
        case makeTag("atcI"): stream.readInt(atcID); return kHandled;
        case makeTag("goal"): {
            const std::uint32_t code = stream.readCode();
            // A repeated tag replaces the sub-goal read before it instead of leaking it.
            delete subgoal;
            subgoal = readGoalObject(stream, code);
            // Only marked here, because more tags of this goal may follow; readFinished does the
            // restart once they have been read.
            if (!subgoal) streamDamaged_ = true;
            return kHandled;
        }
        default:
            return CGoalStack::handleTag(tagText, stream);
    }
}

void CATCGoal::writeBody(CStream& stream) {
    CGoalStack::writeBody(stream);
    stream.writeTag("phas", "---- phase ----");
    stream.writeInt(phase);
    stream.writeTag("stts", "---- status ----");
    stream.writeInt(status);
    stream.writeTag("atcI", "---- atcID ----");
    // Without a subscription the number read earlier is written again, so a tree that was loaded
    // and never attached saves the same value.
    stream.writeInt(subscription ? subscription->subscriberNumber : atcID);
    if (!subgoal) return;
    char comment[128];
    const StringSB name = subgoal->goalName();
    std::snprintf(comment, sizeof comment, "-subgoal: %s", name.text() ? name.text() : "");
    stream.writeTag("goal", comment);
    writeGoalObject(stream, *subgoal);
}
