// Moving the view between vehicles, and the vehicles made for network peers.
#include <cstdio>

#include "core/sim/flightevents.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

constexpr std::int32_t kSwitchMessageKind = 2;
constexpr std::int32_t kSwitchMessageSeconds = 5;

// The isModelObject test guards the static_cast, so null and objects of another kind are passed
// over without a camera change.
void activateCameras(CWorldObject* object, bool on) {
    if (object && object->isModelObject()) static_cast<CModelObject*>(object)->selectCamera(on ? 1 : 0);
}

// Clones the description's alternate vehicle, building it first when there is none yet.
CVehicle* remoteCloneOf(CVehicleInfo* info) {
    if (!info) return nullptr;
    if (CVehicle* vehicle = info->cloneVehicle(true)) return vehicle;
    info->createVehicle(true);
    // Still null when the description could not build its vehicle; createRemoteVehicle then falls
    // through to its next matching rule.
    return info->cloneVehicle(true);
}

// Takes the first match in the catalogue's own order. With no match it returns null, which
// remoteCloneOf accepts, so the two calls can be nested without a check between them.
template <typename Match>
CVehicleInfo* firstInfo(CVehicleInfoList& infos, Match match) {
    CVehicleInfoIter walker(&infos);
    while (CVehicleInfo* info = walker.getItem(true))
        if (match(*info)) return info;
    return nullptr;
}

}  // namespace

void CSituation::announceVehicleSwitch() {
    postFlightEvent(translateText("Switching Vehicle Camera...Please Wait"), kSwitchMessageKind, nullptr, 0,
                    kSwitchMessageSeconds);
}

// Only stores the member function to run; the switch itself waits for the step. There is one slot,
// so a later request in the same frame replaces this one.
void CSituation::requestNextViewVehicle() {
    pendingCall = &CSituation::nextViewVehicle;
    announceVehicleSwitch();
}

void CSituation::requestPreviousViewVehicle() {
    pendingCall = &CSituation::previousViewVehicle;
    announceVehicleSwitch();
}

// Home compares with the camera's object itself: while none is set the frame falls back on the
// user object, and home makes that choice explicit.
void CSituation::requestHomeViewVehicle() {
    CWorldObject* user = getUserVehicle();
    // Returning before the announcement keeps home silent when there is nothing to do. Next and
    // previous announce first and look for a candidate only when they run.
    if (!user || user == gCameraObject) return;
    pendingCall = &CSituation::homeViewVehicle;
    announceVehicleSwitch();
}

void CSituation::nextViewVehicle() {
    CWorldObject* current = viewObject();
    CWorldObject* candidate = nextSelectable(current);
    if (candidate && candidate != current) switchViewObject(candidate);
}

void CSituation::previousViewVehicle() {
    CWorldObject* current = viewObject();
    CWorldObject* candidate = previousSelectable(current);
    if (candidate && candidate != current) switchViewObject(candidate);
}

// The user vehicle and the camera object are read again here, because either may have changed
// between the request and the step.
void CSituation::homeViewVehicle() {
    CWorldObject* user = getUserVehicle();
    if (user && user != gCameraObject) switchViewObject(user);
}

// Switches at once, without the pending call or the message.
void CSituation::setViewObject(CWorldObject* object) {
    if (object && object != viewObject()) switchViewObject(object);
}

// The order matters: viewObject() follows gCameraObject, so the old object's camera must be
// switched off before the assignment. Sounds stop while the old object is still the focus and
// start again once the new one is.
void CSituation::switchViewObject(CWorldObject* candidate) {
    closeWindowsWithId("cvwn");
    stopObjectSounds();
    activateCameras(viewObject(), false);
    gCameraObject = candidate;
    gFocusObject = candidate;
    activateCameras(candidate, true);
    startObjectSounds();
}

// Tries four rules in turn: same file, equal class flags, a shared flag bit, then the first
// description. A rule is passed over both when nothing matches and when its match yields no
// vehicle. For flags 0x60, a description with 0x40 fails the equality test but passes the
// shared-bit one. Returns null for a missing or empty catalogue.
CWorldObject* CSituation::createRemoteVehicle(void*, std::uint32_t remoteId, const char* fileName,
                                              std::uint32_t classFlags) {
    if (!vehicleInfos || vehicleInfos->count() == 0) return nullptr;
    CVehicleInfoList& infos = *vehicleInfos;
    CVehicle* vehicle =
        remoteCloneOf(firstInfo(infos, [fileName](const CVehicleInfo& info) { return info.sameFileAs(fileName); }));
    if (!vehicle)
        vehicle = remoteCloneOf(
            firstInfo(infos, [classFlags](const CVehicleInfo& info) { return info.classification() == classFlags; }));
    if (!vehicle)
        vehicle = remoteCloneOf(firstInfo(
            infos, [classFlags](const CVehicleInfo& info) { return (info.classification() & classFlags) != 0; }));
    if (!vehicle) vehicle = remoteCloneOf(infos.first());
    if (!vehicle) return nullptr;

    vehicle->Prepare();
    vehicle->setStateBits(1);
    vehicle->reduceToAnimated();
    // Eight hexadecimal digits and the terminator: 0x1A2B becomes "00001A2B".
    char identifier[9];
    std::snprintf(identifier, sizeof identifier, "%08X", static_cast<unsigned>(remoteId));
    vehicle->setIdentifier(identifier);
    vehicle->setRemoteId(remoteId);
    vehicle->setRemote(true);
    vehicle->selectCameraByTag(makeTag("spot"));
    // Added last, so the vehicle already has its identifier, remote id and remote mark when it
    // enters the situation.
    addObject(vehicle);
    return vehicle;
}
