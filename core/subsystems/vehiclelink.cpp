/*
 * Keeps the installed vehicle link, falling back on a default one while none is set.
 */
#include "core/subsystems/vehiclelink.h"

#include "core/base/framestep.h"

namespace {

CVehicleLink defaultLink;
CVehicleLink* installed = nullptr;

}  // namespace

// A frameStep of 65536 is one second, so 32768 gives 0.5.
double CVehicleLink::timeStep(CSimulatedObject*) { return static_cast<double>(frameStep) / 65536.0; }

CVehicleLink& vehicleLink() { return installed ? *installed : defaultLink; }

CVehicleLink* setVehicleLink(CVehicleLink* link) {
    CVehicleLink* previous = installed;
    installed = link;
    return previous;
}
