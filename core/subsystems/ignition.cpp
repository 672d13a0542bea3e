/*
 * Turns switch settings into starter, ignition and electrical load commands for one engine. A get
 * or set message passes the address check in the base class, a set goes through applySet(), and
 * the reply is what answer() then gives. updateActivity() pushes the outputs that follow from the
 * setting and the power, and poll() lets START and the starter switches fall back. The control's
 * own setting and the inherited active_ flag are separate: one is what was selected, the other
 * whether it takes effect.
 */
#include "core/subsystems/ignition.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

// The records link a class tag to its factory. They name the record of CEngineSubsystem as parent
// because CIgnitionControlBase declares none of its own.
const SClassInfo CRotoryIgnitionSwitch::classRecord("CRotoryIgnitionSwitch", makeTag("rign"),
                                                    &newObjectAs<CSubsystem, CRotoryIgnitionSwitch>,
                                                    &CEngineSubsystem::classRecord, 0);
const SClassInfo CStarterControl::classRecord("CStarterControl", makeTag("strt"),
                                              &newObjectAs<CSubsystem, CStarterControl>, &CEngineSubsystem::classRecord,
                                              0);
const SClassInfo CIgniterControl::classRecord("CIgniterControl", makeTag("ignc"),
                                              &newObjectAs<CSubsystem, CIgniterControl>, &CEngineSubsystem::classRecord,
                                              0);
const SClassInfo CStarterIgniter::classRecord("CStarterIgniter", makeTag("StIg"),
                                              &newObjectAs<CSubsystem, CStarterIgniter>, &CEngineSubsystem::classRecord,
                                              0);
const SClassInfo CMagnetoControl::classRecord("CMagnetoControl", makeTag("neto"),
                                              &newObjectAs<CSubsystem, CMagnetoControl>, &CEngineSubsystem::classRecord,
                                              0);

namespace {

// Shared by the key and the starter-igniter: how long a start setting without power is held before
// it falls back.
constexpr float kFallBackSeconds = 0.5f;

}  // namespace

// The starting state differs by control: the key passes 1 and the others pass 0.
CIgnitionControlBase::CIgnitionControlBase(std::uint32_t classTag, std::int32_t state) : CEngineSubsystem(classTag) {
    hardware_ = hardware::SWITCH;
    silentState_ = 0;
    state_ = state;
}

// A get or set that fails the group, hardware, unit or engine check is refused here without asking
// the parent class; other ids go to the parent. The answer is taken after applySet(), so a set
// replies with the resulting value. A key asked for position 9 ignores it and replies with its
// present position.
int CIgnitionControlBase::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CEngineSubsystem::receiveMessage(id, group, message);
    if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber_) ||
        !message.matchAddressPart(kAddressEngine, engineNumber_))
        return 0;
    if (id == kMessageSetData) applySet(message.intValue());
    message.replyInt(this, answer());
    return 1;
}

// ---- the key ----

CRotoryIgnitionSwitch::CRotoryIgnitionSwitch() : CIgnitionControlBase(makeTag("rign"), 1) { unitId_ = makeTag("ignS"); }

// Assigns through CEngineSubsystem because the class in between adds no data. The copy constructor
// uses this too, so a new field must be added here.
CRotoryIgnitionSwitch& CRotoryIgnitionSwitch::operator=(const CRotoryIgnitionSwitch& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    position_ = other.position_;
    starterLoad_ = other.starterLoad_;
    returnTimer_ = other.returnTimer_;
    return *this;
}

CRotoryIgnitionSwitch* CRotoryIgnitionSwitch::clone() const { return cloneOf(*this); }

int CRotoryIgnitionSwitch::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("igns"):
            stream.readInt(position_);
            // Keeps a read position within the enum: -1 becomes OFF and 7 becomes START.
            // updateActivity() is not called here.
            if (position_ < kOff) position_ = kOff;
            if (position_ > kStart) position_ = kStart;
            return kHandled;
        case makeTag("sAmp"):
            stream.readFloat(starterLoad_);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CRotoryIgnitionSwitch::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // OFF is left out because it is the default of a new key, so a missing tag reads back the
    // same.
    if (stream.callerIs("levl") && position_ != kOff) {
        stream.writeTag("igns", "-- Ignition Switch (OFF|LEFT|RIGHT|BOTH|START) --");
        stream.writeInt(position_);
    }
}

// The outputs are worked out from position_, so the new position has to be published before
// updateActivity() runs.
void CRotoryIgnitionSwitch::setPosition(std::int32_t position) {
    publishInt(position_, position);
    updateActivity();
}

// LEFT fires element 2, RIGHT element 1, BOTH and START both of them. The starter turns only in
// START with power, and its load is drawn only then.
void CRotoryIgnitionSwitch::updateActivity() {
    CEngineSubsystem::updateActivity();
    std::int32_t starter = 0;
    std::int32_t element1 = 0;
    std::int32_t element2 = 0;
    switch (position_) {
        case kLeft:
            element2 = 1;
            break;
        case kRight:
            element1 = 1;
            break;
        case kBoth:
            element1 = element2 = 1;
            break;
        case kStart:
            starter = active_ ? 1 : 0;
            element1 = element2 = 1;
            // Without power cranking cannot happen, so the countdown that poll() runs is armed.
            if (!active_) returnTimer_ = kFallBackSeconds;
            break;
        default:
            break;
    }
    setStarter(starter);
    setIgnitionElement(element1, 1);
    setIgnitionElement(element2, 2);
    setLoad(starter ? starterLoad_ : 0.0f);
}

// A running engine takes the key from START to BOTH at once. With power, or with the starter still
// engaged, the key stays. Otherwise the timer counts down: at steps of 0.25 s the 0.5 s are gone
// on the second poll.
void CRotoryIgnitionSwitch::poll(float& elapsed) {
    if (position_ != kStart) return;
    if (isRunning()) {
        setPosition(kBoth);
        return;
    }
    if (active_ || getStarter()) return;
    returnTimer_ -= elapsed;
    if (returnTimer_ <= 0.0f) {
        returnTimer_ = 0.0f;
        setPosition(kBoth);
    }
}

// ---- the starter switch ----

CStarterControl::CStarterControl() : CIgnitionControlBase(makeTag("strt"), 0) {}

// The announcer is not copied; prepareMessages() sets up the one belonging to this object.
CStarterControl& CStarterControl::operator=(const CStarterControl& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    starterLoad_ = other.starterLoad_;
    manual_ = other.manual_;
    return *this;
}

CStarterControl* CStarterControl::clone() const { return cloneOf(*this); }

int CStarterControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("sAmp"):
            stream.readFloat(starterLoad_);
            return kHandled;
        case makeTag("manl"):
            manual_ = 1;
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CStarterControl::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // The tag carries no value: its presence alone sets manual_ when read.
    if (stream.callerIs("sveh") && manual_) stream.writeTag("manl", "-- Auto Terminate Disabled --");
}

void CStarterControl::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    announcer_.setMessage(makeTag("strt"), messageInfo_);
    // The list receives the address of a member, so it must not be used after this control is
    // gone.
    listAnnouncer(&announcer_);
}

void CStarterControl::updateActivity() {
    CEngineSubsystem::updateActivity();
    setStarter(active_);
    setLoad(active_ ? starterLoad_ : 0.0f);
}

// Drops the switch as soon as the engine runs or the power is missing, with no delay, unless
// manual_ is set. The announcer gets its value last and so reports the state after the fall back.
void CStarterControl::poll(float&) {
    if (state_ && !manual_) {
        if (isRunning())
            setState(0);
        else if (!active_)
            setState(0);
    }
    announcer_.setValue(state_);
}

// ---- the igniter switch ----

CIgniterControl::CIgniterControl() : CIgnitionControlBase(makeTag("ignc"), 0) {}

// There are no fields beyond the inherited ones, so assigning the CEngineSubsystem part copies
// everything.
CIgniterControl* CIgniterControl::clone() const {
    auto* copy = new CIgniterControl;
    static_cast<CEngineSubsystem&>(*copy) = *this;
    return copy;
}

void CIgniterControl::updateActivity() {
    CEngineSubsystem::updateActivity();
    setIgnition(active_);
    setLoad(0.0f);
}

// ---- the starter-igniter ----

CStarterIgniter::CStarterIgniter() : CIgnitionControlBase(makeTag("StIg"), 0) {}

CStarterIgniter& CStarterIgniter::operator=(const CStarterIgniter& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    starterLoad_ = other.starterLoad_;
    releaseTimer_ = other.releaseTimer_;
    return *this;
}

CStarterIgniter* CStarterIgniter::clone() const { return cloneOf(*this); }

int CStarterIgniter::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("sAmp")) {
        stream.readFloat(starterLoad_);
        return kHandled;
    }
    return CEngineSubsystem::handleTag(tagText, stream);
}

void CStarterIgniter::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    announcer_.setMessage(makeTag("strt"), messageInfo_);
    listAnnouncer(&announcer_);
}

// Selected but unpowered arms the release timer that poll() counts down.
void CStarterIgniter::updateActivity() {
    CEngineSubsystem::updateActivity();
    setStarter(active_);
    setLoad(active_ ? starterLoad_ : 0.0f);
    if (state_ && !active_) releaseTimer_ = kFallBackSeconds;
}

// 0 is off, 1 engages the starter alone, and 2 engages the starter and fires element 1. Other
// values change nothing, and the reply then gives the present state.
void CStarterIgniter::applySet(std::int32_t value) {
    if (value < 0 || value > 2) return;
    setState(value ? 1 : 0);
    setStarter(value ? 1 : 0);
    setIgnitionElement(value == 2 ? 1 : 0, 1);
}

// The starter is sampled before any state change, and that sample is what gets announced. A
// running engine switches off at once, a disengaged starter after the release time.
void CStarterIgniter::poll(float& elapsed) {
    if (!state_) return;
    const std::int32_t starter = getStarter();
    if (isRunning()) {
        setState(0);
    } else if (starter == 0) {
        releaseTimer_ -= elapsed;
        if (releaseTimer_ <= 0.0f) {
            releaseTimer_ = 0.0f;
            setState(0);
        }
    }
    announcer_.setValue(starter);
}

// ---- the magneto switch ----

CMagnetoControl::CMagnetoControl() : CIgnitionControlBase(makeTag("neto"), 0) {}

CMagnetoControl* CMagnetoControl::clone() const {
    auto* copy = new CMagnetoControl;
    static_cast<CEngineSubsystem&>(*copy) = *this;
    return copy;
}

// Uses state_ where the igniter switch uses active_, so the ignition follows the switch itself and
// not its power.
void CMagnetoControl::updateActivity() {
    CEngineSubsystem::updateActivity();
    setIgnition(state_);
}
