/*
 * Tunes a pilot goal's COM radio to a facility, turns received instructions into readbacks, and
 * says a readback on the air through a goal of its own. tuneToFacility leaves the radio's
 * subscription in flightInfo; transmitAndWait takes a readback from the radio behind a
 * subscription and sets the parent's phase and sub-goal aside while a CPilotTransmitWaitAck speaks
 * it. That goal moves at most one phase per update: wait for the channel, transmit, count the
 * time. acknowledgeTransmissions makes no goals; it pushes its readbacks onto the outbound queue.
 */
#include "ui/pilots/pilotradio.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "support/stringsb.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"

const char* facilityWord(std::uint32_t type) {
    switch (type) {
        case 1: return "tower";
        case 2: return "clearance";
        case 4: return "ground";
        case 8: return "approach";
        case 16: return "departure";
        case 32: return "fss";
        case 64: return "center";
        case 128: return "atis";
        default: return "???";
    }
}

bool acknowledgeTransmission(CATCSubscription& subscription, CRadio& radio, CRadioTransmission& out) {
    CRadioTransmissionQueue& inbound = radio.incomingQueue();
    // Both tests come before the pop, so a full outbound queue leaves the instruction waiting and
    // `out` as it was.
    if (inbound.isEmpty() || radio.outgoingQueue().isFull()) return false;
    CRadioTransmission received;
    inbound.pop(received);
    subscription.beginPilotMessage(out);
    out.phraseCount = 1;
    out.phrases[0] = SRadioPhrase{};
    std::memcpy(out.phrases[0].tag, "rogr", 4);
    out.text = received.readbackText;
    out.waves = received.readbackWaves;
    // Only the copies directly behind the answered message go. With taxi, cpy?, cpy?, hold queued,
    // one call leaves just hold.
    while (!inbound.isEmpty()) {
        const char* tag = inbound.peekTag();
        if (!tag || std::strncmp(tag, "cpy?", 4) != 0) break;
        CRadioTransmission copied;
        inbound.pop(copied);
    }
    return true;
}

void acknowledgeTransmissions(CATCSubscription& subscription, CRadio& radio) {
    CRadioTransmission readback;
    while (acknowledgeTransmission(subscription, radio, readback)) {
        radio.outgoingQueue().push(readback);
        // The next readback starts from a blank message. The loop ends because each round takes at
        // least one inbound message.
        readback = CRadioTransmission();
    }
}

// ---- the goal's radio work ----

bool CPilotGoal::tuneToFacility(const CComm& comm, CATCSite* site) {
    CRadio* radio = flightInfo ? flightInfo->comRadio : nullptr;
    const CFreq frequency = comm.frequencies[0];
    if (!radio) {
        abandon("no COM 1 radio to tune");
        return false;
    }
    // Taken afresh from the radio, since the same-facility test below must judge what the radio
    // holds now.
    flightInfo->subscription = radio->subscription();
    const CATCSubscription* held = flightInfo->subscription;
    // A subscription to the same kind of facility is kept, whichever site it belongs to.
    if (!held || !held->commRecord || held->commRecord->flags != comm.flags)
        radio->setComFrequencyAt(frequency, const_cast<CComm*>(&comm), 0);
    flightInfo->subscription = radio->subscription();
    if (!flightInfo->subscription) {
        char reason[160];
        // The local keeps the name's text alive through the snprintf; a null text is printed as an
        // empty string.
        const StringSB name = site ? site->name() : StringSB();
        std::snprintf(reason, sizeof reason, "Failed to tune %s %s at freq %.3f", name.text() ? name.text() : "",
                      facilityWord(comm.flags), frequency.toMHz());
        abandon(reason);
        return false;
    }
    // The site comes from the subscription, not from the `site` argument, which serves only the
    // failure message. The two differ when a subscription is kept.
    flightInfo->currentSite = flightInfo->subscription->site;
    return true;
}

void CPilotGoal::transmitAndWait(CATCSubscription* subscription) {
    CRadioTransmission readback;
    if (subscription && subscription->subscribedRadio)
        acknowledgeTransmission(*subscription, *subscription->subscribedRadio, readback);
    // Saved before both are overwritten, so the parent can resume them. The goal is made even when
    // there was nothing to acknowledge, and then carries a blank transmission.
    pushSubgoal(phase, subgoal);
    phase = kPhaseTransmit;
    subgoal = new CPilotTransmitWaitAck(flightInfo, readback);
}

// ---- the transmit goal ----

CPilotTransmitWaitAck::CPilotTransmitWaitAck(CFlightInfo* info, const CRadioTransmission& message) {
    CPilotTransmitWaitAck::init(info);
    transmission = message;
}

void CPilotTransmitWaitAck::init(CFlightInfo* info) {
    CPilotGoal::init(info);
    sayTimer = 0.0f;
    transmissionTime = 0.0f;
}

void CPilotTransmitWaitAck::update() {
    switch (phase) {
        case kWaitForChannel:
            // A clear channel only changes the phase; the transmitting waits for the next update.
            if (isFrequencyClear(transmission.frequency, transmission.position)) phase = kHaveChannel;
            return;
        case kHaveChannel:
            transmit(transmission);
            transmissionTime = transmission.computeDuration();
            phase = kSayMessage;
            return;
        case kSayMessage:
            sayTimer += frameSeconds();
            if (sayTimer > transmissionTime) {
                status = kSucceeded;
                sayTimer = 0.0f;
            }
            return;
        default:
            CPilotGoal::update();
            return;
    }
}

int CPilotTransmitWaitAck::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("trns"): transmission.readFrom(stream, 1); return kHandled;
        case makeTag("tmr_"): stream.readFloat(sayTimer); return kHandled;
        case makeTag("trtm"): stream.readFloat(transmissionTime); return kHandled;
        default: return CPilotGoal::handleTag(tagText, stream);
    }
}

// Each tag written here needs its case in handleTag, reading the same kind of value.
void CPilotTransmitWaitAck::writeBody(CStream& stream) {
    CPilotGoal::writeBody(stream);
    stream.writeTag("trns", "---- transmission ----");
    transmission.writeTo(stream, nullptr, nullptr);
    stream.writeTag("tmr_", "---- timer ----");
    stream.writeFloat(sayTimer);
    stream.writeTag("trtm", "---- transmissionTime ----");
    stream.writeFloat(transmissionTime);
}

void CPilotTransmitWaitAck::describeState(StringList& list, int depth) const {
    static const char* const kWords[] = {"waiting for channel", "have channel", "say message"};
    // The phase indexes kWords, so the range test must come first, and the words must stay in enum
    // order.
    if (phase >= kWaitForChannel && phase <= kSayMessage) {
        char line[160];
        std::snprintf(line, sizeof line, "(%s,%s) ", getName(), kWords[phase]);
        list.append(new StringSB(line));
    } else {
        describeLine(list, depth, phaseWord(phase));
    }
    if (subgoal) subgoal->describe(list, depth + 1);
}
