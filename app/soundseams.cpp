#include "app/soundseams.h"

#include "core/models/camera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "support/tag.h"

namespace {

class CProgramFlightSoundWorld final : public CFlightSoundWorld {
public:
    bool objectPosition(CWorldObject* object, SPosition& out) override {
        object->getPosition(out);
        return true;
    }
    CWorldObject* currentObject() override { return gCurrentObject; }
    // Only model objects carry cameras; any other object is never viewed from outside. The
    // cockpit camera is the one view from inside: a virtual cockpit is an outside view too.
    bool viewedFromOutside(CWorldObject* object) override {
        auto* model = dynamic_cast<CModelObject*>(object);
        CCameraManager* cameras = model ? model->getCameraManager() : nullptr;
        return cameras && cameras->currentCamera() && cameras->currentCameraTag() != makeTag("cock");
    }
    bool simulationRunning() override { return situation && situation->isRunning(); }
    // The marker beacons' tones and the other named effects reach the vehicle's sound set.
    void playVehicleEffect(const void* vehicle, const char* name, int flag) override {
        playVehicleEffectNamed(vehicle, name, flag);
    }
    void stopVehicleEffect(const void* vehicle, const char* name) override { stopVehicleEffectNamed(vehicle, name); }
};

CProgramFlightSoundWorld flightSoundWorldOfProgram;
CFlightSoundWorld* previousFlightSoundWorld = nullptr;

}  // namespace

CFlightSoundWorld& programFlightSoundWorld() { return flightSoundWorldOfProgram; }

void installFlightSoundSeams() { previousFlightSoundWorld = setFlightSoundWorld(&flightSoundWorldOfProgram); }

void removeFlightSoundSeams() {
    setFlightSoundWorld(previousFlightSoundWorld);
    previousFlightSoundWorld = nullptr;
}
