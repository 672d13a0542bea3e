/*
 * Turns button presses, data messages and a stored description into mode words, and lets a manager
 * of autopilot modules fly the modes those words select. A typical button setter clears the modes
 * of its axis, stores its own word through setModeFlag, which can announce the change, and calls
 * reevaluateModes, which picks one lateral and one vertical mode in a fixed order of precedence.
 * Messages reach the same setters through answerSet and read the words through answerGet.
 * prepareMessages finds the flight controls and connect the gauges, radio and engine manager;
 * until then those links are null and commands to them are dropped.
 */
#include "core/radio/autopilotpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/segment.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/autopilotpanel_detail.h"
#include "core/radio/legsteering.h"
#include "core/radio/radio.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/controller.h"
#include "core/subsystems/navigationgage.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// Sent by setModeFlag when a mode word changes, and also listened for in receiveMessage, where it
// tells that the selected navigation gauge has changed.
constexpr std::uint32_t kPanelChangeId = makeTag("chan");
// Messages to this group are accepted as well as those addressed to the panel's own unit tag.
constexpr std::uint32_t kPanelAxisGroup = makeTag("AXIS");

// The manager's output of one channel bit.
double panelChannelOutput(const SApOutputs& out, std::int32_t bit) {
    // Expects a single channel bit: a combination such as rudder and aileron together matches no
    // case and gives 0.
    switch (bit) {
        case apchannel::kRudder: return out.rudder;
        case apchannel::kAileron: return out.aileron;
        case apchannel::kElevator: return out.elevator;
        case apchannel::kThrottle: return out.throttle;
        case apchannel::kBrakes: return out.brakes;
        case apchannel::kRudderTrim: return out.rudderTrim;
        case apchannel::kAileronTrim: return out.aileronTrim;
        case apchannel::kElevatorTrim: return out.elevatorTrim;
        default: return 0.0;
    }
}

// Indexed by message slot, so the order must follow the slot numbers: describedMessage, handleTag
// and writeBody use the same index here and in messages_.
constexpr std::uint32_t kPanelMessageTags[] = {makeTag("mDG_"), makeTag("mAlt"), makeTag("nav1"),
                                               makeTag("nav2"), makeTag("nav3"), makeTag("nav4"),
                                               makeTag("aNav"), makeTag("aRad")};

// Entry i belongs to panelAnnouncers_[i]; prepareMessages pairs them by position.
constexpr std::uint32_t kPanelAnnouncerTags[] = {makeTag("apOn"), makeTag("ydOn"), makeTag("trim"),
                                                 makeTag("altA")};

// A target truncated to an int and stepped, held inside the int's range: descriptions and 'setd'
// can leave a target anywhere.
std::int32_t panelSteppedTarget(double value, std::int32_t step) {
    // The sum is made in double, so a large target plus a step cannot overflow an int. 1234.7 with
    // a step of 100 gives 1334, and 3e9 ends at 2147483600.
    const double stepped = std::trunc(value) + step;
    constexpr double kPanelTargetLimit = 2147483600.0;  // the last multiple of 100 inside the range
    // Tested before the clamp, because std::clamp lets a NaN through and converting that to an int
    // is undefined.
    if (std::isnan(stepped)) return 0;
    return static_cast<std::int32_t>(std::clamp(stepped, -kPanelTargetLimit, kPanelTargetLimit));
}

}  // namespace

// Ties the class name and tag to a factory that creates the panel as a CSubsystem, and links to
// the record of the parent class.
const SClassInfo CAutopilotPanel::classRecord("CAutopilotPanel", makeTag("appl"),
                                              &newObjectAs<CSubsystem, CAutopilotPanel>, &CDependent::classRecord, 0);

CAutopilotPanel::CAutopilotPanel() : CDependent(makeTag("appl")), autoNav_(std::make_unique<CAutoNav>(this)) {
    // receiveMessage compares the hardware part of an incoming address with this value.
    hardware_ = 7;
    // The container runs the output hook every integration sub-step, and polls the panel
    // every frame whatever its update period.
    subStepFlag_ = 1;
}

// The panel owns its messages, the kept message template and its four paths. Controls, gauges,
// radios and the engine manager are only links and are not deleted here.
CAutopilotPanel::~CAutopilotPanel() {
    for (EventMessage*& m : messages_) {
        delete m;
        m = nullptr;
    }
    delete keptMessage_;
    clearPaths();
    // The saved paths are separate objects from the current ones, so they need their own deletes.
    delete savedLateralPath_;
    delete savedVerticalPath_;
}

// Makes a plain CAutopilotPanel, so a derived model has to supply its own clone to keep its class.
// The caller owns the result.
CAutopilotPanel* CAutopilotPanel::clone() const {
    auto* copy = new CAutopilotPanel;
    copy->takeValuesFrom(*this);
    return copy;
}

// Treats three kinds of member differently: plain values are copied, owned objects such as
// messages and paths are duplicated, and links to other subsystems are set to null. A new member
// has to be added here by hand, or copies will keep its constructor value.
void CAutopilotPanel::takeValuesFrom(const CAutopilotPanel& other) {
    static_cast<CDependent&>(*this) = other;
    // The other panel's own announcers are members of it: this panel adds its own.
    std::erase_if(announcers_, [&other](const CAnnouncer* a) {
        // A pointer inside the other panel's announcer array is dropped from the copied list.
        // Announcers from elsewhere stay, and prepareMessages adds this panel's own.
        return a >= std::begin(other.panelAnnouncers_) && a < std::end(other.panelAnnouncers_);
    });
    manager_.assign(other.manager_);
    std::fill(std::begin(frameHolds_), std::end(frameHolds_), SFrameHold{});
    // The auto-nav object is built for one particular panel, so it is cloned for this one and not
    // shared.
    autoNav_.reset(other.autoNav_->cloneFor(this));
    // The roll knob, the heading bug and fdConfig keep this class's defaults.
    const std::int32_t rollLeft = rollLeft_, rollRight = rollRight_, bug = headingBug_, fdConfig = fdConfig_;
    broadcastChanges_ = other.broadcastChanges_;
    verticalRateAide_ = other.verticalRateAide_;
    wingLevelerAide_ = other.wingLevelerAide_;
    autoTrimAide_ = other.autoTrimAide_;
    autoCoordinationAide_ = other.autoCoordinationAide_;
    rockerUp_ = other.rockerUp_;
    rockerDown_ = other.rockerDown_;
    altitudeHold_ = other.altitudeHold_;
    headingHold_ = other.headingHold_;
    navHold_ = other.navHold_;
    approach_ = other.approach_;
    backCourse_ = other.backCourse_;
    autopilotEngaged_ = other.autopilotEngaged_;
    fcsSwitchPosition_ = other.fcsSwitchPosition_;
    flightDirector_ = other.flightDirector_;
    yawDamper_ = other.yawDamper_;
    turbulenceMode_ = other.turbulenceMode_;
    testRequested_ = other.testRequested_;
    halfBank_ = other.halfBank_;
    descent_ = other.descent_;
    iasHold_ = other.iasHold_;
    climb_ = other.climb_;
    vnav_ = other.vnav_;
    profileSelect_ = other.profileSelect_;
    autothrottle_ = other.autothrottle_;
    autobrake_ = other.autobrake_;
    headingSelectArmed_ = other.headingSelectArmed_;
    interceptActive_ = other.interceptActive_;
    armBlink_ = other.armBlink_;
    testPending_ = other.testPending_;
    armWindowBlink_ = other.armWindowBlink_;
    lateralCoupled_ = other.lateralCoupled_;
    verticalCoupled_ = other.verticalCoupled_;
    goAround_ = other.goAround_;
    pitchHold_ = other.pitchHold_;
    trimAnnunciator_ = other.trimAnnunciator_;
    vsHoldInternal_ = other.vsHoldInternal_;
    internalVsTarget_ = other.internalVsTarget_;
    descentRateLimit_ = other.descentRateLimit_;
    climbRateLimit_ = other.climbRateLimit_;
    armTimer_ = other.armTimer_;
    captureWindowTimer_ = other.captureWindowTimer_;
    fdPitchCommand_ = other.fdPitchCommand_;
    fdRollCommand_ = other.fdRollCommand_;
    altitudePreselect_ = other.altitudePreselect_;
    verticalSpeedCommand_ = other.verticalSpeedCommand_;
    altitudeSelectArmed_ = other.altitudeSelectArmed_;
    verticalSpeedHold_ = other.verticalSpeedHold_;
    vsDisplay_ = other.vsDisplay_;
    vsDisplayTimer_ = other.vsDisplayTimer_;
    altitudeCaptureActive_ = other.altitudeCaptureActive_;
    captureHoldTimer_ = other.captureHoldTimer_;
    captureConstant_ = other.captureConstant_;
    alerter_ = other.alerter_;
    alerterArmed_ = other.alerterArmed_;
    alerterTimer_ = other.alerterTimer_;
    verticalModeEnabled_ = other.verticalModeEnabled_;
    headingModeEnabled_ = other.headingModeEnabled_;
    throttleModeEnabled_ = other.throttleModeEnabled_;
    bugIsInterceptHeading_ = other.bugIsInterceptHeading_;
    armDone_ = other.armDone_;
    testStage_ = other.testStage_;
    heldAltitude_ = other.heldAltitude_;
    rollTarget_ = other.rollTarget_;
    baroCorrection_ = other.baroCorrection_;
    modeOptions_ = other.modeOptions_;
    engageOptions_ = other.engageOptions_;
    autothrottleSpeed_ = other.autothrottleSpeed_;
    autothrottleMach_ = other.autothrottleMach_;
    iasTarget_ = other.iasTarget_;
    machTarget_ = other.machTarget_;
    transitionAltitude_ = other.transitionAltitude_;
    // The three rows of two values lie one after another in memory, so they are copied as six
    // doubles.
    std::copy(&other.climbSchedules_[0][0], &other.climbSchedules_[0][0] + 6, &climbSchedules_[0][0]);
    pitchSyncTimer_ = other.pitchSyncTimer_;
    autobrakeDecel_ = other.autobrakeDecel_;
    rollLeft_ = rollLeft;
    rollRight_ = rollRight;
    headingBug_ = bug;
    fdConfig_ = fdConfig;

    clearPaths();
    // Both panels delete their paths in the destructor, so each path is duplicated and not shared.
    // Whatever this panel held in the slot is deleted first.
    for (auto [mine, theirs] : {std::pair{&lateralPath_, other.lateralPath_},
                                std::pair{&verticalPath_, other.verticalPath_},
                                std::pair{&savedLateralPath_, other.savedLateralPath_},
                                std::pair{&savedVerticalPath_, other.savedVerticalPath_}}) {
        delete *mine;
        *mine = copyPath(theirs);
    }
    // Stored once more after clearPaths, so that the other panel's coupling state is what stands
    // at the end.
    lateralCoupled_ = other.lateralCoupled_;
    verticalCoupled_ = other.verticalCoupled_;
    // Each slot gets its own copy, because the destructor deletes what it finds there.
    for (int i = 0; i < kMessageCount; ++i) EventMessage::replaceWithCopy(this, messages_[i], other.messages_[i]);
    // Links are found again by connect.
    std::fill(std::begin(controls_), std::end(controls_), nullptr);
    // The control pointers come back in prepareMessages, the gauges, radio and engine manager in
    // connect. Until then setAugmented and commandControl find null and do nothing.
    std::fill(std::begin(aeroControls_), std::end(aeroControls_), nullptr);
    engineManager_ = nullptr;
    auxRadio_ = nullptr;
    navSourceRadio_ = nullptr;
    std::fill(std::begin(navGauges_), std::end(navGauges_), nullptr);
    ownCourse_ = other.ownCourse_;
}

void CAutopilotPanel::classSignature(char (&out)[5]) const { tagToString(makeTag("appl"), out); }

// Gives null both for a tag that is not in the table and for a slot without a message. The panel
// keeps ownership of the result.
const EventMessage* CAutopilotPanel::describedMessage(std::uint32_t tag) const {
    for (int i = 0; i < kMessageCount; ++i)
        if (kPanelMessageTags[i] == tag) return messages_[i];
    return nullptr;
}

// ---- description ----

int CAutopilotPanel::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // The message tags are looked up first; a match reads the message's specification into its
    // slot.
    for (int i = 0; i < kMessageCount; ++i) {
        if (kPanelMessageTags[i] == tag) {
            EventMessage::readSpec(this, stream, messages_[i]);
            return kHandled;
        }
    }
    // The words are stored directly and not through the setters, so nothing is announced, no axis
    // is cleared and no mode is engaged. A description may therefore set several modes of one
    // axis; with both _Nav and _Apr, reevaluateModes picks the approach. A flag tag carries no
    // value: its presence stores 1, and its absence leaves the default.
    switch (tag) {
        case makeTag("gTrm"): autoTrimAide_ = 1; return kHandled;
        case makeTag("gCrd"): autoCoordinationAide_ = 1; return kHandled;
        case makeTag("gAlt"): verticalRateAide_ = 1; return kHandled;
        case makeTag("gHdg"): wingLevelerAide_ = 1; return kHandled;
        case makeTag("_Alt"): altitudeHold_ = 1; return kHandled;
        case makeTag("_Hdg"): headingHold_ = 1; return kHandled;
        case makeTag("_Nav"): navHold_ = 1; return kHandled;
        case makeTag("_Apr"): approach_ = 1; return kHandled;
        case makeTag("__BC"): backCourse_ = 1; return kHandled;
        case makeTag("apOn"): autopilotEngaged_ = 1; return kHandled;
        case makeTag("_FCS"): stream.readInt(fcsSwitchPosition_); return kHandled;
        case makeTag("__FD"): stream.readInt(flightDirector_); return kHandled;
        case makeTag("__YD"): stream.readInt(yawDamper_); return kHandled;
        case makeTag("Turb"): turbulenceMode_ = 1; return kHandled;
        case makeTag("__12"): halfBank_ = 1; return kHandled;
        case makeTag("_Dsc"): descent_ = 1; return kHandled;
        case makeTag("_IAS"): iasHold_ = 1; return kHandled;
        case makeTag("clmb"): climb_ = 1; return kHandled;
        case makeTag("Vnav"): vnav_ = 1; return kHandled;
        // This tag means that the test is complete, so it stores 0 where the other flag tags store
        // 1.
        case makeTag("test"): testPending_ = 0; return kHandled;
        case makeTag("atop"): manager_.readFrom(stream, 1); return kHandled;
        case makeTag("_Bug"): stream.readInt(headingBug_); return kHandled;
        case makeTag("upLm"): stream.readInt(climbRateLimit_); return kHandled;
        case makeTag("dnLm"): stream.readInt(descentRateLimit_); return kHandled;
        case makeTag("kCap"): stream.readDouble(captureConstant_); return kHandled;
        case makeTag("bcst"): broadcastChanges_ = 1; return kHandled;
        case makeTag("__AT"): autothrottle_ = 1; return kHandled;
        case makeTag("swAB"): autobrake_ = 1; return kHandled;
        case makeTag("tAlt"): stream.readInt(transitionAltitude_); return kHandled;
        case makeTag("clbL"):
        case makeTag("clbM"):
        case makeTag("clbH"): {
            // The three tags pick row 0, 1 or 2 of the climb schedules, and both values of the row
            // must follow in the stream.
            const int index = tag == makeTag("clbL") ? 0 : tag == makeTag("clbM") ? 1 : 2;
            stream.readDouble(climbSchedules_[index][0]);
            stream.readDouble(climbSchedules_[index][1]);
            return kHandled;
        }
        case makeTag("AB_C"): stream.readDouble(autobrakeDecel_); return kHandled;
        case makeTag("vMod"): verticalModeEnabled_ = 1; return kHandled;
        case makeTag("hMod"): headingModeEnabled_ = 1; return kHandled;
        case makeTag("tMod"): throttleModeEnabled_ = 1; return kHandled;
        // This flag works the other way round: its presence clears a word.
        case makeTag("isDG"): bugIsInterceptHeading_ = 0; return kHandled;
        // Tags unknown to the panel are left to the base class.
        default: return CDependent::handleTag(tagText, stream);
    }
}

// The counterpart of handleTag: a tag written here must be understood there, with the same kind of
// value after it. Many lines are left out when they hold nothing worth storing, and the reader
// then keeps its default.
void CAutopilotPanel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    struct SFlagLine {
        const char* tag;
        std::int32_t value;
        const char* comment;
    };
    const SFlagLine firstFlags[] = {{"gTrm", autoTrimAide_, "-- Auto Trim Aide Enabled --"},
                                    {"gCrd", autoCoordinationAide_, "-- Auto Coordination Aide Enabled --"},
                                    {"gAlt", verticalRateAide_, "-- Vertical Rate Hold Aide Enabled --"},
                                    {"gHdg", wingLevelerAide_, "-- Wing Leveler Aide Enabled --"},
                                    {"_Alt", altitudeHold_, "-- Altitude Hold On --"},
                                    {"_Hdg", headingHold_, "-- Heading Hold On --"},
                                    {"_Nav", navHold_, "-- NAV Hold On --"},
                                    {"_Apr", approach_, "-- Approach On --"},
                                    {"__BC", backCourse_, "-- Back Course On --"},
                                    {"apOn", autopilotEngaged_, "-- Autopilot Engaged --"}};
    for (const SFlagLine& line : firstFlags)
        if (line.value) stream.writeTag(line.tag, line.comment);
    const SFlagLine valueLines[] = {{"_FCS", fcsSwitchPosition_, "-- FCS Switch Position --"},
                                    {"__FD", flightDirector_, "-- Flight Director Engaged --"},
                                    {"__YD", yawDamper_, "-- Yaw Damper Engaged --"}};
    // These words are followed by their value, since handleTag reads an integer after the tag. A
    // zero is not written.
    for (const SFlagLine& line : valueLines) {
        if (!line.value) continue;
        stream.writeTag(line.tag, line.comment);
        stream.writeInt(line.value);
    }
    // The last entry is inverted: it is written when no test is pending, and handleTag turns it
    // back into a testPending_ of 0.
    const SFlagLine laterFlags[] = {{"Turb", turbulenceMode_, "-- Turb Engaged --"},
                                    {"__12", halfBank_, "-- Half Bank --"},
                                    {"_Dsc", descent_, "-- Descent --"},
                                    {"_IAS", iasHold_, "-- IAS --"},
                                    {"clmb", climb_, "-- Climb --"},
                                    {"Vnav", vnav_, "-- VNAV --"},
                                    {"test", testPending_ == 0, "-- Built-in-test complete --"}};
    for (const SFlagLine& line : laterFlags)
        if (line.value) stream.writeTag(line.tag, line.comment);
    // Written in every case, because the manager's record is nested here and handleTag reads it
    // back at this tag.
    stream.writeTag("atop", "-- Autopilot Modules --");
    manager_.writeTo(stream, nullptr, nullptr);
    stream.writeTag("_Bug", "-- Heading Bug --");
    stream.writeInt(headingBug_);
    // Six comments for the six slots from kGyroMessage to kNav4. Letting the loop below run
    // further would need more entries here.
    const char* messageComments[] = {"-- Directional Gyro System --", "-- Altimeter System --",
                                     "-- Navigation Gage System --",  "-- Navigation Gage System --",
                                     "-- Navigation Gage System --",  "-- Navigation Gage System --"};
    for (int i = kGyroMessage; i <= kNav4; ++i) {
        // An empty slot writes nothing, and stays empty when the description is read into a new
        // panel.
        if (!messages_[i]) continue;
        char text[5];
        tagToString(kPanelMessageTags[i], text);
        stream.writeTag(text, messageComments[i]);
        writeMessageObject(stream, messages_[i]);
    }
    // Limits are written only with their proper sign, climb above zero and descent below it. A
    // zero limit leaves no line, and a reader keeps its own.
    if (climbRateLimit_ > 0) {
        stream.writeTag("upLm", "-- Climb Rate Limit (fpm) --");
        stream.writeInt(climbRateLimit_);
    }
    if (descentRateLimit_ < 0) {
        stream.writeTag("dnLm", "-- Descent Rate Limit (fpm) --");
        stream.writeInt(descentRateLimit_);
    }
    if (captureConstant_ > 0.0) {
        stream.writeTag("kCap", "-- Altitude Capture Constant (ft / fpm) --");
        stream.writeDouble(captureConstant_);
    }
}

void CAutopilotPanel::listDataFiles(StringList& files) { manager_.listDataFiles(files); }

// ---- links ----

void CAutopilotPanel::prepareMessages() {
    CDependent::prepareMessages();
    struct SLookUp {
        ControlSlot slot;
        const char* tag;
        std::int32_t hardware;
    };
    // Each control is looked up by tag and hardware number; the brake uses 7 and the others 0. The
    // slot also picks the entry of both control arrays.
    for (const SLookUp& l : {SLookUp{kAileronSlot, "ailr", 0}, SLookUp{kElevatorSlot, "elvr", 0}, SLookUp{kRudderSlot, "rudr", 0},
                             SLookUp{kAileronTrimSlot, "atrm", 0}, SLookUp{kElevatorTrimSlot, "etrm", 0},
                             SLookUp{kRudderTrimSlot, "rtrm", 0}, SLookUp{kBrakeSlot, "brak", 7}}) {
        controls_[l.slot] = dynamic_cast<CController*>(findResponder(makeTag(l.tag), l.hardware, 0));
        // The same object is kept under two types: commandControl needs a controller, setAugmented
        // an aero control. A control that was not found, or is not of the type, leaves null, since
        // dynamic_cast turns null into null.
        aeroControls_[l.slot] = dynamic_cast<CAeroControl*>(controls_[l.slot]);
    }
    for (int i = 0; i < 4; ++i) {
        // The announcer takes over the panel's message address and adds its own tag, so that each
        // of the four reports a different word.
        panelAnnouncers_[i].setMessage(kPanelAnnouncerTags[i], messageInfo());
        addAnnouncer(&panelAnnouncers_[i]);
    }
}

void CAutopilotPanel::connect() {
    CDependent::connect();
    // Without a vehicle as owner the engine manager stays null and the manager is given a null
    // owner.
    CVehicle* v = vehicle();
    engineManager_ = v ? v->engineManager() : nullptr;
    manager_.setOwner(v);
    // The gyro and altimeter are not linked yet: without them the bug reads against magnetic
    // north and there is no baro correction. The navigation gauges keep the selected courses.
    const MessageSlot gaugeSlots[] = {kNav1, kNav2, kNav3, kNav4, kAuxNav};
    // navGauges_ follows the order of gaugeSlots, so entries 0 to 3 are the four navigation gauges
    // and entry 4 is the auxiliary one.
    for (int i = 0; i < 5; ++i) {
        navGauges_[i] = nullptr;
        const EventMessage* m = messages_[gaugeSlots[i]];
        if (!m) continue;
        // The question is asked with a copy, so the stored message keeps its own address and
        // links. Whoever answers the request for obs_ is recorded as the responder and becomes the
        // linked gauge.
        EventMessage probe(*m);
        probe.receiver = this;
        // Cleared first, so that a responder left over from the stored message is not taken for an
        // answer when nobody replies.
        probe.responder = nullptr;
        probe.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("obs_")));
        probe.send(kMessageGetData, probe.group, probe.system);
        navGauges_[i] = dynamic_cast<CNavigationGage*>(probe.responder);
    }
    auxRadio_ = nullptr;
    if (EventMessage* m = messages_[kAuxRadio]) {
        // Unlike the gauges, the radio is asked with the stored message itself, which keeps the
        // responder afterwards.
        m->receiver = this;
        m->send(kMessageGetData, m->group, m->system);
        auxRadio_ = dynamic_cast<CRadio*>(m->responder);
    }
    // Only the panel with unit number 1 registers with the airplane.
    if (auto* airplane = dynamic_cast<CAirplane*>(owner()); airplane && unitNumber() == 1)
        airplane->associateSubsystem(this);
}

CVehicle* CAutopilotPanel::vehicle() const {
    // The dynamic_cast is made only when the owner has changed; otherwise the last result is
    // returned, null included. Many methods ask for the vehicle, some of them several times in one
    // call.
    if (owner() != castOwner_) {
        castOwner_ = owner();
        vehicle_ = dynamic_cast<CVehicle*>(owner());
    }
    return vehicle_;
}

void CAutopilotPanel::setAugmented(ControlSlot slot, bool on) {
    CAeroControl* control = aeroControls_[slot];
    // Not every slot has an aero control, so a missing one is passed over. isAugmented reports
    // false for it.
    if (!control) return;
    if (on)
        control->engageAutopilotFlight();
    else
        control->disengageAutopilotFlight();
}

bool CAutopilotPanel::isAugmented(ControlSlot slot) const {
    CAeroControl* control = aeroControls_[slot];
    return control && control->isAutopilotFlightEngaged();
}

double CAutopilotPanel::channelOutput(std::int32_t bit) const { return panelChannelOutput(manager_.outputs, bit); }

void CAutopilotPanel::commandControl(ControlSlot slot, double value) {
    // A command to a control that was not found is dropped.
    if (controls_[slot]) controls_[slot]->setAutopilotInput(value);
}

double CAutopilotPanel::vehicleAltitude() const {
    const CVehicle* v = vehicle();
    // Like the readings below, this has a fallback for a panel without a vehicle, so the callers
    // need no check of their own.
    return v ? v->position().altitude : 0.0;
}

double CAutopilotPanel::verticalSpeedFps() const {
    const CVehicle* v = vehicle();
    // Positive in a climb. Callers multiply by 60 when they need feet per minute.
    return v ? v->velocityWorld().y : 0.0;
}

double CAutopilotPanel::indicatedForTrue(double trueSpeed) const {
    const CVehicle* v = vehicle();
    // Without a vehicle the true speed comes back unchanged.
    return v ? v->calibratedAirspeed(trueSpeed) : trueSpeed;
}

double CAutopilotPanel::speedOfSound() const {
    const CVehicle* v = vehicle();
    // The fallback must not be zero, because setIasHold and setAutothrottle divide by the result.
    return v ? v->speedOfSound() : 1116.39;
}

double CAutopilotPanel::headingTarget() const {
    const CVehicle* v = vehicle();
    // The bug is set against magnetic north, so the local variation is added and the sum wrapped:
    // 350 degrees with a variation of 15 gives 5.
    return wrap360(headingBug_ + (v ? v->getMagneticVariation() : 0.0));
}

double CAutopilotPanel::indicatedAltitude() const { return vehicleAltitude(); }


// Gives 0 when there is no lateral path at all, and so does lateralPathIsVor.
std::int32_t CAutopilotPanel::lateralPathIsLocalizer() const { return lateralPath_ && lateralPath_->type == 13; }
std::int32_t CAutopilotPanel::lateralPathIsVor() const { return lateralPath_ && lateralPath_->type == 4; }

// ---- mode words ----

std::int32_t CAutopilotPanel::setModeFlag(std::uint32_t tag, std::int32_t* word, std::int32_t value) {
    // Storing the value a word already has sends nothing and returns 0; setAutobrake relies on
    // that result to act only on a real change.
    if (*word == value) return 0;
    *word = value;
    // The last accepted message serves as the template, so changes are announced only after the
    // panel has received one. The word is already stored at this point, so a listener that asks
    // back reads the new value.
    if (broadcastChanges_ && keptMessage_) {
        // A copy is filled in, which leaves the template untouched for the next change.
        EventMessage change(*keptMessage_);
        change.responder = nullptr;
        change.receiver = this;
        change.setIntValue(value);
        change.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(tag));
        change.sendAction(kPanelChangeId);
    }
    return 1;
}

void CAutopilotPanel::setAutoTrimAide(std::int32_t v) {
    setModeFlag(makeTag("gTrm"), &autoTrimAide_, v);
    applyTrim();
}

void CAutopilotPanel::setAutoCoordinationAide(std::int32_t v) {
    setModeFlag(makeTag("gCrd"), &autoCoordinationAide_, v);
    applyCoordinationAide();
}

void CAutopilotPanel::setVerticalRateAide(std::int32_t v) {
    clearVerticalModesKeeping(&verticalRateAide_);
    // The flight director goes off before the aide is stored, because setFlightDirector can clear
    // the vertical aide as well. In the opposite order the aide just switched on could be lost
    // with fdConfig_ 0 or 2.
    if (v && flightDirector_) setFlightDirector(0);
    setModeFlag(makeTag("gAlt"), &verticalRateAide_, v);
    applyVerticalRateAide();
}

void CAutopilotPanel::setWingLevelerAide(std::int32_t v) {
    clearLateralModesKeeping(&wingLevelerAide_);
    // The same order as for the vertical aide: with fdConfig_ 0 or 1, setFlightDirector also
    // clears the wing leveler.
    if (v && flightDirector_) setFlightDirector(0);
    setModeFlag(makeTag("gHdg"), &wingLevelerAide_, v);
    applyWingLevelerAide();
}

void CAutopilotPanel::setAltitudeHold(std::int32_t v) {
    clearVerticalModesKeeping(&altitudeHold_);
    setModeFlag(makeTag("_Alt"), &altitudeHold_, gated(v));
    if (altitudeHold_) {
        if (!flightDirector_ && (engageOptions_ & 1)) setFlightDirector(1);
        // The altitude is held without the baro correction, which is added again when it is handed
        // to the manager. At 5000 ft with a correction of 50 the value is 4950. It is stored
        // before reevaluateModes applies the hold.
        heldAltitude_ = vehicleAltitude() - baroCorrection_;
    }
    reevaluateModes();
}

void CAutopilotPanel::setHeadingHold(std::int32_t v) {
    clearLateralModesKeeping(&headingHold_);
    setModeFlag(makeTag("_Hdg"), &headingHold_, gated(v));
    reevaluateModes();
    // Bit 1 of engageOptions_ makes a mode button bring up the flight director if it is off. The
    // other lateral buttons end in the same way.
    if (headingHold_ && !flightDirector_ && (engageOptions_ & 1)) setFlightDirector(1);
}

// Gives 1 when heading hold is on at the press and 2 when it is not; 0 switches the mode off.
std::int32_t CAutopilotPanel::navModeValue(std::int32_t v) const {
    if (v == 0) return 0;
    return headingHold_ ? 1 : 2;
}

void CAutopilotPanel::setNavHold(std::int32_t v) {
    // Without power the press is ignored completely: the other lateral modes stay as they are.
    // setApproach and setBackCourse do the same.
    if (!isActive()) return;
    // Worked out before the clearing, which sets headingHold_ to 0 and would make the answer 2 in
    // every case.
    const std::int32_t value = navModeValue(v);
    clearLateralModesKeeping(&navHold_);
    setModeFlag(makeTag("_Nav"), &navHold_, value);
    reevaluateModes();
    if (navHold_ && !flightDirector_ && (engageOptions_ & 1)) setFlightDirector(1);
}

void CAutopilotPanel::setApproach(std::int32_t v) {
    if (!isActive()) return;
    // Read before the clearing for the same reason as in setNavHold: the heading hold word is
    // about to be lost.
    const std::int32_t value = navModeValue(v);
    clearLateralModesKeeping(&approach_);
    setModeFlag(makeTag("_Apr"), &approach_, value);
    reevaluateModes();
    if (approach_ && !flightDirector_ && (engageOptions_ & 1)) setFlightDirector(1);
}

void CAutopilotPanel::setBackCourse(std::int32_t v) {
    if (!isActive()) return;
    // Has to come before the clearing here too, while headingHold_ still tells which value
    // applies.
    const std::int32_t value = navModeValue(v);
    clearLateralModesKeeping(&backCourse_);
    setModeFlag(makeTag("__BC"), &backCourse_, value);
    reevaluateModes();
    if (backCourse_ && !flightDirector_ && (engageOptions_ & 1)) setFlightDirector(1);
}

void CAutopilotPanel::setAutopilotEngaged(std::int32_t v) {
    // Without power the panel cannot engage: the pilot is told, as a refused key command is.
    if (v != 0 && !isActive())
        postFlightEvent(translateText("The Autopilot is not active"), 2, vehicle(), makeTag("term"), 5);
    setModeFlag(makeTag("apOn"), &autopilotEngaged_, canEngage(v) ? 1 : 0);
    reevaluateModes();
    // With the flight director on, its targets are already in use and are kept. Otherwise the
    // targets are synchronized now.
    if (autopilotEngaged_ && !flightDirector_) synchronizeTargets();
    // The manager also serves the flight director, so it is released only when both are off.
    if (!autopilotEngaged_ && !flightDirector_) manager_.disengageAll();
}

void CAutopilotPanel::setFcsSwitchPosition(std::int32_t v) {
    // The lateral path belongs to the old switch position, so the modes that follow it are dropped
    // before the new position is stored.
    if (v != fcsSwitchPosition_ && lateralPath_) dropLateralModes();
    setModeFlag(makeTag("_FCS"), &fcsSwitchPosition_, v);
    reevaluateModes();
}

void CAutopilotPanel::setFlightDirector(std::int32_t v) {
    // fdConfig_ decides what a press clears: 0 clears both axes with their aides, 1 keeps the
    // vertical aide, 2 keeps the wing leveler, and other values clear nothing. The clearing takes
    // place whether the flight director is being switched on or off.
    switch (fdConfig_) {
        case 0:
            clearLateralModes(0);
            clearVerticalModes(0);
            break;
        case 1:
            clearLateralModes(0);
            clearVerticalModes(1);
            break;
        case 2:
            clearLateralModes(1);
            clearVerticalModes(0);
            break;
        default:
            break;
    }
    setModeFlag(makeTag("__FD"), &flightDirector_, gated(v));
    if (flightDirector_) {
        // While the autopilot is engaged its targets stay, so adding the flight director does not
        // change what is being flown.
        if (!autopilotEngaged_) synchronizeTargets();
    } else if (modeOptions_ & 2) {
        // Bit 2 of modeOptions_ makes the autopilot depend on the flight director.
        // setAutopilotEngaged then finds both off and releases the manager itself.
        setAutopilotEngaged(0);
    } else if (!autopilotEngaged_) {
        // An autopilot that is still engaged keeps the manager's modes.
        manager_.disengageAll();
    }
}

void CAutopilotPanel::setYawDamper(std::int32_t v) {
    setModeFlag(makeTag("__YD"), &yawDamper_, gated(v));
    reevaluateModes();
}

void CAutopilotPanel::setBuiltInTest(std::int32_t v) {
    setModeFlag(makeTag("test"), &testRequested_, gated(v));
    // Only asks for a test. Releasing the button sets the request back to 0 but does not cancel a
    // test that is pending.
    if (testRequested_) testPending_ = 1;
}

void CAutopilotPanel::setRockerUp(std::int32_t v) {
    setModeFlag(makeTag("__up"), &rockerUp_, v);
    // Steps on every call with a nonzero value, even if the word was already set, so a repeated
    // message steps again. During an altitude capture the target is left alone.
    if (v && !altitudeCaptureActive_) stepRocker(1);
}

void CAutopilotPanel::setRockerDown(std::int32_t v) {
    setModeFlag(makeTag("__dn"), &rockerDown_, v);
    if (v && !altitudeCaptureActive_) stepRocker(-1);
}

// Moves the target of the vertical mode in use: altitude hold first, then pitch hold, then
// vertical speed hold. In other modes the rocker has no effect. The direction is 1 for up and -1
// for down.
void CAutopilotPanel::stepRocker(int direction) {
    if (altitudeHold_) {
        // Starts from the manager's present target without the baro correction. A target of 5250
        // ft is cut to 5200, so up gives 5300 and down gives 5100.
        const std::int32_t above = panelSteppedTarget(manager_.altitudeTarget() - baroCorrection_, 0);
        // The hundred is added in double, so a target at the edge of the int range does not
        // overflow.
        heldAltitude_ = static_cast<double>(panelTruncateTo(above, 100)) + 100 * direction;
        manager_.engageAltitudeHold(heldAltitude_ + baroCorrection_);
    } else if (pitchHold_) {
        // The manager's pitch is positive nose down: up takes a degree off.
        const double current = manager_.pitchTarget();
        // One degree for each press, held at 10 degrees either way: from 9.5 degrees nose up
        // another press stops at 10.
        const double next = direction > 0 ? std::max(current - panelRadians(1.0), panelRadians(-10.0))
                                          : std::min(current + panelRadians(1.0), panelRadians(10.0));
        manager_.engagePitchHold(next);
    } else if (verticalSpeedHold_) {
        std::int32_t command = panelSteppedTarget(verticalSpeedCommand_, 100 * direction);
        // Only the limit in the direction of the step is checked. The cut to hundreds comes after
        // it, so the command does not end beyond the limit: from 1500 with a climb limit of 1550,
        // up gives 1550 and then 1500 again.
        command = direction > 0 ? std::min(command, climbRateLimit_) : std::max(command, descentRateLimit_);
        verticalSpeedCommand_ = panelTruncateTo(command, 100);
        // Commands are kept in feet per minute, while the manager takes feet per second.
        manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
        // Shows the target for a while. Further steps while it is shown do not restart the timer.
        if (!vsDisplay_) {
            vsDisplay_ = 1;
            vsDisplayTimer_ = kPanelTargetHoldSeconds;
        }
    }
}

void CAutopilotPanel::setRollLeft(std::int32_t v) {
    setModeFlag(makeTag("left"), &rollLeft_, v);
    if (v) {
        // Once coupled to a lateral path the knob only records its position; the path is not
        // dropped.
        if (lateralCoupled_) return;
        // A positive roll is to the left and a negative one to the right. Turning the knob clears
        // the lateral modes, so reevaluateModes falls back to roll hold with this target.
        rollTarget_ = 30;
        clearLateralModes(0);
        reevaluateModes();
    } else if (!rollRight_) {
        // The target goes back to level only when the knob is not held to the other side either.
        rollTarget_ = 0;
        reevaluateModes();
    }
}

void CAutopilotPanel::setRollRight(std::int32_t v) {
    setModeFlag(makeTag("rght"), &rollRight_, v);
    if (v) {
        // As on the left side, a coupled path takes precedence over the knob.
        if (lateralCoupled_) return;
        rollTarget_ = -30;
        clearLateralModes(0);
        reevaluateModes();
    } else if (!rollLeft_) {
        rollTarget_ = 0;
        reevaluateModes();
    }
}

void CAutopilotPanel::setTurbulenceMode(std::int32_t v) {
    setModeFlag(makeTag("turb"), &turbulenceMode_, gated(v));
    // The stored word is passed on and not v, so a press that gated turned down does not reach the
    // manager.
    manager_.setTurbulenceMode(turbulenceMode_);
}

void CAutopilotPanel::setHalfBank(std::int32_t v) {
    setModeFlag(makeTag("__12"), &halfBank_, gated(v));
    manager_.setHalfBank(halfBank_);
}

void CAutopilotPanel::setDescent(std::int32_t v) {
    clearVerticalModesKeeping(&descent_);
    setModeFlag(makeTag("_Dsc"), &descent_, gated(v));
    reevaluateModes();
}

void CAutopilotPanel::setClimb(std::int32_t v) {
    clearVerticalModesKeeping(&climb_);
    setModeFlag(makeTag("clmb"), &climb_, gated(v));
    reevaluateModes();
}

void CAutopilotPanel::setIasHold(std::int32_t v) {
    clearVerticalModesKeeping(&iasHold_);
    setModeFlag(makeTag("_IAS"), &iasHold_, gated(v));
    if (iasHold_) {
        const CVehicle* vehicleNow = vehicle();
        const double trueSpeed = vehicleNow ? vehicleNow->airspeed() : 0.0;
        // Both forms of the present speed are kept, Mach and indicated, so changing from one to
        // the other later starts from values taken at the same moment.
        machTarget_ = trueSpeed / speedOfSound();
        iasTarget_ = indicatedForTrue(trueSpeed);
        // Above the transition altitude the word becomes 2, the other of the two values that
        // setProfileSelect switches between. Listeners may get a change to 1 and then one to 2.
        if (vehicleAltitude() - baroCorrection_ > transitionAltitude_) setModeFlag(makeTag("_IAS"), &iasHold_, 2);
    }
    reevaluateModes();
}

void CAutopilotPanel::setVnav(std::int32_t v) {
    setModeFlag(makeTag("Vnav"), &vnav_, gated(v));
    // VNAV counts as an altitude capture, so the rocker does not step the target while it is on.
    altitudeCaptureActive_ = vnav_;
}

void CAutopilotPanel::setProfileSelect(std::int32_t v) {
    setModeFlag(makeTag("psel"), &profileSelect_, gated(v));
    // Only the press acts; the release just stores the word.
    if (v < 1) return;
    if (iasHold_) {
        // Switches between 1 and 2. Only this mode is applied again: reevaluateModes would also
        // clear the paths and restart the lateral mode.
        setModeFlag(makeTag("_IAS"), &iasHold_, iasHold_ == 1 ? 2 : 1);
        applyIasHold();
    } else if (climb_) {
        // Steps through the three climb schedules in a circle: 1, 2, 3 and back to 1.
        setModeFlag(makeTag("clmb"), &climb_, climb_ % 3 + 1);
        applyClimb();
    }
}

void CAutopilotPanel::synchronize(std::int32_t v) {
    // Targets are synchronized only while the flight director or the autopilot is using them.
    if (v && (flightDirector_ || autopilotEngaged_)) synchronizeTargets();
}

void CAutopilotPanel::setAutothrottle(std::int32_t v) {
    setModeFlag(makeTag("__AT"), &autothrottle_, gated(v));
    if (autothrottle_) {
        const CVehicle* vehicleNow = vehicle();
        const double trueSpeed = vehicleNow ? vehicleNow->airspeed() : 0.0;
        // Takes the present speed as the target, in both forms, before reevaluateModes applies the
        // autothrottle.
        autothrottleMach_ = trueSpeed / speedOfSound();
        autothrottleSpeed_ = indicatedForTrue(trueSpeed);
    } else {
        // Needed because reevaluateModes releases only the rudder, aileron and elevator channels
        // and would leave the speed module engaged.
        manager_.disengageByTag(makeTag("aspd"));
    }
    reevaluateModes();
}

void CAutopilotPanel::setAutobrake(std::int32_t v) {
    // The brake is locked or released only when the word really changes, so a repeated press does
    // not lock it twice. Power is not asked for here.
    if (setModeFlag(makeTag("swAB"), &autobrake_, v != 0 ? 1 : 0)) {
        if (CController* brake = controls_[kBrakeSlot]) {
            if (autobrake_) {
                brake->lockUserOut();
            } else {
                brake->releaseUserLockout();
                // The last autopilot input would otherwise remain on the brake after the pilot
                // gets it back.
                brake->setAutopilotInput(0.0);
            }
        }
    }
    applyAutobrake();
}

void CAutopilotPanel::setAltitudeSelect(std::int32_t v) {
    setModeFlag(makeTag("altA"), &altitudeSelectArmed_, gated(v));
    // Pressing the button ends a capture in progress, whether it arms or disarms.
    altitudeCaptureActive_ = 0;
    if (altitudeSelectArmed_) {
        // Arming starts the alerter afresh; disarming leaves it as it is.
        resetAlerter();
        alerterArmed_ = 1;
    }
}

void CAutopilotPanel::setVerticalSpeedHold(std::int32_t v) {
    clearVerticalModesKeeping(&verticalSpeedHold_);
    setModeFlag(makeTag("VS_S"), &verticalSpeedHold_, gated(v));
    // While a target is still being shown, the pilot's own command is kept. Otherwise the present
    // vertical speed becomes the command.
    if (verticalSpeedHold_ && !vsDisplay_) {
        // Adding 50 before the cut rounds a climb to the nearest hundred: 13 ft per second is 780
        // ft per minute, which becomes 830 and then 800.
        verticalSpeedCommand_ = panelTruncateTo(static_cast<std::int32_t>(verticalSpeedFps() * 60.0 + 50.0), 100);
        vsDisplayTimer_ = kPanelTargetHoldSeconds;
        vsDisplay_ = 1;
    }
    reevaluateModes();
}

void CAutopilotPanel::setAltitudePreselect(double feet) {
    altitudePreselect_ = feet;
    // A new target disarms altitude select, so the button must be pressed after dialling. The
    // alerter, in contrast, is armed at once for the new altitude.
    setAltitudeSelect(0);
    resetAlerter();
    alerterArmed_ = 1;
    // The timer restarts with each change, so a capture waits until the dialling is over.
    captureHoldTimer_ = kPanelTargetHoldSeconds;
}

void CAutopilotPanel::setVerticalSpeedCommand(double feetPerMinute) {
    verticalSpeedCommand_ = std::clamp(feetPerMinute, static_cast<double>(descentRateLimit_),
                                       static_cast<double>(climbRateLimit_));
    // An active hold follows the new command at once. In other modes the clamped value is only
    // stored.
    if (verticalSpeedHold_) manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
    captureHoldTimer_ = kPanelTargetHoldSeconds;
}

// Speed targets are kept in feet per second, the unit in which setIasHold takes them from the
// vehicle. Messages deal in knots, so the getters divide and the setters multiply.
double CAutopilotPanel::iasTargetKnots() const { return iasTarget_ / kPanelFpsPerKnot; }
double CAutopilotPanel::autothrottleSpeedKnots() const { return autothrottleSpeed_ / kPanelFpsPerKnot; }

void CAutopilotPanel::setIasTargetKnots(double knots) {
    iasTarget_ = knots * kPanelFpsPerKnot;
    applyIasHold();
}

void CAutopilotPanel::setMachTarget(double mach) {
    machTarget_ = mach;
    applyIasHold();
}

void CAutopilotPanel::setAutothrottleSpeedKnots(double knots) {
    autothrottleSpeed_ = knots * kPanelFpsPerKnot;
    applyAutothrottle();
}

void CAutopilotPanel::setAutothrottleMach(double mach) {
    autothrottleMach_ = mach;
    applyAutothrottle();
}

// ---- clearing and choosing the modes ----

void CAutopilotPanel::clearLateralModes(std::int32_t keepAide) {
    // Clears the words of the lateral axis without choosing a new mode, which is left to the
    // caller. A nonzero keepAide spares the wing leveler and the autopilot flight state of aileron
    // and rudder.
    headingSelectArmed_ = 0;
    armBlink_ = 0;
    interceptActive_ = 0;
    // Words that other units can read go through setModeFlag, so that their clearing is announced.
    // The three above are set without a message.
    setModeFlag(makeTag("_Hdg"), &headingHold_, 0);
    setModeFlag(makeTag("_Nav"), &navHold_, 0);
    setModeFlag(makeTag("_Apr"), &approach_, 0);
    setModeFlag(makeTag("__BC"), &backCourse_, 0);
    if (keepAide) return;
    setModeFlag(makeTag("gHdg"), &wingLevelerAide_, 0);
    setAugmented(kAileronSlot, false);
    setAugmented(kRudderSlot, false);
}

void CAutopilotPanel::clearVerticalModes(std::int32_t keepAide) {
    // The vertical counterpart of clearLateralModes. An armed altitude select is not touched, so
    // changing the vertical mode keeps the capture armed.
    pitchHold_ = 0;
    verticalCoupled_ = 0;
    vsHoldInternal_ = 0;
    altitudeCaptureActive_ = 0;
    internalVsTarget_ = 0.0;
    setModeFlag(makeTag("_Alt"), &altitudeHold_, 0);
    setModeFlag(makeTag("VS_S"), &verticalSpeedHold_, 0);
    setModeFlag(makeTag("clmb"), &climb_, 0);
    setModeFlag(makeTag("_Dsc"), &descent_, 0);
    setModeFlag(makeTag("_IAS"), &iasHold_, 0);
    setModeFlag(makeTag("Vnav"), &vnav_, 0);
    if (keepAide) return;
    setModeFlag(makeTag("gAlt"), &verticalRateAide_, 0);
    setAugmented(kElevatorSlot, false);
}

// A button clears its axis and then stores its own word: the word keeps its value across the
// clearing, so pressing a button again sends no change.
void CAutopilotPanel::clearLateralModesKeeping(std::int32_t* word) {
    // While the word is 0 the clearing sees no change in it and sends nothing for it. The caller
    // must store the new value straight afterwards, because the old one is put back here.
    const std::int32_t kept = *word;
    *word = 0;
    clearLateralModes(0);
    *word = kept;
}

void CAutopilotPanel::clearVerticalModesKeeping(std::int32_t* word) {
    const std::int32_t kept = *word;
    *word = 0;
    // Called with 0, so a vertical button also ends the vertical rate aide, unless that is the
    // word being kept.
    clearVerticalModes(0);
    *word = kept;
}

void CAutopilotPanel::dropLateralModes() {
    // With the navigation and heading words at 0, reevaluateModes falls back to roll hold if the
    // autopilot or flight director is on.
    clearLateralModes(0);
    reevaluateModes();
}

// Rebuilds what is engaged from the mode words alone. It can be called after any change, but it
// starts over each time: paths are cleared and the capture window ends, so a mode that follows a
// path has to find it again.
void CAutopilotPanel::reevaluateModes() {
    clearPaths();
    navSourceRadio_ = nullptr;
    armWindowBlink_ = 0;
    captureWindowTimer_ = 0.0f;
    if (autopilotEngaged_ || flightDirector_) {
        // One lateral mode is chosen: approach before back course, nav and heading hold. An active
        // wing leveler keeps the whole axis for itself.
        if (headingModeEnabled_ && !wingLevelerAide_) {
            if (approach_)
                applyApproach();
            else if (backCourse_)
                applyBackCourse();
            else if (navHold_)
                applyNav();
            else if (headingHold_)
                applyHeadingHold();
            else {
                // Reached when no lateral button is on: the wings follow the roll target, and the
                // word records that heading select is armed.
                headingSelectArmed_ = 1;
                applyRollHold();
            }
        }
        // One vertical mode is chosen in the order below, so altitude hold wins over the others if
        // several words are set. The vertical rate aide shuts them all out.
        if (verticalModeEnabled_ && !verticalRateAide_) {
            if (altitudeHold_)
                applyAltitudeHold();
            else if (verticalSpeedHold_ || vsHoldInternal_)
                applyVerticalSpeedHold();
            else if (verticalCoupled_)
                captureVerticalPath();
            else if (descent_)
                applyDescent();
            else if (climb_)
                applyClimb();
            else if (iasHold_)
                applyIasHold();
            else {
                // Pitch hold is the basic vertical mode. Its word is set here because no button
                // does it, and stepRocker needs it.
                pitchHold_ = 1;
                applyPitchHold();
            }
        }
        if (throttleModeEnabled_ && autothrottle_) applyAutothrottle();
    } else {
        // With nothing engaged the three flight control channels are given back. Throttle, brakes
        // and trim are not released here.
        manager_.releaseChannels(apchannel::kRudder | apchannel::kAileron | apchannel::kElevator);
    }
    // The aides work without autopilot or flight director, so they are applied after both
    // branches.
    if (verticalRateAide_)
        applyVerticalRateAide();
    else if (wingLevelerAide_)
        applyWingLevelerAide();
}

// ---- messages ----

int CAutopilotPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Switch positions 1 to 4 stand for the slots from kNav1 on, so position 2 reads the slot
    // after kNav1. A change at that gauge makes the panel choose its modes again; changes at the
    // other gauges are passed over.
    if (id == kPanelChangeId && fcsSwitchPosition_ >= 1 && fcsSwitchPosition_ <= 4) {
        const EventMessage* gauge = messages_[kNav1 + fcsSwitchPosition_ - 1];
        if (gauge && gauge->group == message.group) reevaluateModes();
    }
    // A message must be for this panel by group, unit number and hardware. Others return 0 and do
    // not reach the base class.
    if ((message.group != kPanelAxisGroup && message.group != unitId()) ||
        !message.matchAddressPart(kAddressUnit, unitNumber()) || !message.matchAddressPart(kAddressHardware, hardware_))
        return 0;
    // Kept as the template of the change messages; reused, so that answering gauges every frame
    // allocates nothing after the first message.
    if (&message != keptMessage_) {
        if (!keptMessage_) keptMessage_ = new EventMessage;
        *keptMessage_ = message;
        // The template must not keep links from the sender's message, so the receiver becomes this
        // panel and the responder is cleared.
        keptMessage_->receiver = this;
        keptMessage_->responder = nullptr;
    }
    // The data tag names the word to read or set. Tags that neither method knows go on to the base
    // class.
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        if (answerGet(dataTag, message)) return 1;
    } else if (id == kMessageSetData) {
        if (answerSet(dataTag, message)) return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

// Gives a pointer that can be written through, so reading and setting share one table. Both
// callers use it only under these three tags, so they do not meet the null.
std::int32_t* CAutopilotPanel::modeEnableWord(std::uint32_t dataTag) {
    switch (dataTag) {
        case makeTag("hMod"): return &headingModeEnabled_;
        case makeTag("tMod"): return &throttleModeEnabled_;
        case makeTag("vMod"): return &verticalModeEnabled_;
        default: return nullptr;
    }
}

bool CAutopilotPanel::answerGet(std::uint32_t dataTag, EventMessage& message) {
    std::int32_t intValue = 0;
    double realValue = 0.0;
    bool isReal = false;
    // Each case picks an integer or a real value, and one reply is sent at the end. An unknown tag
    // returns false without a reply.
    switch (dataTag) {
        case makeTag("gTrm"): intValue = autoTrimAide_; break;
        case makeTag("gCrd"): intValue = autoCoordinationAide_; break;
        case makeTag("gAlt"): intValue = verticalRateAide(); break;
        case makeTag("gHdg"): intValue = wingLevelerAide(); break;
        case makeTag("_Alt"): intValue = altitudeHold(); break;
        case makeTag("_Hdg"): intValue = headingHold(); break;
        case makeTag("_Nav"): intValue = navHold(); break;
        case makeTag("_Apr"): intValue = approach(); break;
        case makeTag("__BC"): intValue = backCourse(); break;
        case makeTag("apOn"): intValue = autopilotEngaged(); break;
        case makeTag("_Bug"): intValue = headingBug(); break;
        case makeTag("_FCS"): intValue = fcsSwitchPosition(); break;
        // Messages use fdOn and ydOn for the words that the description stores as __FD and __YD.
        case makeTag("fdOn"): intValue = flightDirector(); break;
        case makeTag("ydOn"): intValue = yawDamper(); break;
        // Reports the countdown of the test and not the button.
        case makeTag("test"): intValue = testPending(); break;
        case makeTag("__up"): intValue = rockerUp(); break;
        case makeTag("__dn"): intValue = rockerDown(); break;
        case makeTag("__lt"): intValue = rollLeft(); break;
        case makeTag("__rt"): intValue = rollRight(); break;
        // The rocker as one three-way value: 0 up, 1 centre, 2 down. Up wins if both words are
        // set. answerSet takes the same numbers.
        case makeTag("rckr"): intValue = rockerUp_ ? 0 : rockerDown_ ? 2 : 1; break;
        case makeTag("Turb"): intValue = turbulenceMode(); break;
        case makeTag("__12"): intValue = halfBank(); break;
        case makeTag("_Dsc"): intValue = descent(); break;
        case makeTag("_IAS"): intValue = iasHold(); break;
        case makeTag("clmb"): intValue = climb(); break;
        case makeTag("Vnav"): intValue = vnav(); break;
        case makeTag("psel"): intValue = profileSelect(); break;
        case makeTag("__AT"): intValue = autothrottle(); break;
        case makeTag("swAB"): intValue = autobrake(); break;
        case makeTag("hMod"):
        case makeTag("tMod"):
        case makeTag("vMod"): intValue = *modeEnableWord(dataTag); break;
        case makeTag("AltS"): intValue = altitudeSelectArmed(); break;
        case makeTag("VS_S"): intValue = verticalSpeedHold(); break;
        case makeTag("alrt"): intValue = alerter(); break;
        case makeTag("_ARM"): intValue = interceptActive(); break;
        case makeTag("CPLD"): intValue = lateralCoupled(); break;
        case makeTag("__GS"): intValue = verticalCoupled(); break;
        case makeTag("__GA"): intValue = goAround(); break;
        case makeTag("trim"): intValue = trimAnnunciator(); break;
        case makeTag("AltC"): isReal = true, realValue = altitudePreselect(); break;
        case makeTag("VS_C"): isReal = true, realValue = verticalSpeedCommand(); break;
        case makeTag("PASC"): isReal = true, realValue = iasTargetKnots(); break;
        case makeTag("PM_C"): isReal = true, realValue = machTarget(); break;
        case makeTag("TASC"): isReal = true, realValue = autothrottleSpeedKnots(); break;
        case makeTag("TM_C"): isReal = true, realValue = autothrottleMach(); break;
        case makeTag("AB_C"): isReal = true, realValue = autobrakeDecel(); break;
        case makeTag("fd_P"): isReal = true, realValue = fdPitchCommand(); break;
        case makeTag("fd_R"): isReal = true, realValue = fdRollCommand(); break;
        default: return false;
    }
    if (isReal)
        message.replyDouble(this, realValue);
    else
        message.replyInt(this, intValue);
    return true;
}

bool CAutopilotPanel::answerSet(std::uint32_t dataTag, EventMessage& message) {
    // The message is read as an integer and as a real number before the tag is looked at, because
    // buttons need one and settings the other. Both start at 0, so they hold a defined value in
    // any case.
    std::int32_t v = 0;
    message.getIntConverted(v);
    double x = 0.0;
    message.getDoubleValue(x);
    // The button, then the value it leaves.
    struct SButton {
        std::uint32_t tag;
        void (CAutopilotPanel::*press)(std::int32_t);
        std::int32_t (CAutopilotPanel::*read)() const;
    };
    // Pairs each tag with the method that presses the button and the one that reads the result.
    // The table is built once and shared by all panels, since it holds no object, only members.
    static const SButton kButtons[] = {
        {makeTag("gTrm"), &CAutopilotPanel::setAutoTrimAide, &CAutopilotPanel::autoTrimAide},
        {makeTag("gCrd"), &CAutopilotPanel::setAutoCoordinationAide, &CAutopilotPanel::autoCoordinationAide},
        {makeTag("gAlt"), &CAutopilotPanel::setVerticalRateAide, &CAutopilotPanel::verticalRateAide},
        {makeTag("gHdg"), &CAutopilotPanel::setWingLevelerAide, &CAutopilotPanel::wingLevelerAide},
        {makeTag("_Alt"), &CAutopilotPanel::setAltitudeHold, &CAutopilotPanel::altitudeHold},
        {makeTag("_Hdg"), &CAutopilotPanel::setHeadingHold, &CAutopilotPanel::headingHold},
        {makeTag("_Nav"), &CAutopilotPanel::setNavHold, &CAutopilotPanel::navHold},
        {makeTag("_Apr"), &CAutopilotPanel::setApproach, &CAutopilotPanel::approach},
        {makeTag("__BC"), &CAutopilotPanel::setBackCourse, &CAutopilotPanel::backCourse},
        {makeTag("apOn"), &CAutopilotPanel::setAutopilotEngaged, &CAutopilotPanel::autopilotEngaged},
        {makeTag("_Bug"), &CAutopilotPanel::setHeadingBug, &CAutopilotPanel::headingBug},
        {makeTag("_FCS"), &CAutopilotPanel::setFcsSwitchPosition, &CAutopilotPanel::fcsSwitchPosition},
        {makeTag("fdOn"), &CAutopilotPanel::setFlightDirector, &CAutopilotPanel::flightDirector},
        {makeTag("ydOn"), &CAutopilotPanel::setYawDamper, &CAutopilotPanel::yawDamper},
        {makeTag("test"), &CAutopilotPanel::setBuiltInTest, &CAutopilotPanel::testPending},
        {makeTag("__up"), &CAutopilotPanel::setRockerUp, &CAutopilotPanel::rockerUp},
        {makeTag("__dn"), &CAutopilotPanel::setRockerDown, &CAutopilotPanel::rockerDown},
        {makeTag("__lt"), &CAutopilotPanel::setRollLeft, &CAutopilotPanel::rollLeft},
        {makeTag("__rt"), &CAutopilotPanel::setRollRight, &CAutopilotPanel::rollRight},
        {makeTag("Turb"), &CAutopilotPanel::setTurbulenceMode, &CAutopilotPanel::turbulenceMode},
        {makeTag("__12"), &CAutopilotPanel::setHalfBank, &CAutopilotPanel::halfBank},
        {makeTag("_Dsc"), &CAutopilotPanel::setDescent, &CAutopilotPanel::descent},
        {makeTag("_IAS"), &CAutopilotPanel::setIasHold, &CAutopilotPanel::iasHold},
        {makeTag("clmb"), &CAutopilotPanel::setClimb, &CAutopilotPanel::climb},
        {makeTag("Vnav"), &CAutopilotPanel::setVnav, &CAutopilotPanel::vnav},
        {makeTag("psel"), &CAutopilotPanel::setProfileSelect, &CAutopilotPanel::profileSelect},
        {makeTag("__AT"), &CAutopilotPanel::setAutothrottle, &CAutopilotPanel::autothrottle},
        {makeTag("swAB"), &CAutopilotPanel::setAutobrake, &CAutopilotPanel::autobrake},
        {makeTag("AltS"), &CAutopilotPanel::setAltitudeSelect, &CAutopilotPanel::altitudeSelectArmed},
        {makeTag("VS_S"), &CAutopilotPanel::setVerticalSpeedHold, &CAutopilotPanel::verticalSpeedHold},
    };
    for (const SButton& b : kButtons) {
        if (b.tag != dataTag) continue;
        (this->*b.press)(v);
        // The reply is read back after the press, so the sender learns what came of it: a button
        // that was refused answers with the value that stands, not with the one sent.
        message.replyInt(this, (this->*b.read)());
        return true;
    }
    struct SSetting {
        std::uint32_t tag;
        void (CAutopilotPanel::*set)(double);
        double (CAutopilotPanel::*read)() const;
    };
    // The same scheme for real values. Reading back matters here too: a vertical speed beyond the
    // climb limit is answered with the limit.
    static const SSetting kSettings[] = {
        {makeTag("AltC"), &CAutopilotPanel::setAltitudePreselect, &CAutopilotPanel::altitudePreselect},
        {makeTag("VS_C"), &CAutopilotPanel::setVerticalSpeedCommand, &CAutopilotPanel::verticalSpeedCommand},
        {makeTag("PASC"), &CAutopilotPanel::setIasTargetKnots, &CAutopilotPanel::iasTargetKnots},
        {makeTag("PM_C"), &CAutopilotPanel::setMachTarget, &CAutopilotPanel::machTarget},
        {makeTag("TASC"), &CAutopilotPanel::setAutothrottleSpeedKnots, &CAutopilotPanel::autothrottleSpeedKnots},
        {makeTag("TM_C"), &CAutopilotPanel::setAutothrottleMach, &CAutopilotPanel::autothrottleMach},
        {makeTag("AB_C"), &CAutopilotPanel::setAutobrakeDecel, &CAutopilotPanel::autobrakeDecel},
    };
    for (const SSetting& s : kSettings) {
        if (s.tag != dataTag) continue;
        (this->*s.set)(x);
        message.replyDouble(this, (this->*s.read)());
        return true;
    }
    switch (dataTag) {
        case makeTag("rckr"):
            if (v == 0) {
                // The opposite side is released before the step, so both words are not set
                // together. Only setRockerUp and setRockerDown move the target; the releases just
                // store a 0.
                setModeFlag(makeTag("__dn"), &rockerDown_, 0);
                setRockerUp(1);
            } else if (v == 1) {
                setModeFlag(makeTag("__up"), &rockerUp_, 0);
                setModeFlag(makeTag("__dn"), &rockerDown_, 0);
            } else if (v == 2) {
                setModeFlag(makeTag("__up"), &rockerUp_, 0);
                setRockerDown(1);
            }
            // Echoes the value sent; a value other than 0, 1 or 2 is answered too but changes
            // nothing.
            message.replyInt(this, v);
            return true;
        case makeTag("sync"):
            synchronize(v);
            message.replyInt(this, v);
            return true;
        case makeTag("hMod"):
        case makeTag("tMod"):
        case makeTag("vMod"): {
            // Stored without a change message and without reevaluateModes, so a newly enabled or
            // disabled axis counts only the next time the modes are chosen.
            std::int32_t* word = modeEnableWord(dataTag);
            *word = v;
            message.replyInt(this, *word);
            return true;
        }
        case makeTag("calt"):
            // Resets the alerter whatever value was sent, and answers with its state afterwards.
            resetAlerter();
            message.replyInt(this, alerter());
            return true;
        default: return false;
    }
}
