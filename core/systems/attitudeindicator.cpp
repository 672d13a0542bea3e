#include "core/systems/attitudeindicator.h"

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CAttitudeIndicatorBase::classRecord("CAttitudeIndicatorBase", 0, nullptr, &CDependent::classRecord, 0);
const SClassInfo CAttitudeIndicator::classRecord("CAttitudeIndicator", makeTag("ATTI"),
                                                 &newObjectAs<CSubsystem, CAttitudeIndicator>, &CDependent::classRecord,
                                                 0);

CAttitudeIndicatorBase::CAttitudeIndicatorBase(std::uint32_t classTag) : CDependent(classTag) {
    hardware_ = hardware::GAUGE;
}

CAttitudeIndicatorBase* CAttitudeIndicatorBase::clone() const {
    auto* copy = new CAttitudeIndicatorBase(classTag());
    static_cast<CDependent&>(*copy) = *this;
    copy->indicatedPitch_ = indicatedPitch_;
    copy->indicatedRoll_ = indicatedRoll_;
    copy->suction_ = suction_;
    return copy;
}

CAttitudeIndicator::CAttitudeIndicator() : CDependent(makeTag("ATTI")) { hardware_ = hardware::GAUGE; }

CAttitudeIndicator* CAttitudeIndicator::clone() const {
    auto* copy = new CAttitudeIndicator;
    static_cast<CDependent&>(*copy) = *this;
    copy->indicatedPitch_ = indicatedPitch_;
    copy->indicatedRoll_ = indicatedRoll_;
    copy->suction_ = suction_;
    return copy;
}

int CAttitudeIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CDependent::receiveMessage(id, group, message);
    float* field = nullptr;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("pich"):
            field = &indicatedPitch_;
            break;
        case makeTag("roll"):
            field = &indicatedRoll_;
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    if (id == kMessageSetData) *field = static_cast<float>(message.realValue());
    message.replyFloat(this, *field);
    return 1;
}
