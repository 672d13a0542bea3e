/*
 * Models suction and de-ice pressure from engine-driven pumps, in a version-one family and a newer
 * one. Pumps scale engine rpm linearly to a pressure; gauges and consumers take the highest pump,
 * lag it and class it as low, normal or high; de-ice switches raise the pumps' pressure for a
 * timed cycle and set the vehicle's de-ice flag once suction is high. A version-one gauge owns its
 * pumps and consumers find the gauge by message, while newer consumers hold messages whose
 * responders are the pumps. These links are made in connect, which therefore has to precede
 * polling.
 */
#include "core/subsystems/pneumatic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

int noGyroDrift = 0;

// The records tie a class to its four-letter tag, its factory and its parent's record. The two
// shared bases, this one and CPneumaticSystem, give a null factory, so they cannot be created from
// a tag.
const SClassInfo CPneumaticSubsystem::classRecord("CPneumaticSubsystem", makeTag("pnei"), nullptr,
                                                  &CDependent::classRecord, 0);
const SClassInfo CPneumaticPump::classRecord("CPneumaticPump", makeTag("pnep"),
                                             &newObjectAs<CSubsystem, CPneumaticPump>, &CDependent::classRecord, 0);
const SClassInfo CSuctionGage::classRecord("CSuctionGage", makeTag("suct"), &newObjectAs<CSubsystem, CSuctionGage>,
                                           &CDependent::classRecord, 0);
const SClassInfo CSurfaceDeice::classRecord("CSurfaceDeice", makeTag("sdic"), &newObjectAs<CSubsystem, CSurfaceDeice>,
                                            &CPneumaticSubsystem::classRecord, 0);
const SClassInfo CPneumaticSystem::classRecord("CPneumaticSystem", makeTag("pnus"), nullptr, &CDependent::classRecord,
                                               0);
const SClassInfo CPneuPump::classRecord("CPneuPump", makeTag("pnup"), &newObjectAs<CSubsystem, CPneuPump>,
                                        &CDependent::classRecord, 0);
const SClassInfo CVacuumIndicator::classRecord("CVacuumIndicator", makeTag("vaci"),
                                               &newObjectAs<CSubsystem, CVacuumIndicator>,
                                               &CPneumaticSystem::classRecord, 0);
const SClassInfo CWingDeice::classRecord("CWingDeice", makeTag("wdic"), &newObjectAs<CSubsystem, CWingDeice>,
                                         &CPneumaticSystem::classRecord, 0);

namespace {

// Null means nobody is listening, and noteVersionOneRead then does nothing.
VersionOneNotice currentVersionOneNotice = nullptr;

// The writers below add their configuration only for this caller; other streams get just what the
// base class writes.
bool describesVehicle(const CStream& stream) { return stream.callerIs("sveh"); }

std::uint32_t dataTagOf(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

// The older classes' test: the GROUP word is the unit id and HARDWARE and UNIT match.
bool addressedToUnit(EventMessage& message, std::uint32_t unitId, std::int32_t hardware, std::int32_t unit) {
    // The test uses the group in the message itself, not the group argument of receiveMessage. The
    // newer classes below compare only this word before answering their own tags.
    return message.group == unitId && message.matchAddressPart(kAddressHardware, hardware) &&
           message.matchAddressPart(kAddressUnit, unit);
}

std::int32_t suctionStateOf(float suction) {
    // The limits themselves belong to the middle state: 4.0 and 6.0 both give 2, while 3.9 gives 1
    // and 6.1 gives 3.
    if (suction > 6.0f) return 3;
    if (suction < 4.0f) return 1;
    return 2;
}

// A cycle time given in minutes: an int times 60; a real times 60 truncated, or with
// `wholeMinutes` the real truncated to whole minutes first. Kept within the range of the
// stored seconds.
std::int32_t cycleSecondsFrom(const EventMessage& message, bool wholeMinutes) {
    double seconds = 0.0;
    // A real 1.5 becomes 90 seconds here; with wholeMinutes it goes through the branch below,
    // becomes 1 minute and gives 60.
    if (message.dataType == msgtype::real && !wholeMinutes) {
        seconds = std::trunc(message.realValue() * 60.0);
    } else {
        std::int32_t minutes = 0;
        message.getIntConverted(minutes);
        // Multiplied as double because the product can leave the int range: 40,000,000 minutes are
        // 2.4e9 seconds, which the limit below turns into INT32_MAX.
        seconds = static_cast<double>(minutes) * 60.0;
    }
    // Converting an out-of-range double to an int is undefined, so the limits come before the
    // cast. The negated comparison also catches a value that is not a number, which would pass an
    // ordinary "less than" test.
    if (!(seconds >= -2147483648.0)) return INT32_MIN;
    if (seconds > 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(seconds);
}

void removeAnnouncer(std::vector<CAnnouncer*>& list, const CAnnouncer* announcer) {
    // Compares addresses without looking into the announcer, and does nothing if it is not listed.
    list.erase(std::remove(list.begin(), list.end(), announcer), list.end());
}

void listAnnouncerOnce(std::vector<CAnnouncer*>& list, CAnnouncer* announcer) {
    // Makes preparing messages repeatable: a second call finds the announcer and does not list it
    // twice.
    if (std::find(list.begin(), list.end(), announcer) == list.end()) list.push_back(announcer);
}

}  // namespace

VersionOneNotice setVersionOneNotice(VersionOneNotice notice) {
    // The previous handler is returned so that a caller can install its own for a while and then
    // put the old one back.
    const VersionOneNotice previous = currentVersionOneNotice;
    currentVersionOneNotice = notice;
    return previous;
}

void noteVersionOneRead(const CSubsystem& subsystem) {
    // Needs both bit 4 of the logging flags and a handler; otherwise no text is built.
    if (!(logEventMessageErrors & 4) || !currentVersionOneNotice) return;
    StringSB name;
    subsystem.className(name);
    char id[5];
    subsystem.getUnitIdText(id);
    char text[160];
    // The length limit cuts an overlong class name instead of overrunning the buffer. The text
    // lives on this stack frame, so a handler that wants to keep it must copy it before returning.
    std::snprintf(text, sizeof text, "%s: Replace this Subsystem (Id:%s)", name.text(), id);
    currentVersionOneNotice(text);
}

// ---- the pump settings ----

bool SPumpSettings::readTag(std::uint32_t tag, CStream& stream) {
    // An unknown tag returns false with nothing read from the stream, so the pump can pass it on
    // to its base class.
    switch (tag) {
        case makeTag("eNum"):
            stream.readInt(engineNumber);
            return true;
        case makeTag("suct"):
            stream.readInt(suctionPressure);
            // The configured pressure is also the starting target. Later changes move
            // targetPressure and leave suctionPressure as the description gave it.
            targetPressure = suctionPressure;
            return true;
        case makeTag("dIce"):
            stream.readInt(deicePressure);
            return true;
        case makeTag("mSct"):
            stream.readInt(leastOperativePressure);
            return true;
        case makeTag("Hrpm"):
            stream.readInt(fullSuctionRpm);
            return true;
        case makeTag("Lrpm"):
            stream.readInt(minimumSuctionRpm);
            return true;
        default:
            return false;
    }
}

// Worked in float so that any pair of limits a description gives stays defined.
float SPumpSettings::speedFraction(float rpm) const {
    // With limits of 1000 and 2000, 1500 rpm gives 0.5 and 2500 is capped to give 1. The lower end
    // is not capped: 500 rpm gives -0.5, and the version-one pump's poll reads a negative fraction
    // as inoperative.
    const float top = static_cast<float>(fullSuctionRpm);
    const float bottom = static_cast<float>(minimumSuctionRpm);
    return (std::min(rpm, top) - bottom) / (top - bottom);
}

float SPumpSettings::pressure(float fraction) const {
    // Fraction 0 stands for the least operative pressure and 1 for the target. With 2 and 5, a
    // fraction of 0.5 gives 3.5, and -1 gives -1, which is returned as 0.
    const float low = static_cast<float>(leastOperativePressure);
    const float p = fraction * (static_cast<float>(targetPressure) - low) + low;
    return p > 0.0f ? p : 0.0f;
}

// ---- the version-one consumers' base ----

CPneumaticSubsystem::~CPneumaticSubsystem() { delete suctionMessage_; }

CPneumaticSubsystem& CPneumaticSubsystem::operator=(const CPneumaticSubsystem& other) {
    // Without this test a self-assignment would replace the message with a copy of itself.
    if (&other == this) return *this;
    CDependent::operator=(other);
    // The gauge is borrowed, so both objects point to the same one. The message is owned and
    // deleted in the destructor, so it gets its own copy with this object as receiver.
    suctionGauge_ = other.suctionGauge_;
    EventMessage::replaceWithCopy(this, suctionMessage_, other.suctionMessage_);
    pressureRegulated_ = other.pressureRegulated_;
    return *this;
}

int CPneumaticSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mSuc"):
            EventMessage::readSpec(this, stream, suctionMessage_);
            return kHandled;
        case makeTag("regd"):
            // The tag has no value: its presence turns regulation on, and writeBody leaves it out
            // when regulation is off.
            pressureRegulated_ = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CPneumaticSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (describesVehicle(stream) && pressureRegulated_) stream.writeTag("regd", "-- Pressure Regulated --");
}

void CPneumaticSubsystem::connect() {
    CDependent::connect();
    // A message given by "mSuc" is used as it stands. Without one, a default is built that asks
    // for a gauge with the unit id "suct", and it is kept for later connects.
    if (!suctionMessage_) {
        suctionMessage_ = new EventMessage(this);
        suctionMessage_->setAddressPart(kAddressHardware, hardware::GAUGE);
        suctionMessage_->group = makeTag("suct");
    }
    suctionMessage_->sendAction(kMessageGetData);
    // The responder can be another kind of subsystem; the cast then gives null and the suction
    // queries answer 0 unless wires are present. With no responder the gauge pointer is left as it
    // was.
    if (suctionMessage_->responder) suctionGauge_ = dynamic_cast<CSuctionGage*>(suctionMessage_->responder);
}

int CPneumaticSubsystem::suctionAvailable() const {
    // A consumer with wires is judged by whether it is active, and the gauge is not consulted.
    // Without wires there must be a gauge reading above 2.0.
    if (!wires_.empty()) return isActive();
    return suctionGauge_ && suctionGauge_->getSuction() > 2.0f ? 1 : 0;
}

int CPneumaticSubsystem::suctionInRange() const {
    if (!wires_.empty()) return isActive();
    if (!suctionGauge_) return 0;
    if (suctionGauge_->isSuctionNormal()) return 1;
    // High suction is in range only for a consumer marked as pressure regulated; low suction is
    // out of range either way.
    return suctionGauge_->isSuctionHigh() && pressureRegulated_ ? 1 : 0;
}

// ---- the version-one pump ----

CPneumaticPump::CPneumaticPump() : CDependent(makeTag("pnep")) { hardware_ = hardware::OTHER; }

CPneumaticPump& CPneumaticPump::operator=(const CPneumaticPump& other) {
    if (&other == this) return *this;
    // The base assignment has to come before the removals, since it is what brings the other
    // pump's announcer pointers into this list. Left there, they would dangle once that pump is
    // deleted.
    CDependent::operator=(other);
    // The other's announcers are its members: this pump lists its own at prepareMessages.
    removeAnnouncer(announcers_, &other.inoperativeAnnouncer_);
    removeAnnouncer(announcers_, &other.deiceAnnouncer_);
    settings_ = other.settings_;
    engineManager_ = other.engineManager_;
    inoperativeAnnouncer_ = other.inoperativeAnnouncer_;
    deiceAnnouncer_ = other.deiceAnnouncer_;
    outputPressure_ = other.outputPressure_;
    return *this;
}

CPneumaticPump* CPneumaticPump::clone() const { return cloneOf(*this); }

int CPneumaticPump::handleTag(const char* tagText, CStream& stream) {
    // The settings get the first look at the tag, so "suct" or "dIce" is taken as a pump setting
    // before the base class sees it.
    if (settings_.readTag(makeTag(tagText), stream)) return kHandled;
    return CDependent::handleTag(tagText, stream);
}

void CPneumaticPump::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!describesVehicle(stream)) return;
    // The suction row takes the configured suctionPressure and not targetPressure, which is the
    // running value and may differ at the time of writing.
    const struct {
        const char* tag;
        const char* comment;
        std::int32_t value;
    } fields[] = {
        {"eNum", "-- Engine Number --", settings_.engineNumber},
        {"suct", "-- Suction Pressure (psi) --", settings_.suctionPressure},
        {"dIce", "-- Deice Pressure (psi) --", settings_.deicePressure},
        {"Lrpm", "-- min RPM for suction --", settings_.minimumSuctionRpm},
        {"Hrpm", "-- RPM at 100% suction --", settings_.fullSuctionRpm},
        {"mSct", "-- least operative pressure (psi) --", settings_.leastOperativePressure},
    };
    for (const auto& field : fields) {
        // Zero and negative values are left out, and a reader then keeps its own default for that
        // field.
        if (field.value <= 0) continue;
        stream.writeTag(field.tag, field.comment);
        stream.writeInt(field.value);
    }
}

void CPneumaticPump::buildMessageInfo() {
    CDependent::buildMessageInfo();
    // Adds the engine number to the address in messageInfo_, which both announcers are given in
    // prepareMessages.
    messageInfo_->setAddressPart(kAddressEngine, settings_.engineNumber);
}

void CPneumaticPump::prepareMessages() {
    // Runs first because the announcers below are set up from messageInfo_.
    CDependent::prepareMessages();
    inoperativeAnnouncer_.setMessage(makeTag("inop"), messageInfo_);
    deiceAnnouncer_.setMessage(makeTag("dIce"), messageInfo_);
    listAnnouncerOnce(announcers_, &inoperativeAnnouncer_);
    listAnnouncerOnce(announcers_, &deiceAnnouncer_);
}

void CPneumaticPump::connect() {
    CDependent::connect();
    engineManager_ = owner_ ? vehicleLink().engineManager(owner_) : nullptr;
    if (!engineManager_) GTFO("PneumaticPump: No Engine");
}

float CPneumaticPump::engineRpm() const {
    // Either a missing manager or an unknown engine number counts as a stopped engine. With a
    // minimum rpm above 0 and below the full-suction rpm, that makes the speed fraction negative.
    const CEngineLink* engine = engineManager_ ? engineManager_->getEngine(settings_.engineNumber) : nullptr;
    return engine ? static_cast<float>(engine->getRpm()) : 0.0f;
}

float CPneumaticPump::speedFraction() const { return settings_.speedFraction(engineRpm()); }

void CPneumaticPump::poll(float&) {
    // The elapsed time is not used: the pressure follows the rpm at once, and the lag is applied
    // in the gauge that reads it.
    const float x = speedFraction();
    outputPressure_ = settings_.pressure(x);
    inoperativeAnnouncer_.setValue(x < 0.0f ? 1 : 0);
    deiceAnnouncer_.setValue(atDeicePressure());
}

int CPneumaticPump::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedToUnit(message, unitId_, hardware_, unitNumber_)) return 0;
    if (id != kMessageGetData) return CDependent::receiveMessage(id, group, message);
    switch (dataTagOf(message)) {
        case makeTag("dIce"):
            message.replyInt(this, atDeicePressure());
            return 1;
        case makeTag("inop"):
            message.replyInt(this, isInoperative());
            return 1;
        default:
            // A get with a tag other than the two above is answered with the active state, so a
            // correctly addressed get does not go unanswered.
            message.replyInt(this, isActive());
            return 1;
    }
}

// ---- the version-one suction gauge ----

CSuctionGage::CSuctionGage() : CDependent(makeTag("suct")) { hardware_ = hardware::GAUGE; }

CSuctionGage::~CSuctionGage() {
    // The gauge owns its pumps, both those read from a description and those handed to addPump.
    for (CPneumaticPump* pump : pumps_) delete pump;
}

CSuctionGage& CSuctionGage::operator=(const CSuctionGage& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    for (CPneumaticPump* pump : pumps_) delete pump;
    pumps_.clear();
    // Pumps are cloned, not shared, because both gauges delete their own. The self-assignment test
    // above matters here: without it the pumps would be deleted before they could be cloned.
    for (const CPneumaticPump* pump : other.pumps_) pumps_.push_back(pump->clone());
    suctionState_ = other.suctionState_;
    return *this;
}

CSuctionGage* CSuctionGage::clone() const { return cloneOf(*this); }

CPneumaticPump* CSuctionGage::addPump(CPneumaticPump* pump) {
    // Takes ownership of the pump. A null is not listed, so the loops over pumps_ need no null
    // test; the argument is returned so that a caller can go on working with the new pump.
    if (pump) pumps_.push_back(pump);
    return pump;
}

int CSuctionGage::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("pump")) return CDependent::handleTag(tagText, stream);
    // Pumps are created only from a vehicle description. For other callers the tag still counts as
    // handled but adds no pump.
    if (describesVehicle(stream)) addPump(new CPneumaticPump)->readFrom(stream, 1);
    return kHandled;
}

void CSuctionGage::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!describesVehicle(stream)) return;
    for (CPneumaticPump* pump : pumps_) {
        stream.writeTag("pump", "-- Pump Info --");
        pump->writeTo(stream, nullptr, nullptr);
    }
}

void CSuctionGage::prepareMessages() {
    CDependent::prepareMessages();
    // The pumps sit inside the gauge, so it passes on the setup steps to them: messages here,
    // owner, container and connection below.
    for (CPneumaticPump* pump : pumps_) pump->prepareMessages();
}

void CSuctionGage::connect() {
    CDependent::connect();
    for (CPneumaticPump* pump : pumps_) {
        // Owner and container come before the pump's connect, which looks up the engine manager
        // through the owner.
        pump->setOwner(owner_);
        pump->setContainer(container_);
        pump->connect();
    }
}

void CSuctionGage::poll(float& elapsed) {
    float highest = 0.0f;
    // An inactive gauge does not poll its pumps, so their pressure and announcers keep their last
    // values while the needle falls toward 0.
    if (isActive()) {
        for (CPneumaticPump* pump : pumps_) {
            pump->poll(elapsed);
            highest = std::max(highest, pump->getPressure());
        }
    }
    // The state is taken from the lagged indication, so it changes when the needle crosses a limit
    // and not when the pump pressure does.
    lagFilter(highest, lagRate_, &indication_, elapsed);
    suctionState_ = suctionStateOf(indication_);
}

void CSuctionGage::setDeice(int on) {
    for (CPneumaticPump* pump : pumps_) {
        if (on >= 1)
            pump->deiceOn();
        else
            pump->deiceOff();
    }
}

int CSuctionGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedToUnit(message, unitId_, hardware_, unitNumber_)) return 0;
    if (id == kMessageGetData) {
        // The tank part of the address carries the pump number, counted from 1: tank 1 is
        // pumps_[0], while 0 or a number beyond the list selects no pump.
        const std::int32_t tank = message.addressPart(kAddressTank);
        CPneumaticPump* pump = tank >= 1 && tank <= static_cast<std::int32_t>(pumps_.size())
                                   ? pumps_[static_cast<std::size_t>(tank - 1)]
                                   : nullptr;
        const std::uint32_t dataTag = dataTagOf(message);
        // Apart from these two tags, a get is answered with the needle reading whatever pump
        // number it carries.
        if (dataTag != makeTag("dIce") && dataTag != makeTag("inop")) {
            message.replyFloat(this, indication_);
            return 1;
        }
        if (pump) {
            message.replyInt(this, dataTag == makeTag("dIce") ? pump->atDeicePressure() : pump->isInoperative());
            return 1;
        }
    }
    // Reached by other message ids and by "dIce" or "inop" without a valid pump number. The pumps
    // check the address themselves, and the first to answer ends the search.
    for (CPneumaticPump* pump : pumps_)
        if (pump->receiveMessage(id, group, message) == 1) return 1;
    return CDependent::receiveMessage(id, group, message);
}

void CSuctionGage::writeAnnouncers(CStream& stream) {
    CDependent::writeAnnouncers(stream);
    for (CPneumaticPump* pump : pumps_) pump->writeAnnouncers(stream);
}

int CSuctionGage::subscribe(CAnnouncer& request) {
    // The gauge's own announcers are tried before those of its pumps, and the first that accepts
    // the request ends the search.
    if (CDependent::subscribe(request)) return 1;
    for (CPneumaticPump* pump : pumps_)
        if (pump->subscribe(request)) return 1;
    return 0;
}

// ---- the version-one surface de-ice switch ----

CSurfaceDeice::CSurfaceDeice() : CPneumaticSubsystem(makeTag("sdic")) {
    hardware_ = hardware::SWITCH;
    // The state doubles as the minutes left in a cycle, so 0 means that no cycle is showing.
    state_ = 0;
    silentState_ = 0;
}

CSurfaceDeice& CSurfaceDeice::operator=(const CSurfaceDeice& other) {
    if (&other == this) return *this;
    CPneumaticSubsystem::operator=(other);
    airplane_ = other.airplane_;
    cycleTime_ = other.cycleTime_;
    remainingTime_ = other.remainingTime_;
    dripSystem_ = other.dripSystem_;
    return *this;
}

CSurfaceDeice* CSurfaceDeice::clone() const { return cloneOf(*this); }

int CSurfaceDeice::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cycT"):
            stream.readInt(cycleTime_);
            return kHandled;
        case makeTag("drip"):
            dripSystem_ = 1;
            return kHandled;
        default:
            return CPneumaticSubsystem::handleTag(tagText, stream);
    }
}

void CSurfaceDeice::writeBody(CStream& stream) {
    CPneumaticSubsystem::writeBody(stream);
    if (!describesVehicle(stream)) return;
    if (cycleTime_ > 0) {
        stream.writeTag("cycT", "-- Cycle Time (sec) --");
        stream.writeInt(cycleTime_);
    }
    if (dripSystem_) stream.writeTag("drip", "-- Drip System (not pneumatic) --");
}

void CSurfaceDeice::connect() {
    CPneumaticSubsystem::connect();
    // Null for an owner that is not an airplane. The cycle still runs then, but setAirframeDeice
    // has no effect.
    airplane_ = owner_ && vehicleLink().isAirplane(owner_) ? owner_ : nullptr;
}

std::int32_t CSurfaceDeice::deiceMinutes() const { return static_cast<std::int32_t>(remainingTime_ / 60.0f + 0.9f); }

void CSurfaceDeice::setAirframeDeice(int on) {
    if (airplane_) vehicleLink().setDeiceFlag(airplane_, on);
}

void CSurfaceDeice::startCycle() {
    // A drip system needs no suction, so the flag goes on at once. Otherwise a gauge and an active
    // switch are needed; without them the function returns before touching the remaining time, and
    // no cycle starts.
    if (dripSystem_) {
        setAirframeDeice(1);
    } else {
        if (!suctionGauge_ || !isActive()) return;
        suctionGauge_->setDeice(1);
    }
    remainingTime_ = static_cast<float>(cycleTime_);
}

// A cycle whose time runs out exactly at 0 ends on that poll: waiting for it to go below 0
// would leave the pumps at de-ice pressure, since the state is already 0 then.
void CSurfaceDeice::poll(float& elapsed) {
    bool ranOut = false;
    if (remainingTime_ > 0.0f) {
        remainingTime_ -= elapsed;
        ranOut = remainingTime_ <= 0.0f;
        const std::int32_t minutes = deiceMinutes();
        // The state is set when the minute count changes, not on every poll, so a long cycle does
        // not set it again with the same value.
        if (minutes != state_) setState(minutes);
        // Airframe de-icing waits until the lagged gauge reads high, so it begins some time after
        // the pumps were switched over.
        if (!dripSystem_ && suctionGauge_ && suctionGauge_->isSuctionHigh()) setAirframeDeice(1);
    }
    if (remainingTime_ < 0.0f || ranOut) {
        remainingTime_ = 0.0f;
        if (!dripSystem_ && suctionGauge_) suctionGauge_->setDeice(0);
        setState(0);
        setAirframeDeice(0);
    } else if (remainingTime_ == 0.0f && state_ != 0) {
        // The state is nonzero but no time is running, as after a set that could not start a
        // cycle. Taking the time below 0 sends the next poll into the branch above: a step of 0.1
        // leaves -0.1, and that poll puts the state back to 0.
        remainingTime_ -= elapsed;
    }
}

int CSurfaceDeice::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!addressedToUnit(message, unitId_, hardware_, unitNumber_)) return 0;
    const bool isTime = dataTagOf(message) == makeTag("time");
    if (id == kMessageGetData) {
        // The "time" tag answers the minutes left, worked out from the remaining seconds; other
        // tags answer the state.
        message.replyInt(this, isTime ? deiceMinutes() : state_);
        return 1;
    }
    if (id != kMessageSetData) return CPneumaticSubsystem::receiveMessage(id, group, message);
    if (isTime) {
        // The number arrives in minutes, fractions allowed, and is stored in seconds.
        cycleTime_ = cycleSecondsFrom(message, false);
        setState(deiceMinutes());
    } else {
        std::int32_t value = 0;
        message.getIntConverted(value);
        setState(value);
    }
    startCycle();
    message.setResponder(this);
    return 1;
}

// ---- the newer consumers' base ----

CPneumaticSystem::~CPneumaticSystem() {
    // The messages are owned here; the pumps that answered them are not and are left alone.
    for (EventMessage* message : pumpMessages_) delete message;
}

CPneumaticSystem& CPneumaticSystem::copyFrom(const CPneumaticSystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    for (EventMessage* message : pumpMessages_) delete message;
    pumpMessages_.clear();
    for (const EventMessage* message : other.pumpMessages_) {
        auto* copy = new EventMessage(*message);
        // The copied message still names the other object as its receiver, so it is pointed at
        // this one.
        copy->receiver = this;
        addPumpMessage(copy);
    }
    suctionState_ = other.suctionState_;
    return *this;
}

void CPneumaticSystem::addPumpMessage(EventMessage* message) {
    // Reading a specification can leave the pointer null; such an entry is dropped, so the list
    // holds no nulls.
    if (message) pumpMessages_.push_back(message);
}

int CPneumaticSystem::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("mPmp")) return CDependent::handleTag(tagText, stream);
    EventMessage* message = nullptr;
    EventMessage::readSpec(this, stream, message);
    // Each "mPmp" tag adds one message, so a consumer fed by several pumps repeats the tag.
    addPumpMessage(message);
    return kHandled;
}

CPneuPump* CPneumaticSystem::pumpOf(const EventMessage* message) {
    // The cast gives null for a missing responder as well as for one that is not a pump, so
    // callers have a single case to test.
    return message ? dynamic_cast<CPneuPump*>(message->responder) : nullptr;
}

// Only a pump may answer a pump message: another subsystem's answer would be driven as a
// pump, so it counts as no answer.
void CPneumaticSystem::connect() {
    CDependent::connect();
    for (EventMessage* message : pumpMessages_) {
        message->sendAction(kMessageGetData);
        if (pumpOf(message)) continue;
        // Stops at the first message without a pump; those after it are not sent.
        message->responder = nullptr;
        GTFO("PneumaticSystem: Unanswered Pump Message");
        return;
    }
}

float CPneumaticSystem::pumpSuction() {
    float highest = 0.0f;
    for (EventMessage* message : pumpMessages_)
        if (CPneuPump* pump = pumpOf(message)) highest = std::max(highest, pump->output());
    return highest;
}

void CPneumaticSystem::updateSuction(float step) {
    // While inactive, the pumps are not asked and the needle drifts to the off value.
    const float target = isActive() ? pumpSuction() : getOffValue();
    lagIndication(target, step);
    suctionState_ = suctionStateOf(indication_);
}

int CPneumaticSystem::isSuctionNormal() const {
    // A consumer without pump messages has no suction to measure, so being active stands in for
    // normal suction. isSuctionHigh, by contrast, is 0 for it.
    if (pumpMessages_.empty()) return isActive();
    return suctionState_ == kNormal ? 1 : 0;
}

int CPneumaticSystem::isSuctionHigh() const { return !pumpMessages_.empty() && suctionState_ == kHigh ? 1 : 0; }

int CPneumaticSystem::suctionAvailable() const {
    if (pumpMessages_.empty()) return isActive();
    for (const EventMessage* message : pumpMessages_)
        if (const CPneuPump* pump = pumpOf(message); pump && pump->isSuctionAvailable()) return 1;
    return 0;
}

int CPneumaticSystem::anyPumpAtDeicePressure() const {
    for (const EventMessage* message : pumpMessages_)
        if (const CPneuPump* pump = pumpOf(message); pump && pump->atDeicePressure()) return 1;
    return 0;
}

int CPneumaticSystem::pumpsAtSuctionPressure() const {
    // One pump at de-ice pressure is enough for the answer 0, even if another is still at suction
    // pressure.
    if (anyPumpAtDeicePressure()) return 0;
    for (const EventMessage* message : pumpMessages_)
        if (const CPneuPump* pump = pumpOf(message); pump && pump->atSuctionPressure()) return 1;
    return 0;
}

int CPneumaticSystem::allPumpsInoperative() const {
    if (pumpMessages_.empty()) return 1;
    std::size_t inoperative = 0;
    for (const EventMessage* message : pumpMessages_)
        if (const CPneuPump* pump = pumpOf(message); pump && pump->isInoperative()) ++inoperative;
    // A message without a pump is not counted as inoperative but still belongs to the total: with
    // one inoperative pump and one unanswered message, 1 is not 2 and the answer is 0.
    return inoperative == pumpMessages_.size() ? 1 : 0;
}

void CPneumaticSystem::setDeice(int on) {
    for (EventMessage* message : pumpMessages_) {
        CPneuPump* pump = pumpOf(message);
        // Ends the loop at the first unanswered message, so this has to be called after a connect
        // that found all the pumps.
        if (!pump) {
            GTFO("PneumaticSystem: Pump Messages are not initialized, yet.");
            return;
        }
        if (on >= 1)
            pump->deiceOn();
        else
            pump->deiceOff();
    }
}

int CPneumaticSystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Only gets for this unit are answered here. Derived classes call this function for tags they
    // do not know.
    if (message.group != unitId_ || id != kMessageGetData) return CDependent::receiveMessage(id, group, message);
    switch (dataTagOf(message)) {
        case makeTag("dIce"):
            message.replyInt(this, anyPumpAtDeicePressure());
            return 1;
        case makeTag("gage"):
            message.replyInt(this, pumpsAtSuctionPressure());
            return 1;
        case makeTag("inop"):
            message.replyInt(this, allPumpsInoperative());
            return 1;
        case makeTag("suct"):
            message.replyFloat(this, indication_);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}

// ---- the newer pump ----

CPneuPump::CPneuPump() : CDependent(makeTag("pnup")) { hardware_ = hardware::UNKNOWN; }

CPneuPump& CPneuPump::copyFrom(const CPneuPump& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    settings_ = other.settings_;
    outputPressure_ = other.outputPressure_;
    pumpFailed_ = other.pumpFailed_;
    return *this;
}

CPneuPump* CPneuPump::clone() const {
    auto* copy = new CPneuPump;
    copy->copyFrom(*this);
    return copy;
}

int CPneuPump::handleTag(const char* tagText, CStream& stream) {
    if (settings_.readTag(makeTag(tagText), stream)) return kHandled;
    return CDependent::handleTag(tagText, stream);
}

float CPneuPump::engineRpm() const {
    // Looked up on each call and not stored, unlike in the version-one pump, so this pump needs no
    // connect step of its own for the engine.
    CEngineManagerLink* engines = owner_ ? vehicleLink().engineManager(owner_) : nullptr;
    return engines ? static_cast<float>(engines->engineRpm(settings_.engineNumber)) : 0.0f;
}

float CPneuPump::ratio() const {
    if (pumpFailed_) return 0.0f;
    return settings_.speedFraction(engineRpm());
}

float CPneuPump::output() {
    // Asking for the output also refreshes the stored pressure, so this is a calculation with a
    // side effect and not a plain getter.
    outputPressure_ = settings_.pressure(ratio());
    return outputPressure_;
}

int CPneuPump::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CDependent::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    switch (dataTagOf(message)) {
        case makeTag("dIce"):
            // The value sent is ignored: setting "dIce" selects de-ice pressure and setting "gage"
            // below goes back to suction pressure.
            if (set) deiceOn();
            message.replyInt(this, atDeicePressure());
            return 1;
        case makeTag("fail"):
            if (set) {
                std::int32_t value = 0;
                message.getIntConverted(value);
                setFailed(value);
            }
            message.replyInt(this, isFailed());
            return 1;
        case makeTag("gage"):
            if (set) deiceOff();
            message.replyInt(this, atSuctionPressure());
            return 1;
        case makeTag("inop"):
            // Inoperative follows from the pump's condition and cannot be set, so a set goes on to
            // the base class.
            if (set) break;
            message.replyInt(this, isInoperative());
            return 1;
        case makeTag("suct"):
            if (set) {
                std::int32_t value = 0;
                message.getIntConverted(value);
                // Moves the running target and leaves the configured suction pressure alone. The
                // reply is the resulting output, not the number sent: with a least pressure of 2,
                // a target of 6 and half speed it is 4.
                settings_.targetPressure = value;
            }
            message.replyFloat(this, output());
            return 1;
        default:
            break;
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- the vacuum indicator ----

CVacuumIndicator::CVacuumIndicator() : CPneumaticSystem(makeTag("vaci")) {
    hardware_ = hardware::GAUGE;
    state_ = 1;
    silentState_ = 0;
}

CVacuumIndicator* CVacuumIndicator::clone() const {
    auto* copy = new CVacuumIndicator;
    copy->copyFrom(*this);
    return copy;
}

int CVacuumIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || dataTagOf(message) != makeTag("indn"))
        return CPneumaticSystem::receiveMessage(id, group, message);
    if (id == kMessageGetData) {
        message.replyFloat(this, indication_);
        return 1;
    }
    if (id == kMessageSetData) {
        // Overwrites the lagged needle value directly. The next updateSuction starts from this
        // number and moves it back toward the pump suction, and the low, normal or high state is
        // not worked out again until then.
        indication_ = static_cast<float>(message.realValue());
        message.setResponder(this);
        return 1;
    }
    return CPneumaticSystem::receiveMessage(id, group, message);
}

// ---- the wing de-ice switch ----

CWingDeice::CWingDeice() : CPneumaticSystem(makeTag("wdic")) {
    hardware_ = hardware::SWITCH;
    state_ = 0;
    silentState_ = 0;
}

CWingDeice& CWingDeice::operator=(const CWingDeice& other) {
    if (&other == this) return *this;
    // copyFrom handles the base part, including the owned pump messages; the vehicle pointer below
    // is borrowed and simply shared.
    copyFrom(other);
    airVehicle_ = other.airVehicle_;
    cycleTime_ = other.cycleTime_;
    remainingTime_ = other.remainingTime_;
    return *this;
}

CWingDeice* CWingDeice::clone() const { return cloneOf(*this); }

int CWingDeice::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("cycT")) return CPneumaticSystem::handleTag(tagText, stream);
    stream.readInt(cycleTime_);
    return kHandled;
}

void CWingDeice::writeBody(CStream& stream) {
    CPneumaticSystem::writeBody(stream);
    if (!describesVehicle(stream) || cycleTime_ <= 0) return;
    stream.writeTag("cycT", "-- Cycle Time (sec) --");
    stream.writeInt(cycleTime_);
}

void CWingDeice::connect() {
    CPneumaticSystem::connect();
    // Cleared first, so that a connect that ends early does not leave the vehicle of an earlier
    // one in place. The poll tests this pointer before setting the de-ice flag.
    airVehicle_ = nullptr;
    if (!owner_) {
        GTFO("WingDeice: Unspecified Owner");
        return;
    }
    if (!vehicleLink().isAirVehicle(owner_)) {
        GTFO("WingDeice: Only for aircraft");
        return;
    }
    airVehicle_ = owner_;
}

std::int32_t CWingDeice::deiceMinutes() const {
    // The factor is 1/60, with the same rounding as in the surface switch: 45 s gives 0.75 + 0.9 =
    // 1.65 and so 1.
    return static_cast<std::int32_t>(remainingTime_ * 0.016666668f + 0.9f);
}

void CWingDeice::startCycle() {
    // An inactive switch leaves the pumps and the remaining time alone; the poll then brings a
    // nonzero state back to 0.
    if (!isActive()) return;
    setDeice(1);
    remainingTime_ = static_cast<float>(cycleTime_);
}

// As the surface de-ice switch: a cycle that runs out exactly at 0 ends on that poll.
void CWingDeice::poll(float& elapsed) {
    // Comes before the cycle logic, so the test for high suction further down uses the reading of
    // this same poll.
    updateSuction(elapsed);
    bool ranOut = false;
    if (remainingTime_ > 0.0f) {
        remainingTime_ -= elapsed;
        ranOut = remainingTime_ <= 0.0f;
        const std::int32_t minutes = deiceMinutes();
        if (minutes != state_) setState(minutes);
        if (airVehicle_ && isSuctionHigh()) vehicleLink().setDeiceFlag(airVehicle_, 1);
    }
    if (remainingTime_ < 0.0f || ranOut) {
        remainingTime_ = 0.0f;
        setDeice(0);
        setState(0);
        if (airVehicle_) vehicleLink().setDeiceFlag(airVehicle_, 0);
    } else if (remainingTime_ == 0.0f && state_ != 0) {
        // Marks a state without a running cycle for the next poll, which then takes the ending
        // branch and clears it.
        remainingTime_ -= elapsed;
    }
}

int CWingDeice::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CPneumaticSystem::receiveMessage(id, group, message);
    const bool isTime = dataTagOf(message) == makeTag("time");
    if (id == kMessageGetData) {
        message.replyInt(this, isTime ? deiceMinutes() : state_);
        return 1;
    }
    if (isTime) {
        // Whole minutes here, unlike the surface switch: a real 2.7 counts as 2 and stores 120
        // seconds.
        cycleTime_ = cycleSecondsFrom(message, true);
        setState(deiceMinutes());
    } else {
        std::int32_t value = 0;
        message.getIntConverted(value);
        setState(value);
    }
    startCycle();
    message.setResponder(this);
    return 1;
}
