#include "app/soundseams.h"

#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"

namespace {

bool soundObjectPosition(CWorldObject* object, SPosition& out) {
    object->getPosition(out);
    return true;
}

// Only model objects carry cameras; any other object is never viewed from outside.
bool soundObjectViewedFromOutside(CWorldObject* object) {
    auto* model = dynamic_cast<CModelObject*>(object);
    return model && model->isCameraOutside();
}

}  // namespace

void installFlightSoundSeams() {
    SFlightSoundServices services;
    services.objectPosition = soundObjectPosition;
    services.currentObject = [] { return gCurrentObject; };
    services.viewedFromOutside = soundObjectViewedFromOutside;
    services.simulationRunning = [] { return situation && situation->isRunning(); };
    setFlightSoundServices(services);
}
