// Test support: a vehicle standing in for the real one, and an engine loaded from the
// sample files through the class registry.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/object/instance.h"
#include "core/object/registry.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/propenv.h"
#include "core/weather/air.h"

class FakeEngineVehicle : public CEngineVehicle {
public:
    const CAir* getAir() const override { return &air; }
    CModelManager* getModelManager() const override { return modelManager; }
    bool isAnimated() const override { return animated; }
    double getStepTime() const override { return stepTime; }
    double getAltitude() const override { return air.getAltitude(); }
    double getSpeed() const override { return velocity.length(); }
    double getForwardSpeed() const override { return velocity.z; }
    SVector getPointVelocity(const SVector&) const override { return velocity; }
    double getNormalLoadFactor() const override { return loadFactor; }
    int getGroundContact() const override { return groundContact; }
    double getHeightAboveGround() const override { return heightAboveGround; }

    CAir air;
    CModelManager* modelManager = nullptr;
    bool animated = false;
    double stepTime = 0.0;
    SVector velocity;  // body axes, ft/s
    double loadFactor = 1.0;
    int groundContact = 0;
    double heightAboveGround = 0.0;
};

// Copies the sample engine and propeller into world\ of the current folder.
inline void copySampleEngineFiles() {
    std::filesystem::create_directories("world");
    for (const char* name : {"zylhawk.ngn", "zylhawk.prp"})
        std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/" + name, std::string("world/") + name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// An engP made through a registry holding the engine family's piston row.
inline std::unique_ptr<CPlaneEngine> makePistonEngineThroughRegistry() {
    CInstance registry;
    registry.registerClass(category::engn, makeTag("engP"), &newObject<CPlaneEngine>, 0);
    return std::unique_ptr<CPlaneEngine>(dynamic_cast<CPlaneEngine*>(registry.create(category::engn, makeTag("engP"))));
}
