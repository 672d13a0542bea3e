// Test support: the object world's parts as a test hands them in. The first part handed in
// puts an object world of the tests in place, which asks the world it found for the parts not
// handed in; each call returns the part it replaces (null for none), for the test to hand back.
#pragma once

#include <cstdint>
#include <span>

#include "core/object/objectworld.h"
#include "core/object/registry.h"

using AlertFunction = void (*)(const char* text);
using PluginObjectFactory = CStreamableObject* (*)(std::uint32_t category, std::uint32_t classTag);

namespace objecttesting {

class CPartsWorld : public CObjectWorld {
public:
    void showAlert(const char* text) override {
        if (alert)
            alert(text);
        else if (found)
            found->showAlert(text);
        else
            CObjectWorld::showAlert(text);
    }
    CStreamableObject* createPluginObject(std::uint32_t category, std::uint32_t classTag) override {
        if (pluginObjects) return pluginObjects(category, classTag);
        return found ? found->createPluginObject(category, classTag) : nullptr;
    }
    std::span<const SRegistrationRow> builtInRegistrations() override {
        return registrationsHandedIn || !found ? rows : found->builtInRegistrations();
    }
    std::span<const InitKillFunction> builtInInitFunctions() override {
        return registrationsHandedIn || !found ? resets : found->builtInInitFunctions();
    }

    CObjectWorld* found = nullptr;
    AlertFunction alert = nullptr;
    PluginObjectFactory pluginObjects = nullptr;
    bool registrationsHandedIn = false;
    std::span<const SRegistrationRow> rows;
    std::span<const InitKillFunction> resets;
};

inline CPartsWorld& partsWorld() {
    static CPartsWorld world;
    if (&objectWorld() != &world) world.found = setObjectWorld(&world);
    return world;
}

}  // namespace objecttesting

inline AlertFunction useAlertFunction(AlertFunction alert) {
    objecttesting::CPartsWorld& world = objecttesting::partsWorld();
    const AlertFunction previous = world.alert;
    world.alert = alert;
    return previous;
}

inline PluginObjectFactory usePluginObjectFactory(PluginObjectFactory factory) {
    objecttesting::CPartsWorld& world = objecttesting::partsWorld();
    const PluginObjectFactory previous = world.pluginObjects;
    world.pluginObjects = factory;
    return previous;
}

// The registry's built-in rows and init functions, handed in whole.
inline void useBuiltInRegistrations(std::span<const SRegistrationRow> rows, std::span<const InitKillFunction> resets) {
    objecttesting::CPartsWorld& world = objecttesting::partsWorld();
    world.registrationsHandedIn = true;
    world.rows = rows;
    world.resets = resets;
}
