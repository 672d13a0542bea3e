/*
 * Keeps an ADF receiver's frequencies, timers and mode knob, and turns them into window texts,
 * annunciator states and message replies. One word of flag bits, adfFlags_, carries much of the
 * state: buttons and messages change the bits, and the lights and texts are worked out from them
 * on request. poll advances the timers and watches for power loss, which puts the receiver back to
 * its defaults. prepareMessages records the power state that poll compares with, so it belongs
 * before the first poll.
 */
#include "core/radio/adf.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CAutoDirectionFinder::classRecord("CAutoDirectionFinder", makeTag("adfr"), nullptr,
                                                   &CNavRadio::classRecord, 0);

namespace {

constexpr std::uint32_t kNdbKind = 8;

// The flags a situation file writes as their tag alone, in writing order.
struct SAdfFlagTag {
    std::uint32_t bit;
    const char* tag;
    const char* comment;
};
// handleTag and writeBody both walk this table, so a new row is read and written at once.
// kPoweredBefore and kFlightTimerRuns have no row because prepareMessages and poll work them out
// from the power and the gear.
constexpr SAdfFlagTag kAdfFlagTags[] = {
    {CAutoDirectionFinder::kPower, "powr", "---- power flag ----"},
    {CAutoDirectionFinder::kAdfMode, "adf_", "---- ADF flag ----"},
    {CAutoDirectionFinder::kBfo, "bfo_", "---- BFO flag ----"},
    {CAutoDirectionFinder::kShowStandby, "sby_", "---- FRQ flag ----"},
    {CAutoDirectionFinder::kShowFlightTimer, "flt_", "---- FLT flag ----"},
    {CAutoDirectionFinder::kShowElapsedTimer, "et__", "---- ET flag ----"},
    {CAutoDirectionFinder::kElapsedTimerRuns, "etst", "---- Elapsed timer is running ----"},
    {CAutoDirectionFinder::kTone, "tone", "---- Tone flag ----"},
};

}  // namespace

// Whole hours come off first, then whole minutes, and what is below the two units shown is
// dropped: 7,384 s is 2 h, 3 min and 4 s and reads 02:03. Under an hour the same two places hold
// minutes and seconds.
void formatAdfTimer(double seconds, char (&out)[8]) {
    const auto hours = static_cast<std::int64_t>(seconds / 3600.0);
    const auto minutes = static_cast<std::int64_t>((seconds - 3600.0 * hours) / 60.0);
    const auto rest = static_cast<std::int64_t>(seconds - 3600.0 * hours - 60.0 * minutes);
    if (hours > 59)
        std::snprintf(out, sizeof out, "59:59");
    else if (hours > 0)
        std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes));
    else
        std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(minutes % 100), static_cast<int>(rest % 100));
}

CAutoDirectionFinder::CAutoDirectionFinder() : CAutoDirectionFinder(nullptr) {}

CAutoDirectionFinder::CAutoDirectionFinder(CVehicle* owner) : CNavRadio(owner, makeTag("adfr")) {
    setUpdatePeriod(1.0f);
    resetReceiver();
    adfFlags_ &= ~kTenths;
}

void CAutoDirectionFinder::resetReceiver() {
    // These numbers are kilohertz in spite of the setter's name: the band is 200 to 1799 kHz, and
    // both frequencies start at its low end.
    lowRange_.setMHz(200.0);
    highRange_.setMHz(1799.0);
    activeFrequency_ = lowRange_;
    standbyFrequency_ = lowRange_;
    flightTimer_ = 0.0;
    elapsedTimer_ = 0.0;
    seekIncrement_ = 1.0;
    adfMode_ = 2;
    // Assigning the whole word clears the bits not named here, kFlightTimerRuns among them, so
    // poll must get a yes from flightTimerMayRun again before the flight timer counts.
    adfFlags_ = (adfFlags_ & kTenths) | kPower | kAdfMode | kShowFlightTimer | kElapsedTimerRuns;
    kindBits_ = radiokind::kADF;
    volume_ = 1.0f;
}

void CAutoDirectionFinder::classSignature(char (&out)[5]) const { std::memcpy(out, "adfr", 5); }

int CAutoDirectionFinder::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (const SAdfFlagTag& flag : kAdfFlagTags) {
        if (tag == makeTag(flag.tag)) {
            adfFlags_ |= flag.bit;
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("frct"):
            // Tenths also change the tuning step, to 0.1 from the 1.0 that resetReceiver sets.
            adfFlags_ |= kTenths;
            seekIncrement_ = 0.1;
            return kHandled;
        case makeTag("ftim"):
            stream.readDouble(flightTimer_);
            return kHandled;
        case makeTag("etim"):
            stream.readDouble(elapsedTimer_);
            return kHandled;
        case makeTag("mode"):
            stream.readInt(adfMode_);
            return kHandled;
        default:
            return CNavRadio::handleTag(tagText, stream);
    }
}

void CAutoDirectionFinder::writeBody(CStream& stream) {
    // The radio's body and, in a situation file, the standby frequency.
    CNavRadio::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    stream.writeTag("mode", "---- mode ----");
    stream.writeInt(adfMode_);
    stream.writeTag("ftim", "---- flight timer ----");
    stream.writeDouble(flightTimer_);
    stream.writeTag("etim", "---- elapsed timer ----");
    stream.writeDouble(elapsedTimer_);
    for (const SAdfFlagTag& flag : kAdfFlagTags)
        if (adfFlags_ & flag.bit) stream.writeTag(flag.tag, flag.comment);
}

// With retractable gear the answer is the gear position now; without such gear or without a
// vehicle it is yes. poll asks only until the first yes, so lowering the gear later does not stop
// the timer.
bool CAutoDirectionFinder::flightTimerMayRun() const {
    const CVehicle* owner = ownerVehicle();
    if (owner && owner->hasRetractableGear()) return owner->isGearUp();
    return true;
}

void CAutoDirectionFinder::prepareMessages() {
    CRadio::prepareMessages();
    if (ownerVehicle()) setFlag(kFlightTimerRuns, flightTimerMayRun());
    setFlag(kPoweredBefore, isPowered());
}

void CAutoDirectionFinder::poll(float& elapsed) {
    CNavRadio::poll(elapsed);
    const bool powered = isPowered();
    if (powered != ((adfFlags_ & kPoweredBefore) != 0)) {
        // Only the loss of power resets; its return just records the new state. The bit is written
        // after the reset, which overwrites the flag word.
        if (adfFlags_ & kPoweredBefore) resetReceiver();
        setFlag(kPoweredBefore, powered);
    }
    if (!powered || !(adfFlags_ & kPower)) return;
    if (!(adfFlags_ & kFlightTimerRuns)) setFlag(kFlightTimerRuns, flightTimerMayRun());
    // The timers add the time passed in, not a fixed step, and both stand still while power or
    // kPower is missing.
    if (adfFlags_ & kFlightTimerRuns) flightTimer_ += elapsed;
    if (adfFlags_ & kElapsedTimerRuns) elapsedTimer_ += elapsed;
}

CAutoDirectionFinder* CAutoDirectionFinder::clone() const {
    auto* copy = new CAutoDirectionFinder(ownerVehicle());
    copy->copyFromAdf(*this);
    return copy;
}

void CAutoDirectionFinder::writeFrequency(const CFreq& frequency, StringSB& out) const {
    if (testMode_) {
        out = tenthsShown() ? "8888.8" : "8888";
        return;
    }
    char text[16];
    frequency.format(text, sizeof text, 4, tenthsShown() ? 1 : 0);
    out = text;
}

void CAutoDirectionFinder::navFrequencyText(int which, StringSB& out) const {
    writeFrequency(which == 0 ? activeFrequency_ : which == 1 ? standbyFrequency_ : CFreq(), out);
}

int CAutoDirectionFinder::tuneActive(const CFreq& frequency, CBasicNavaid*& station) {
    // A frequency outside the band leaves the tuning, the stations and the caller's pointer
    // untouched. Past this test, station is null unless a beacon is found.
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    CNDBFreq beacon(frequency);
    beacon.setHighLimit(highRange_);
    beacon.setLowLimit(lowRange_);
    beacon.clampToRange();
    // The frequency is kept even without a vehicle or a matching beacon, so a return of 0 does not
    // prove that the old tuning is still in place.
    activeFrequency_ = beacon;
    station = nullptr;
    const CVehicle* owner = ownerVehicle();
    if (!owner) return 0;
    // The old stations go before the search, so a failed search does not leave the needle on a
    // beacon of the former frequency.
    releaseStations();
    CNavaid* found = nullptr;
    if (gDBCache) {
        double distance = 0.0;
        found = gDBCache->findNearestNavaidOnFrequency(owner->position(), activeFrequency_, &distance, kNdbKind);
    }
    if (!found) return 0;
    tunedStation_ = found;
    station = found;
    publishTune();
    return static_cast<int>(activeFrequency_.whole);
}

void CAutoDirectionFinder::copyFromAdf(const CAutoDirectionFinder& other) {
    CRadio::assign(other);
    standbyFrequency_ = other.standbyFrequency_;
    flightTimer_ = other.flightTimer_;
    elapsedTimer_ = other.elapsedTimer_;
    // Bits outside this mask stay the target's own, among them the power history and the running
    // bits of both timers.
    constexpr std::uint32_t kCopied =
        kPower | kAdfMode | kBfo | kShowStandby | kShowFlightTimer | kShowElapsedTimer | kTenths;
    adfFlags_ = (adfFlags_ & ~kCopied) | (other.adfFlags_ & kCopied);
}

// The head's left window shows a blank, not a zero, before a frequency below 1000 kHz; its
// typed entry starts after that blank.
void CAutoDirectionFinder::frequencyText(StringSB& out) const {
    out = "";
    if (!isSwitchedOn()) return;
    writeFrequency(activeFrequency_, out);
    // 350 kHz is formatted as 0350 and shown as a blank and 350. The text goes through a second
    // buffer because out is both source and target.
    if (!testMode_ && activeFrequency_.whole < 1000 && out.text()[0] == '0') {
        char text[16] = {};
        std::snprintf(text, sizeof text, " %s", out.text() + 1);
        out = text;
    }
}

void CAutoDirectionFinder::timerText(StringSB& out) const {
    out = "";
    if (!isSwitchedOn()) return;
    if (adfFlags_ & kShowStandby) {
        writeFrequency(standbyFrequency_, out);
        return;
    }
    char text[8];
    if (adfFlags_ & kShowFlightTimer)
        formatAdfTimer(flightTimer_, text);
    else if (adfFlags_ & kShowElapsedTimer)
        formatAdfTimer(elapsedTimer_, text);
    else
        return;
    out = text;
}

bool CAutoDirectionFinder::adfLight() const { return isSwitchedOn() && ((adfFlags_ & kAdfMode) || testMode_); }

bool CAutoDirectionFinder::frqLight() const { return isSwitchedOn() && ((adfFlags_ & kShowStandby) || testMode_); }

// FLT and ET go dark while the window shows the standby frequency, though their bits stay set to
// remember which timer comes back.
bool CAutoDirectionFinder::fltLight() const {
    return isSwitchedOn() && (((adfFlags_ & kShowFlightTimer) && !(adfFlags_ & kShowStandby)) || testMode_);
}

bool CAutoDirectionFinder::etLight() const {
    return isSwitchedOn() && (((adfFlags_ & kShowElapsedTimer) && !(adfFlags_ & kShowStandby)) || testMode_);
}

bool CAutoDirectionFinder::bfoLight() const { return isSwitchedOn() && ((adfFlags_ & kBfo) || testMode_); }

void CAutoDirectionFinder::adfButton() {
    if (isSwitchedOn()) adfFlags_ ^= kAdfMode;
}

void CAutoDirectionFinder::bfoButton() {
    if (isSwitchedOn()) adfFlags_ ^= kBfo;
}

void CAutoDirectionFinder::frqButton() {
    if (!isSwitchedOn()) return;
    if (adfFlags_ & kShowStandby)
        swap();
    else
        adfFlags_ |= kShowStandby;
}

// Leaving the standby display returns to the timer chosen before. Only a further press flips both
// bits, which trades one timer for the other as long as exactly one is set.
void CAutoDirectionFinder::fltEtButton() {
    if (!isSwitchedOn()) return;
    if (adfFlags_ & kShowStandby)
        adfFlags_ &= ~kShowStandby;
    else
        adfFlags_ ^= kShowFlightTimer | kShowElapsedTimer;
}

// Zeroes the selected timer even while the window shows the standby frequency. The running bits
// are left alone, so a running timer counts on from zero.
void CAutoDirectionFinder::resetButton() {
    if (!isSwitchedOn()) return;
    if (adfFlags_ & kShowFlightTimer)
        flightTimer_ = 0.0;
    else
        elapsedTimer_ = 0.0;
}

// Derives three bits from the knob: 0 is off, 1 is power alone, 2 adds ADF mode, and 3 gives the
// tone without ADF mode.
void CAutoDirectionFinder::applyModeFlags() {
    setFlag(kPower, adfMode_ >= 1);
    setFlag(kAdfMode, adfMode_ == 2);
    setFlag(kTone, adfMode_ == 3);
}

void CAutoDirectionFinder::modeDown() {
    if (adfMode_ > 0) --adfMode_;
    applyModeFlags();
}

// Unlike the buttons, the knob does not ask isSwitchedOn: position 0 clears kPower, and such a
// test would then keep the knob from turning the receiver on again.
void CAutoDirectionFinder::modeUp() {
    if (adfMode_ < 3) ++adfMode_;
    applyModeFlags();
}

int CAutoDirectionFinder::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId() || !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CNavRadio::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        // -1 means that no light was asked for, so a dark light still gets a reply of 0, while an
        // unknown tag falls through to the base.
        int lit = -1;
        switch (dataTag) {
            case makeTag("adf "):
            case makeTag("iADF"):
                lit = adfLight();
                break;
            case makeTag("alt "):
            case makeTag("iALT"):
                lit = altitudeLight();
                break;
            case makeTag("bfo "):
            case makeTag("iBFO"):
                lit = bfoLight();
                break;
            case makeTag("flt "):
            case makeTag("iFLT"):
                lit = fltLight();
                break;
            case makeTag("iET_"):
                lit = etLight();
                break;
            case makeTag("iFRQ"):
                lit = frqLight();
                break;
            case makeTag("volu"):
                message.replyFloat(this, volume_);
                return 1;
            default:
                break;
        }
        if (lit >= 0) {
            message.replyInt(this, lit);
            return 1;
        }
    } else if (id == kMessageSetData) {
        std::int32_t value = 0;
        message.getIntConverted(value);
        // Tags ending in a blank set a bit from the value's lowest bit, so 2 clears it and 3 sets
        // it. Tags ending in an underscore press a button and ignore the value.
        switch (dataTag) {
            case makeTag("adf "):
                setFlag(kAdfMode, value & 1);
                break;
            case makeTag("bfo "):
                setFlag(kBfo, value & 1);
                break;
            case makeTag("flt "):
                setFlag(kShowFlightTimer, value & 1);
                break;
            case makeTag("sby "):
                setFlag(kShowStandby, value & 1);
                break;
            case makeTag("adf_"):
                adfButton();
                break;
            case makeTag("bfo_"):
                bfoButton();
                break;
            case makeTag("frq_"):
                frqButton();
                break;
            case makeTag("flt_"):
                fltEtButton();
                break;
            case makeTag("rset"):
                resetButton();
                break;
            case makeTag("mod+"):
                modeUp();
                break;
            case makeTag("mod-"):
                modeDown();
                break;
            case makeTag("volu"): {
                double volume = 0.0;
                message.getDoubleValue(volume);
                volume_ = static_cast<float>(volume);
                break;
            }
            default:
                return CNavRadio::receiveMessage(id, group, message);
        }
        // A button message is acknowledged even when the receiver is off and the press did
        // nothing.
        message.setResponder(this);
        return 1;
    }
    return CNavRadio::receiveMessage(id, group, message);
}
