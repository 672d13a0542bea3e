// Test support for the autopilot laws: a manager on a test airplane, with the modules a test
// adds to it.
#pragma once

#include "core/radio/airplaneap.h"
#include "core/radio/testing/ap_airplane.h"

template <class Plane = CApTestAirplane>
struct ApTestRig {
    ApTestRig() { manager.setOwner(&plane); }
    // A new module of the class, taken by the manager.
    template <class T>
    T* add() {
        auto* module = new T;
        manager.addModule(module);
        return module;
    }
    Plane plane;
    CAirplaneApManager manager;
};
