#include "ui/windows/quickflight.h"

#include "core/sim/situation.h"

void startQuickFlight() {
    if (!situation || situation->isLoaded()) return;
    situation->resetWorld(true);
    situation->loadSituationFile("default", nullptr);
}
