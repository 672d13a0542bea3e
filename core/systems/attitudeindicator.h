// The vacuum-driven attitude indicators. While their gyro is driven they show the vehicle's pitch
// and bank; when suction is lost they follow ever more sluggishly, then tumble out to an offset
// of 45 degrees; when it returns they spin up and erect again. The version-one instrument
// ('atti') learns its suction from the suction gauge, the newer one ('ATTI') from its own pumps.
// The horizon gauges read the shown angles and the two health checks.
#pragma once

#include <cstdint>

#include "core/subsystems/pneumatic.h"

// The gyro's motion, shared by both generations.
struct SAttitudeGyro {
    float indicatedPitch = 45.0f;
    float indicatedRoll = 45.0f;
    // 0 running and erect, 1 run down, negative (to -1) while erecting or winding down.
    float rundown = 1.0f;
    float precessionAngle = 0.0f;  // degrees
    float precessionRate = 0.0f;   // degrees per second

    // One step of `step` seconds toward the owner's attitude. `lagRate` is the instrument's
    // timK, the rate at which it runs down and spins up.
    void advance(const CSimulatedObject* owner, bool driven, bool inRange, float lagRate, float step);
};

// The base of the version-one attitude indicators: a record without tag or creator.
class CAttitudeIndicatorBase : public CPneumaticSubsystem {
public:
    static const SClassInfo classRecord;

    explicit CAttitudeIndicatorBase(std::uint32_t classTag);
    CAttitudeIndicatorBase(const CAttitudeIndicatorBase& other) : CAttitudeIndicatorBase(other.classTag()) {
        *this = other;
    }
    CAttitudeIndicatorBase& operator=(const CAttitudeIndicatorBase& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAttitudeIndicatorBase* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;

    // Degrees. A new instrument is run down: both show 45.
    virtual float indicatedPitch() const { return gyro_.indicatedPitch; }
    virtual float indicatedBank() const { return gyro_.indicatedRoll; }
    // The gyro is driven.
    virtual bool isSupplyGood() const { return suctionAvailable() != 0; }
    // The instrument works: it is powered through its wiring.
    virtual bool isOperating() const { return isActive() != 0; }

    void setIndication(float pitch, float roll) {
        gyro_.indicatedPitch = pitch;
        gyro_.indicatedRoll = roll;
    }
    const SAttitudeGyro& gyro() const { return gyro_; }
    SAttitudeGyro& gyro() { return gyro_; }

protected:
    SAttitudeGyro gyro_;
};

// The version-one attitude indicator ('atti'): answers 'pich' and 'roll'.
class CAttitudeIndicatorV1 : public CAttitudeIndicatorBase {
public:
    static const SClassInfo classRecord;

    CAttitudeIndicatorV1() : CAttitudeIndicatorBase(makeTag("atti")) {}
    CAttitudeIndicatorV1(const CAttitudeIndicatorV1& other) : CAttitudeIndicatorV1() { *this = other; }
    CAttitudeIndicatorV1& operator=(const CAttitudeIndicatorV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAttitudeIndicatorV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

// The pneumatic attitude indicator ('ATTI'): answers 'getd' and 'setd' of 'pich', 'roll' and
// 'cage' (DATATAG) addressed to its unit id.
class CAttitudeIndicator : public CPneumaticSystem {
public:
    static const SClassInfo classRecord;

    CAttitudeIndicator();
    CAttitudeIndicator(const CAttitudeIndicator& other) : CAttitudeIndicator() { *this = other; }
    CAttitudeIndicator& operator=(const CAttitudeIndicator& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAttitudeIndicator* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual float indicatedPitch() const { return gyro_.indicatedPitch; }
    virtual float indicatedBank() const { return gyro_.indicatedRoll; }
    // Some pump delivers more than 2 (without pumps: the instrument is active).
    virtual bool isSupplyGood() const { return suctionAvailable() != 0; }
    virtual bool isOperating() const { return isActive() != 0; }

    void setIndication(float pitch, float roll) {
        gyro_.indicatedPitch = pitch;
        gyro_.indicatedRoll = roll;
    }
    const SAttitudeGyro& gyro() const { return gyro_; }
    SAttitudeGyro& gyro() { return gyro_; }

private:
    SAttitudeGyro gyro_;
    std::int32_t caged_ = 0;
};
