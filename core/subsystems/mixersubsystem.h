// Lets gauges and the panel switch a group of control mixers on and off by message.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CControlMixerManager;

class CMixerSubsystem : public CDependent {
public:
    CMixerSubsystem();

    int handleTag(const char* tagText, CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The owning vehicle's manager, given when the subsystem is attached to its vehicle.
    void setMixerManager(CControlMixerManager* manager) { mixerManager_ = manager; }
    std::int32_t group() const { return group_; }

private:
    CControlMixerManager* mixerManager_ = nullptr;
    std::int32_t group_ = 0;
};
