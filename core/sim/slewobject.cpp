/*
 * Carries another model object by moving itself. A key command runs a slew step of the base class
 * on the slew object, and angularPositionChanged copies the resulting place and angles onto the
 * carried object. attachTo first copies them the other way, so both start together, and answers
 * the slew keys while the object's own controls are off; detach stops the object and gives its
 * controls back.
 */
#include "core/sim/slewobject.h"

#include "core/input/controls.h"
#include "core/sim/editobject.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

using SlewHandler = void (CModelObject::*)();

// One instance is made per handler, so a member function fits the plain callback that the bindings
// take. Without a carried object the key moves nothing, yet the command still answers 1.
template <SlewHandler Handler>
int slewCommand(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // The slew object moves itself; every move it makes it hands on to the carried object.
    auto* slew = dynamic_cast<CSlewObject*>(target);
    if (slew && slew->target()) (static_cast<CModelObject*>(slew)->*Handler)();
    return 1;
}

struct SSlewKey {
    std::uint32_t tag;
    ControlCallback handler;
};

// Both bindKeys and attachTo walk this table, so an entry added here reaches both sets of
// bindings.
const SSlewKey kSlewKeys[] = {
    {makeTag("sfwd"), &slewCommand<&CModelObject::slewForward>},
    {makeTag("sbkw"), &slewCommand<&CModelObject::slewBackward>},
    {makeTag("slft"), &slewCommand<&CModelObject::slewLeft>},
    {makeTag("srgt"), &slewCommand<&CModelObject::slewRight>},
    {makeTag("srtl"), &slewCommand<&CModelObject::slewRotateLeft>},
    {makeTag("srtr"), &slewCommand<&CModelObject::slewRotateRight>},
    {makeTag("srl4"), &slewCommand<&CModelObject::slewRotateLeft45>},
    {makeTag("srr4"), &slewCommand<&CModelObject::slewRotateRight45>},
    {makeTag("sbnl"), &slewCommand<&CModelObject::slewBankLeft>},
    {makeTag("sbnr"), &slewCommand<&CModelObject::slewBankRight>},
    {makeTag("sptu"), &slewCommand<&CModelObject::slewPitchUp>},
    {makeTag("sptd"), &slewCommand<&CModelObject::slewPitchDown>},
    {makeTag("slup"), &slewCommand<&CModelObject::slewUp>},
    {makeTag("sldn"), &slewCommand<&CModelObject::slewDown>},
    {makeTag("sreo"), &slewCommand<&CModelObject::slewReorient>},
    {makeTag("sstp"), &slewCommand<&CModelObject::slewStop>},
};

int onCockpitView(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* slew = dynamic_cast<CSlewObject*>(target)) slew->cockpitView();
    return 1;
}

}  // namespace

CSlewObject::CSlewObject() {
    setType("slew");
    staticFile_ = "slewobj.svh";
    readStaticFile();
    // Set after the file is read, so these flags stand whatever it holds.
    gestalt_ &= ~gestalt::visible;
    gestalt_ |= gestalt::simulated | gestalt::selectable | gestalt::user | gestalt::noGroundFollow;
    usesKeys_ = 1;
    // After the file, so that no file moves the starting place.
    position_ = makePosition(kEditDefaultLatitude, kEditDefaultLongitude, 0.0);
}

void CSlewObject::bindKeys() {
    CModelObject::bindKeys();
    for (const SSlewKey& key : kSlewKeys) bindKeyCommand(key.tag, key.handler);
    bindKeyCommand(makeTag("cock"), onCockpitView);
}

void CSlewObject::cockpitView() {
    reportKeyCommand(makeTag("cock"));
    // The cast gives null both for no target and for a target that is not a vehicle; then only the
    // report is made.
    if (auto* vehicle = dynamic_cast<CVehicle*>(target_)) vehicle->selectCameraByTag(makeTag("cock"));
}

void CSlewObject::attachTo(CModelObject* object) {
    if (target_ && target_ != object) detach();
    // A null object ends here with just the release done, and attaching the object already carried
    // changes nothing.
    if (!object || target_ == object) return;
    target_ = object;
    object->slewStop();
    // Slewing begins at rest; rates left from an earlier carry would otherwise pass to the new
    // object.
    slewRates_ = SVector();
    slewDirection_ = SVector();
    // Slewing starts where the object is, so the view stays with it.
    position_ = object->position();
    ++worldPlacementEpoch;
    angularPosition_ = object->getAngularPosition();
    recomputeOrientation();
    object->setControlsActive(0);
    object->setHolder(this);
    if (gCurrentObject == object || !gCurrentObject) gCurrentObject = this;
    // The carried object's cameras go on showing the view (its cockpit among them).
    if (!gCameraObject || gCameraObject == this) gCameraObject = object;
    // Made at the first attach and kept for later ones; detach only deactivates and empties it,
    // which is why the keys are bound again each time.
    if (!controlManager_) {
        controlManager_ = new CControlManager(0);
        controlManager_->setTarget(this);
    }
    for (const SSlewKey& key : kSlewKeys) controlManager_->bind(key.tag, key.handler);
    controlManager_->bind(makeTag("cock"), onCockpitView);
    controlManager_->setActive(this);
}

void CSlewObject::detach() {
    CModelObject* object = target_;
    // Cleared first, so a move reported during the release no longer reaches the object.
    target_ = nullptr;
    if (controlManager_) {
        controlManager_->setActive(nullptr);
        controlManager_->unbindAll();
    }
    if (!object) return;
    object->slewStop();
    object->setHolder(nullptr);
    object->syncAfterMove();
    // Each global is handed over only if it still points here; another choice made meanwhile
    // stays.
    if (gCurrentObject == this) gCurrentObject = object;
    if (gCameraObject == this) gCameraObject = object;
    object->setControlsActive(1);
}

void CSlewObject::angularPositionChanged() {
    if (!target_) return;
    target_->setPosition(position_);
    target_->setAngularPosition(angularPosition_);
    target_->syncAfterMove();
}
