/*
 * Connects gauges, pumps, tank selectors and fuel sources to the fuel record of one engine. The
 * shared base finds the fuel model and the record in connect, and screens messages by engine and
 * tank. A tank number above 0 points a gauge or pump at one tank; otherwise the readings and
 * switches are those of the engine's group. Gauges work out a target in poll and let their
 * indication lag towards it, while pumps pass their state to the record in updateActivity. The APU
 * source finds its fuel source by message and adds its own demand to the engine's.
 */
#include "core/subsystems/fuelsubsystems.h"

#include <algorithm>
#include <cstdio>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

// The base has no factory, so it cannot be created from its tag; only the derived classes can.
const SClassInfo CFuelSubsystem::classRecord("CFuelSubsystem", makeTag("fuel"), nullptr, &CDependent::classRecord, 0);
const SClassInfo CFuelGage::classRecord("CFuelGage", makeTag("fgag"), &newObjectAs<CSubsystem, CFuelGage>,
                                        &CFuelSubsystem::classRecord, 0);
const SClassInfo CFuelflowGage::classRecord("CFuelflowGage", makeTag("fflw"), &newObjectAs<CSubsystem, CFuelflowGage>,
                                            &CFuelSubsystem::classRecord, 0);
const SClassInfo CFuelPressureGage::classRecord("CFuelPressureGage", makeTag("fprs"),
                                                &newObjectAs<CSubsystem, CFuelPressureGage>,
                                                &CFuelSubsystem::classRecord, 0);
const SClassInfo CFuelPumpControl::classRecord("CFuelPumpControl", makeTag("fpsw"),
                                               &newObjectAs<CSubsystem, CFuelPumpControl>, &CFuelSubsystem::classRecord,
                                               0);
// The parent is the pump control's record, in step with the C++ base class.
const SClassInfo CEngineFuelPump::classRecord("CEngineFuelPump", makeTag("edfp"),
                                              &newObjectAs<CSubsystem, CEngineFuelPump>, &CFuelPumpControl::classRecord,
                                              0);
const SClassInfo CFuelTank::classRecord("CFuelTank", makeTag("ftnk"), &newObjectAs<CSubsystem, CFuelTank>,
                                        &CFuelSubsystem::classRecord, 0);
const SClassInfo CFuelSource::classRecord("CFuelSource", makeTag("fsrc"), &newObjectAs<CSubsystem, CFuelSource>,
                                          &CFuelSubsystem::classRecord, 0);
const SClassInfo CAPUFuelSource::classRecord("CAPUFuelSource", makeTag("fAPU"),
                                             &newObjectAs<CSubsystem, CAPUFuelSource>, &CFuelSubsystem::classRecord, 0);

namespace {

// Action sent by CFuelSource after a message has set its selector.
constexpr std::uint32_t kFuelChange = makeTag("chan");

std::uint32_t fuelDataTagOf(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

bool isGetOrSet(std::uint32_t id) { return id == kMessageGetData || id == kMessageSetData; }

}  // namespace

// ---- the base ----

CFuelSubsystem& CFuelSubsystem::operator=(const CFuelSubsystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    // The model and record pointers are shared, not owned. A copy looks at the same fuel record
    // until its own connect runs.
    fuelModel_ = other.fuelModel_;
    engineRecord_ = other.engineRecord_;
    tankNumber_ = other.tankNumber_;
    engineNumber_ = other.engineNumber_;
    return *this;
}

int CFuelSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("eNum"):
            stream.readInt(engineNumber_);
            return kHandled;
        case makeTag("tNum"):
            stream.readInt(tankNumber_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CFuelSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    if (tankNumber_ != 0) {
        stream.writeTag("tNum", "-- Fuel Tank Number --");
        stream.writeInt(tankNumber_);
    }
    if (engineNumber_ != 0) {
        stream.writeTag("eNum", "-- Engine Number --");
        stream.writeInt(engineNumber_);
    }
}

void CFuelSubsystem::connect() {
    CDependent::connect();
    // Cleared first, so that a repeated connect cannot keep an old record when one of the returns
    // below is taken.
    engineRecord_ = nullptr;
    fuelModel_ = owner_ ? vehicleLink().fuelModel(owner_) : nullptr;
    if (!fuelModel_) {
        GTFO("FuelSubsystem: No Zyl1 Fuel System");
        return;
    }
    // Engine numbers count from 1. Below that the subsystem has the fuel model but no engine
    // record, and methods that need the record fall back on their answer for a missing one.
    if (engineNumber_ < 1) return;
    // A class whose looksUpRecords says no goes without the record but is still attached to the
    // engine manager.
    if (looksUpRecords()) engineRecord_ = fuelModel_->fuelGroup(engineNumber_);
    if (CEngineManagerLink* engines = vehicleLink().engineManager(owner_))
        engines->attachSubsystem(engineNumber_, this);
}

void CFuelSubsystem::buildMessageInfo() {
    CDependent::buildMessageInfo();
    // The same two parts are compared in receiveMessage and addressedHere, so they have to carry
    // this subsystem's own numbers.
    messageInfo_->setAddressPart(kAddressEngine, engineNumber_);
    messageInfo_->setAddressPart(kAddressTank, tankNumber_);
}

// Group and engine are compared in every case; the flags add hardware, unit and tank. The tank
// selector passes false, false, true, and so answers on group, engine and tank alone.
bool CFuelSubsystem::addressedHere(EventMessage& message, bool hardware, bool unit, bool tank) const {
    return message.group == unitId_ && (!hardware || message.matchAddressPart(kAddressHardware, hardware_)) &&
           (!unit || message.matchAddressPart(kAddressUnit, unitNumber_)) &&
           message.matchAddressPart(kAddressEngine, engineNumber_) &&
           (!tank || message.matchAddressPart(kAddressTank, tankNumber_));
}

// The announcer is given messageInfo_, so the subclasses call this from prepareMessages after the
// base version has run.
void CFuelSubsystem::listOwnAnnouncer(CAnnouncer& announcer, const char* tag) {
    announcer.setMessage(makeTag(tag), messageInfo_);
    listAnnouncer(&announcer);
}

int CFuelSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // A message for this group but another engine or tank is refused with 0. One for a different
    // group is not tested here and goes on to CDependent.
    if (message.group == unitId_ && (!message.matchAddressPart(kAddressEngine, engineNumber_) ||
                                     (testsTankWord() && !message.matchAddressPart(kAddressTank, tankNumber_))))
        return 0;
    return CDependent::receiveMessage(id, group, message);
}

// ---- the fuel quantity gauge ----

CFuelGage::CFuelGage() : CFuelSubsystem(makeTag("fgag")) { hardware_ = hardware::GAUGE; }

CFuelGage& CFuelGage::operator=(const CFuelGage& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    lagRatio_ = other.lagRatio_;
    lowFuel_ = other.lowFuel_;
    displayUnit_ = other.displayUnit_;
    lowAnnouncer_ = other.lowAnnouncer_;
    return *this;
}

CFuelGage* CFuelGage::clone() const { return cloneOf(*this); }

int CFuelGage::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lowF"):
            stream.readInt(lowFuel_);
            return kHandled;
        case makeTag("dUnt"):
            displayUnit_ = stream.readCode();
            return kHandled;
        default:
            return CFuelSubsystem::handleTag(tagText, stream);
    }
}

void CFuelGage::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) == makeTag("sveh") && lowFuel_ > 0) {
        stream.writeTag("lowF", "-- Low Fuel Limit (Gallons) --");
        stream.writeInt(lowFuel_);
    }
}

void CFuelGage::prepareMessages() {
    CFuelSubsystem::prepareMessages();
    listOwnAnnouncer(lowAnnouncer_, "lowQ");
}

// A tank holding 150 of 600 gives 0.25. With no tank number the record supplies the fraction for
// the whole group, and a missing record reads as empty.
double CFuelGage::getFuelFraction() const {
    if (tankNumber_ > 0) {
        if (!hasTankRecord()) return 0.0;
        const double capacity = engineRecord_->tankCapacity(tankNumber_);
        // A tank without capacity shows empty rather than a division by 0.
        return capacity != 0.0 ? engineRecord_->tankQuantity(tankNumber_) / capacity : 0.0;
    }
    return engineRecord_ ? engineRecord_->groupFuelFraction() : 0.0;
}

double CFuelGage::getFuelQuantity() const {
    if (tankNumber_ > 0) return hasTankRecord() ? engineRecord_->tankQuantity(tankNumber_) : 0.0;
    return engineRecord_ ? engineRecord_->groupFuelQuantity() : 0.0;
}

void CFuelGage::poll(float& elapsed) {
    const float dt = elapsed;
    // An inactive gauge heads for its off value, through the same lag as a live reading.
    float target = offValue_;
    if (isActive()) target = static_cast<float>(getFuelFraction());
    lagIndication(target, dt);
    // The share of the target that the indication has reached. Quantities are multiplied by it, so
    // pounds and gallons lag together with the needle. A target of 0 gives 0 and avoids the
    // division.
    lagRatio_ = target != 0.0f ? indication_ / target : 0.0f;
    // Six pounds make a gallon, and the cast drops the fraction: 100 lb at a ratio of 0.5 is 8.33
    // gallons and counts as 8. A limit of 9 then announces low fuel and a limit of 8 does not.
    const auto gallons = static_cast<std::int32_t>(getFuelQuantity() * lagRatio_ / 6.0);
    lowAnnouncer_.setValue(gallons < lowFuel_ ? 1 : 0);
}

int CFuelGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isGetOrSet(id) || !addressedHere(message, true, true, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    // The gauge does not act on a set itself; it leaves it to the base class.
    if (id == kMessageSetData) return CFuelSubsystem::receiveMessage(id, group, message);
    std::uint32_t unit = fuelDataTagOf(message);
    // The unit named in the message wins. Otherwise displayUnit_ decides, and if that is neither
    // pounds nor gallons the reply is the indicated fraction.
    if (unit != makeTag("_lbs") && unit != makeTag("gals")) unit = displayUnit_;
    const double pounds = getFuelQuantity() * lagRatio_;
    if (unit == makeTag("_lbs"))
        message.replyFloat(this, static_cast<float>(pounds));
    else if (unit == makeTag("gals"))
        message.replyFloat(this, static_cast<float>(pounds / 6.0));
    else
        message.replyFloat(this, indication_);
    return 1;
}

// ---- the fuel flow gauge ----

CFuelflowGage::CFuelflowGage() : CFuelSubsystem(makeTag("fflw")) { hardware_ = hardware::GAUGE; }

CFuelflowGage& CFuelflowGage::operator=(const CFuelflowGage& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    units_ = other.units_;
    lowFlow_ = other.lowFlow_;
    lowAnnouncer_ = other.lowAnnouncer_;
    return *this;
}

CFuelflowGage* CFuelflowGage::clone() const { return cloneOf(*this); }

int CFuelflowGage::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The unit tags carry no value; the tag alone picks the index. The tables in writeBody and
        // poll use the same order, so a new unit has to be added in all three places.
        case makeTag("_pph"):
            units_ = 0;
            return kHandled;
        case makeTag("_gph"):
            units_ = 1;
            return kHandled;
        case makeTag("_lph"):
            units_ = 2;
            return kHandled;
        case makeTag("_kph"):
            units_ = 3;
            return kHandled;
        case makeTag("loFw"):
            stream.readInt(lowFlow_);
            return kHandled;
        default:
            return CFuelSubsystem::handleTag(tagText, stream);
    }
}

void CFuelflowGage::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    static const char* const kUnitTags[] = {"_pph", "_gph", "_lph", "_kph"};
    static const char* const kUnitComments[] = {"-- Units (pounds per hour) --", "-- Units (gallons per hour) --",
                                                "-- Units (liters per hour) --", "-- Units (kilograms per hour) --"};
    // The range test protects the index into the two tables.
    if (units_ >= 0 && units_ <= 3) stream.writeTag(kUnitTags[units_], kUnitComments[units_]);
    if (lowFlow_ >= 1) {
        stream.writeTag("loFw", "-- Low Fuelflow Warning Limit --");
        stream.writeInt(lowFlow_);
    }
}

void CFuelflowGage::prepareMessages() {
    CFuelSubsystem::prepareMessages();
    listOwnAnnouncer(lowAnnouncer_, "loFw");
}

// Flow is read for the group only, so a gauge with a tank number shows 0.
double CFuelflowGage::getFuelFlow() const {
    return engineRecord_ && tankNumber_ <= 0 ? engineRecord_->getFuelFlow() : 0.0;
}

void CFuelflowGage::poll(float& elapsed) {
    const float dt = elapsed;
    float target = offValue_;
    if (isActive()) {
        // From pounds per second to pounds, gallons, liters and kilograms per hour. The second is
        // 3600 / 6, the third that times 3.78542 and the last 3600 * 0.4536. A flow of 0.05 reads
        // 180, 30, about 113.6 or about 81.6.
        static const double kFactors[] = {3600.0, 600.0, 2271.252, 1632.96};
        const double factor = units_ >= 0 && units_ <= 3 ? kFactors[units_] : 0.0;
        const double value = getFuelFlow() * factor;
        target = static_cast<float>(value);
        // The limit is in the chosen unit: at 0.05 lb/s a limit of 40 warns in gallons, where the
        // value is 30, but not in pounds, where it is 180. An inactive gauge leaves the announcer
        // as it was.
        lowAnnouncer_.setValue(value < lowFlow_ ? 1 : 0);
    }
    lagIndication(target, dt);
}

int CFuelflowGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Sets go to the base class, as a flow reading is not written by message.
    if (id != kMessageGetData || !addressedHere(message, true, true, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    message.replyFloat(this, indication_);
    return 1;
}

// ---- the fuel pressure gauge ----

CFuelPressureGage::CFuelPressureGage() : CFuelSubsystem(makeTag("fprs")) { hardware_ = hardware::GAUGE; }

CFuelPressureGage& CFuelPressureGage::operator=(const CFuelPressureGage& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    lowPressure_ = other.lowPressure_;
    lowAnnouncer_ = other.lowAnnouncer_;
    return *this;
}

CFuelPressureGage* CFuelPressureGage::clone() const { return cloneOf(*this); }

int CFuelPressureGage::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("loPs")) {
        stream.readInt(lowPressure_);
        return kHandled;
    }
    return CFuelSubsystem::handleTag(tagText, stream);
}

void CFuelPressureGage::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) == makeTag("sveh") && lowPressure_ > 0) {
        stream.writeTag("loPs", "-- Low Pressure Limit --");
        stream.writeInt(lowPressure_);
    }
}

void CFuelPressureGage::prepareMessages() {
    CFuelSubsystem::prepareMessages();
    listOwnAnnouncer(lowAnnouncer_, "loPs");
}

// A missing record reads as 0, which an active gauge reports as low pressure once a limit above 0
// is set.
double CFuelPressureGage::getFuelPressure() const {
    if (tankNumber_ > 0) return hasTankRecord() ? engineRecord_->tankPressure(tankNumber_) : 0.0;
    return engineRecord_ ? engineRecord_->groupFuelPressure() : 0.0;
}

void CFuelPressureGage::poll(float& elapsed) {
    const float dt = elapsed;
    float target = offValue_;
    // The warning is renewed only while the gauge is active; the indication goes on moving towards
    // the off value without it.
    if (isActive()) {
        const double value = getFuelPressure();
        target = static_cast<float>(value);
        lowAnnouncer_.setValue(value < lowPressure_ ? 1 : 0);
    }
    lagIndication(target, dt);
}

int CFuelPressureGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData || !addressedHere(message, true, true, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    message.replyFloat(this, indication_);
    return 1;
}

// ---- pumps ----

CFuelPumpControl::CFuelPumpControl(std::uint32_t classTag) : CFuelSubsystem(classTag) {
    // The engine driven pump is built through this constructor too and is told apart by its class
    // tag; it is no switch that a hand could work.
    hardware_ = classTag == makeTag("edfp") ? hardware::OTHER : hardware::SWITCH;
}

CFuelPumpControl& CFuelPumpControl::operator=(const CFuelPumpControl& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    pumpNumber_ = other.pumpNumber_;
    byCircuit_ = other.byCircuit_;
    return *this;
}

CFuelPumpControl* CFuelPumpControl::clone() const { return cloneOf(*this); }

int CFuelPumpControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pNum"):
            stream.readInt(pumpNumber_);
            // Keeps the pump number within 0 to 2 whatever the text says: 7 becomes 2 and -1
            // becomes 0.
            pumpNumber_ = std::clamp(pumpNumber_, 0, 2);
            return kHandled;
        // A tag without a value; its presence makes the pump follow active_ in place of state_.
        case makeTag("crct"):
            byCircuit_ = 1;
            return kHandled;
        default:
            return CFuelSubsystem::handleTag(tagText, stream);
    }
}

void CFuelPumpControl::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    if (pumpNumber_ != 0) {
        stream.writeTag("pNum", "-- Fuel Pump Number --");
        stream.writeInt(pumpNumber_);
    }
    if (byCircuit_) stream.writeTag("crct", "-- Activate by Circuit --");
}

// Pump number and state go to one tank or to the whole group. Without a record the call does
// nothing, and isPumpOn then answers 0.
void CFuelPumpControl::setPump(int on) {
    if (!engineRecord_) return;
    if (tankNumber_ > 0)
        engineRecord_->setTankPumpOn(tankNumber_, pumpNumber_, on);
    else
        engineRecord_->setGroupPump(pumpNumber_, on);
}

int CFuelPumpControl::isPumpOn() const {
    if (!engineRecord_) return 0;
    return tankNumber_ > 0 ? engineRecord_->tankPumpOn(tankNumber_, pumpNumber_)
                           : engineRecord_->groupPumpOn(pumpNumber_);
}

void CFuelPumpControl::updateActivity() {
    CFuelSubsystem::updateActivity();
    // Comes after the base call, so active_ is read once that has run. The state is written at
    // each update without a comparison, so a change made to the record elsewhere is overwritten.
    setPump(byCircuit_ ? active_ : state_);
}

int CFuelPumpControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isGetOrSet(id) || !addressedHere(message, true, true, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    if (id == kMessageSetData) setState(message.intValue());
    // Answers with the pump as the record has it, not with the state just requested.
    message.replyInt(this, isPumpOn());
    return 1;
}

CEngineFuelPump::CEngineFuelPump() : CFuelPumpControl(makeTag("edfp")) {}

CEngineFuelPump& CEngineFuelPump::operator=(const CEngineFuelPump& other) {
    if (&other == this) return *this;
    CFuelPumpControl::operator=(other);
    engineManager_ = other.engineManager_;
    return *this;
}

CEngineFuelPump* CEngineFuelPump::clone() const { return cloneOf(*this); }

void CEngineFuelPump::connect() {
    CFuelPumpControl::connect();
    // getEngineRpm needs the manager, which is fetched here even when the engine number is below 1
    // and the base class has not attached to it.
    engineManager_ = owner_ ? vehicleLink().engineManager(owner_) : nullptr;
    if (!engineManager_) GTFO("EngineFuelPump: No Engine");
}

// A missing manager or engine counts as 0 rpm, so poll switches the pump off.
double CEngineFuelPump::getEngineRpm() const {
    const CEngineLink* engine = engineManager_ ? engineManager_->getEngine(engineNumber_) : nullptr;
    return engine ? engine->getRpm() : 0.0;
}

// Makes the state follow the engine: on while it turns, off at 0 rpm or below. setState is called
// only when the state differs, so a steady engine causes no calls. The record itself is written by
// updateActivity.
void CEngineFuelPump::poll(float&) {
    const double rpm = getEngineRpm();
    if (rpm > 0.0 && state_ == 0)
        setState(1);
    else if (rpm <= 0.0 && state_ != 0)
        setState(0);
}

// ---- the tank selector ----

CFuelTank::CFuelTank() : CFuelSubsystem(makeTag("ftnk")) { hardware_ = hardware::OTHER; }

CFuelTank& CFuelTank::operator=(const CFuelTank& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    selector_ = other.selector_;
    return *this;
}

CFuelTank* CFuelTank::clone() const { return cloneOf(*this); }

void CFuelTank::connect() {
    CFuelSubsystem::connect();
    // Starts from the setting in the record, so selector_ agrees with it before the first set
    // message arrives.
    selector_ = getTankSelector();
}

int CFuelTank::getTankSelector() const { return hasTankRecord() ? engineRecord_->tankSelector(tankNumber_) : 0; }

// Needs both a record and a tank number above 0; otherwise the request is dropped.
void CFuelTank::setTankSelector(int on) {
    if (engineRecord_ && tankNumber_ > 0) engineRecord_->setTankSelector(tankNumber_, on);
}

int CFuelTank::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isGetOrSet(id) || !addressedHere(message, false, false, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    // The record is written only when publishInt returns non-zero. The reply is read from the
    // record, so it is 0 when there is none.
    if (id == kMessageSetData && publishInt(selector_, message.intValue())) setTankSelector(selector_);
    message.replyInt(this, getTankSelector());
    return 1;
}

// ---- fuel sources ----

CFuelSource::CFuelSource() : CFuelSubsystem(makeTag("fsrc")) { hardware_ = hardware::OTHER; }

CFuelSource& CFuelSource::operator=(const CFuelSource& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    // Demands are not copied: the target of the assignment asks for nothing until its own setters
    // are called. The record is not told here, so it keeps the demand it had.
    auxiliaryDemand_ = 0.0;
    engineDemand_ = 0.0;
    return *this;
}

CFuelSource* CFuelSource::clone() const { return cloneOf(*this); }

// Without a record the source counts as having fuel, and isSelectorOn likewise answers 1, so an
// unconnected source does not starve its user.
int CFuelSource::hasFuel() const { return engineRecord_ ? engineRecord_->groupHasFuel() : 1; }

int CFuelSource::isSelectorOn() const { return engineRecord_ ? engineRecord_->groupSelector() : 1; }

void CFuelSource::setSelector(int on) {
    if (engineRecord_) engineRecord_->setGroupSelector(on);
}

// The record takes one demand for the group, so the two shares are added: 0.05 for the engine and
// 0.01 for the auxiliary give 0.06. Sending either alone would wipe out the other.
void CFuelSource::applyFuelDemand() {
    if (!engineRecord_) return;
    const double total = engineDemand_ + auxiliaryDemand_;
    engineRecord_->setGroupDemand(total);
    const int wanted = total > 0.0 ? 1 : 0;
    // The pump reading is reduced to 0 or 1 before comparing, since another non-zero value also
    // means on. Pump 0 is switched only when it has to change.
    if ((engineRecord_->groupPumpOn(0) != 0 ? 1 : 0) != wanted) engineRecord_->setGroupPump(0, wanted);
}

void CFuelSource::setEngineDemand(double poundsPerSecond) {
    engineDemand_ = poundsPerSecond;
    applyFuelDemand();
}

void CFuelSource::setAuxiliaryDemand(double poundsPerSecond) {
    auxiliaryDemand_ = poundsPerSecond;
    applyFuelDemand();
}

int CFuelSource::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The hardware part is left out of the comparison; unit, engine and tank must fit.
    if (!isGetOrSet(id) || !addressedHere(message, false, true, true))
        return CFuelSubsystem::receiveMessage(id, group, message);
    if (id == kMessageSetData) {
        const std::int32_t value = message.intValue();
        setSelector(value);
        if (messageInfo_) {
            // A copy is sent, so messageInfo_ keeps its own group and value. The change message
            // goes out even when the selector already stood at this value.
            EventMessage change = *messageInfo_;
            change.group = unitId_;
            change.setIntValue(value);
            change.sendAction(kFuelChange);
        }
    }
    // Read back from the record; without one the answer is 1 whatever was set.
    message.replyInt(this, isSelectorOn());
    return 1;
}

CAPUFuelSource::CAPUFuelSource() : CFuelSubsystem(makeTag("fAPU")) { hardware_ = hardware::OTHER; }

CAPUFuelSource::~CAPUFuelSource() { delete sourceMessage_; }

CAPUFuelSource& CAPUFuelSource::operator=(const CAPUFuelSource& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    // Each object deletes its own message, so the other's is copied and not shared.
    EventMessage::replaceWithCopy(this, sourceMessage_, other.sourceMessage_);
    // The link is not copied; connect has to find the source again for this object.
    fuelSource_ = nullptr;
    refused_ = other.refused_;
    return *this;
}

CAPUFuelSource* CAPUFuelSource::clone() const { return cloneOf(*this); }

int CAPUFuelSource::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mFS_")) {
        EventMessage::readSpec(this, stream, sourceMessage_);
        return kHandled;
    }
    return CFuelSubsystem::handleTag(tagText, stream);
}

void CAPUFuelSource::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) == makeTag("sveh") && sourceMessage_) {
        stream.writeTag("mFS_", "-- Fuel Source System --");
        writeMessageObject(stream, sourceMessage_);
    }
}

// Without a message it could never find its source: it is refused when read and stays apart.
void CAPUFuelSource::readFinished() {
    CFuelSubsystem::readFinished();
    // The message is set by an mFS_ tag, so this can be judged only after reading has ended.
    refused_ = sourceMessage_ == nullptr;
}

void CAPUFuelSource::connect() {
    CFuelSubsystem::connect();
    // Cleared before the early return and the search, so that a failed connect leaves no old
    // pointer behind.
    fuelSource_ = nullptr;
    if (!sourceMessage_) {
        if (std::FILE* log = getLogFile()) {
            std::fputs("\nAPU Fuel Source without a Fuel Source System: refused\n", log);
            dumpIdentity();
        }
        return;
    }
    // The message goes out as a get, which CFuelSource answers with itself as the sender of the
    // reply.
    sourceMessage_->sendAction(kMessageGetData);
    // The cast gives null for a null responder and for a subsystem of another class, so only a
    // real fuel source is kept.
    fuelSource_ = dynamic_cast<CFuelSource*>(sourceMessage_->responder);
    if (fuelSource_) return;
    // Failure is only logged, and only when a log file is open; the subsystem stays without a
    // source.
    if (std::FILE* log = getLogFile()) {
        std::fputs("\nUnable to contact FuelSource Subsystem\n", log);
        dumpIdentity();
        std::fputs("FuelSource Subsystem Info\n", log);
        debugDump(*sourceMessage_);
    }
}

// An inactive APU source has no fuel. An active one without a link answers 1, as CFuelSource does
// without a record.
int CAPUFuelSource::hasFuel() const {
    if (!isActive()) return 0;
    return fuelSource_ ? fuelSource_->hasFuel() : 1;
}

// Uses the auxiliary share, which leaves the engine's demand on the same source as it is. Without
// a source the demand is dropped.
void CAPUFuelSource::setApuDemand(double poundsPerSecond) {
    if (fuelSource_) fuelSource_->setAuxiliaryDemand(poundsPerSecond);
}
