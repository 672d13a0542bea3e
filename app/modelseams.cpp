/*
 * Connects the model and camera code to the running program by handing it objects and functions
 * that it calls back. installModelSeams sets the model world, the maker of the articulated editor
 * and a record of camera services; removeModelSeams takes the first two away again. Key bindings
 * for camera managers and for single cameras live in two maps, made when keys are first switched
 * on, kept while they are off and erased on a forget action. A pressed key travels from its
 * control manager through a static callback to the target object, which passes it to the camera or
 * its manager. The remaining services read the program's globals at each call.
 */
#include "app/modelseams.h"

#include <map>
#include <memory>
#include <vector>

#include "app/cameraseams.h"
#include "app/settings.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/models/aircraftmodel.h"
#include "core/models/camera.h"
#include "core/models/keyedparts.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/modelworld.h"
#include "core/sim/flightevents.h"
#include "core/sim/modelobject.h"
#include "core/sim/modelshadow.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "shape/shapetools.h"

// ---- the articulated model editor the object editor opens ----
#include "shape/editors/articmodeleditor.h"
#include "shape/articeditormaker.h"

namespace {

// Null both when nothing is viewed and when the viewed object is no model object; the functions
// below depend on that.
CModelObject* viewedObject() { return dynamic_cast<CModelObject*>(gCurrentObject); }

// True for the viewed object's own active manager. If the viewed object answers
// testGestalt(0x200), it is true for every manager asked about.
bool keepsDetail(const CModelManager* manager) {
    CModelObject* viewed = viewedObject();
    return viewed && (viewed->activeModelManager() == manager || viewed->testGestalt(0x200));
}

// The exterior is left out only for the model that the viewer sits in: its current camera must be
// active, look from inside and not use the 3D model. Any other model keeps its exterior.
bool suppressesExterior(const CModelManager* manager) {
    CModelObject* viewed = viewedObject();
    if (!viewed || viewed->activeModelManager() != manager) return false;
    CCamera* camera = viewed->currentCamera();
    return camera && camera->isActive() && camera->isInteriorView() && !camera->uses3DModel();
}

// The camera managers' own key bindings, one control manager each while it lives.
std::map<CCameraManager*, std::unique_ptr<CControlManager>>& managerBindings() {
    // Made at the first call, so it does not depend on the order in which the program's globals
    // are built.
    static std::map<CCameraManager*, std::unique_ptr<CControlManager>> bindings;
    return bindings;
}

// bind is given just a key and a function, so the row of kCameraKeys is built into the function:
// one instance for each row.
template <int N>
int onCameraKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    auto* manager = dynamic_cast<CCameraManager*>(target);
    if (!manager) return 1;
    const auto found = managerBindings().find(manager);
    // The key is released before the manager acts, and the entry is not touched afterwards. Should
    // the manager's handler lead back into managerKeys and erase the entry, nothing here would
    // still use it.
    if (found != managerBindings().end()) found->second->releaseKey(CCameraManager::kCameraKeys[N][0]);
    manager->onCameraKey(CCameraManager::kCameraKeys[N][1]);
    return 1;
}

// Entry n must handle row n of kCameraKeys; the loop in managerKeys pairs them by index and counts
// to the same six.
constexpr ControlCallback kCameraKeyHandlers[6] = {onCameraKey<0>, onCameraKey<1>, onCameraKey<2>,
                                                   onCameraKey<3>, onCameraKey<4>, onCameraKey<5>};

// Switching on makes the bindings once and reuses them later. Any other action switches them off,
// and kKeysForget also destroys them; for a manager without an entry these do nothing.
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

// A camera's bindings: the keys its family and plug-ins bound, made afresh each time the camera
// becomes active, and the handler target that leads back to the camera.
class CameraKeys : public CEventHandler {
public:
    // The control manager is pointed at this very object, so it must not move in memory. The map
    // therefore holds it through a pointer.
    explicit CameraKeys(CCamera* camera) : camera(camera) { controls.setTarget(this); }
    ~CameraKeys() override { controls.setActive(nullptr); }

    // What a pressed key needs to reach the camera. userData matters for plug-in keys and is 0 for
    // the family's own.
    struct Slot {
        std::uint32_t id;
        bool plugin;
        bool acknowledge;
        std::intptr_t userData;
    };
    // The bound values are positions in slots, so the old bindings are switched off and removed
    // before the list is cleared. Switching on again is left to the caller.
    void rebuild() {
        controls.setActive(nullptr);
        controls.unbindAll();
        slots.clear();
        for (const CCamera::SKeyBinding& binding : camera->keyBindings()) {
            // A family command whose key no key set has stays unbound.
            if (!keyManager || !keyManager->findKey(binding.tag)) continue;
            slots.push_back({binding.tag, false, binding.acknowledge, 0});
            // The size after adding is passed on, so the numbers start at 1: the first binding
            // gets 1 and uses slots[0].
            controls.bindSdkKey(binding.tag, onKey, static_cast<std::intptr_t>(slots.size()));
        }
        if (keyManager)
            for (const CCamera::SPluginKey& key : camera->pluginKeys()) {
                slots.push_back({key.id, true, false, key.userData});
                controls.bindSdkKey(key.id, onKey, static_cast<std::intptr_t>(slots.size()));
            }
    }

    static int onKey(CEventHandler* target, SCallbackItem*, std::intptr_t value) {
        auto* keys = dynamic_cast<CameraKeys*>(target);
        // Refuses a target of another type and a number outside 1 to the slot count, so 0 never
        // becomes an index.
        if (!keys || value < 1 || static_cast<std::size_t>(value) > keys->slots.size()) return 1;
        // A copy, not a reference: the camera's handler may change the view and so cause a
        // rebuild, which clears the list.
        const Slot slot = keys->slots[static_cast<std::size_t>(value - 1)];
        if (slot.plugin) {
            keys->camera->onPluginKey(slot.id, slot.userData);
            return 1;
        }
        // Done before the camera hears of the key, and only for bindings that ask for it; plug-in
        // keys have returned above.
        if (slot.acknowledge) keys->controls.releaseKey(slot.id);
        keys->camera->onKey(slot.id);
        return 1;
    }

    // Not owned. The entry has to be erased with kKeysForget before the camera is destroyed, or
    // this pointer and the map's key would dangle.
    CCamera* camera;
    CControlManager controls{0};
    std::vector<Slot> slots;
};

std::map<CCamera*, std::unique_ptr<CameraKeys>>& cameraBindings() {
    static std::map<CCamera*, std::unique_ptr<CameraKeys>> bindings;
    return bindings;
}

// Unlike managerKeys, this rebuilds at each switching on, because the keys bound to a camera may
// have changed since. The camera is what is made active, while the callbacks go to the CameraKeys
// object.
void cameraKeys(CCamera* camera, int action) {
    auto& bindings = cameraBindings();
    auto found = bindings.find(camera);
    if (action == CCameraManager::kKeysOn) {
        if (found == bindings.end()) found = bindings.emplace(camera, std::make_unique<CameraKeys>(camera)).first;
        found->second->rebuild();
        found->second->controls.setActive(camera);
        return;
    }
    if (found == bindings.end()) return;
    found->second->controls.setActive(nullptr);
    if (action == CCameraManager::kKeysForget) bindings.erase(found);
}

// The situation's listener: at the eye, turned as the view; it moves with its target only when
// the target is simulated and the camera does not hold the listener still.
void updateListener(CCamera* camera, const SPosition& eye, const SPolar& orientation, const SVector&,
                    CWorldObject* target) {
    if (!situation) return;
    SVector velocity;
    if (auto* simulated = dynamic_cast<CSimulatedObject*>(target); simulated && !camera->isListenerStationary())
        velocity = simulated->velocityWorld();
    situation->updateListener(eye, orientation, velocity, target);
}

// The models ask the content tools and the designer's boxes, and draw their planar shadow as
// the situation's shadows do.
class CProgramModelWorld final : public CModelWorld {
public:
    IModelTools* tools() override { return &shapeTools_; }
    void warnSimpleModel(const char* text) override { showDesignerWarning(text); }
    void showMeshStatus(const char* text) override { showDesignerStatus(text); }
    void drawPlanarShadow(CModel* model, const SVector& normal, const SVector& point) override {
        ::drawPlanarShadow(model, normal, point);
    }
    // The leading :: picks the free function above; without it the method would call itself
    // without end.
    bool keepsDetail(const CModelManager* manager) override { return ::keepsDetail(manager); }
    bool suppressesExterior(const CModelManager* manager) override { return ::suppressesExterior(manager); }

private:
    CShapeModelTools shapeTools_;
};

// The model code keeps only a pointer to this object, so it is a global that outlasts every use
// between install and remove.
CProgramModelWorld modelWorldOfProgram;

// ---- the articulated model editor the object editor opens ----
class CProgramArticEditorMaker final : public CArticEditorMaker {
public:
    // Returns a new editor by plain pointer, which leaves its destruction to the caller.
    CCad* makeArticEditor() override { return new CArticModelEditor; }
};

CProgramArticEditorMaker articEditorMakerOfProgram;

}  // namespace

// Clears the pointers in the reverse order of their installation.
void removeModelSeams() {
    setArticEditorMaker(nullptr);
    setModelWorld(nullptr);
}

void installModelSeams() {
    setModelWorld(&modelWorldOfProgram);
    setArticEditorMaker(&articEditorMakerOfProgram);

    SCameraServices cameras;
    // The event manager is looked up and tested at each call, so installing does not require that
    // it exists yet. The globe below is treated the same way.
    cameras.keyHeld = [](std::uint32_t tag) { return controlEventManager && controlEventManager->isCommandDown(tag); };
    cameras.isCameraObject = [](const CWorldObject* object) { return object && object == gCameraObject; };
    cameras.managerKeys = managerKeys;
    cameras.bindKeys = cameraKeys;
    cameras.updateListener = updateListener;
    cameras.setViewer = [](const SPosition& eye) {
        if (globe) globe->setViewPosition(eye);
    };
    cameras.announce = [](const char* text, std::int32_t flags) { postFlightEvent(text, flags, nullptr, 0, 5); };
    cameras.cameraChanged = [] {
        if (auto* viewed = dynamic_cast<CModelObject*>(gCameraObject)) viewed->announceView();
    };
    cameras.currentObjectNeedsView = [] { return gCurrentObject && gCurrentObject->testGestalt(0x80) != 0; };
    // The filled record is stored before the camera world is set, so the cameras find their
    // services from the first call.
    programCameraRecords().cameras = cameras;
    setCameraWorld(&programCameraWorld());
}
