// Autopilot modules that hold a speed, a Mach number or an angle of attack: with the throttle
// and the wheel brakes, or with pitch. The flap hold only claims the flap channel.
#pragma once

#include <cstdint>

#include "core/radio/airplaneap.h"
#include "core/radio/attitudeholds.h"

// 'abrk' (8, 32): regulates the forward acceleration with the brakes; `target` in ft/s².
class CABrakeHold : public CAirplaneAp {
public:
    CABrakeHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void assign(const CAirplaneAp& other) override;
    // 1: brake to a stop whatever the acceleration.
    virtual void setStopMode(std::int32_t mode) { stopMode = mode; }
    virtual void clearIntegrator() { integrator = 0.0; }

    std::int32_t stopMode = 0;
};

// 'aspd' (8, 32): holds an indicated airspeed (ft/s) with the throttle, braking when too fast.
class CASpeedHold : public CAirplaneAp {
public:
    CASpeedHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    void assign(const CAirplaneAp& other) override;

    CABrakeHold brake;
};

// 'aaoa' (8): holds an angle of attack (radians) with the throttle.
class CAAOAHold : public CAirplaneAp {
public:
    CAAOAHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
};

// 'aflp' (16): claims the flap channel; no law.
class CAFlapHold : public CAirplaneAp {
public:
    CAFlapHold();
    CAirplaneAp* clone() const override;
    void drawDebugText(int x, int* y) override;
};

// 'pspd' (4, 256): holds an indicated airspeed (ft/s) with pitch; the pitch command is the
// integral of the speed error.
class CAPitchSpeedHold : public CAirplaneAp {
public:
    CAPitchSpeedHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return pitch.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAPitchHold pitch;
};

// 'mach' (4, 256): holds a Mach number through its pitch-speed hold.
class CAMachHold : public CAirplaneAp {
public:
    CAMachHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return pitchSpeed.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAPitchSpeedHold pitchSpeed;
};

// 'paoa' (4, 8, 256): holds an angle of attack (radians) with pitch and sets the throttle.
class CAPitchAOAHold : public CAirplaneAp {
public:
    CAPitchAOAHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return pitch.pitchCommand(); }
    void assign(const CAirplaneAp& other) override;

    CAPitchHold pitch;
};
