#include "core/subsystems/navigationgage.h"

#include "core/math/angles.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CNavigationGage::classRecord("CNavigationGage", makeTag("navg"),
                                              &newObjectAs<CSubsystem, CNavigationGage>, &CDependent::classRecord, 0);

CNavigationGage::CNavigationGage() : CDependent(makeTag("navg")) { hardware_ = hardware::GAUGE; }

CNavigationGage& CNavigationGage::operator=(const CNavigationGage& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    obs_ = other.obs_;
    return *this;
}

CNavigationGage* CNavigationGage::clone() const { return cloneOf(*this); }

void CNavigationGage::setObsHeading(std::int32_t degrees) { obs_ = wrap360i(degrees); }

int CNavigationGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const bool asked = id == kMessageGetData || id == kMessageSetData;
    if (!asked || static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) != makeTag("obs_") ||
        message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return CDependent::receiveMessage(id, group, message);
    if (id == kMessageSetData) {
        if (message.action == makeTag("incr"))
            setObsHeading(obs_ + 1);
        else if (message.action == makeTag("decr"))
            setObsHeading(obs_ - 1);
        else
            setObsHeading(message.intValue());
    }
    message.replyInt(this, obs_);
    return 1;
}
