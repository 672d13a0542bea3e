#include "app/modelseams.h"

#include <map>
#include <memory>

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

// The camera managers' own key bindings, one control manager each while it lives.
std::map<CCameraManager*, std::unique_ptr<CControlManager>>& managerBindings() {
    static std::map<CCameraManager*, std::unique_ptr<CControlManager>> bindings;
    return bindings;
}

template <int N>
int onCameraKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    auto* manager = dynamic_cast<CCameraManager*>(target);
    if (!manager) return 1;
    const auto found = managerBindings().find(manager);
    if (found != managerBindings().end()) found->second->releaseKey(CCameraManager::kCameraKeys[N][0]);
    manager->onCameraKey(CCameraManager::kCameraKeys[N][1]);
    return 1;
}

constexpr ControlCallback kCameraKeyHandlers[6] = {onCameraKey<0>, onCameraKey<1>, onCameraKey<2>,
                                                   onCameraKey<3>, onCameraKey<4>, onCameraKey<5>};

void managerKeys(CCameraManager* manager, int action) {
    auto& bindings = managerBindings();
    auto found = bindings.find(manager);
    if (action == CCameraManager::kKeysOn) {
        if (found == bindings.end()) {
            auto controls = std::make_unique<CControlManager>(0);
            controls->setTarget(manager);
            for (int n = 0; n < 6; ++n) controls->bind(CCameraManager::kCameraKeys[n][0], kCameraKeyHandlers[n]);
            found = bindings.emplace(manager, std::move(controls)).first;
        }
        found->second->setActive(manager);
        return;
    }
    if (found == bindings.end()) return;
    found->second->setActive(nullptr);
    if (action == CCameraManager::kKeysForget) bindings.erase(found);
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
    cameras.managerKeys = managerKeys;
    cameras.currentObjectNeedsView = [] { return gCurrentObject && gCurrentObject->testGestalt(0x80) != 0; };
    setCameraServices(cameras);
}
