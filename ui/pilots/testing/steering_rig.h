// Test support for the steering goals: an airplane placed and pointed by the test, with a
// command set that records what the goals hold instead of flying, and a flight info on it.
#pragma once
#include <cmath>

#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/radio/airplanecontrol.h"
#include "core/sim/airport.h"
#include "ui/pilots/pilotgoal.h"

namespace steeringrig {

constexpr double kPi = 3.14159265358979323846;
inline double radians(double degrees) { return degrees * kPi / 180.0; }

// The last value of every hold, NaN while never held.
class CRecordingControl : public CAirplaneControl {
public:
    void holdSpeed(double v) override { speed = v; }
    void holdHeading(double v) override { heading = v; }
    void holdAltitude(double v) override {
        altitude = v;
        verticalRate = std::nan("");
    }
    void holdVerticalRate(double v) override {
        verticalRate = v;
        altitude = std::nan("");
    }
    void steerGround(double v) override { groundHeading = v; }
    void steerGroundSegment(const CSegment& segment) override {
        ++segmentEngagements;
        guidance[0] = segment.userValues[0];
        guidance[1] = segment.userValues[1];
        guidance[2] = segment.userValues[2];
    }
    void disengageAll() override { ++releases; }

    double speed = std::nan("");
    double heading = std::nan("");
    double altitude = std::nan("");
    double verticalRate = std::nan("");
    double groundHeading = std::nan("");
    double guidance[3] = {};
    int segmentEngagements = 0;
    int releases = 0;
};

// An airplane whose place, heading, track, size, ceiling and cruise speed the test sets.
class CRigPlane : public CAirplane {
public:
    CRigPlane() {
        airplaneControl_ = recorder = new CRecordingControl;
        recorder->setAirplane(this);
    }
    void getBoundingBox(SVector& low, SVector& high) override {
        low = SVector();
        high = SVector(size * 0.5, size * 0.25, size);
    }
    void place(const SPosition& at, double headingDegrees) {
        setPosition(at);
        SVector angles = getAngularPosition();
        angles.y = radians(headingDegrees);
        setAngularPosition(angles);
        moveToward(headingDegrees, 0.0);
    }
    // The velocity over the ground, toward the track in degrees true.
    void moveToward(double trackDegrees, double speed) {
        setVelocityWorld(SVector(std::sin(radians(trackDegrees)) * speed, 0.0, std::cos(radians(trackDegrees)) * speed));
    }
    void setTrueAirspeed(double fps) { airspeed_ = fps; }
    void setCeiling(float feet) { serviceCeiling_ = feet; }
    void setCruiseSpeed(double fps) { maxCruiseSpeed_ = fps; }

    CRecordingControl* recorder = nullptr;
    double size = 0.0;  // the largest side, feet
};

// An airport whose field elevation the test sets; the flight info references it.
inline CAirport* makeAirport(const SPosition& at, int elevation) {
    auto* airport = new CAirport;
    airport->setPosition(at);
    airport->elevation = elevation;
    return airport;
}

}  // namespace steeringrig
