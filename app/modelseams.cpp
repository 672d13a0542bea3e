#include "app/modelseams.h"

#include "core/input/controls.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/worldobject.h"

namespace {

CModelObject* viewedObject() { return dynamic_cast<CModelObject*>(gCurrentObject); }

bool keepsDetail(const CModelManager* manager) {
    CModelObject* viewed = viewedObject();
    return viewed && (viewed->activeModelManager() == manager || viewed->testGestalt(0x200));
}

bool suppressesExterior(const CModelManager* manager) {
    CModelObject* viewed = viewedObject();
    if (!viewed || viewed->activeModelManager() != manager) return false;
    CCamera* camera = viewed->currentCamera();
    return camera && camera->isActive() && camera->isInteriorView() && !camera->uses3DModel();
}

}  // namespace

void installModelSeams() {
    SModelManagerServices models;
    models.keepsDetail = keepsDetail;
    models.suppressesExterior = suppressesExterior;
    setModelManagerServices(models);

    SCameraServices cameras;
    cameras.keyHeld = [](std::uint32_t tag) { return controlEventManager && controlEventManager->isCommandDown(tag); };
    cameras.isCameraObject = [](const CWorldObject* object) { return object && object == gCameraObject; };
    cameras.currentObjectNeedsView = [] { return gCurrentObject && gCurrentObject->testGestalt(0x80) != 0; };
    setCameraServices(cameras);
}
