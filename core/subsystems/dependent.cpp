#include "core/subsystems/dependent.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "support/tag.h"

int CDependent::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("unId")) {
        unitId_ = stream.readCode();
        return kHandled;
    }
    return CSubsystem::handleTag(tagText, stream);
}

void CDependent::writeBody(CStream&) {}

int CDependent::receiveMessage(std::uint32_t, std::uint32_t, EventMessage&) { return 0; }

CDependent& CDependent::operator=(const CDependent& other) {
    if (&other == this) return *this;
    classTag_ = other.classTag_;
    unitId_ = other.unitId_;
    unitNumber_ = other.unitNumber_;
    state_ = other.state_;
    active_ = other.active_;
    return *this;
}
