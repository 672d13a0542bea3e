/*
 * Keeps the requested position, handle_, apart from gear_, the position last commanded. Messages,
 * the header's shortcuts and the automatic logic in poll go through setGearHandle, which filters
 * the request and hands it to updateActivity; that commands the mover only when airborne and
 * powered. While the two positions differ, poll tries again, so a request made without power is
 * carried out later. connect has to run first, because it finds the managers and takes the
 * starting position from the mover.
 */
#include "core/subsystems/gearcontrol.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CGearControl::classRecord("CGearControl", makeTag("gear"), &newObjectAs<CSubsystem, CGearControl>,
                                           &CEngineSubsystem::classRecord, 0);

namespace {}  // namespace

CGearControl::CGearControl() : CEngineSubsystem(makeTag("gear")) { hardware_ = hardware::OTHER; }

// The header's copy constructor and clone both depend on this, so a new field must be added here
// too. The manager pointers are copied as they are and keep pointing to the same managers.
CGearControl& CGearControl::operator=(const CGearControl& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    engineNumber_ = other.engineNumber_;
    engineManager_ = other.engineManager_;
    rpmOption_ = other.rpmOption_;
    gearManager_ = other.gearManager_;
    wheelManager_ = other.wheelManager_;
    handle_ = other.handle_;
    gear_ = other.gear_;
    forced_ = other.forced_;
    autoControl_ = other.autoControl_;
    hydraulic_ = other.hydraulic_;
    groundLock_ = other.groundLock_;
    return *this;
}

CGearControl* CGearControl::clone() const { return cloneOf(*this); }

int CGearControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("auto"):
            autoControl_ = 1;
            return kHandled;
        case makeTag("hydr"):
            hydraulic_ = 1;
            return kHandled;
        case makeTag("lock"):
            groundLock_ = 1;
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

// The handle position is not written here; connect takes it from the mover again.
void CGearControl::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (autoControl_) stream.writeTag("auto", "-- Auto Control Enable --");
    if (hydraulic_) stream.writeTag("hydr", "-- Hydraulically Actuated --");
    if (groundLock_) stream.writeTag("lock", "-- Mechanical Lock on Ground --");
}

// Without an owner the gear counts as airborne.
bool CGearControl::onGround() const { return owner_ && owner_->isOnGround(); }

bool CGearControl::isGearMoving() const {
    if (wheelManager_) return wheelManager_->isGearInTransit();
    return gearManager_ && gearManager_->isGearInTransit();
}

// A forced request needs no power. With no wires, plain gear has power and hydraulic gear needs a
// critical engine running; with wires, active_ must be set as well.
bool CGearControl::hasPower() const {
    if (forced_) return true;
    const bool critical = engineManager_ && engineManager_->anyCriticalRunning();
    if (wires_.empty()) return !hydraulic_ || critical;
    if (hydraulic_) return critical && active_;
    return active_ != 0;
}

void CGearControl::setGearHandle(std::int32_t v) {
    if (isGearMoving()) return;
    // Other numbers are clamped, so 5 lowers the gear and -3 raises it.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (groundLock_ && v == 0 && onGround()) return;
    publishInt(handle_, v);
    // The sound follows the new handle_, so it must come after publishInt. It plays even if
    // updateActivity then finds no power.
    vehicleLink().playSoundEffect(owner_, makeTag(handle_ ? "gerd" : "geru"));
    updateActivity();
}

void CGearControl::updateActivity() {
    CEngineSubsystem::updateActivity();
    // Returning here leaves gear_ and forced_ untouched, so the request stays pending and an
    // emergency lowering is not used up until the mover is commanded.
    if (onGround() || !hasPower()) return;
    gear_ = handle_;
    forced_ = 0;
    if (handle_) {
        if (wheelManager_)
            wheelManager_->extendGear();
        else if (gearManager_)
            gearManager_->extendGear();
    } else {
        if (wheelManager_)
            wheelManager_->retractGear();
        else if (gearManager_)
            gearManager_->retractGear();
    }
}

void CGearControl::poll(float&) {
    // Automatic control is cleared, not suspended: when the AI pilot comes back it stays off until
    // a tag or message sets it.
    if (owner_ && !owner_->aiPilotOn()) autoControl_ = 0;
    if (autoControl_ && owner_) {
        const double h = owner_->heightAboveGround();
        // Times 60 turns a rate per second into one per minute, to match the limits of 300 below.
        const double v = owner_->velocityWorld().y * 60.0;
        // The order of the tests matters. Climbing at 400 and height 150 raises the gear here,
        // though the height rule below would lower it. At exactly 200 in level flight nothing
        // changes.
        if (v > 300.0 && h > 50.0) {
            if (handle_) setGearHandle(0);
        } else if (v < -300.0 && h < 900.0) {
            if (!handle_) setGearHandle(1);
        } else if (h > 200.0) {
            if (handle_) setGearHandle(0);
        } else if (h < 200.0) {
            if (!handle_) setGearHandle(1);
        }
    }
    // Picks up a pending request, for example a handle raised on the ground without the lock:
    // handle_ is 0 and gear_ 1 until the vehicle is airborne.
    if (handle_ == gear_ || onGround() || !hasPower()) return;
    updateActivity();
}

void CGearControl::connect() {
    CDependent::connect();
    engineManager_ = owner_ ? vehicleLink().engineManager(owner_) : nullptr;
    if (!engineManager_) {
        GTFO("EngineSubsystem: No Engine");
        return;
    }
    engineManager_->attachSubsystem(engineNumber_, this);
    gearManager_ = vehicleLink().gearManager(owner_);
    wheelManager_ = vehicleLink().wheelManager(owner_);
    if (!gearManager_ && !wheelManager_) {
        GTFO("GearControl: Requires a GearManager or WheelManager");
        return;
    }
    // The check above leaves at least one of the two set; the wheels win, as they do in
    // updateActivity.
    const CGearMover* mover = wheelManager_ ? wheelManager_ : gearManager_;
    // Both positions start equal, so the first poll does not move the gear unless automatic
    // control asks for it.
    handle_ = gear_ = mover->isGearExtended() ? 1 : 0;
    vehicleLink().associate(owner_, this);
}

int CGearControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id == kMessageGetData || id == kMessageSetData) && message.group == unitId_ &&
        message.matchAddressPart(kAddressHardware, hardware_) && message.matchAddressPart(kAddressUnit, unitNumber_)) {
        if (id == kMessageGetData) {
            // A get is answered with the handle whatever its data tag, not with gear_.
            message.replyDouble(this, handle_ ? 1.0 : 0.0);
            return 1;
        }
        switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
            case makeTag("auto"):
                autoControl_ = message.intValue() != 0 ? 1 : 0;
                message.responder = this;
                return 1;
            case makeTag("forc"):
                // The value sent is ignored; the tag alone triggers the lowering.
                emergencyGearDown();
                message.responder = this;
                return 1;
            default:
                setGearHandle(message.intValue());
                message.responder = this;
                return 1;
        }
    }
    return CEngineSubsystem::receiveMessage(id, group, message);
}
