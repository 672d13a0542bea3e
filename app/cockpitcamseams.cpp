/*
 * Fills a table of callbacks through which the cockpit camera reads the running program, then
 * makes the program's camera world the current one. The callbacks capture nothing and look at
 * their arguments or the globals anew on each call, so a new viewed object or arrow setting counts
 * without another install. The table is stored only once it is filled.
 */
#include "app/cockpitcamseams.h"

#include "app/cameraseams.h"
#include "app/settings.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitwindow.h"
#include "core/input/keys.h"
#include "core/models/interiorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/sim.h"
#include "core/sim/worldobject.h"

namespace {

bool placement(CWorldObject* target, const SVector& offset, SPosition& at, double& pitch, double& bank,
               double& heading) {
    auto* object = dynamic_cast<CModelObject*>(target);
    if (!object) return false;
    at = addVector(object->position(), object->rotateByOrientation(offset));
    // The parts come as pitch, heading, bank, while this function's parameters run pitch, bank,
    // heading; all are doubles, so a swap would still compile.
    object->getAngularPositionParts(pitch, heading, bank);
    return true;
}

bool isViewCamera(const CCamera* camera) {
    auto* viewed = dynamic_cast<CModelObject*>(gCameraObject);
    // Without the test on camera, null would match an object that has no current camera.
    return viewed && camera && viewed->currentCamera() == camera;
}

std::uint32_t boundKeyCode(std::uint32_t tag) {
    const CZylKey* key = keyManager ? keyManager->findKey(tag) : nullptr;
    return key ? key->code() : 0;
}

}  // namespace

void installCockpitCameraSeams() {
    SCockpitCameraServices services;
    services.placement = placement;
    // The situation has one view mode so far: the normal one.
    services.mainViewNormal = [] { return situation != nullptr; };
    services.isCurrentObject = [](const CWorldObject* object) { return object && object == gCurrentObject; };
    services.isViewCamera = isViewCamera;
    services.boundKeyCode = boundKeyCode;
    services.heldModifiers = [] { return heldModifiers(); };
    services.drawArrows = [] { return drawCockpitArrows != 0; };
    programCameraRecords().cockpit = services;
    setCameraWorld(&programCameraWorld());
}
