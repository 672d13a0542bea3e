/*
 * Turns stick, key, autopilot and message input into commanded positions for a vehicle's flight
 * controls and trims, and lets the indicated position lag behind the command. CAeroControlBase
 * answers messages and holds the shared inputs, lockout and failure. A flight control combines its
 * inputs into desired_ in setPosition and follows it in subStep; a trim stores the latest input in
 * position_ and follows it in poll. A lockout stops the key and stick paths, while setPosition
 * stays open to the autopilot and to messages. Failure scales only the target being followed, not
 * the stored command.
 */
#include "core/subsystems/aerocontrol.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/flightevents.h"
#include "core/sim/simobject.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

// While these are non-zero, CAeroTrimControl::readFinished clears the rudder trim (noPfactor) and
// the aileron trim (noPropTorque).
int noPfactor = 1;
int noPropTorque = 1;

// These three records have no function that makes an object, unlike the ones below; they serve as
// parents in the class chain.
const SClassInfo kControllerRecord("CController", makeTag("mast"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kAeroControlRecord("CAeroControl", makeTag("aero"), nullptr, &kControllerRecord, 0);
const SClassInfo kAeroTrimControlRecord("CAeroTrimControl", makeTag("trim"), nullptr, &kControllerRecord, 0);

// Defines one class's record, with its name taken from the macro argument. The tag is the same one
// that the class's constructor passes to its base.
#define ZYL_RECORD(Name, tag, Parent) \
    const SClassInfo Name::classRecord(#Name, makeTag(tag), &newObjectAs<CSubsystem, Name>, &Parent, 0);
ZYL_RECORD(CElevatorControl, "elvr", kAeroControlRecord)
ZYL_RECORD(CAileronControl, "ailr", kAeroControlRecord)
ZYL_RECORD(CRudderControl, "rudr", kAeroControlRecord)
ZYL_RECORD(CLonCyclicControl, "zCyc", kAeroControlRecord)
ZYL_RECORD(CLatCyclicControl, "xCyc", kAeroControlRecord)
ZYL_RECORD(CTailRotorControl, "tRtr", kAeroControlRecord)
ZYL_RECORD(CCollectiveControl, "coll", kAeroControlRecord)
ZYL_RECORD(CElevatorTrimControl, "etrm", kAeroTrimControlRecord)
ZYL_RECORD(CAileronTrimControl, "atrm", kAeroTrimControlRecord)
ZYL_RECORD(CRudderTrimControl, "rtrm", kAeroTrimControlRecord)
ZYL_RECORD(CLonCyclicTrimControl, "zCyt", kAeroTrimControlRecord)
ZYL_RECORD(CLatCyclicTrimControl, "xCyt", kAeroTrimControlRecord)
ZYL_RECORD(CTailRotorTrimControl, "tRtt", kAeroTrimControlRecord)
ZYL_RECORD(CCollectiveTrimControl, "tCol", kAeroTrimControlRecord)
#undef ZYL_RECORD

namespace {

double clampTo(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

// A failure share read from outside stays 0..100: above 100 the surface would move against
// its command.
std::int32_t clampFailure(std::int32_t percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

void announceAiPilot(CSimulatedObject* vehicle) {
    postFlightEvent(translateText("Computer Pilot Enabled ... Press Auto Land Key to take control."), 2, vehicle,
                    makeTag("aiOn"), 5);
}

// The target a failed surface reaches.
float failedTarget(float target, std::int32_t failure) {
    // At 25 percent failure a target of 0.8 becomes 75 * 0.8 * 0.01 = 0.6; at 100 percent it is 0,
    // so the control settles at its centre.
    return failure > 0 ? static_cast<float>(100 - failure) * target * 0.01f : target;
}

}  // namespace

// ---- what the controls and trims share ----

CAeroControlBase& CAeroControlBase::operator=(const CAeroControlBase& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    scale_ = other.scale_;
    step_ = other.step_;
    joystickInput_ = other.joystickInput_;
    autopilotInput_ = other.autopilotInput_;
    userLockout_ = other.userLockout_;
    failure_ = other.failure_;
    return *this;
}

// Tags climb the class chain: a derived class tries its own first, then this one, and what is
// unknown here goes on to CDependent.
int CAeroControlBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("scal"):
            stream.readFloat(scale_);
            return kHandled;
        case makeTag("step"):
            stream.readFloat(step_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CAeroControlBase::connect() {
    CDependent::connect();
    vehicleLink().associate(owner_, this);
}

// The gate for key steps and full throws: a locked-out user gets the notice instead of a movement.
void CAeroControlBase::moveUnlessLockedOut(double v) {
    if (userLockout_)
        announceComputerPilot();
    else
        setPosition(v);
}

void CAeroControlBase::fullPositive() { moveUnlessLockedOut(1.0); }

void CAeroControlBase::fullNegative() { moveUnlessLockedOut(-1.0); }

void CAeroControlBase::announceComputerPilot() { announceAiPilot(owner_); }

// Handles a get or a set in two stages: first by the message's data tag, then, if none fits, by a
// group equal to this control's own type. A set also replies, with the value as it stands
// afterwards, so the sender sees the effect of clamping or a lockout.
int CAeroControlBase::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    if (!isAddressedBy(message)) return 0;
    const bool set = id == kMessageSetData;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("unit"):
            if (set) setPosition(message.realValue());
            // Replies with the lagging indication, not the command just set, so right after a set
            // it can still show the earlier position.
            message.replyDouble(this, indication_);
            return 1;
        case makeTag("angl"):
            if (set) setAngle(message.realValue());
            message.replyDouble(this, getAngle());
            return 1;
        case makeTag("_JS_"):
            if (set) setJoystickInput(message.realValue());
            message.replyDouble(this, joystickInput_);
            return 1;
        case makeTag("_AP_"):
            if (set) setAutopilotInput(message.realValue());
            message.replyDouble(this, autopilotInput_);
            return 1;
        case makeTag("incr"):
            // A step can only be commanded, not asked for; a get falls through to the group check
            // below.
            if (!set) break;
            increment();
            message.replyDouble(this, indication_);
            return 1;
        case makeTag("decr"):
            if (!set) break;
            decrement();
            message.replyDouble(this, indication_);
            return 1;
        case makeTag("lock"):
            if (set) {
                if (message.intValue() != 0)
                    lockUserOut();
                else
                    releaseUserLockout();
            }
            message.replyInt(this, isUserLockedOut());
            return 1;
        case makeTag("fail"):
            // A share of 150 is stored, and reported back, as 100.
            if (set) failure_ = clampFailure(message.intValue());
            message.replyInt(this, failure_);
            return 1;
        default:
            break;
    }
    if (message.group == typeTag_) {
        // The hardware number picks what is read or set: 101 is the position in units, and a set
        // with another number is an angle.
        const std::int32_t hw = message.addressPart(kAddressHardware);
        if (!set) {
            message.replyDouble(this, typeReading(hw));
            return 1;
        }
        // An integer value may be a command word. The data type is checked along with it, so that
        // a real number isn't taken for the "incr" or "decr" tag.
        const std::int32_t word = message.intValue();
        if (message.dataType == msgtype::intType && static_cast<std::uint32_t>(word) == makeTag("decr"))
            decrement();
        else if (message.dataType == msgtype::intType && static_cast<std::uint32_t>(word) == makeTag("incr"))
            increment();
        else if (hw == 101)
            setPosition(message.realValue());
        else
            setAngle(message.realValue());
        // The reply is the angle, also after a set through 101.
        message.replyDouble(this, getAngle());
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- flight controls ----

CAeroControl::CAeroControl(std::uint32_t classTag) : CAeroControlBase(classTag) { subStepFlag_ = 1; }

CAeroControl& CAeroControl::operator=(const CAeroControl& other) {
    if (&other == this) return *this;
    CAeroControlBase::operator=(other);
    desired_ = other.desired_;
    blend_ = other.blend_;
    pilotInput_ = other.pilotInput_;
    autopilotFlight_ = other.autopilotFlight_;
    return *this;
}

int CAeroControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("posn"):
            stream.readFloat(desired_);
            setPosition(desired_);
            return kHandled;
        case makeTag("bend"):
            stream.readFloat(blend_);
            return kHandled;
        case makeTag("fly_"):
            autopilotFlight_ = 1;
            return kHandled;
        case makeTag("lock"):
            lockUserOut();
            return kHandled;
        default:
            return CAeroControlBase::handleTag(tagText, stream);
    }
}

void CAeroControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // A written description keeps the control's travel, key step and response curve.
    if (stream.callerIs("sveh")) {
        // Values still at their defaults are left out, so a reader that starts from the same
        // defaults gets them back.
        if (scale_ != 1.0f) {
            stream.writeTag("scal", "-- Max Deflection --");
            stream.writeFloat(scale_);
        }
        // Compared in single precision, so a step of 0.05f counts as the default and isn't
        // written.
        if (step_ != 0.05f) {
            stream.writeTag("step", "-- Increment per key stroke --");
            stream.writeFloat(step_);
        }
        if (blend_ != 1.0f) {
            stream.writeTag("bend", "-- Response Curve Blend --");
            stream.writeFloat(blend_);
        }
    }
    // The state of the moment, meaning position, autopilot flight and lockout, is written only for
    // a "levl" caller.
    if (!stream.callerIs("levl")) return;
    if (desired_ != 0.0f) {
        stream.writeTag("posn", "-- Desired Deflection (nd) --");
        stream.writeFloat(desired_);
    }
    if (autopilotFlight_) stream.writeTag("fly_", "-- Flyable Autopilot Engaged --");
    if (isUserLockedOut()) stream.writeTag("lock", "-- User Lockout Engaged --");
}

double CAeroControl::responseCurve(double a, double x) {
    // Mixes a straight line with a square by the share `a` and then restores the sign. With a =
    // 0.5 and x = -0.5 it is 0.25 + 0.125, so -0.375. The values at 0, 1 and -1 are the same for
    // every `a`, so full stick still gives full travel while the middle grows gentler.
    const double magnitude = std::fabs(x) * (1.0 - a) + a * x * x;
    return x < 0.0 ? -magnitude : magnitude;
}

// CTailRotorControl maps its stick differently, so setJoystickInput goes through this rather than
// clamping by itself.
double CAeroControl::joystickValue(double v) const { return clampTo(v, -1.0, 1.0); }

// First settles the pilot's share, then combines it with the autopilot's into desired_. With a
// blend of 1, a pilot input of 0.5 curves to 0.25, and an autopilot input of 0.1 brings desired_
// to 0.35.
void CAeroControl::setPosition(double v) {
    const int bipolar = isBipolar();
    // A deflected stick outranks the position asked for: `v` counts only while joystickInput_ is
    // 0.
    if (joystickInput_ != 0.0f)
        pilotInput_ = joystickInput_;
    else
        pilotInput_ = static_cast<float>(clampTo(v, bipolar ? -1.0 : 0.0, 1.0));
    // In autopilot flight the pilot's share is still recorded above but has no part in the result.
    if (autopilotFlight_)
        desired_ = autopilotInput_;
    else if (blend_ > 0.0f && bipolar == 1)
        desired_ = static_cast<float>(clampTo(responseCurve(blend_, pilotInput_) + autopilotInput_, -1.0, 1.0));
    else
        desired_ = static_cast<float>(clampTo(static_cast<double>(pilotInput_) + autopilotInput_, -1.0, 1.0));
}

void CAeroControl::setPositionLinear(double v) {
    const float saved = blend_;
    // A blend of 0 sends setPosition down its straight branch for this one call; the curve is put
    // back afterwards. An input of 0.5 then stays 0.5, where a blend of 1 would make it 0.25.
    blend_ = 0.0f;
    setPosition(v);
    blend_ = saved;
}

void CAeroControl::setAutopilotInput(double v) {
    // Zero takes the autopilot's share away without recomputing, so desired_ keeps its value until
    // the next setPosition.
    if (v == 0.0) {
        autopilotInput_ = 0.0f;
        return;
    }
    autopilotInput_ = static_cast<float>(clampTo(v, -1.0, 1.0));
    // Under a lockout the autopilot's input alone decides. lockUserOut has zeroed joystickInput_,
    // which setPosition would otherwise take up again as the pilot's share.
    if (userLockout_) pilotInput_ = 0.0f;
    setPosition(pilotInput_);
}

void CAeroControl::setJoystickInput(double v) {
    if (userLockout_) {
        announceComputerPilot();
        return;
    }
    const float old = joystickInput_;
    joystickInput_ = static_cast<float>(joystickValue(v));
    // Only a stick that comes back to 0 centres the control. One that was at 0 already leaves
    // pilotInput_ alone, so a position of 0.3 set by keys survives repeated stick reports of 0.
    if (joystickInput_ == 0.0f && old != 0.0f)
        setPosition(0.0);
    else
        setPosition(pilotInput_);
}

// Clears the user's inputs but not desired_, so the control holds its last command until
// setPosition runs again.
void CAeroControl::lockUserOut() {
    userLockout_ = 1;
    pilotInput_ = 0.0f;
    joystickInput_ = 0.0f;
}

// Steps from the pilot's share and not from desired_, which already contains the autopilot's:
// starting there would add that input again with each key press.
void CAeroControl::increment() { moveUnlessLockedOut(static_cast<double>(pilotInput_) + step_); }

void CAeroControl::decrement() { moveUnlessLockedOut(static_cast<double>(pilotInput_) - step_); }

// Above 1 the straight share in responseCurve would turn negative and bend the response backwards.
void CAeroControl::setBlend(double v) { blend_ = static_cast<float>(clampTo(v, 0.0, 1.0)); }

// The failure is applied here and desired_ stays whole, so clearing failure_ lets the control
// return to its full command.
void CAeroControl::follow(float seconds) { lagIndication(failedTarget(desired_, failure_), seconds); }

void CAeroControl::subStep() { follow(static_cast<float>(vehicleLink().timeStep(owner_))); }

double CAeroControl::typeReading(std::int32_t hardware) {
    // 101 reads the same quantity that a set with 101 changes; numbers without a reading of their
    // own give the angle.
    return hardware == 101 ? indication_ : hardware == 102 ? pilotInput_ : hardware == 103 ? scale_ : getAngle();
}

// Constructor and clone for classes that add no state of their own; the tail rotor, collective and
// rudder need more and are written out.
#define ZYL_PLAIN_BODY(Name, Parent, tag)  \
    Name::Name() : Parent(makeTag(tag)) {} \
    Name* Name::clone() const { return cloneOf(*this); }
ZYL_PLAIN_BODY(CElevatorControl, CAeroControl, "elvr")
ZYL_PLAIN_BODY(CAileronControl, CAeroControl, "ailr")
ZYL_PLAIN_BODY(CLonCyclicControl, CAeroControl, "zCyc")
ZYL_PLAIN_BODY(CLatCyclicControl, CAeroControl, "xCyc")

CTailRotorControl::CTailRotorControl() : CAeroControl(makeTag("tRtr")) { setPosition(0.5); }
CTailRotorControl* CTailRotorControl::clone() const { return cloneOf(*this); }
// Maps the stick's -1..1 onto 0..1: full one way is 0, centred is 0.5, full the other way is 1. A
// centred stick thus matches the 0.5 the constructor sets.
double CTailRotorControl::joystickValue(double v) const { return clampTo((v + 1.0) * 0.5, -1.0, 1.0); }

CCollectiveControl::CCollectiveControl() : CAeroControl(makeTag("coll")) { setPosition(0.0); }
CCollectiveControl* CCollectiveControl::clone() const { return cloneOf(*this); }

CRudderControl::CRudderControl() : CAeroControl(makeTag("rudr")) {}

// The rudder owns its aileron message, whether it came from the description or from connect.
CRudderControl::~CRudderControl() { delete aileronMessage_; }

// Written by hand because of the owned message: the copy gets a message of its own, since with a
// shared pointer both destructors would delete the same object.
CRudderControl* CRudderControl::clone() const {
    auto* copy = new CRudderControl;
    static_cast<CAeroControl&>(*copy) = *this;
    copy->groundGain_ = groundGain_;
    copy->airGain_ = airGain_;
    EventMessage::replaceWithCopy(copy, copy->aileronMessage_, aileronMessage_);
    return copy;
}

int CRudderControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("gndG"):
            stream.readFloat(groundGain_);
            return kHandled;
        case makeTag("airG"):
            stream.readFloat(airGain_);
            return kHandled;
        case makeTag("mAil"):
            EventMessage::readSpec(this, stream, aileronMessage_);
            return kHandled;
        default:
            return CAeroControl::handleTag(tagText, stream);
    }
}

void CRudderControl::writeBody(CStream& stream) {
    CAeroControl::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (groundGain_ != 1.0f) {
        stream.writeTag("gndG", "-- Rudder Slave Ground Gain --");
        stream.writeFloat(groundGain_);
    }
    if (airGain_ != 1.0f) {
        stream.writeTag("airG", "-- Rudder Slave Air Gain --");
        stream.writeFloat(airGain_);
    }
    // Written only when there is a message; after connect there is one even if the description
    // named none.
    if (aileronMessage_) {
        stream.writeTag("mAil", "-- Aileron Message --");
        writeMessageObject(stream, aileronMessage_);
    }
}

void CRudderControl::connect() {
    CAeroControl::connect();
    // A message read from the "mAil" tag, or made by an earlier connect, is kept, and no search is
    // sent.
    if (aileronMessage_) return;
    aileronMessage_ = new EventMessage(this);
    aileronMessage_->group = makeTag("ailr");
    aileronMessage_->setAddressPart(kAddressHardware, 0);
    aileronMessage_->setVoidValue(nullptr);
    // Sends a get for the "ailr" group; the subsystem that answers is then found in the message's
    // responder.
    aileronMessage_->send(kMessageGetData, makeTag("ailr"), 0);
    // Null when nobody answered, and also when the one that did is not a CAileronControl.
    aileron_ = dynamic_cast<CAileronControl*>(aileronMessage_->responder);
    // Logs only the case without an answer, and only when there is a log file to write to.
    if (!aileronMessage_->responder) {
        if (std::FILE* log = getLogFile()) {
            std::fputs("\nUnable to contact AileronControl Subsystem\n", log);
            dumpIdentity();
            std::fputs("AileronControl Subsystem Info\n", log);
            debugDump(*aileronMessage_);
        }
    }
}

// ---- trims ----

CAeroTrimControl& CAeroTrimControl::operator=(const CAeroTrimControl& other) {
    if (&other == this) return *this;
    CAeroControlBase::operator=(other);
    position_ = other.position_;
    return *this;
}

void CAeroTrimControl::readFinished() {
    // Affects just the aileron and rudder trims; the others keep the position they were loaded
    // with.
    if ((typeTag_ == makeTag("atrm") && noPropTorque) || (typeTag_ == makeTag("rtrm") && noPfactor)) position_ = 0.0f;
}

int CAeroTrimControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("posn"):
            stream.readFloat(position_);
            // Run through setPosition for its limits: a stored 1.5 becomes 1.
            setPosition(position_);
            return kHandled;
        default:
            return CAeroControlBase::handleTag(tagText, stream);
    }
}

void CAeroTrimControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (stream.callerIs("levl") && position_ != 0.0f) {
        stream.writeTag("posn", "-- Desired Deflection (nd) --");
        stream.writeFloat(position_);
    }
    if (!stream.callerIs("sveh")) return;
    if (scale_ != 1.0f) {
        stream.writeTag("scal", "-- Max Deflection --");
        stream.writeFloat(scale_);
    }
    // The single-precision step never equals the double 0.05, so it is always written.
    if (static_cast<double>(step_) != 0.05) {
        stream.writeTag("step", "-- Increment per key stroke --");
        stream.writeFloat(step_);
    }
}

// Trims follow by the time since the last poll, where flight controls use the vehicle's time step.
void CAeroTrimControl::poll(float& elapsed) { lagIndication(failedTarget(position_, failure_), elapsed); }

// Nothing is combined here: the latest input, from whichever source, replaces the position.
void CAeroTrimControl::setPosition(double v) { position_ = static_cast<float>(clampTo(v, -1.0, 1.0)); }

// Unlike a flight control's, an input of 0 is a command like the others and centres the trim. A
// lockout doesn't stop it.
void CAeroTrimControl::setAutopilotInput(double v) {
    autopilotInput_ = static_cast<float>(clampTo(v, -1.0, 1.0));
    setPosition(autopilotInput_);
}

void CAeroTrimControl::setJoystickInput(double v) {
    // A locked-out stick reads as 0 and the trim stays where it is.
    if (userLockout_) {
        joystickInput_ = 0.0f;
        announceComputerPilot();
        return;
    }
    joystickInput_ = static_cast<float>(clampTo(v, -1.0, 1.0));
    // The trim goes wherever the stick is, so a report of 0 centres it even when keys had moved
    // it.
    setPosition(joystickInput_);
}

// position_ is untouched, so the trim holds its setting for whoever takes over.
void CAeroTrimControl::lockUserOut() {
    userLockout_ = 1;
    joystickInput_ = 0.0f;
}

// setPosition stops the steps at the ends: from 0.98, a step of 0.05 gives 1 and not 1.03.
void CAeroTrimControl::increment() { moveUnlessLockedOut(static_cast<double>(position_) + step_); }

void CAeroTrimControl::decrement() { moveUnlessLockedOut(static_cast<double>(position_) - step_); }

// The lower limit keeps a key press from doing nothing, which a step of 0 would cause, or from
// moving the wrong way with a negative one.
void CAeroTrimControl::setStep(double v) { step_ = static_cast<float>(clampTo(v, 0.001, 0.25)); }

ZYL_PLAIN_BODY(CElevatorTrimControl, CAeroTrimControl, "etrm")
ZYL_PLAIN_BODY(CAileronTrimControl, CAeroTrimControl, "atrm")
ZYL_PLAIN_BODY(CRudderTrimControl, CAeroTrimControl, "rtrm")
ZYL_PLAIN_BODY(CLonCyclicTrimControl, CAeroTrimControl, "zCyt")
ZYL_PLAIN_BODY(CLatCyclicTrimControl, CAeroTrimControl, "xCyt")
ZYL_PLAIN_BODY(CTailRotorTrimControl, CAeroTrimControl, "tRtt")
ZYL_PLAIN_BODY(CCollectiveTrimControl, CAeroTrimControl, "tCol")
#undef ZYL_PLAIN_BODY
