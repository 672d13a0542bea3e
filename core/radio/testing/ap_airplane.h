// Test support for the autopilot laws: an airplane whose motion the test sets directly and
// controls whose deflection and travel the test chooses.
#pragma once

#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/controller.h"
#include "support/tag.h"

class CApTestControl : public CController {
public:
    CApTestControl(double deflection, double scale) : CController(makeTag("tctl")), angle(deflection), travel(scale) {}
    double getAngle() override { return angle; }
    double getScale() override { return travel; }
    double angle;
    double travel;
};

// Wheels that only answer how well they grip when steered.
class CApTestWheels : public CVehiclePart {
public:
    explicit CApTestWheels(double grip) : grip_(grip) {}
    double steeringGrip() const override { return grip_; }

private:
    double grip_;
};

class CApTestAirplane : public CAirplane {
public:
    CApTestAirplane() { subStep_ = 0.05; }

    bool isOnGround() const override { return onGround; }

    // Pitch (nose down positive), heading and bank, radians.
    void setAngles(double pitch, double heading, double bank) { angularPosition_ = SVector(pitch, heading, bank); }
    // Pitch, yaw and roll rates, rad/s.
    void setRates(double pitchRate, double yawRate, double rollRate) {
        angularVelocity_ = SVector(pitchRate, yawRate, rollRate);
    }
    // Lateral, vertical, forward, ft/s.
    void setBodyVelocity(const SVector& v) { velocityBody_ = v; }
    // East, up, north, ft/s.
    void setWorldVelocity(const SVector& v) { velocityWorld_ = v; }
    void setBodyAcceleration(const SVector& a) { accelerationBody_ = a; }
    void setWorldAcceleration(const SVector& a) { accelerationWorld_ = a; }
    void setStep(double seconds) { subStep_ = seconds; }
    void setAltitudes(double altitude, double ground) {
        position_.altitude = altitude;
        groundHeight_ = ground;
    }
    void setPlace(const SPosition& p) { position_ = p; }
    void setSpeeds(double stall, double approach, double cruise) {
        stallSpeed_ = stall;
        approachSpeed_ = approach;
        maxCruiseSpeed_ = cruise;
    }
    // Rolling forward at `speed` on wheels that turn it within `radius` feet.
    void rollOnWheels(double speed, double radius) {
        delete wheelManager_;
        wheelManager_ = new CApTestWheels(speed * speed / radius / kGravity);
        airVelocityBody_ = SVector(0.0, 0.0, speed);
        onGround = true;
        setPhysicsMode();
    }
    // The airplane does not own its controls.
    void setControl(int role, CController* control) { placeControl(role, control); }
    // Straight flight at a forward speed, level.
    void flyLevel(double forward) {
        setBodyVelocity(SVector(0.0, 0.0, forward));
        setWorldVelocity(SVector(0.0, 0.0, forward));
    }

    bool onGround = false;
};
