// The vehicle's key commands and the cockpit toggles they request.
#include "core/models/camera.h"
#include "core/models/interiorcamera.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"

// The debug keys keep these two flags in step: opening the sub panel also opens the main one, and
// each toggle of the main panel closes the sub panel.
int debugPanelFlag = 0;
int debugSubPanelFlag = 0;
std::int32_t currentPanelNumber = 0;

namespace {

// The panel mode (0 VFR, 1 IFR) the panel toggle flips.
int vehiclePanelMode = 0;

using VehicleKeyAction = void (CVehicle::*)();

// The member function is a template argument, so each command gets a plain function of its own
// that fits the handler type and needs no stored state. The key counts as handled (1) even when
// the target is not a vehicle.
template <VehicleKeyAction action>
int onVehicleKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* vehicle = dynamic_cast<CVehicle*>(target)) (vehicle->*action)();
    return 1;
}

struct SVehicleKey {
    const char* tag;
    int (*handler)(CEventHandler*, SCallbackItem*, std::intptr_t);
};

// In binding order; 'abrk' sits between 'pshb' and 'aeng' with the handler the caller gives.
constexpr SVehicleKey kVehicleKeysBefore[] = {
    {"cock", &onVehicleKey<&CVehicle::keyCockpit>},   {"ifr_", &onVehicleKey<&CVehicle::keyPanel>},
    {"wpln", &onVehicleKey<&CVehicle::keyWaypoints>}, {"away", &onVehicleKey<&CVehicle::keyAway>},
    {"aipl", &onVehicleKey<&CVehicle::keyAIPilot>},   {"grph", &onVehicleKey<&CVehicle::keyGraph>},
    {"dbps", &onVehicleKey<&CVehicle::keyDebugPanel>}, {"dbss", &onVehicleKey<&CVehicle::keyDebugSubPanel>},
    {"push", &onVehicleKey<&CVehicle::keyPush>},      {"pshb", &onVehicleKey<&CVehicle::keyPushBack>},
};
constexpr SVehicleKey kVehicleKeysAfter[] = {
    {"aeng", &onVehicleKey<&CVehicle::keyAutoEngines>},
    {"repr", &onVehicleKey<&CVehicle::keyRepair>},
};
// 'cock' and 'ifr_' stay bound: the cockpit answers them while another vehicle is flown.
constexpr const char* kVehicleKeysReleased[] = {"wpln", "away", "aipl", "grph", "dbps", "dbss",
                                                "push", "pshb", "abrk", "aeng", "repr"};

constexpr double kPushSpeed = 10.0;  // ft/s
constexpr int kHomePanel = 8;

}  // namespace

// The brake handler comes from the caller, which is why the bindings are split into two tables
// around it.
void CVehicle::bindVehicleKeys(int (*brake)(CEventHandler*, SCallbackItem*, std::intptr_t)) {
    for (const SVehicleKey& key : kVehicleKeysBefore) bindKeyCommand(makeTag(key.tag), key.handler);
    bindKeyCommand(makeTag("abrk"), brake);
    for (const SVehicleKey& key : kVehicleKeysAfter) bindKeyCommand(makeTag(key.tag), key.handler);
}

// 'abrk' is released here as well, although its handler came from outside. A key added to the
// binding tables must also be added to the release list unless it is meant to stay bound.
void CVehicle::releaseVehicleKeys() {
    for (const char* tag : kVehicleKeysReleased) releaseKeyCommand(makeTag(tag));
}

// Just records the request; serveCockpitRequests carries it out later. The test against
// gCurrentObject matters because this key stays bound on vehicles that are not being flown. Two
// presses before the request is served count as one toggle.
void CVehicle::keyCockpit() {
    reportKeyCommand(makeTag("cock"));
    if (gCurrentObject == this && cameraManager_) cockpitToggleRequest_ = 1;
}

void CVehicle::keyPanel() {
    reportKeyCommand(makeTag("ifr_"));
    if (gCurrentObject == this && cameraManager_) panelToggleRequest_ = 1;
}

// The flag is flipped first, and its new value decides whether the engines go to the computer or
// come back.
void CVehicle::keyAIPilot() {
    reportKeyCommand(makeTag("aipl"));
    aiPilotOn_ = aiPilotOn_ ? 0 : 1;
    if (aiPilotOn_)
        aiTakeEngines();
    else
        aiReleaseEngines();
}

void CVehicle::keyGraph() {
    reportKeyCommand(makeTag("grph"));
    // Pages run 0, 1, 2, 3, 4 and then back to 0.
    graphPage_ = graphPage_ >= 4 ? 0 : graphPage_ + 1;
}

void CVehicle::keyDebugPanel() {
    reportKeyCommand(makeTag("dbps"));
    debugPanelFlag = debugPanelFlag ? 0 : 1;
    debugSubPanelFlag = 0;
}

void CVehicle::keyDebugSubPanel() {
    reportKeyCommand(makeTag("dbss"));
    // From both flags off, the first press turns both on; the second turns off the sub panel and
    // leaves the main panel open.
    if (!debugPanelFlag) debugPanelFlag = 1;
    debugSubPanelFlag = debugSubPanelFlag ? 0 : 1;
}

void CVehicle::keyPush() {
    reportKeyCommand(makeTag("push"));
    SVector v = airVelocityBody();
    // Only the z part of the body-axis velocity changes, so sideways and vertical motion are kept.
    // keyPushBack takes away the same amount, and one press of each cancels out.
    v.z += kPushSpeed;
    setAirVelocityBody(v);
}

void CVehicle::keyPushBack() {
    reportKeyCommand(makeTag("pshb"));
    SVector v = airVelocityBody();
    v.z -= kPushSpeed;
    setAirVelocityBody(v);
}

void CVehicle::keyAutoEngines() {
    reportKeyCommand(makeTag("aeng"));
    // Needs both the engine manager to ask and the systems to run the procedure; without either
    // the key is reported and nothing else happens.
    if (!engineManager_ || !systems_) return;
    // With some engines running and others stopped the last branch stops them, so a mixed state is
    // brought to all stopped before a start is asked for.
    if (engineManager_->allEnginesRunning())
        systems_->runProcedure("EngineStop");
    else if (engineManager_->allEnginesStopped())
        systems_->runProcedure("EngineStart");
    else
        systems_->runProcedure("EngineStop");
}

void CVehicle::keyRepair() {
    reportKeyCommand(makeTag("repr"));
    repair();
}

void CVehicle::aiTakeEngines() {
    if (engineManager_) engineManager_->handEnginesToComputer(true);
}

void CVehicle::aiReleaseEngines() {
    if (engineManager_) engineManager_->handEnginesToComputer(false);
}

void CVehicle::requestCockpitShown() {
    CVehicleCockpit* cockpit = cockpitInView();
    // The request is a toggle, not a target state, so it may be raised only when the cockpit is
    // hidden now; otherwise it would hide a cockpit already shown.
    if (cockpit && !cockpit->showsCockpit()) cockpitToggleRequest_ = 1;
}

void CVehicle::requestCockpitHidden() {
    CVehicleCockpit* cockpit = cockpitInView();
    if (cockpit && cockpit->showsCockpit()) cockpitToggleRequest_ = 1;
}

bool CVehicle::cockpitPanelAt(int x, int y) const {
    CVehicleCockpit* cockpit = cockpitInView();
    return cockpit && cockpit->isOverPanel(x, y) != 0;
}

// Returns the cockpit manager whether or not the key was used, and null if the vehicle has none.
CVehiclePart* CVehicle::cockpitKey(std::uint32_t code) {
    keyPressed(code);
    return cockpitManager_;
}

CVehiclePart* CVehicle::cockpitKeyUp(std::uint32_t code) {
    keyReleased(code);
    return cockpitManager_;
}

int CVehicle::keyPressed(std::uint32_t code) {
    CVehicleCockpit* cockpit = cockpitInView();
    return cockpit ? cockpit->keyDown(code) : 0;
}

int CVehicle::keyReleased(std::uint32_t code) {
    CVehicleCockpit* cockpit = cockpitInView();
    return cockpit ? cockpit->keyUp(code) : 0;
}

// Returns 0 unless the current camera is 'cock', and 1 otherwise. A nonzero message value is
// accepted without any change to the view; zero selects the panel from the address's data tag and
// centres on the gauge from its unit.
int CVehicle::showCockpitView(EventMessage& message) {
    if (!cameraManager_ || cameraManager_->currentCameraTag() != makeTag("cock")) return 0;
    if (message.intValue() != 0) return 1;
    if (auto* camera = dynamic_cast<CCockpitCam*>(cameraManager_->currentCamera()))
        camera->selectPanel(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)));
    if (auto* cockpit = dynamic_cast<CVehicleCockpit*>(cockpitManager_)) {
        // Four tag characters and the terminator.
        char gauge[5];
        tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressUnit)), gauge);
        cockpit->centreOnGauge(gauge, 1);
    }
    return 1;
}

void CVehicle::setCockpitPanelIndex(int index) {
    auto* cockpit = dynamic_cast<CVehicleCockpit*>(cockpitManager_);
    // The global number is one above the index, so kHomePanel, 8, is stored as 9. Without a
    // cockpit the former number stays.
    if (cockpit && cockpit->hasCockpit()) currentPanelNumber = index + 1;
}

namespace {

// A toggle puts the panel selection back to panel 8, through the user vehicle.
void resetPanelSelection() {
    // The user's vehicle can be another one than the vehicle serving the request. If the current
    // object is no vehicle, nothing is reset.
    if (auto* user = dynamic_cast<CVehicle*>(gCurrentObject)) user->setCockpitPanelIndex(kHomePanel);
}

}  // namespace

// Each flag is cleared as it is served, even when there is no cockpit to act on, so an
// unanswerable request does not linger until a cockpit appears.
void CVehicle::serveCockpitRequests() {
    auto* cockpit = dynamic_cast<CVehicleCockpit*>(cockpitManager_);
    if (cockpitToggleRequest_) {
        cockpitToggleRequest_ = 0;
        resetPanelSelection();
        if (cockpit) cockpit->showCockpit(!cockpit->showsCockpit());
    }
    if (panelToggleRequest_) {
        panelToggleRequest_ = 0;
        resetPanelSelection();
        if (cockpit) {
            // The mode is shared by all vehicles and flips just when there is a cockpit to receive
            // it, so it never runs ahead of what was last sent.
            vehiclePanelMode = 1 - vehiclePanelMode;
            cockpit->setPanelMode(vehiclePanelMode);
        }
    }
}
