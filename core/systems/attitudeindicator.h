// The attitude indicator subsystems as the horizon gauges read them: the pitch and bank the
// instrument shows and its two health checks. The gyro's spin-up, run-down and suction model
// join these classes later; until then the shown attitude is what was last set.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

// The base of the version-one attitude indicators. It has a record but no tag or creator:
// only its subclasses are made.
class CAttitudeIndicatorBase : public CDependent {
public:
    static const SClassInfo classRecord;

    explicit CAttitudeIndicatorBase(std::uint32_t classTag);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAttitudeIndicatorBase* clone() const override;

    // Degrees. A new instrument is run down: both show 45.
    virtual float indicatedPitch() const { return indicatedPitch_; }
    virtual float indicatedBank() const { return indicatedRoll_; }
    // The suction that drives the gyro is above 2.0.
    virtual bool isSupplyGood() const { return suction_ > kLeastSuction; }
    // The instrument works: it is powered through its wiring.
    virtual bool isOperating() const { return isActive() != 0; }

    void setIndication(float pitch, float roll) {
        indicatedPitch_ = pitch;
        indicatedRoll_ = roll;
    }
    void setSuction(float suction) { suction_ = suction; }

    static constexpr float kLeastSuction = 2.0f;

protected:
    float indicatedPitch_ = 45.0f;
    float indicatedRoll_ = 45.0f;
    float suction_ = 0.0f;
};

// The pneumatic attitude indicator ('ATTI'): answers 'getd' and 'setd' of 'pich' and 'roll'
// (DATATAG) addressed to its unit id with the shown angles as floats.
class CAttitudeIndicator : public CDependent {
public:
    static const SClassInfo classRecord;

    CAttitudeIndicator();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAttitudeIndicator* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual float indicatedPitch() const { return indicatedPitch_; }
    virtual float indicatedBank() const { return indicatedRoll_; }
    // Some pump delivers more than 2.0.
    virtual bool isSupplyGood() const { return suction_ > CAttitudeIndicatorBase::kLeastSuction; }
    virtual bool isOperating() const { return isActive() != 0; }

    void setIndication(float pitch, float roll) {
        indicatedPitch_ = pitch;
        indicatedRoll_ = roll;
    }
    void setSuction(float suction) { suction_ = suction; }

private:
    float indicatedPitch_ = 45.0f;
    float indicatedRoll_ = 45.0f;
    float suction_ = 0.0f;
};
