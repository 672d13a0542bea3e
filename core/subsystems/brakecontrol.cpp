/*
 * Connects brake levers and messages to the vehicle. The wheel brake control keeps little of its
 * own: it finds the vehicle's wheels or struts in connect and passes braking to them, after
 * applying the failure percentage and, for user braking, the parking and lock checks. The air
 * brake keeps its own position, which poll retracts on request and turns into a lagging
 * indication. That indication opens and closes the dump gate of a flap control found by message in
 * connect. Both answer get and set requests addressed to them and leave other messages to
 * CController.
 */
#include "core/subsystems/brakecontrol.h"

#include <cstdio>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CBrakeControl::classRecord("CBrakeControl", makeTag("brak"), &newObjectAs<CSubsystem, CBrakeControl>,
                                            &kControllerRecord, 0);
const SClassInfo CAirBrakeControl::classRecord("CAirBrakeControl", makeTag("abrk"),
                                               &newObjectAs<CSubsystem, CAirBrakeControl>, &kControllerRecord, 0);

namespace {

// Holds the percentage to 0..100, so the factor 100 - failure_ used for braking can't go negative
// or above 100.
std::int32_t clampPercent(std::int32_t percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

double messageReal(const EventMessage& message) {
    // Zero stands in if the message leaves the value alone, which for a brake means released.
    double value = 0.0;
    message.getDoubleValue(value);
    return value;
}

std::int32_t messageInt(const EventMessage& message) {
    std::int32_t value = 0;
    message.getIntConverted(value);
    return value;
}

}  // namespace

// ---- wheel brakes ----

CBrakeControl::CBrakeControl() : CController(makeTag("brak")) { hardware_ = hardware::OTHER; }

CBrakeControl& CBrakeControl::operator=(const CBrakeControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    // The copy points at the same wheels and struts as the original until its own connect looks
    // them up again; it owns neither.
    wheels_ = other.wheels_;
    struts_ = other.struts_;
    parking_ = other.parking_;
    failure_ = other.failure_;
    locked_ = other.locked_;
    return *this;
}

CBrakeControl* CBrakeControl::clone() const { return cloneOf(*this); }

void CBrakeControl::connect() {
    CDependent::connect();
    // Both are looked up afresh and become null without an owner, which leads to the fatal branch
    // below.
    wheels_ = owner_ ? vehicleLink().wheelBrakes(owner_) : nullptr;
    struts_ = owner_ ? vehicleLink().suspensionBrakes(owner_) : nullptr;
    if (!wheels_ && !struts_) {
        GTFO("BrakeControl: No Suspension");
        return;
    }
    if (struts_) parking_ = struts_->isParkingBrakeSet() ? 1 : 0;
    // Comes second so that the wheels' answer wins when the vehicle has both, matching the choice
    // made by mover.
    if (wheels_) parking_ = wheels_->isParkingBrakeSet() ? 1 : 0;
    vehicleLink().associate(owner_, this);
}

// Null until connect has found something, so each caller tests the result before using it.
CBrakeMover* CBrakeControl::mover() const { return wheels_ ? wheels_ : struts_; }

void CBrakeControl::takeOverParkingBrake() {
    if (const CBrakeMover* m = mover()) parking_ = m->isParkingBrakeSet() ? 1 : 0;
}

void CBrakeControl::brakeAll(double value, std::int32_t channel) {
    if (CBrakeMover* m = mover()) m->setBrakes(value, channel);
}

// Goes straight to the brakes without the parking and lock tests in applyBrake, but a failure
// still weakens it: with 25 percent lost, 0.8 becomes 75 * 0.8 * 0.01 = 0.6.
void CBrakeControl::setAutopilotInput(double v) { brakeAll(effective(v), 0); }

void CBrakeControl::applyBrake(double value, std::int32_t channel) {
    // The hold must be refreshed before the test, or a parking brake changed at the wheels would
    // be judged by an old value.
    takeOverParkingBrake();
    if (parking_ || locked_) return;
    brakeAll(effective(value), channel);
}

void CBrakeControl::rampBrakes(std::int32_t channel) {
    // The parking brake is let go first, with its announcement, so the ramp doesn't start against
    // a held brake.
    setParkingBrake(0);
    if (CBrakeMover* m = mover()) m->rampBrakes(channel);
}

std::int32_t CBrakeControl::getParkingBrake() {
    takeOverParkingBrake();
    return parking_;
}

void CBrakeControl::setParkingBrake(std::int32_t on) {
    // Without this refresh, a brake set at the wheels while parking_ still said 0 would make a
    // release look like no change, and the wheels would stay held.
    takeOverParkingBrake();
    // Turns the request into a release rather than refusing it: a brake that is on when the
    // vehicle is airborne comes off even if the caller asked for on.
    if (!owner_ || !owner_->isOnGround()) on = 0;
    // Any nonzero request counts as 1, so 5 on a set brake is no change. The call has already
    // updated parking_ when it returns nonzero, so the next line passes on the new value.
    if (!changeParkingBrake(on ? 1 : 0)) return;
    if (CBrakeMover* m = mover()) m->setParkingBrake(parking_, 0);
}

std::int32_t CBrakeControl::changeParkingBrake(std::int32_t on) {
    return publishIntTagged(makeTag("park"), parking_, on, hardware_, unitNumber_);
}

void CBrakeControl::setBrakeFailure(std::int32_t percent) { failure_ = clampPercent(percent); }

int CBrakeControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id == kMessageGetData || id == kMessageSetData) && isAddressedBy(message)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData) {
            // Only "fail" and "park" have a value to read; another data tag is still answered,
            // with 0.
            message.replyInt(this, dataTag == makeTag("fail")   ? failure_
                                   : dataTag == makeTag("park") ? getParkingBrake()
                                                                : 0);
            return 1;
        }
        switch (dataTag) {
            case makeTag("fail"):
                setBrakeFailure(messageInt(message));
                message.replyInt(this, failure_);
                return 1;
            case makeTag("lock"):
                if (messageInt(message))
                    lockUserOut();
                else
                    releaseUserLockout();
                // These three cases reply with the state now in force, not the request: parking
                // asked for in the air answers 0.
                message.replyInt(this, isUserLockedOut());
                return 1;
            case makeTag("park"):
                setParkingBrake(messageInt(message));
                message.replyInt(this, parking_);
                return 1;
            case makeTag("left"):
                applyBrake(messageReal(message), -1);
                break;
            case makeTag("righ"):
                applyBrake(messageReal(message), 1);
                break;
            // A braking request with no side named, or with an unknown data tag, brakes both
            // sides.
            default:
                applyBrake(messageReal(message), 0);
                break;
        }
        // Taken, but no value comes back.
        message.responder = this;
        return 1;
    }
    return CController::receiveMessage(id, group, message);
}

// ---- air brake ----

CAirBrakeControl::CAirBrakeControl() : CController(makeTag("abrk")) { hardware_ = hardware::OTHER; }

// The message is this object's own, and deleting a null one does nothing.
CAirBrakeControl::~CAirBrakeControl() { delete flapMessage_; }

CAirBrakeControl& CAirBrakeControl::operator=(const CAirBrakeControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    position_ = other.position_;
    scale_ = other.scale_;
    step_ = other.step_;
    retraction_ = other.retraction_;
    // Makes a separate copy, because each control deletes its own message.
    EventMessage::replaceWithCopy(this, flapMessage_, other.flapMessage_);
    flap_ = nullptr;  // the copy finds its own flap control when it connects
    return *this;
}

CAirBrakeControl* CAirBrakeControl::clone() const { return cloneOf(*this); }

int CAirBrakeControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mFlp"):
            EventMessage::readSpec(this, stream, flapMessage_);
            return kHandled;
        case makeTag("posn"): {
            float x = 0.0f;
            stream.readFloat(x);
            // Goes through the setter to hold the value to 0..1 and to cancel the retraction that
            // a new control starts with; otherwise poll would pull the loaded position back to 0.
            setBrakePosition(x);
            return kHandled;
        }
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

void CAirBrakeControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The position belongs to a situation, while scale, step and flap message belong to the
    // vehicle's description. Values equal to their defaults are left out, since a new control
    // already has them.
    if (stream.callerIs("levl") && position_ != 0.0f) {
        stream.writeTag("posn", "-- Desired Deflection (nd) --");
        stream.writeFloat(position_);
    }
    if (!stream.callerIs("sveh")) return;
    if (scale_ != 1.0f) {
        stream.writeTag("scal", "-- Max Deflection --");
        stream.writeFloat(scale_);
    }
    if (step_ != 0.05f) {
        stream.writeTag("step", "-- Increment per key stroke --");
        stream.writeFloat(step_);
    }
    if (flapMessage_) {
        stream.writeTag("mFlp", "-- Flap System --");
        writeMessageObject(stream, flapMessage_);
    }
}

// The lower limit keeps a step from having no effect or going backwards; the upper one means full
// travel takes at least four steps.
void CAirBrakeControl::setStep(double v) {
    step_ = static_cast<float>(v < 0.001 ? 0.001 : (v > 0.25 ? 0.25 : v));
}

void CAirBrakeControl::setBrakePosition(double x) {
    // Clamping lets the callers overshoot: fullNegative passes -1 and lands on 0, and a step of
    // 0.05 from 0.98 stops at 1.
    position_ = static_cast<float>(x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x));
    // A new position overrides a retraction in progress; without this, poll would go on moving the
    // brake in.
    cancelRetraction();
}

void CAirBrakeControl::connect() {
    CDependent::connect();
    if (owner_) vehicleLink().associate(owner_, this);
    flap_ = nullptr;
    if (!flapMessage_) return;
    // The flap control is found by asking: whoever answers the get appears as responder. The cast
    // leaves flap_ null if that is some other kind of object, and then there is no interlock.
    flapMessage_->sendAction(kMessageGetData);
    flap_ = dynamic_cast<CFlapControl*>(flapMessage_->responder);
    if (flapMessage_->responder) return;
    // Reached only when nobody answered. It is logged and not fatal, so the air brake goes on
    // working without the dump gate.
    if (std::FILE* log = getLogFile()) {
        std::fputs("\nUnable to contact FlapControl Subsystem\n", log);
        dumpIdentity();
        std::fputs("FlapControl Subsystem Info\n", log);
        debugDump(*flapMessage_);
    }
}

void CAirBrakeControl::poll(float& elapsed) {
    CDependent::poll(elapsed);
    const float dt = elapsed;
    // A request (1) only becomes active (-1) in this poll, and movement starts with the next. The
    // position is changed directly here, because setBrakePosition would cancel the retraction
    // after one step.
    if (retraction_ == -1)
        rateLimit(0.0f, lagRate_, &position_, dt);
    else if (retraction_ == 1)
        retraction_ = -1;
    lagIndication(position_, dt);
    if (!flap_) return;
    // The dump gate is the flap interlock: open only while the air brake is (nearly) out.
    if (indication_ > 0.95f) {
        // The gate follows the lagging indication rather than the lever, so a lever moved straight
        // to 1 opens it only once the indication passes 0.95. Asking for its state first limits
        // the calls to actual changes.
        if (!flap_->isDumpGateOpen()) flap_->openDumpGate();
    } else if (flap_->isDumpGateOpen()) {
        flap_->closeDumpGate();
    }
}

int CAirBrakeControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id == kMessageGetData || id == kMessageSetData) && isAddressedBy(message)) {
        const bool angle = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) == makeTag("angl");
        if (id == kMessageSetData) {
            const double value = messageReal(message);
            if (angle)
                setAngle(value);
            else
                setBrakePosition(value);
        }
        // After a set this reports what was reached, in the unit of the request. With a scale of
        // 60, angle 30 gives position 0.5 and answers 30, while angle 90 is held at position 1 and
        // answers 60.
        message.replyDouble(this, angle ? getAngle() : getBrakePosition());
        return 1;
    }
    return CController::receiveMessage(id, group, message);
}
