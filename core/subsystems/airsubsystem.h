// The air subsystem: answers the air-data questions of gauges and other subsystems from its
// own local air model, else from the vehicle's, else with standard values.
#pragma once

#include "core/subsystems/dependent.h"

class CAir;

class CAirSubsystem : public CDependent {
public:
    static constexpr float kDefaultInterval = 66.0f;

    CAirSubsystem();
    ~CAirSubsystem() override;
    CAirSubsystem(const CAirSubsystem&) = delete;
    CAirSubsystem& operator=(const CAirSubsystem&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void poll(float& elapsed) override;
    CAirSubsystem* clone() const override;

    CAir* localAir() const { return localAir_; }
    float updateInterval() const { return updateInterval_; }

private:
    // The model messages read: the local one, else the vehicle's, else none.
    const CAir* modelInUse() const;
    const CAir* vehicleAir() const;

    CAir* localAir_ = nullptr;
    float updateTimer_ = 0.0f;
    float updateInterval_ = kDefaultInterval;
};
