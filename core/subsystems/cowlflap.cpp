/*
 * Moves one engine's cowl flaps and answers messages about them. A set message or setDirection
 * chooses a direction, poll then walks indication_ toward 0 or 1 and hands each new value to
 * setCowlFlap. A set message for the position takes a shorter way: it stores the clamped value and
 * passes it on at once, without waiting for poll.
 */
#include "core/subsystems/cowlflap.h"

#include <algorithm>

#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CCowlFlap::classRecord("CCowlFlap", makeTag("cowl"), &newObjectAs<CSubsystem, CCowlFlap>,
                                        &CEngineSubsystem::classRecord, 0);

CCowlFlap::CCowlFlap() : CEngineSubsystem(makeTag("cowl")) {
    hardware_ = hardware::SWITCH;
    silentState_ = 0;
}

CCowlFlap& CCowlFlap::operator=(const CCowlFlap& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    moveDirection_ = other.moveDirection_;
    lastDirection_ = other.lastDirection_;
    return *this;
}

CCowlFlap* CCowlFlap::clone() const { return cloneOf(*this); }

// Keeps the position within 0 to 1: 1.4 is stored as 1 and -0.2 as 0.
void CCowlFlap::setCowlPosition(double x) { indication_ = static_cast<float>(std::clamp(x, 0.0, 1.0)); }

void CCowlFlap::toggleDirection() {
    // lastDirection_ outlives a stop. After opening (1) and a stop (0) it still holds 1, so the
    // next toggle closes.
    if (lastDirection_ == -1)
        setDirection(1);
    else if (lastDirection_ == 1)
        setDirection(-1);
    lastDirection_ = moveDirection_;
}

void CCowlFlap::poll(float& elapsed) {
    // Without power or with direction 0 the flaps stay where they are; they do not fall back to
    // closed.
    if (!isActive() || moveDirection_ == 0) return;
    const float target = moveDirection_ < 0 ? 0.0f : 1.0f;
    if (moveDirection_ != -1 && moveDirection_ != 1) return;
    rateLimit(target, lagRate_, &indication_, elapsed);
    setCowlFlap(indication_);
}

// The data tag `flap` means the position and any other tag the direction. Messages of another kind
// or for another unit go to the base class.
int CCowlFlap::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CEngineSubsystem::receiveMessage(id, group, message);
    const bool position = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) == makeTag("flap");
    if (id == kMessageGetData) {
        if (position)
            message.replyFloat(this, getCowlPosition());
        else if (message.dataType == msgtype::intType)
            message.replyInt(this, moveDirection_);
        else
            message.replyFloat(this, static_cast<float>(moveDirection_));
        return 1;
    }
    if (position) {
        // The reply carries the clamped position, so a sender asking for 2 reads back 1.
        setCowlPosition(message.realValue());
        setCowlFlap(getCowlPosition());
        message.replyFloat(this, getCowlPosition());
        return 1;
    }
    if (message.intValue() != 0)
        toggleDirection();
    else
        setDirection(0);
    return 1;
}
