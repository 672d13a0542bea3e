#include "app/soundseams.h"

#include "core/models/camera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "support/tag.h"

namespace {

bool soundObjectPosition(CWorldObject* object, SPosition& out) {
    object->getPosition(out);
    return true;
}

// Only model objects carry cameras; any other object is never viewed from outside. The
// cockpit camera is the one view from inside: a virtual cockpit is an outside view too.
bool soundObjectViewedFromOutside(CWorldObject* object) {
    auto* model = dynamic_cast<CModelObject*>(object);
    CCameraManager* cameras = model ? model->getCameraManager() : nullptr;
    return cameras && cameras->currentCamera() && cameras->currentCameraTag() != makeTag("cock");
}

}  // namespace

void installFlightSoundSeams() {
    SFlightSoundServices services;
    services.objectPosition = soundObjectPosition;
    services.currentObject = [] { return gCurrentObject; };
    services.viewedFromOutside = soundObjectViewedFromOutside;
    services.simulationRunning = [] { return situation && situation->isRunning(); };
    // The marker beacons' tones and the other named effects reach the vehicle's sound set.
    services.playVehicleEffect = playVehicleEffectNamed;
    services.stopVehicleEffect = stopVehicleEffectNamed;
    setFlightSoundServices(services);
}
