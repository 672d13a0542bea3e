/*
 * Puts one set of autopilot controls in front of two autopilot panels and passes commands and
 * readings to the selected one. Two messages read from the description name the panels, and
 * connect() sends them to find the panels themselves. selection_ holds the choice and
 * updateCurrent() turns it into currentPanel_, which most forwarding methods use. Messages
 * addressed to this object reach the same methods through answerGet and answerSet. While no panel
 * is selected, readings are 0.
 */
#include "core/radio/autopilotmaster.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "support/tag.h"

// The tag `MrAp` stands here, in the constructor and in classSignature; keep the three the same.
const SClassInfo CAutopilotMasterPanel::classRecord("CAutopilotMasterPanel", makeTag("MrAp"),
                                                    &newObjectAs<CSubsystem, CAutopilotMasterPanel>,
                                                    &CDependent::classRecord, 0);

CAutopilotMasterPanel::CAutopilotMasterPanel() : CDependent(makeTag("MrAp")) { hardware_ = 7; }

// Only the two messages are owned. The panels belong elsewhere and are merely pointed to.
CAutopilotMasterPanel::~CAutopilotMasterPanel() {
    delete panelMessage1_;
    delete panelMessage2_;
}

void CAutopilotMasterPanel::classSignature(char (&out)[5]) const { tagToString(makeTag("MrAp"), out); }

int CAutopilotMasterPanel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mAP1"): EventMessage::readSpec(this, stream, panelMessage1_); return kHandled;
        case makeTag("mAP2"): EventMessage::readSpec(this, stream, panelMessage2_); return kHandled;
        default: return CDependent::handleTag(tagText, stream);
    }
}

// The two panel messages are written too: without them a description written back would
// lose both links.
void CAutopilotMasterPanel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // A message that was never read writes no tag, so a description with one panel stays that way.
    if (panelMessage1_) {
        stream.writeTag("mAP1", "-- Autopilot Panel 1 --");
        writeMessageObject(stream, panelMessage1_);
    }
    if (panelMessage2_) {
        stream.writeTag("mAP2", "-- Autopilot Panel 2 --");
        writeMessageObject(stream, panelMessage2_);
    }
}

void CAutopilotMasterPanel::connect() {
    CDependent::connect();
    // Asks for data with this object as receiver and takes whoever answered as the panel. The cast
    // gives null when the responder is of another class, so a wrong link counts as no panel.
    auto findPanel = [this](EventMessage* m) -> CAutopilotPanel* {
        if (!m) return nullptr;
        m->receiver = this;
        m->send(kMessageGetData, m->group, m->system);
        return dynamic_cast<CAutopilotPanel*>(m->responder);
    };
    panel1_ = findPanel(panelMessage1_);
    panel2_ = findPanel(panelMessage2_);
    // Panel 1 is preferred and panel 2 is taken only when the first was not found. Connecting
    // therefore replaces an earlier selection whenever it finds a panel.
    if (panel1_)
        select(1);
    else if (panel2_)
        select(2);
}

CAutopilotMasterPanel* CAutopilotMasterPanel::clone() const {
    auto* copy = new CAutopilotMasterPanel;
    // Assigns only the base part; the members of this class follow by hand, so a new member needs
    // its own line here. The messages are duplicated because each object deletes its own. The
    // panel pointers are not carried over: the copy gets them from its own connect().
    static_cast<CDependent&>(*copy) = *this;
    EventMessage::replaceWithCopy(copy, copy->panelMessage1_, panelMessage1_);
    EventMessage::replaceWithCopy(copy, copy->panelMessage2_, panelMessage2_);
    copy->selection_ = selection_;
    copy->updateCurrent();
    return copy;
}

void CAutopilotMasterPanel::select(std::int32_t n) {
    // Any number is brought to 1 or 2: 0 and -3 become 1, 5 becomes 2.
    selection_ = n > 0 ? (n > 2 ? 2 : n) : 1;
    updateCurrent();
}

// Must follow each change of selection_, or commands would still go to the former panel. The
// result is null when the chosen panel was not found.
void CAutopilotMasterPanel::updateCurrent() {
    currentPanel_ = selection_ == 1 ? panel1_ : selection_ == 2 ? panel2_ : nullptr;
}

void CAutopilotMasterPanel::transfer() {
    // The order matters: the state is read and the old panel disengaged while it is still current,
    // and only then is the new one engaged. From panel 1 engaged, panel 1 goes off, selection_
    // becomes 2 and panel 2 goes on. An autopilot that was off stays off.
    const bool engaged = currentPanel_ && currentPanel_->autopilotEngaged();
    if (engaged) setAutopilotEngaged(0);
    selection_ = selection_ == 1 ? 2 : 1;
    updateCurrent();
    if (engaged) setAutopilotEngaged(1);
}

// The rocker and roll commands go to the selected panel alone, and are dropped when there is none.
void CAutopilotMasterPanel::setRockerUp(std::int32_t v) {
    if (currentPanel_) currentPanel_->setRockerUp(v);
}

void CAutopilotMasterPanel::setRockerDown(std::int32_t v) {
    if (currentPanel_) currentPanel_->setRockerDown(v);
}

void CAutopilotMasterPanel::setRollLeft(std::int32_t v) {
    if (currentPanel_) currentPanel_->setRollLeft(v);
}

void CAutopilotMasterPanel::setRollRight(std::int32_t v) {
    if (currentPanel_) currentPanel_->setRollRight(v);
}

// Only one panel flies: the other is disengaged first.
void CAutopilotMasterPanel::setAutopilotEngaged(std::int32_t v) {
    // The other panel is disengaged whatever v is, even for 0. The inner comparison covers both
    // messages having found the same panel, which is then not treated as the other. The else
    // branch also serves a selected panel 2 that was not found: panel 1 still goes off.
    if (currentPanel_ == panel1_) {
        if (panel2_ && panel2_ != currentPanel_) panel2_->setAutopilotEngaged(0);
    } else if (panel1_) {
        panel1_->setAutopilotEngaged(0);
    }
    if (currentPanel_) currentPanel_->setAutopilotEngaged(v);
}

void CAutopilotMasterPanel::setFlightDirector(std::int32_t v) {
    if (currentPanel_) currentPanel_->setFlightDirector(v);
}

// Goes to both panels, unlike the flight director, so the setting stays the same after a transfer.
// The reading comes from the selected panel only.
void CAutopilotMasterPanel::setYawDamper(std::int32_t v) {
    if (panel1_) panel1_->setYawDamper(v);
    if (panel2_) panel2_->setYawDamper(v);
}

void CAutopilotMasterPanel::setTurbulenceMode(std::int32_t v) {
    if (panel1_) panel1_->setTurbulenceMode(v);
    if (panel2_) panel2_->setTurbulenceMode(v);
}

// A reading of 0 can mean off or no panel; callers cannot tell the two apart.
std::int32_t CAutopilotMasterPanel::rockerUp() const { return currentPanel_ ? currentPanel_->rockerUp() : 0; }
std::int32_t CAutopilotMasterPanel::rockerDown() const { return currentPanel_ ? currentPanel_->rockerDown() : 0; }
std::int32_t CAutopilotMasterPanel::rollLeft() const { return currentPanel_ ? currentPanel_->rollLeft() : 0; }
std::int32_t CAutopilotMasterPanel::rollRight() const { return currentPanel_ ? currentPanel_->rollRight() : 0; }
std::int32_t CAutopilotMasterPanel::autopilotEngaged() const {
    return currentPanel_ ? currentPanel_->autopilotEngaged() : 0;
}
std::int32_t CAutopilotMasterPanel::flightDirector() const {
    return currentPanel_ ? currentPanel_->flightDirector() : 0;
}
std::int32_t CAutopilotMasterPanel::yawDamper() const { return currentPanel_ ? currentPanel_->yawDamper() : 0; }
std::int32_t CAutopilotMasterPanel::turbulenceMode() const {
    return currentPanel_ ? currentPanel_->turbulenceMode() : 0;
}

bool CAutopilotMasterPanel::answerGet(std::uint32_t dataTag, EventMessage& message) {
    std::int32_t value = 0;
    switch (dataTag) {
        case makeTag("apOn"): value = autopilotEngaged(); break;
        case makeTag("fdOn"): value = flightDirector(); break;
        case makeTag("ydOn"): value = yawDamper(); break;
        case makeTag("Turb"): value = turbulenceMode(); break;
        case makeTag("__up"): value = rockerUp(); break;
        case makeTag("__dn"): value = rockerDown(); break;
        case makeTag("__lt"): value = rollLeft(); break;
        case makeTag("__rt"): value = rollRight(); break;
        case makeTag("slct"): value = selection(); break;
        case makeTag("xfer"): value = secondPanelSelected(); break;
        // An unknown tag leaves the message unanswered, so that receiveMessage can hand it to the
        // base class. Known tags are answered even without a panel, with the reading's 0.
        default: return false;
    }
    message.answerInt(this, value);
    return true;
}

bool CAutopilotMasterPanel::answerSet(std::uint32_t dataTag, std::int32_t value) {
    switch (dataTag) {
        case makeTag("apOn"): setAutopilotEngaged(value); return true;
        case makeTag("fdOn"): setFlightDirector(value); return true;
        case makeTag("ydOn"): setYawDamper(value); return true;
        case makeTag("Turb"): setTurbulenceMode(value); return true;
        case makeTag("__up"): setRockerUp(value); return true;
        case makeTag("__dn"): setRockerDown(value); return true;
        case makeTag("__lt"): setRollLeft(value); return true;
        case makeTag("__rt"): setRollRight(value); return true;
        case makeTag("slct"): select(value); return true;
        // The value is ignored: setting `xfer` to 0 transfers too, and setting it twice returns to
        // the first choice.
        case makeTag("xfer"): transfer(); return true;
        default: return false;
    }
}

int CAutopilotMasterPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Messages for others, other message ids and tags not known here all fall through to the base
    // class.
    if (isAddressedBy(message)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData && answerGet(dataTag, message)) return 1;
        if (id == kMessageSetData && answerSet(dataTag, message.intValue())) return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}
