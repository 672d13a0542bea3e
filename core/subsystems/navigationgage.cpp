/*
 * Keeps one course value, obs_, which the saved text, setObsHeading and incoming messages can
 * change. Message sets and steps all go through setObsHeading, so the wrap into a circle sits in
 * one place, and the reply is read from obs_ afterwards. Tags and messages that are not about the
 * course pass on to CDependent.
 */
#include "core/subsystems/navigationgage.h"

#include "core/base/stream.h"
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

int CNavigationGage::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("obs_")) return CDependent::handleTag(tagText, stream);
    stream.readInt(obs_);
    return kHandled;
}

void CNavigationGage::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    stream.writeTag("obs_", "---- OBS Heading ----");
    stream.writeInt(obs_);
}

int CNavigationGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    // Data tag 0 asks for the course but does not set it: a 'setd' with tag 0 goes on to
    // CDependent.
    const bool asked = id == kMessageGetData
                           ? dataTag == 0 || dataTag == makeTag("_obs") || dataTag == makeTag("obs_")
                           : id == kMessageSetData && (dataTag == makeTag("_obs") || dataTag == makeTag("obs_") ||
                                                       dataTag == makeTag("incr") || dataTag == makeTag("decr"));
    if (!asked || !isAddressedBy(message)) return CDependent::receiveMessage(id, group, message);
    if (id == kMessageSetData) {
        // With 'obs_' the step is named by ACTION, otherwise by the data tag itself. An ACTION of
        // 0 matches neither step, so the message's value is taken.
        const std::uint32_t step = dataTag == makeTag("obs_") ? message.action : dataTag;
        // Steps wrap as well: 359 + 1 gives 0, and 0 - 1 gives 359.
        if (step == makeTag("incr"))
            setObsHeading(obs_ + 1);
        else if (step == makeTag("decr"))
            setObsHeading(obs_ - 1);
        else
            setObsHeading(message.intValue());
    }
    message.replyInt(this, obs_);
    return 1;
}
