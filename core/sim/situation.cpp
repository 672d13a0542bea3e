#include "core/sim/situation.h"

#include "app/controls.h"
#include "app/keys.h"
#include "core/object/zylinstance.h"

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
    keyManager.save(nullptr);  // the stored name
    if (controlEventManager) controlEventManager->deleteControls();
    delete gZylInstance;
    gZylInstance = nullptr;
}

void CSituation::processControls() {
    if (controlEventManager) controlEventManager->pollControls();
}

void startSituation() {
    if (!situation) situation = new CSituation;
}

void stopSituation() {
    delete situation;
    situation = nullptr;
}
