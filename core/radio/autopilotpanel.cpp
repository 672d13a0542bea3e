#include "core/radio/autopilotpanel.h"

#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CAutopilotPanel::classRecord("CAutopilotPanel", makeTag("appl"),
                                              &newObjectAs<CSubsystem, CAutopilotPanel>, &CDependent::classRecord, 0);

CAutopilotPanel::CAutopilotPanel() : CDependent(makeTag("appl")) {}

CAutopilotPanel* CAutopilotPanel::clone() const {
    auto* copy = new CAutopilotPanel;
    static_cast<CDependent&>(*copy) = *this;
    copy->flightDirectorOn_ = flightDirectorOn_;
    copy->bankCommand_ = bankCommand_;
    copy->pitchCommand_ = pitchCommand_;
    return copy;
}
