// The turn coordinator and the magnetic compass: instruments that read the vehicle's motion
// directly, with no ports, gyro supply or power.
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/subsystems/dependent.h"

class CVehicle;

// Spelled as the class has always been named. The indication is the ball's deflection; the
// turn needle is in standard-rate units (1 is 3 degrees per second).
class CTurnCoordinater : public CDependent {
public:
    static const SClassInfo classRecord;

    CTurnCoordinater();
    CTurnCoordinater(const CTurnCoordinater& other) : CTurnCoordinater() { *this = other; }
    CTurnCoordinater& operator=(const CTurnCoordinater& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CTurnCoordinater* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float turnRate() const { return turnRate_; }
    float ballGain() const { return ballGain_; }
    const SVector& ballLocation() const { return ballLocation_; }

private:
    float turnRate_ = 0.0f;
    float turnLag_ = 0.0f;
    float ballGain_ = 1.0f;
    float ballLimit_ = 1.0f;
    SVector ballLocation_;
};

// The card shows the magnetic heading with the acceleration and turning errors of a real
// compass, which grow with latitude. It is stepped in every integration sub-step.
class CMagneticCompass : public CDependent {
public:
    static const SClassInfo classRecord;

    CMagneticCompass();
    CMagneticCompass(const CMagneticCompass& other) : CMagneticCompass() { *this = other; }
    CMagneticCompass& operator=(const CMagneticCompass& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void subStep() override;
    CMagneticCompass* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void setOwner(CSimulatedObject* owner) override;

    // One step of the card over dt seconds.
    void advance(float dt);

    float rollFader() const { return rollFader_; }  // radians
    float accelFader() const { return accelFader_; }

private:
    float rollFader_;
    float accelFader_ = 10.0f;  // ft/s^2
    float filteredAccel_ = 0.0f;
    float accelLag_ = 1.0f;
    // The owner seen as a vehicle (null when it is none), worked out once for the owner it was
    // worked out for: an object's kind does not change, and a new owner comes through setOwner.
    const CSimulatedObject* castOwner_ = nullptr;
    const CVehicle* ownerVehicle_ = nullptr;
};
