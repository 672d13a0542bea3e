/*
 * Runs a transponder: its codes, its mode switch, its lights and display texts, and the messages
 * by which other parts read and work it. The switch holds what the pilot chose, while the
 * operating mode holds what the unit is doing; poll brings the second in line with the first,
 * after showing the aircraft address in two halves when power comes on. Lights and texts are
 * worked out from the operating mode and the timers when asked for. A code is kept in the radio's
 * frequency type, so code 1200 is handled as 1200 MHz, and changes to the active code are
 * broadcast as a tuning.
 */
#include "core/radio/transponder.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CTransponder::classRecord("CTransponder", makeTag("xpdr"), nullptr, &CRadio::classRecord, 0);

namespace {

// A code has four digits from 0 to 7, which makes 7777 the last one.
constexpr double kHighestCode = 7777.0;

// The data tags of the code digit knobs: `i11+` raises digit 1 of code index 0, `i24-` lowers
// digit 4 of code index 1.
bool parseCodeDigitTag(std::uint32_t tag, int& digit, int& index, bool& up) {
    char text[5];
    tagToString(tag, text);
    if (text[0] != 'i' || (text[1] != '1' && text[1] != '2') || text[2] < '1' || text[2] > '4' ||
        (text[3] != '+' && text[3] != '-'))
        return false;
    index = text[1] - '1';
    digit = text[2] - '0';
    up = text[3] == '+';
    return true;
}

// Truncated toward zero, as the timers count.
std::int32_t timerUnits(double seconds) { return static_cast<std::int32_t>(seconds * 65535.0); }

}  // namespace

// The other constructor runs first and sets the power-up reply time; this body then replaces it
// with the ident time.
CTransponder::CTransponder() : CTransponder(nullptr, makeTag("xpdr")) { replyTimer_ = kIdentTime; }

CTransponder::CTransponder(CVehicle* owner, std::uint32_t classTag) : CRadio(owner, classTag) {
    activeFrequency_ = CTransponderFreq(1200.0);
    // The active frequency and code 0 hold the same code, and the methods that tune the active
    // code set both.
    codes_[0] = activeFrequency_;
    codes_[1] = activeFrequency_;
    // These limits are what setActiveFrequency tests against, so 0000 and 7777 are both accepted.
    lowRange_.setMHz(0.0);
    highRange_.setMHz(kHighestCode);
    seekIncrement_ = 1.0;
    kindBits_ = radiokind::kTransponder;
    replyTimer_ = kPowerUpReplyTime;
    setUpdatePeriod(1.0f);
    resetAltitudeMessage();
}

// Puts a fresh message in place, so that there is one to read into, copy or send. With the flag
// cleared, reportedAltitude takes the vehicle's own altitude instead of asking.
void CTransponder::resetAltitudeMessage() {
    altitudeMessage_ = std::make_unique<EventMessage>();
    altitudeMessage_->initReal(this, 0.0, 0, 0);
    altitudeMessageSet_ = false;
}

void CTransponder::classSignature(char (&out)[5]) const { std::memcpy(out, "xpdr", 5); }

// The integer tags just choose a field and share the read at the end; the altitude message reads
// itself and returns early.
int CTransponder::handleTag(const char* tagText, CStream& stream) {
    std::int32_t* field = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("airc"):
            field = &aircraftAddress_;
            break;
        case makeTag("lspd"):
            field = &lowerAirspeedLimit_;
            break;
        case makeTag("mode"):
            field = &operatingMode_;
            break;
        case makeTag("smod"):
            field = &modeSwitch_;
            break;
        case makeTag("uspd"):
            field = &upperAirspeedLimit_;
            break;
        case makeTag("mAlt"): {
            resetAltitudeMessage();
            // Ownership is given up for the call and taken back from whatever `read` points to
            // afterwards. If that is null, a new message is made, since other methods use the
            // pointer without a test.
            EventMessage* read = altitudeMessage_.release();
            EventMessage::readSpec(this, stream, read);
            altitudeMessage_.reset(read);
            if (!altitudeMessage_) resetAltitudeMessage();
            altitudeMessageSet_ = true;
            return kHandled;
        }
        default:
            return CRadio::handleTag(tagText, stream);
    }
    stream.readInt(*field);
    return kHandled;
}

// What changes in use goes into a "levl" stream, and what belongs to the equipment into a "sveh"
// stream. Other callers get just the part that CRadio writes.
void CTransponder::writeBody(CStream& stream) {
    CRadio::writeBody(stream);
    if (stream.callerIs("levl")) {
        stream.writeTag("mode", "---- operating mode status ----");
        stream.writeInt(operatingMode_);
        stream.writeTag("smod", "---- mode switch setting ----");
        stream.writeInt(modeSwitch_);
    } else if (stream.callerIs("sveh")) {
        stream.writeTag("airc", "---- aircraft address ----");
        stream.writeInt(aircraftAddress_);
        stream.writeTag("lspd", "---- lower airspeed limit ----");
        stream.writeInt(lowerAirspeedLimit_);
        stream.writeTag("uspd", "---- upper airspeed limit ----");
        stream.writeInt(upperAirspeedLimit_);
    }
}

// Counts the timers down and moves the operating mode on. With power it goes from kAddressFirst to
// kAddressSecond and then to the switch's setting, spending one phase time in each of the first
// two.
void CTransponder::poll(float& elapsed) {
    CDependent::poll(elapsed);
    if (isPowered()) {
        // Timers count 65535 units to the second, so half a second is 32767 units, the fraction
        // dropped.
        const std::int32_t spent = timerUnits(elapsed);
        replyTimer_ -= spent;
        if (operatingMode_ == kAddressFirst) {
            phaseTimer_ -= spent;
            // The phase ends when the timer falls below zero, not at zero. The next phase starts
            // with its full time, whatever this one ran over.
            if (phaseTimer_ < 0) {
                operatingMode_ = kAddressSecond;
                phaseTimer_ = kPhaseTime;
            }
        } else if (operatingMode_ == kAddressSecond) {
            phaseTimer_ -= spent;
            if (phaseTimer_ < 0) {
                phaseTimer_ = 0;
                operatingMode_ = modeSwitch_;
            }
        } else {
            // Outside the address sequence a turn of the switch takes effect here, at the next
            // poll.
            operatingMode_ = modeSwitch_;
        }
    } else if (modeSwitch_ != kOff) {
        // Held at the start of the sequence until power returns.
        operatingMode_ = kAddressFirst;
        phaseTimer_ = kPhaseTime;
        replyTimer_ = kPowerUpReplyTime;
    }
    // Comes after the branches above so that kOff wins over what they set, even in the middle of
    // the address sequence. Clearing the timers ends any reply time still running.
    if (modeSwitch_ == kOff && operatingMode_ != kOff) {
        operatingMode_ = kOff;
        phaseTimer_ = 0;
        replyTimer_ = 0;
    }
}

// The copy has the same vehicle, and the caller owns it.
CTransponder* CTransponder::clone() const {
    auto* copy = new CTransponder(ownerVehicle(), makeTag("xpdr"));
    copy->copyFrom(*this);
    return copy;
}

// The operating mode counts as well as the radio's own state: an active unit in kOff is not
// powered. The lights, the texts and poll depend on this.
bool CTransponder::isPowered() const { return isActive() != 0 && operatingMode_ != kOff; }

// Takes just frequency 0 and codes from 0 to 7777; anything else changes nothing and answers 0. On
// success the answer is hookB's.
int CTransponder::setFrequencyChecked(const CFreq& code, int which) {
    if (code.toMHz() < 0.0 || code.toMHz() > kHighestCode || which != 0) return 0;
    setActiveFrequency(code);
    return hookB();
}

// A code outside the range leaves the old one in place, sends nothing and answers 0.
int CTransponder::setActiveFrequency(const CFreq& code) {
    if (code < lowRange_ || code > highRange_) return 0;
    activeFrequency_ = code;
    codes_[0] = activeFrequency_;
    // Sent after both copies are set, so a listener that asks back at once gets the new code.
    broadcast(makeTag("tune"), kindBits_, this);
    return 1;
}

// The mask keeps the index inside the two codes: 2 reads code 0 and 3 reads code 1.
CFreq CTransponder::activeCopy(int index) const { return codes_[index & 1]; }

void CTransponder::activeText(int index, StringSB& out) const {
    if (testMode_) {
        out = "8888";
        return;
    }
    char text[16];
    codes_[index & 1].format(text, sizeof text, 4, 0);
    out = text;
}

bool CTransponder::isWithinRange(const CFreq& code) const { return CTransponderFreq(code).isInRange(); }

double CTransponder::stepUnit(bool up) {
    // The step is made on a copy, because setActiveFrequency has yet to test it and announce it.
    CTransponderFreq next(activeFrequency_);
    // The whole code is stepped as one number here, with the carry between digits, unlike the
    // knobs of stepCodeDigit. Down from 0000 goes round to 7777.
    next.carry = 1;
    if (up)
        next.incrementDigit(0);
    else if (next.whole == 0)
        next.whole = 7777;  // a borrow from 0000 would run past the fourth digit
    else
        next.decrementDigit(0);
    setActiveFrequency(next);
    // Reads the member and not `next`, so a refused step answers the code still in force.
    return activeFrequency_.toMHz();
}

double CTransponder::seekIncrementUp() { return stepUnit(true); }

double CTransponder::seekIncrementDown() { return stepUnit(false); }

void CTransponder::copyFrom(const CTransponder& other) {
    CRadio::assign(other);
    operatingMode_ = other.operatingMode_;
    phaseTimer_ = other.phaseTimer_;
    replyTimer_ = other.replyTimer_;
    aircraftAddress_ = other.aircraftAddress_;
    lowerAirspeedLimit_ = other.lowerAirspeedLimit_;
    upperAirspeedLimit_ = other.upperAirspeedLimit_;
    codes_[0] = other.codes_[0];
    codes_[1] = other.codes_[1];
    *altitudeMessage_ = *other.altitudeMessage_;
    // The copied message still names the other transponder as its receiver and may name whoever
    // answered it. It has to belong to this one and start without a responder.
    altitudeMessage_->receiver = this;
    altitudeMessage_->responder = nullptr;
    altitudeMessageSet_ = other.altitudeMessageSet_;
}

// The value must already be a code from 0 to 7777, as it is stored without the range test of
// setActiveFrequency.
std::int32_t CTransponder::setCode(std::int32_t value) {
    activeFrequency_.setMHz(static_cast<double>(value));
    codes_[0] = activeFrequency_;
    broadcast(makeTag("tune"), kindBits_, this);
    return value;
}

void CTransponder::modeSwitchUp() {
    if (modeSwitch_ < kAltitude) ++modeSwitch_;
    // The two address modes are steps of the power-up sequence and not switch positions, so a turn
    // that lands on one goes on to kStandby. At kAltitude the switch stays where it is.
    if (modeSwitch_ == kAddressFirst || modeSwitch_ == kAddressSecond) modeSwitch_ = kStandby;
    keyPressed();
}

void CTransponder::modeSwitchDown() {
    if (modeSwitch_ > kOff) --modeSwitch_;
    // Downward the same two modes are passed over to kOff, so one turn down from kStandby switches
    // the unit off.
    if (modeSwitch_ == kAddressFirst || modeSwitch_ == kAddressSecond) modeSwitch_ = kOff;
    keyPressed();
}

// Without a vehicle the altitude is 0. With no altitude message read from a file it is the
// vehicle's own; otherwise the message is sent as a question and its answer is used.
double CTransponder::reportedAltitude() {
    const CVehicle* owner = ownerVehicle();
    if (!owner) return 0.0;
    if (!altitudeMessageSet_) return owner->position().altitude;
    altitudeMessage_->request(kMessageGetData);
    return altitudeMessage_->realValue();
}

void CTransponder::altitudeText(StringSB& out) {
    out = "";
    if (!isPowered()) return;
    switch (operatingMode_) {
        case kAddressFirst:
            out = "AA1";
            break;
        case kAddressSecond:
            out = "AA2";
            break;
        case kTest:
            out = "-888";
            break;
        case kAltitude: {
            char text[16];
            // Hundreds of feet, cut off and not rounded: 12345 ft show as "123" and 950 ft as
            // "009".
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(reportedAltitude() * 0.01));
            out = text;
            break;
        }
        default:
            break;
    }
}

void CTransponder::codeText(StringSB& out) const {
    out = "";
    // Shows nothing without power or in a mode outside the address sequence and the switch
    // positions.
    if (!isPowered() || operatingMode_ < kAddressFirst || operatingMode_ > kAltitude) return;
    char text[16];
    switch (operatingMode_) {
        case kAddressFirst:
            // The address is shown four digits at a time: 50012 gives "0005" in the first phase
            // and "0012" in the second.
            std::snprintf(text, sizeof text, "%04d", static_cast<int>(aircraftAddress_ / 10000));
            break;
        case kAddressSecond:
            std::snprintf(text, sizeof text, "%04d", static_cast<int>(aircraftAddress_ % 10000));
            break;
        case kTest:
            std::snprintf(text, sizeof text, "8888");
            break;
        default:
            activeFrequency_.format(text, sizeof text, 4, 0);
            break;
    }
    out = text;
}

// The address sequence is reported as standby, so callers need to know just the switch's own
// positions.
std::int32_t CTransponder::displayMode() const {
    return operatingMode_ == kAddressFirst || operatingMode_ == kAddressSecond ? kStandby : operatingMode_;
}

// In kTest this light is lit together with the standby, reply and altitude lights.
bool CTransponder::onLight() const { return isPowered() && (operatingMode_ == kOn || operatingMode_ == kTest); }

bool CTransponder::standbyLight() const {
    return isPowered() && (operatingMode_ == kStandby || operatingMode_ == kTest);
}

// Outside kTest it is lit while reply time remains, which ident and power-up set and poll counts
// down.
bool CTransponder::replyLight() const {
    return isPowered() && (operatingMode_ == kTest || (replyTimer_ > 0 && operatingMode_ != kOff));
}

bool CTransponder::altitudeLight() const {
    return isPowered() && (operatingMode_ == kAltitude || operatingMode_ == kTest);
}

void CTransponder::stepCodeDigit(int digit, int index, bool up) {
    // Digits are numbered from the left starting at 1, while incrementDigit counts from the right
    // starting at 0. Digit 1 thus becomes 3, the thousands, and digit 4 becomes 0, the units.
    if (digit < 1 || digit > 4) return;
    index &= 1;
    CTransponderFreq next(codes_[index]);
    if (up)
        next.incrementDigit(4 - digit);
    else
        next.decrementDigit(4 - digit);
    codes_[index] = next;
    // A change to the code in use goes through setActiveFrequency, which tests and broadcasts it;
    // the other code changes silently.
    if (index == activeCodeIndex_) setActiveFrequency(next);
}

void CTransponder::digitUp(int digit, int index) { stepCodeDigit(digit, index, true); }

void CTransponder::digitDown(int digit, int index) { stepCodeDigit(digit, index, false); }

// The key press counts in every mode, but the reply time starts just in kOn and kAltitude. The
// answer is the operating mode, whether or not it started.
std::int32_t CTransponder::ident() {
    keyPressed();
    if (operatingMode_ == kOn || operatingMode_ == kAltitude) replyTimer_ = kIdentTime;
    return operatingMode_;
}

void CTransponder::selectVFR() {
    keyPressed();
    // 1200 is the usual VFR code in the United States and also the one a new transponder starts
    // with.
    setCode(1200);
}

int CTransponder::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Messages for another group or unit number are left to CRadio.
    if (message.group != unitId() || !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CRadio::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("tune"):
                message.replyDouble(this, codes_[0].toMHz());
                return 1;
            case makeTag("stby"):
                message.replyDouble(this, codes_[1].toMHz());
                return 1;
            case makeTag("mode"):
                message.replyInt(this, operatingMode_);
                return 1;
            case makeTag("mods"):
                message.replyInt(this, modeSwitch_);
                return 1;
            case makeTag("on__"):
                message.replyInt(this, onLight() ? 1 : 0);
                return 1;
            case makeTag("sby_"):
                message.replyInt(this, standbyLight() ? 1 : 0);
                return 1;
            case makeTag("rply"):
                message.replyInt(this, replyLight() ? 1 : 0);
                return 1;
            case makeTag("alt_"):
                message.replyInt(this, altitudeLight() ? 1 : 0);
                return 1;
            case makeTag("fl__"):
                message.replyInt(this, flightLevelLight() ? 1 : 0);
                return 1;
            case makeTag("alti"):
                // Cut to whole feet but still sent as a double: 1234.9 is answered as 1234.0.
                message.replyDouble(this, static_cast<double>(static_cast<std::int64_t>(reportedAltitude())));
                return 1;
            default:
                break;
        }
    } else if (id == kMessageSetData) {
        int digit = 0, index = 0;
        bool up = false;
        // The sixteen digit knob tags are taken apart by their letters first, which spares the
        // switch below a case for each.
        if (parseCodeDigitTag(dataTag, digit, index, up)) {
            if (up)
                digitUp(digit, index);
            else
                digitDown(digit, index);
            message.setResponder(this);
            return 1;
        }
        switch (dataTag) {
            case makeTag("mod+"):
                modeSwitchUp();
                message.setResponder(this);
                return 1;
            case makeTag("mod-"):
                modeSwitchDown();
                message.setResponder(this);
                return 1;
            case makeTag("idt_"):
                ident();
                message.setResponder(this);
                return 1;
            case makeTag("clr_"):
                clear();
                message.setResponder(this);
                return 1;
            case makeTag("vfr_"):
                selectVFR();
                message.setResponder(this);
                return 1;
            case makeTag("mode"): {
                std::int32_t value = 0;
                message.getIntConverted(value);
                // This sets the operating mode and not the switch. With power and outside the
                // address sequence, the next poll puts the switch's setting back.
                setOperatingMode(value);
                message.replyInt(this, operatingMode_);
                return 1;
            }
            case makeTag("mods"): {
                std::int32_t value = 0;
                message.getIntConverted(value);
                // Values past either end are moved to the nearest position, and the reply tells
                // the sender which one was set.
                modeSwitch_ = value < kOff ? kOff : value > kAltitude ? kAltitude : value;
                message.replyInt(this, modeSwitch_);
                return 1;
            }
            case makeTag("stby"):
            case makeTag("tune"): {
                double value = 0.0;
                message.getDoubleValue(value);
                // Both tags share this branch: `tune` means code 0 and `stby` code 1, as when they
                // are read. The reply is the value as stored.
                CFreq& target = codes_[dataTag == makeTag("tune") ? 0 : 1];
                target.setMHz(value);
                message.replyDouble(this, target.toMHz());
                return 1;
            }
            default:
                break;
        }
    }
    // Tags without a case above end up here, so CRadio can answer those common to radios, as do
    // other kinds of message.
    return CRadio::receiveMessage(id, group, message);
}
