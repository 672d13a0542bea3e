/*
 * Answers the cameras' questions about the simulation: how a target moves, which airport is
 * nearest, where the tower objects stand. One static world object hands out its three service
 * records by address, and the install function fills the exterior one in place before making that
 * world current. The functions look at `situation` and `gDBCache` on each call and accept null, so
 * installing may come before either exists.
 */
#include "app/cameraseams.h"

#include <vector>

#include "core/models/cameraworld.h"
#include "core/models/exteriorcamera.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/objectcache.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"

namespace {

// What gets filled depends on the target's class: for a plain world object the heading, rotation,
// velocity, acceleration and chase spring stay as the caller had them.
bool describe(CWorldObject* target, SCameraTarget& out) {
    target->getPosition(out.position);
    out.radius = target->getRadius();
    out.gestalt = target->testGestalt(0xFFFFFFFFu);
    if (const auto* model = dynamic_cast<const CModelObject*>(target)) {
        double pitch = 0.0, bank = 0.0;
        model->getAngularPositionParts(pitch, out.heading, bank);
        out.rotation = model->orientation();
    }
    if (const auto* simulated = dynamic_cast<const CSimulatedObject*>(target)) {
        out.velocity = simulated->velocityWorld();
        out.acceleration = simulated->accelerationWorld();
        // A pointer to the vehicle's own spring, so it is good only as long as the vehicle lives.
        out.chase = simulated->chaseCamera();
    }
    out.frameSeconds = situation ? situation->getFrameSeconds() : 0.0;
    return true;
}

// `reference` is written only when an airport is found; test the result before using it.
CAirport* nearestAirport(const SPosition& near, SPosition& reference) {
    if (!gDBCache) return nullptr;
    double distance = 0.0;
    CAirport* airport = gDBCache->findNearestAirport(near, &distance, 0);
    if (airport) airport->getPosition(reference);
    return airport;
}

// Appends to `out` without clearing it; with no situation the list stays as it was.
void towerObjects(std::vector<STowerObject>& out) {
    if (!situation || !situation->allObjects) return;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        if (!object->testGestalt(gestalt::tower)) continue;
        STowerObject tower;
        object->getPosition(tower.position);
        tower.radius = object->getRadius();
        out.push_back(tower);
    }
}

class CProgramCameraWorld final : public CCameraWorld {
public:
    const SCameraServices* cameras() override { return &records.cameras; }
    const SExteriorCameraServices* exteriorCameras() override { return &records.exterior; }
    const SCockpitCameraServices* cockpitCameras() override { return &records.cockpit; }
    SProgramCameraRecords records;
};

CProgramCameraWorld cameraWorldOfProgram;

}  // namespace

SProgramCameraRecords& programCameraRecords() { return cameraWorldOfProgram.records; }

CCameraWorld& programCameraWorld() { return cameraWorldOfProgram; }

void installExteriorCameraSeams() {
    SExteriorCameraServices services;
    services.describe = describe;
    services.simulationRunning = [] { return situation && situation->isRunning(); };
    services.nearestAirport = nearestAirport;
    services.insideAirport = [](CAirport* airport, const SPosition& position) { return airport->contains(position); };
    services.releaseAirport = [](CAirport* airport) { airport->release(); };
    services.towerObjects = towerObjects;
    programCameraRecords().exterior = services;
    setCameraWorld(&programCameraWorld());
}
