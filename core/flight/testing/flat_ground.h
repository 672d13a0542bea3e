// Test support: a level vehicle over flat ground at 0 ft for the wheels. Body and world axes
// agree and the CG sits at `altitude`.
#pragma once

#include <limits>

#include "core/flight/wheel.h"

class FlatGround : public CWheelVehicle {
public:
    SPosition pointPosition(const SVector& arm) override {
        SPosition p;
        p.altitude = altitude + arm.y;
        return p;
    }
    SVector toWorld(const SVector& body) override { return body; }
    SVector toBody(const SVector& world) override { return world; }
    void groundAt(const SPosition&, double& height, SVector& normal) override {
        height = 0.0;
        normal = SVector(0.0, 1.0, 0.0);
    }
    bool isAnimated() override { return false; }
    double heightAboveGround() override { return altitude; }
    int subStepCount() override { return subSteps; }
    SVector inertialBodyVelocity() override { return velocity; }
    double airDensity() override { return 0.002377; }
    // A raise of `largestRaise` or more is ignored (fuzzed data asks for anything).
    void raise(double feet) override {
        if (feet < largestRaise) altitude += feet;
    }

    double altitude = 0.0;
    SVector velocity;
    int subSteps = 4;
    double largestRaise = std::numeric_limits<double>::infinity();
};
