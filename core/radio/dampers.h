// Single-channel autopilot modules: the pitch and yaw dampers, the coordinated rudder, the
// three automatic trims that trim out a held control deflection, and the pitch trim that runs
// inside every pitch hold.
#pragma once

#include <cstdint>

#include "core/radio/airplaneap.h"

// Elevator trim (256), commanded by its pitch hold with the pitch error.
class CAPitchTrim : public CAirplaneAp {
public:
    CAPitchTrim();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    // Switches the trimming off; the trim's engaged flag plays no part inside a pitch hold.
    void release() override { trimEnabled = 0; }
    void assign(const CAirplaneAp& other) override;
    virtual void enableTrim() { trimEnabled = 1; }

    std::int32_t trimEnabled = 0;
};

// Elevator (4): opposes the pitch rate.
class CAPitchDamper : public CAirplaneAp {
public:
    CAPitchDamper();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// Rudder (1): drives the yaw rate toward that of a coordinated turn at the commanded bank.
class CAYawDamper : public CAirplaneAp {
public:
    CAYawDamper();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// Rudder (1): cancels side acceleration.
class CACoordinatedRudder : public CAirplaneAp {
public:
    CACoordinatedRudder();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// The trims move at a rate given by their surface's deflection, at most rateLimit.
class CAElevatorTrim : public CAirplaneAp {
public:
    CAElevatorTrim();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

class CAAileronTrim : public CAirplaneAp {
public:
    CAAileronTrim();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

class CARudderTrim : public CAirplaneAp {
public:
    CARudderTrim();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};
