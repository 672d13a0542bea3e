// The cowl flap actuator of one engine: a switch that drives the flaps between closed (0) and
// open (1) at a fixed rate while powered, and hands the position to the engine's cooling.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

class CCowlFlap : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;

    CCowlFlap();
    CCowlFlap(const CCowlFlap& other) : CCowlFlap() { *this = other; }
    CCowlFlap& operator=(const CCowlFlap& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CCowlFlap* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void setDirection(std::int32_t direction) { moveDirection_ = direction; }
    virtual float getCowlPosition() const { return indication_; }
    virtual void setCowlPosition(double x);
    // Successive toggles alternate opening and closing, the first one opening.
    virtual void toggleDirection();

    std::int32_t moveDirection() const { return moveDirection_; }

private:
    std::int32_t moveDirection_ = 0;
    std::int32_t lastDirection_ = -1;
};
