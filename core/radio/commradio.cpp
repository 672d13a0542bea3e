/*
 * Keeps a transceiver's two frequencies and joins or leaves air traffic control as tuning, power
 * and panel selection change. Knob turns and swaps pass through setFrequency, which tests the
 * range and hands the active frequency to setActiveFrequency, where the ATC connection is renewed.
 * The standby has no connection, so changing it only stores a value. poll must run regularly,
 * because a change of power is noticed only there.
 */
#include "core/radio/commradio.h"

#include <cstring>

#include "core/object/eventmsg.h"
#include "core/radio/audiopanel.h"
#include "core/radio/headknobs.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CCommRadio::classRecord("CCommRadio", makeTag("comm"), nullptr, &CRadio::classRecord, 0);

void CCommRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "comm", 5); }

CCommRadio::CCommRadio() : CCommRadio(nullptr, makeTag("comm")) {}

// Both frequencies start at the lower limit, so a new radio is already inside the range that the
// setters enforce.
CCommRadio::CCommRadio(CVehicle* owner, std::uint32_t classTag) : CRadio(owner, classTag) {
    lowRange_.setMHz(118.0);
    highRange_.setMHz(136.975);
    activeFrequency_ = CFreq(118.0);
    standbyFrequency_ = CFreq(118.0);
    kindBits_ = radiokind::kCom;
}

// Acts on changes of power only, by comparing it with the kPoweredBefore flag. A new radio starts
// with the flag set, so its first powered poll does not tune; it must have been polled without
// power first.
void CCommRadio::poll(float& elapsed) {
    CDependent::poll(elapsed);
    const bool powered = isPowered();
    if (powered && !(commFlags_ & kPoweredBefore)) {
        // Also without a station: one loaded before its area's navigation data came in finds
        // its facility now.
        tuneATC(activeFrequency_, nullptr);
        commFlags_ |= kPoweredBefore;
    } else if (!powered && (commFlags_ & kPoweredBefore)) {
        untuneATC();
        commFlags_ &= ~kPoweredBefore;
    }
}

CCommRadio* CCommRadio::clone() const {
    auto* copy = new CCommRadio;
    copy->assign(*this);
    return copy;
}

int CCommRadio::setFrequencyChecked(const CFreq& frequency, int which) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    setFrequency(frequency, which);
    return 1;
}

// Two tests must pass: this radio's range, whose failure changes nothing at all, and the channel's
// own isInRange. If only the second fails, the old frequency stays but is still tuned when there
// is no subscription.
int CCommRadio::setActiveFrequency(const CFreq& frequency) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    // Kept from before the assignment, so that setting the same frequency again does not rejoin a
    // site the radio already subscribes to.
    const CFreq before = activeFrequency_;
    const CComFreq channel(frequency);
    const bool taken = channel.isInRange();
    if (taken) activeFrequency_ = channel;
    if (activeFrequency_ != before || !atcSubscription_) tuneATC(activeFrequency_, nullptr);
    // Sent after tuning, and also when the frequency taken equals the old one.
    if (taken) broadcast(makeTag("tune"), kindBits_, this);
    return taken ? 1 : 0;
}

// A mask that does not match this radio's kind gives a default CFreq, as does a `which` other than
// 0 or 1.
CFreq CCommRadio::frequencyOfKind(std::uint32_t mask, int which) const {
    if (!isKind(mask)) return CFreq();
    if (which == 0) return activeFrequency_;
    if (which == 1) return standbyFrequency_;
    return CFreq();
}

int CCommRadio::setFrequency(const CFreq& frequency, int which) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    if (which == 0) return setActiveFrequency(frequency);
    if (which == 1) {
        setStandby(frequency);
        return 1;
    }
    return which - 1;
}

CFreq CCommRadio::comFrequency(int which) const {
    if (which == 0) return activeFrequency_;
    if (which == 1) return standbyFrequency_;
    return CFreq();
}

void CCommRadio::comFrequencyText(int which, StringSB& out) const {
    headFrequencyText(comFrequency(which), testMode_ != 0, out);
}

void CCommRadio::wholeUp(int which) {
    setFrequency(CFreq(wholeKnobStep(knobFrequency(which), true, 118.0, 136.0, 136.975)), which);
}

void CCommRadio::wholeDown(int which) {
    setFrequency(CFreq(wholeKnobStep(knobFrequency(which), false, 118.0, 136.0, 136.975)), which);
}

// The fraction wraps without carrying into the whole megahertz: with 25 kHz steps 118.975 becomes
// 118.000, not 119.000.
void CCommRadio::fractionKnobUp(int which) {
    setFrequency(CFreq(fractionStepUp(knobFrequency(which), fractionKnobStep())), which);
}

void CCommRadio::fractionKnobDown(int which) {
    setFrequency(CFreq(fractionStepDown(knobFrequency(which), fractionKnobStep())), which);
}

std::uint32_t CCommRadio::toggleStepSize() {
    const std::uint32_t before = commFlags_;
    commFlags_ ^= kSteps25kHz;
    return before;
}

// Deselecting leaves ATC at once. Selecting rejoins only if the radio had power at the last poll,
// knows a station and is not subscribed already, so a repeated selection does not subscribe twice.
void CCommRadio::audioSelectionChanged(int selected, float) {
    if (!selected) {
        untuneATC();
        return;
    }
    if ((commFlags_ & kPoweredBefore) && atcStation_ && !atcSubscription_) tuneATC(activeFrequency_, nullptr);
}

// The result and the volume are separate answers. For the user's current aircraft the result
// follows power and the volume follows the audio panel, so a powered but unselected radio returns
// true with volume 0. A radio elsewhere returns true at full volume without asking for power or a
// panel.
bool CCommRadio::isListening(const CFreq& frequency, float& volume) const {
    volume = 0.0f;
    if (!(frequency == activeFrequency_)) return false;
    if (!ownerIsUserCurrent()) {
        volume = 1.0f;
        return true;
    }
    const auto* panel =
        dynamic_cast<const CAudioPanelRadio*>(findRadioByKind(ownerVehicle(), radiokind::kAudioPanel, 1));
    volume = panel && panel->isComSelected(unitNumber()) ? 1.0f : 0.0f;
    return isPowered();
}

// The old standby is saved first because the next line overwrites it. The new active frequency is
// set through setFrequency rather than assigned, so the swap also retunes ATC.
void CCommRadio::swap() {
    const CFreq oldStandby = standbyFrequency_;
    standbyFrequency_ = activeFrequency_;
    setFrequency(CFreq(oldStandby.toMHz()), 0);
}

// A wrap lands on the end of the range, unlike the knobs' wrap: 136.95 with a step of 0.1 passes
// the top and gives 118.000.
CFreq CCommRadio::standbySeekUp(double step) {
    setStandby(seekedFrom(standbyFrequency_, step, true));
    return standbyFrequency_;
}

CFreq CCommRadio::standbySeekDown(double step) {
    setStandby(seekedFrom(standbyFrequency_, step, false));
    return standbyFrequency_;
}

void CCommRadio::standbyFractionUp() { setStandby(CFreq(seekFractionUp(standbyFrequency_.toMHz()))); }

void CCommRadio::standbyFractionDown() { setStandby(CFreq(seekFractionDown(standbyFrequency_.toMHz()))); }

// Handles only messages for this unit's group and number, and there only the step size and the
// standby. Everything else, including other data tags for this very unit, goes on to CRadio.
int CCommRadio::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId() || !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CRadio::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        if (dataTag == makeTag("25Kz")) {
            // The masked flag is bit 0, so the reply is 1 for 25 kHz steps and 0 for 50 kHz.
            message.replyInt(this, static_cast<std::int32_t>(commFlags_ & kSteps25kHz));
            return 1;
        }
        if (dataTag == makeTag("stby")) {
            message.replyDouble(this, standbyFrequency_.toMHz());
            return 1;
        }
    } else if (id == kMessageSetData) {
        if (dataTag == makeTag("25Kz")) {
            std::int32_t on = 0;
            message.getIntConverted(on);
            // Only the step bit changes; kPoweredBefore shares the word and must survive, or the
            // next poll would see a false change of power.
            commFlags_ = on ? (commFlags_ | kSteps25kHz) : (commFlags_ & ~kSteps25kHz);
            message.replyInt(this, static_cast<std::int32_t>(commFlags_ & kSteps25kHz));
            return 1;
        }
        if (dataTag == makeTag("stby")) {
            double mhz = 0.0;
            message.getDoubleValue(mhz);
            standbyFrequency_.setMHz(mhz);
            message.replyDouble(this, standbyFrequency_.toMHz());
            return 1;
        }
    }
    return CRadio::receiveMessage(id, group, message);
}
