/*
 * Models an oxygen bottle that drains with time and a crash detector that watches the owner's
 * airspeed. Both load their settings by tag, advance in poll and are read or set through 'getd'
 * and 'setd' messages. Writing splits by caller: 'levl' gets what changes in use, 'sveh' the fixed
 * equipment data. In the bottle, poll lowers remaining_ first and then derives the gauge target
 * from it. In the locator, poll compares the present speed with the one stored by the poll before,
 * and both poll and messages set the same activated_ flag.
 */
#include "core/subsystems/oxygen.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo COxygen::classRecord("COxygen", makeTag("oxyg"), &newObjectAs<CSubsystem, COxygen>,
                                      &CDependent::classRecord, 0);
const SClassInfo CEmergencyLocator::classRecord("CEmergencyLocator", makeTag("elts"),
                                                &newObjectAs<CSubsystem, CEmergencyLocator>,
                                                &CDependent::classRecord, 0);

namespace {

constexpr float kFeetPerSecondSquaredPerG = 32.174f;
// The reciprocal of the factor above, so a limit read in g is written back as the same g, apart
// from rounding: 3 g is held as 96.522 ft/s² and written as 3.
constexpr double kGPerFootPerSecondSquared = 0.031080997078386276;

std::uint32_t oxygenDataTag(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

}  // namespace

// ---- oxygen ----

COxygen::COxygen() : CDependent(makeTag("oxyg")) {
    hardware_ = hardware::GAUGE;
    // In seconds. At the default 4.5 cu.ft/hr one period uses 4.5 * 60 / 3600 = 0.075 cu.ft.
    setUpdatePeriod(60.0f);
}

COxygen& COxygen::operator=(const COxygen& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    open_ = other.open_;
    rate_ = other.rate_;
    supply_ = other.supply_;
    remaining_ = other.remaining_;
    pressure_ = other.pressure_;
    return *this;
}

COxygen* COxygen::clone() const { return cloneOf(*this); }

int COxygen::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The tag carries no value: its presence opens the valve. That is why writeBody leaves it
        // out when the valve is closed.
        case makeTag("open"):
            open_ = 1;
            return kHandled;
        case makeTag("rate"):
            stream.readFloat(rate_);
            return kHandled;
        case makeTag("minr"):
            stream.readFloat(minRate_);
            return kHandled;
        case makeTag("maxr"):
            stream.readFloat(maxRate_);
            return kHandled;
        case makeTag("full"):
            stream.readFloat(supply_);
            return kHandled;
        case makeTag("fill"):
            stream.readFloat(remaining_);
            return kHandled;
        case makeTag("pres"):
            stream.readFloat(pressure_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void COxygen::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (stream.callerIs("levl")) {
        stream.writeTag("fill", "-- Oxygen Supply Remaining (cu.ft) --");
        stream.writeFloat(remaining_);
        if (open_) stream.writeTag("open", "-- Oxygen Release Valve Open --");
    } else if (stream.callerIs("sveh")) {
        stream.writeTag("rate", "-- Oxygen Supply Rate (cu.ft/hr) --");
        stream.writeFloat(rate_);
        stream.writeTag("full", "-- Oxygen Supply (cu.ft) --");
        stream.writeFloat(supply_);
        stream.writeTag("pres", "-- Oxygen Supply Pressure (psi) --");
        stream.writeFloat(pressure_);
    }
}

void COxygen::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // Read after the base call, because elapsed is passed by reference and the base may change it.
    const float dt = elapsed;
    if (isActive() && open_) {
        // The rate is per hour and dt in seconds, hence 3600.
        remaining_ -= rate_ * dt / 3600.0f;
        // A long step or a high rate can use more than is left. Without this stop the gauge target
        // and the 'pcnt' answer would go negative.
        if (remaining_ < 0.0f) remaining_ = 0.0f;
    }
    float target = getOffValue();
    // The pressure falls in proportion to the contents: 15.5 of 20 cu.ft at 1850 psi gives
    // 1433.75. A bottle of size 0 reads 0 instead of dividing by it. When inactive, the target
    // stays the off value.
    if (isActive()) target = supply_ != 0.0f ? pressure_ * remaining_ / supply_ : 0.0f;
    lagIndication(target, dt);
}

int COxygen::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const std::uint32_t dataTag = oxygenDataTag(message);
    // Width of the flow range, used by 'pctr' in both directions. It is 0 when both ends are
    // equal, which the question below has to guard against.
    const float span = maxRate_ - minRate_;
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("flow"):
                message.replyFloat(this, rate_);
                return 1;
            case makeTag("gage"):
                message.replyFloat(this, indication_);
                return 1;
            case makeTag("pcnt"):
                // Answers a fraction, not a percentage: 5 of 20 cu.ft gives 0.25.
                message.replyFloat(this, supply_ != 0.0f ? remaining_ / supply_ : 0.0f);
                return 1;
            case makeTag("pctr"):
                // The place of the rate within its range, from 0 at the minimum to 1 at the
                // maximum: 2.5 in 0..10 gives 0.25.
                message.replyFloat(this, span != 0.0f ? (rate_ - minRate_) / span : 0.0f);
                return 1;
            case makeTag("valv"):
                message.replyInt(this, open_);
                return 1;
            // A question with an unknown tag is still answered here, with the state, and does not
            // reach CDependent.
            default:
                message.replyInt(this, state_);
                return 1;
        }
    }
    switch (dataTag) {
        case makeTag("flow"):
            rate_ = static_cast<float>(message.realValue());
            message.replyFloat(this, rate_);
            return 1;
        case makeTag("pctr"): {
            // The value is a fraction of the range and the result is held inside it: with 0..10,
            // 0.25 gives 2.5, 1.5 gives 15 and is cut to 10, -1 is raised to 0. The reply is the
            // resulting rate, whereas a 'getd' of the same tag answers the fraction.
            float rate = minRate_ + static_cast<float>(message.realValue()) * span;
            rate = rate < minRate_ ? minRate_ : (rate > maxRate_ ? maxRate_ : rate);
            rate_ = rate;
            message.replyFloat(this, rate_);
            return 1;
        }
        case makeTag("valv"):
            open_ = message.intValue();
            message.replyInt(this, open_);
            return 1;
        default:
            // No reply is written, so the message keeps its responder and value although 1 is
            // returned.
            return 1;  // taken, nothing to change
    }
}

// ---- emergency locator ----

CEmergencyLocator::CEmergencyLocator() : CDependent(makeTag("elts")) {
    hardware_ = hardware::SWITCH;
    // The detection does not depend on this state: poll looks at the switch position, not at
    // isActive.
    state_ = 0;
    silentState_ = 0;
}

CEmergencyLocator& CEmergencyLocator::operator=(const CEmergencyLocator& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    switch_ = other.switch_;
    limit_ = other.limit_;
    activated_ = other.activated_;
    // Taken along so that the copy's next poll compares with the speed last seen by the source,
    // not with 0.
    previousSpeed_ = other.previousSpeed_;
    return *this;
}

CEmergencyLocator* CEmergencyLocator::clone() const { return cloneOf(*this); }

int CEmergencyLocator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("gLim"): {
            float g = 0.0f;
            stream.readFloat(g);
            // The text gives g, while poll compares in ft/s², so the value is converted once here.
            limit_ = g * kFeetPerSecondSquaredPerG;
            return kHandled;
        }
        case makeTag("eltS"):
            // Stored directly and not through setSwitch, so loading a position leaves activated_
            // as it is.
            stream.readInt(switch_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CEmergencyLocator::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (stream.callerIs("levl")) {
        stream.writeTag("eltS", "-- ELT Switch State (0=On|1=Auto|2=Reset) --");
        stream.writeInt(switch_);
    } else if (stream.callerIs("sveh")) {
        stream.writeTag("gLim", "-- G Limit --");
        stream.writeDouble(limit_ * kGPerFootPerSecondSquared);
    }
}

void CEmergencyLocator::setSwitch(std::int32_t position) {
    switch (position) {
        case kOn:
            switch_ = kOn;
            activated_ = 0;
            break;
        case kAuto:
            switch_ = kAuto;
            break;
        case kReset:
            switch_ = kReset;
            activated_ = 1;
            break;
        // The old position stays, and receiveMessage then replies with that one.
        default:
            break;
    }
}

void CEmergencyLocator::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // A step of no time gives no deceleration to judge: the poll is skipped.
    if (switch_ != kAuto || elapsed == 0.0f) return;
    // Without an owner the speed counts as 0.
    const float speed = owner_ ? static_cast<float>(owner_->airspeed()) : 0.0f;
    // The rate of change is negative when slowing, hence the negated limit. Losing 0.11 ft/s in
    // 0.1 s gives -1.1, beyond a limit of 1; losing 0.09 gives -0.9 and does nothing. Poll sets
    // the flag but does not clear it, so it outlasts the deceleration.
    if ((speed - previousSpeed_) / elapsed < -limit_) setActivated(1);
    // Must come after the comparison, or the difference would be 0 each time.
    previousSpeed_ = speed;
}

int CEmergencyLocator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Matches unit id and unit number but not the hardware, because the locator answers for both a
    // switch and a light; the hardware word is looked at further down.
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_ ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return CDependent::receiveMessage(id, group, message);
    // For a set this alone decides the target: '_lt_' goes to the flag, and any other tag moves
    // the switch.
    const bool light = oxygenDataTag(message) == makeTag("_lt_");
    if (id == kMessageSetData) {
        if (light) {
            setActivated(message.intValue());
            message.replyInt(this, activated_);
        } else {
            setSwitch(message.intValue());
            // Answers the position now held, which differs from the one sent if that was not
            // valid.
            message.replyInt(this, switch_);
        }
        return 1;
    }
    if (light) {
        message.replyInt(this, activated_);
        return 1;
    }
    if (oxygenDataTag(message) == makeTag("_sw_")) {
        message.replyInt(this, switch_);
        return 1;
    }
    // With neither tag given, the hardware word tells whether the switch or the light is asking;
    // other hardware is left to CDependent.
    switch (message.addressPart(kAddressHardware)) {
        case hardware::SWITCH:
            message.replyInt(this, switch_);
            return 1;
        case hardware::LIGHT:
            message.replyInt(this, activated_);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}
