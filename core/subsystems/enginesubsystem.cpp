/*
 * Turns get and set data messages into calls on one engine of the vehicle, and saves and restores
 * which engine that is. Most tags are looked up in a table of getter and setter pairs; ignition,
 * the engine count and the thrust axis have their own cases because they do not fit a plain pair.
 * The engine manager is bound in connect, so until that has run the engine's values read 0 and
 * writes to them are dropped. Whatever is not answered here goes on to CDependent.
 */
#include "core/subsystems/enginesubsystem.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CEngineSubsystem::classRecord("CEngineSubsystem", makeTag("ngns"),
                                               &newObjectAs<CSubsystem, CEngineSubsystem>, &CDependent::classRecord, 0);

namespace {

using RealGet = double (CEngineSubsystem::*)() const;
using RealSet = void (CEngineSubsystem::*)(double);
using IntGet = std::int32_t (CEngineSubsystem::*)() const;
using IntSet = void (CEngineSubsystem::*)(std::int32_t);

// One row of the tag table. Either the real pair or the integer pair is filled and the other stays
// null; receiveMessage tells them apart by testing realGet, so a row needs both halves of its
// pair.
struct SEngineValue {
    std::uint32_t tag;
    RealGet realGet;
    RealSet realSet;
    IntGet intGet;
    IntSet intSet;
};

constexpr SEngineValue real(const char* tag, RealGet get, RealSet set) {
    return {makeTag(tag), get, set, nullptr, nullptr};
}
constexpr SEngineValue integer(const char* tag, IntGet get, IntSet set) {
    return {makeTag(tag), nullptr, nullptr, get, set};
}

using E = CEngineSubsystem;
// The entries point to virtual members, so a call through them still reaches an override in a
// derived class. The two halves of a row need not use the same unit: a set of "+dmg" takes hours
// off, while its reply is in used seconds. A set of "gvMd" changes nothing and just gets the
// current mode back.
const SEngineValue kEngineValues[] = {
    real("thro", &E::getThrottle, &E::setThrottle),
    real("mixt", &E::getMixture, &E::setMixture),
    real("blad", &E::getBladeControl, &E::setBladeControl),
    real("prim", &E::getPrimer, &E::setPrimer),
    real("idle", &E::getIdle, &E::setIdle),
    real("aIce", &E::getAntiIce, &E::setAntiIce),
    real("cowl", &E::getCowlFlap, &E::setCowlFlap),
    real("revr", &E::getReverser, &E::setReverser),
    real("fflo", &E::getFuelFlow, &E::setFuelFlow),
    real("aflo", &E::getAirFlow, &E::setAirFlow),
    real("_RPM", &E::getRpm, &E::setRpm),
    real("_N1_", &E::getN1, &E::setN1),
    real("_N2_", &E::getN2, &E::setN2),
    real("_Np_", &E::getNp, &E::setNp),
    real("_EPR", &E::getEpr, &E::setEpr),
    real("thru", &E::getThrust, &E::setThrust),
    real("torq", &E::getTorque, &E::setTorque),
    real("powr", &E::getPower, &E::setPower),
    real("oilP", &E::getOilPressure, &E::setOilPressure),
    real("oilT", &E::getOilTemperature, &E::setOilTemperature),
    real("_egt", &E::getEgt, &E::setEgt),
    real("_cht", &E::getCht, &E::setCht),
    real("_itt", &E::getItt, &E::setItt),
    real("_map", &E::getManifoldPressure, &E::setManifoldPressure),
    real("pStr", &E::getPStr, &E::setPStr),
    real("outD", &E::getOutD, &E::setOutD),
    real("conT", &E::getContrailTemperature, &E::setContrailTemperature),
    real("dddT", &E::getStoredT, &E::setStoredT),
    real("dddP", &E::getStoredP, &E::setStoredP),
    integer("dddM", &E::getStoredMode, &E::setStoredMode),
    real("%dmg", &E::getRemainingLife, &E::setRemainingLife),
    real("+dmg", &E::getUsageSeconds, &E::reduceUsage),
    integer("ests", &E::getEngineState, &E::setEngineState),
    integer("strt", &E::getStarter, &E::setStarter),
    integer("fthr", &E::getFeather, &E::setFeather),
    integer("prpm", &E::getThrottleMode, &E::setThrottleMode),
    integer("fire", &E::getFire, &E::setFire),
    integer("extA", &E::getExtinguisherAvailable, &E::setExtinguisherAvailable),
    integer("extG", &E::getExtinguishing, &E::setExtinguishing),
    integer("alrm", &E::getFireAlarm, &E::setFireAlarm),
    integer("_apr", &E::getApr, &E::setApr),
    integer("_tco", &E::getTco, &E::setTco),
    integer("gvMd", &E::getGovernorMode, &E::setGovernorMode),
    integer("eNum", &E::getEngineNumber, &E::setEngineNumber),
    integer("rpmO", &E::getRpmOption, &E::setRpmOption),
};

// Null means the tag is not an engine value, and receiveMessage then leaves the message to the
// dependent.
const SEngineValue* findValue(std::uint32_t tag) {
    for (const SEngineValue& value : kEngineValues)
        if (value.tag == tag) return &value;
    return nullptr;
}

}  // namespace

// The manager pointer is shared with the source, but the copy is not attached to the engine; only
// connect does that.
CEngineSubsystem& CEngineSubsystem::operator=(const CEngineSubsystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    engineNumber_ = other.engineNumber_;
    engineManager_ = other.engineManager_;
    rpmOption_ = other.rpmOption_;
    return *this;
}

CEngineSubsystem* CEngineSubsystem::clone() const {
    // Passes on the running tag, not the default one, so that the copy keeps the tag this object
    // was made with.
    auto* copy = new CEngineSubsystem(classTag_);
    *copy = *this;
    return copy;
}

// Takes 0 to the engine count and keeps the old number otherwise: with two engines, 2 is taken and
// 3 or -1 is ignored. 0 selects no engine. Before connect there is no count to check against, so
// any call then leaves 0.
void CEngineSubsystem::setEngineNumber(std::int32_t number) {
    if (!engineManager_) {
        engineNumber_ = 0;
        return;
    }
    if (number >= 0 && number <= engineManager_->getEngineCount()) engineNumber_ = number;
}

int CEngineSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("eNum"):
            // Stored as read, without the range check of setEngineNumber, because the engine
            // manager is normally bound only after reading. A number beyond the count simply finds
            // no engine later.
            stream.readInt(engineNumber_);
            return kHandled;
        case makeTag("rpmO"):
            stream.readInt(rpmOption_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CEngineSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The number and the option go only into a stream tagged "sveh"; any other stream gets just
    // the dependent's part.
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    // Left out when it equals the member's initial value, so a reader that meets no tag ends up
    // with the same number. Changing that initial value would change what existing text without
    // the tag means.
    if (engineNumber_ != 1) {
        stream.writeTag("eNum", "-- engine number --");
        stream.writeInt(engineNumber_);
    }
    if (rpmOption_ > 0) {
        stream.writeTag("rpmO", "-- Rpm Option (0=rpm, 1=N1, 2=N2) --");
        stream.writeInt(rpmOption_);
    }
}

void CEngineSubsystem::buildMessageInfo() {
    CDependent::buildMessageInfo();
    // Copies the number as it is now, so it has to be read from the text before the message info
    // is built.
    messageInfo_->setAddressPart(kAddressEngine, engineNumber_);
}

void CEngineSubsystem::connect() {
    CDependent::connect();
    // Without an owner there is no vehicle to ask, which ends in the same fatal stop as a vehicle
    // without engines.
    engineManager_ = owner_ ? vehicleLink().engineManager(owner_) : nullptr;
    if (!engineManager_) {
        GTFO("EngineSubsystem: No Engine");
        return;
    }
    // Attaches to the engine numbered at this moment. A later setEngineNumber redirects reads and
    // writes but does not attach again.
    engineManager_->attachSubsystem(engineNumber_, this);
}

int CEngineSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Only get and set requests sent to this unit's group are looked at here; the rest is the
    // dependent's business.
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CDependent::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    const bool set = id == kMessageSetData;
    switch (dataTag) {
        case makeTag("igni"):
            if (set) {
                // A unit in the address means one element is to be switched, and the element is
                // this subsystem's own unit number. Without a unit, element 1 is switched.
                if (message.addressPart(kAddressUnit) > 0)
                    setIgnitionElement(message.intValue(), getUnitNumber());
                else
                    setIgnition(message.intValue());
            }
            message.replyInt(this, getIgnition(1));
            return 1;
        case makeTag("cont"):
            // The count cannot be set from here, so a set leaves the switch and reaches the
            // dependent.
            if (set) break;
            message.replyInt(this, getEngineCount());
            return 1;
        case makeTag("thrV"): {
            void* record = nullptr;
            message.getVoidPointer(record);
            auto* vector = static_cast<SVector*>(record);
            // The sender's record is both input and output: after a set it is overwritten with the
            // axis the engine now holds. With no engine or a null record neither call does
            // anything.
            if (set) setThrustVector(vector);
            getThrustVector(vector);
            message.setVoidPointer(this, record);
            return 1;
        }
        default:
            if (const SEngineValue* value = findValue(dataTag)) {
                if (value->realGet) {
                    // Sets first and reads back after, so the reply shows what the engine
                    // accepted: a throttle of 2.0 sent to an engine that clamps at 1.0 is answered
                    // with 1.0.
                    if (set) (this->*value->realSet)(message.realValue());
                    message.replyFloat(this, static_cast<float>((this->*value->realGet)()));
                } else {
                    if (set) (this->*value->intSet)(message.intValue());
                    message.replyInt(this, (this->*value->intGet)());
                }
                return 1;
            }
            break;
    }
    return CDependent::receiveMessage(id, group, message);
}
