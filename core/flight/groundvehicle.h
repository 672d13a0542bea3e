// Vehicles that are driven, not flown: a steering and a throttle value, set by keys or a
// joystick, become a target speed and a path curvature. The wheeled vehicle (`gvew`) turns
// them into forces on a two-axle model and keeps itself on the terrain.
#pragma once

#include <cstdint>

#include "core/sim/vehicle.h"

class CGroundVehicle : public CVehicle {
public:
    explicit CGroundVehicle(const char* type = "gvew") : CVehicle(type) {}
    CGroundVehicle(const CGroundVehicle&) = delete;
    CGroundVehicle& operator=(const CGroundVehicle& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void Prepare() override;
    void bindKeys() override;
    void releaseKeys() override;
    void readControls() override;

    virtual void steerLeft();
    virtual void steerRight();
    virtual void throttleUp();
    virtual void throttleDown();
    virtual void centerSteering() { steering = 0.0f; }
    virtual void centerControls() {
        steering = 0.0f;
        throttle = 0.0f;
    }

    float steering = 0.0f;  // -1 full left .. 1 full right
    float throttle = 0.0f;  // 0 .. 1
    float steeringStep = 0.0f;
    float throttleStep = 0.0f;
};

// The key repeats of every ground vehicle step through one accumulator each (1/65,536 s).
extern std::int32_t groundSteeringAccumulator;
extern std::int32_t groundThrottleAccumulator;

class CWheeledVehicle : public CGroundVehicle {
public:
    CWheeledVehicle() : CGroundVehicle("gvew") {}
    CWheeledVehicle(const CWheeledVehicle&) = delete;
    CWheeledVehicle& operator=(const CWheeledVehicle& other);

    int handleTag(const char* tagText, CStream& stream) override;
    CWorldObject* clone() override;
    void followGround() override;
    void computeForces() override;

    float maxSpeed = 0.0f;          // mph at full throttle
    float maxSteeringAngle = 0.0f;  // degrees at full steering
    float frontAxle = 0.0f;         // z, ft
    float rearAxle = 0.0f;
    float heightAboveGround = 0.0f;
    float lateralDamping = -100.0f;  // lb per ft/s of sideways air velocity
    float maxLateralG = 0.0f;        // 0 or less: no limit
    float steeringLag = 0.0f;        // 1/s
    float speedLag = 0.0f;           // 1/s
    float speed = 0.0f;              // lagged, ft/s
    float steeringAngle = 0.0f;      // lagged, degrees

private:
    void holdOnTerrain();
};
