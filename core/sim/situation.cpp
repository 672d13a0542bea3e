#include "core/sim/situation.h"

#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/zylinstance.h"
#include "core/sim/objectcache.h"

CSituation* situation = nullptr;

CSituation::CSituation() {
    gZylInstance = new CZylInstance;
    gZylInstance->initialize();
    if (controlEventManager) {
        controlEventManager->createControls();
        controlEventManager->loadControls();
    }
}

CSituation::~CSituation() {
    delete gZylInstance;
    gZylInstance = nullptr;
    if (controlEventManager) controlEventManager->deleteControls();
    keyManager.save(nullptr);  // the stored name
}

void CSituation::processControls() {
    if (controlEventManager) controlEventManager->pollControls();
}

void CSituation::removeObject(CWorldObject* object, int) {
    if (!object) return;
    visibleObjects().remove(object);
}

bool CSituation::acceptsDetailLevel(std::int32_t) const { return true; }

void startSituation() {
    if (!situation) situation = new CSituation;
}

void stopSituation() {
    delete situation;
    situation = nullptr;
}
