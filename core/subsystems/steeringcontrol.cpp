/*
 * Turns a commanded steering or thrust pitch value into an indication, reduced by a restriction
 * and passed through lagIndication. The steering control can take its command from a master
 * control, which connect finds through a message, and can hand its indication on to the wheels.
 * Its settings come from description tags or messages, and updateForcePass combines them on each
 * pass. The thrust pitch control does the same reduction without a master or wheels.
 */
#include "core/subsystems/steeringcontrol.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CSteeringControl::classRecord("CSteeringControl", makeTag("ster"),
                                               &newObjectAs<CSubsystem, CSteeringControl>, &kControllerRecord, 0);
const SClassInfo CThrustPitchControl::classRecord("CThrustPitchControl", makeTag("tvpc"),
                                                  &newObjectAs<CSubsystem, CThrustPitchControl>, &kControllerRecord,
                                                  0);

namespace {

// The share left by a restriction in percent; a restriction of 0 or less leaves it whole.
float restricted(float value, std::int32_t restriction) {
    // A restriction of 25 turns 0.8 into 75 * 0.8 * 0.01 = 0.6; 100 leaves nothing.
    return restriction > 0 ? static_cast<float>((100 - restriction) * value * 0.01) : value;
}

}  // namespace

// ---- steering ----

CSteeringControl::CSteeringControl() : CController(makeTag("ster")) {
    hardware_ = hardware::OTHER;
    forcePassFlag_ = 1;
}

CSteeringControl::~CSteeringControl() { delete masterMessage_; }

// The command steer_ is deliberately absent from the fields below. The master message is
// duplicated, because each control deletes its own in the destructor.
CSteeringControl& CSteeringControl::operator=(const CSteeringControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    // A copy starts centred and finds its own master when it connects.
    master_ = nullptr;
    EventMessage::replaceWithCopy(this, masterMessage_, other.masterMessage_);
    // This pointer serves only until the copy connects to an owner, when connect looks the wheels
    // up again.
    wheels_ = other.wheels_;
    slave_ = other.slave_;
    step_ = other.step_;
    restriction_ = other.restriction_;
    direct_ = other.direct_;
    return *this;
}

CSteeringControl* CSteeringControl::clone() const { return cloneOf(*this); }

int CSteeringControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("_mr_"):
            EventMessage::readSpec(this, stream, masterMessage_);
            return kHandled;
        case makeTag("drct"):
            stream.readInt(direct_);
            return kHandled;
        case makeTag("fail"):
            stream.readInt(restriction_);
            return kHandled;
        case makeTag("slav"):
            stream.readInt(slave_);
            return kHandled;
        case makeTag("step"):
            stream.readFloat(step_);
            return kHandled;
        case makeTag("ster"):
            stream.readFloat(steer_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CSteeringControl::writeBody(CStream& stream) {
    // The base writes first, then the values below go to every kind of stream; just the master
    // message depends on the caller.
    CDependent::writeBody(stream);
    stream.writeTag("ster", "-- Initial Steer (%) --");
    stream.writeFloat(steer_);
    stream.writeTag("fail", "-- Initial Restriction --");
    stream.writeInt(restriction_);
    stream.writeTag("slav", "-- Slave (0|1) --");
    stream.writeInt(slave_);
    stream.writeTag("step", "-- Step --");
    stream.writeFloat(step_);
    stream.writeTag("drct", "-- Direct Control (0|1) --");
    stream.writeInt(direct_);
    // The master is part of the configuration: a description written without it would read
    // back as a control that no longer follows anything.
    if (masterMessage_ && stream.callerIs("sveh")) {
        stream.writeTag("_mr_", "-- Master Control --");
        writeMessageObject(stream, masterMessage_);
    }
}

void CSteeringControl::connect() {
    CDependent::connect();
    if (!owner_) {
        // Without an owner the rest of the setup is skipped: no wheels are looked up, no
        // association is made and no master is sought.
        GTFO("SteeringControl: No Wheels");
        return;
    }
    // A vehicle on struts has no wheel manager: the control still moves, steering nothing.
    wheels_ = vehicleLink().wheelBrakes(owner_);
    vehicleLink().associate(owner_, this);
    // Cleared before the search, so connecting again cannot keep a master from an earlier
    // connection.
    master_ = nullptr;
    if (!masterMessage_) return;
    // The get is sent to learn who answers it; the value in the reply is not used. A responder
    // that is not a CController, or no responder at all, makes the cast give null, and the control
    // then keeps its own command.
    masterMessage_->sendAction(kMessageGetData);
    auto* master = dynamic_cast<CController*>(masterMessage_->responder);
    // A control slaved to itself would only hold its own value.
    master_ = master != this ? master : nullptr;
}

void CSteeringControl::updateForcePass(float step) {
    // The master's position replaces the command itself, so while slaved, a value set by message
    // lasts only until the next pass.
    if (slave_ && master_) steer_ = static_cast<float>(master_->getPosition());
    // The restriction reduces the target, not steer_. With a master at 0.5 and a restriction of 20
    // the target is 0.4, while steer_ stays 0.5.
    lagIndication(restricted(steer_, restriction_), step);
    // The wheels get the indication and not the target, and only under direct control.
    if (wheels_ && direct_) wheels_->setSteering(indication_);
}

int CSteeringControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id == kMessageGetData || id == kMessageSetData) && message.group == unitId_) {
        const bool set = id == kMessageSetData;
        // The three integer settings share one path: the switch picks the field, and the code
        // after it sets and answers. A tag that matches nothing leaves this null and falls through
        // to the base.
        std::int32_t* flag = nullptr;
        switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
            case makeTag("drct"):
                flag = &direct_;
                break;
            case makeTag("fail"):
                flag = &restriction_;
                break;
            case makeTag("slav"):
                flag = &slave_;
                break;
            case makeTag("step"): {
                if (set) {
                    double v = 0.0;
                    message.getDoubleValue(v);
                    setStep(v);
                }
                message.replyDouble(this, getStep());
                return 1;
            }
            case makeTag("ster"): {
                if (set) {
                    double v = 0.0;
                    message.getDoubleValue(v);
                    // The command is clamped before it is stored, so the reply shows the value in
                    // force and not the one requested.
                    steer_ = clampUnit(v);
                }
                message.replyDouble(this, steer_);
                return 1;
            }
            default:
                break;
        }
        if (flag) {
            if (set) message.getIntConverted(*flag);
            // Get and set both answer with the field as it now stands.
            message.replyInt(this, *flag);
            return 1;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- thrust pitch ----

CThrustPitchControl::CThrustPitchControl() : CController(makeTag("tvpc")) { forcePassFlag_ = 1; }

CThrustPitchControl& CThrustPitchControl::operator=(const CThrustPitchControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    // Here the commanded value travels with the copy, unlike in the steering control.
    value_ = other.value_;
    maxDeflection_ = other.maxDeflection_;
    step_ = other.step_;
    computerPilot_ = other.computerPilot_;
    restriction_ = other.restriction_;
    return *this;
}

CThrustPitchControl* CThrustPitchControl::clone() const { return cloneOf(*this); }

// The command in value_ stays whole: with value_ at 1 and a restriction of 30 the target is 0.7,
// and removing the restriction brings back 1.
void CThrustPitchControl::updateForcePass(float step) { lagIndication(restricted(value_, restriction_), step); }
