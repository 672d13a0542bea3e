/*
 * Models a battery whose charge rises or falls according to how the load below it is met.
 * totalLoad adds up that load, and settleWithSources offers it to the generating sources and
 * records the outcome in chargeMode_. poll then acts on that mode: it charges or drains, switches
 * the state on or off and updates the low-charge announcer. Charge is a fraction from 0 to 1, and
 * charging amperes are held as negative load.
 */
#include "core/subsystems/battery.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

int finiteBatteryLife = 0;
int batteryDrainGainTimes10k = 100;

const SClassInfo CBattery::classRecord("CBattery", makeTag("batt"), &newObjectAs<CSubsystem, CBattery>,
                                       &CDependent::classRecord, 0);

namespace {

// Counts up to 257 and then restarts at 1, so a pass number is never 0 once counting has begun.
std::int32_t nextPass(std::int32_t pass) { return pass > 256 ? 1 : pass + 1; }

}  // namespace

CBattery::CBattery() : CDependent(makeTag("batt")) { hardware_ = hardware::BATTERY; }

CBattery::~CBattery() = default;

// Leaves out lowAnnouncer_: each battery keeps its own, set up in prepareMessages.
CBattery& CBattery::operator=(const CBattery& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    charge_ = other.charge_;
    chargeRate_ = other.chargeRate_;
    drainFactor_ = other.drainFactor_;
    chargingLoad_ = other.chargingLoad_;
    chargeMode_ = other.chargeMode_;
    evaluationTimer_ = other.evaluationTimer_;
    evaluationPeriod_ = other.evaluationPeriod_;
    lowThreshold_ = other.lowThreshold_;
    return *this;
}

CBattery* CBattery::clone() const { return cloneOf(*this); }

// Stores the fraction of charge lost per ampere and minute-sized unit, so 1800 amp-hours gives
// 1/108000, the default. Zero is handled apart to avoid dividing by it and means no drain.
void CBattery::setLife(float ampHours) { drainFactor_ = ampHours != 0.0f ? 1.0f / (60.0f * ampHours) : 0.0f; }

void CBattery::setCharge(float charge) {
    if (charge < 0.0f) charge = 0.0f;
    if (charge > 1.0f) charge = 1.0f;
    charge_ = charge;
}

// Falls to nothing as the battery fills: at charge 0.75 with a stored load of -60 it is 0.25 * -60
// = -15. Capping the charge at 1 keeps an overshoot from turning the sign.
float CBattery::chargingCurrent() const { return (1.0f - (charge_ < 1.0f ? charge_ : 1.0f)) * chargingLoad_; }

int CBattery::handleTag(const char* tagText, CStream& stream) {
    float value = 0.0f;
    switch (makeTag(tagText)) {
        case makeTag("chrg"):
            stream.readFloat(value);
            setCharge(value);
            return kHandled;
        case makeTag("chrt"):
            stream.readFloat(chargeRate_);
            return kHandled;
        case makeTag("life"):
            stream.readFloat(value);
            setLife(value);
            return kHandled;
        case makeTag("chld"):
            stream.readFloat(value);
            // The text holds positive amperes, while setChargingLoad stores them negated;
            // writeBody turns the sign back.
            setChargingLoad(value);
            return kHandled;
        case makeTag("lowB"):
            stream.readFloat(lowThreshold_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CBattery::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller == makeTag("levl") && charge_ != 1.0f) {
        stream.writeTag("chrg", "-- battery charge (%) --");
        stream.writeFloat(charge_);
    } else if (caller == makeTag("sveh")) {
        if (drainFactor_ != 0.0f) {
            stream.writeTag("life", "-- battery storage (amp-hours) --");
            // Undoes setLife: 1/108000 is written as 1800 amp-hours.
            stream.writeDouble(1.0 / (60.0 * static_cast<double>(drainFactor_)));
        }
        if (chargeRate_ != 0.0f) {
            stream.writeTag("chrt", "-- battery charge rate (amps/sec) --");
            stream.writeFloat(chargeRate_);
        }
        if (chargingLoad_ != 0.0f) {
            stream.writeTag("chld", "-- battery charging load (amps) --");
            stream.writeFloat(-chargingLoad_);
        }
    }
}

void CBattery::prepareMessages() {
    CDependent::prepareMessages();
    lowAnnouncer_.setMessage(makeTag("lowB"), messageInfo_);
    listAnnouncer(&lowAnnouncer_);
}

int CBattery::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // A message for another group ends here and does not reach the base class.
    if (message.group != unitId_) return 0;
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData && dataTag == makeTag("chrg")) {
        message.replyFloat(this, charge_);
        return 1;
    }
    if (id == kMessageGetData && dataTag == makeTag("lowB")) {
        // Worked out from the present charge, so the answer doesn't wait for the next poll to
        // update the announcer.
        message.replyInt(this, charge_ < lowThreshold_ ? 1 : 0);
        return 1;
    }
    if (id == kMessageSetData && dataTag == makeTag("chrg")) {
        setCharge(static_cast<float>(message.realValue()));
        // Answers with the charge after clamping, so a request for 1.5 gets 1.
        message.replyFloat(this, charge_);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

float CBattery::totalLoad() {
    // Cleared first so that the battery's previous load is not standing in load_ while the base
    // class adds up.
    load_ = 0.0f;
    const float below = CDependent::totalLoad();
    load_ = settleWithSources(below);
    return load_;
}

// Tries full charging first, then 1 ampere, then none. With load 20 and 15 amperes of charging,
// demand is 35: a capacity of 40 gives mode 1. At capacity 30 demand drops to 21 with mode -1, and
// at 20.5 it drops to 20 with mode 0.
float CBattery::settleWithSources(float load) {
    chargeMode_ = 1;
    sourcePass_ = nextPass(sourcePass_);
    std::int32_t sources = 0;
    float capacity = 0.0f;
    countSources(&sources, &capacity);
    if (load <= 0.0f && sources <= 0) {
        chargeMode_ = 0;
        return load;
    }
    // chargingCurrent is zero or negative for a negative charging load, so subtracting it adds the
    // charging amperes to the demand.
    float demand = load - chargingCurrent();
    if (demand > capacity) {
        demand = load;
        if (load + 1.0f <= capacity) {
            demand = load + 1.0f;
            chargeMode_ = -1;
        } else {
            chargeMode_ = 0;
        }
    }
    // Each round takes a new pass number and lowers the source count, so the loop ends even when
    // the sources can't meet the demand; what remains is returned.
    while (demand > 0.0f && sources > 0) {
        demandPass_ = nextPass(demandPass_);
        shareDemand(&sources, &demand);
        --sources;
    }
    return demand;
}

void CBattery::poll(float& elapsed) {
    const float dt = elapsed;
    if (chargeMode_ == 1 || chargeMode_ == -1) {
        if (charge_ < 1.0f) {
            // Mode -1 charges at a tenth of the rate. The default rate fills an empty battery in
            // about 1800 units of elapsed time, or 18000 in that mode.
            charge_ += chargeRate_ * dt * (chargeMode_ == -1 ? 0.1f : 1.0f);
            evaluationTimer_ -= dt;
            if (evaluationTimer_ < 0.0f) {
                // The charging current shrinks as the battery fills, so the power balance is
                // worked out again from time to time.
                evaluatePower();
                evaluationTimer_ = evaluationPeriod_;
            }
        }
        load_ = chargingCurrent();
    } else {
        const int gain = batteryDrainGainTimes10k;
        // The setting is in ten-thousandths: 100 scales the drain by 0.01 and 10000 leaves it as
        // it is. Zero or less also means no scaling.
        const float k = gain > 0 ? drainFactor_ * static_cast<float>(gain) * 0.0001f : drainFactor_;
        load_ = dependentLoad_;
        charge_ -= dt * load_ * k;
    }
    // Reached only on an overshoot; at exactly 1 charging has stopped, so power is not evaluated
    // again on each poll.
    if (charge_ > 1.0f) {
        charge_ = 1.0f;
        evaluatePower();
    }
    if (charge_ > 0.0f) {
        if (state_ != 1) setState(1);
    } else if (finiteBatteryLife) {
        charge_ = 0.0f;
        if (state_ != 0) setState(0);
    } else {
        // When batteries may not run flat, a sliver of charge is kept, so the next poll finds it
        // above 0 and keeps or turns the battery on.
        charge_ = 0.001f;
    }
    // By now the charge is never negative, so the default threshold of 0 never reports it low.
    lowAnnouncer_.setValue(charge_ < lowThreshold_ ? 1 : 0);
}
