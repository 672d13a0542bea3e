// The engine gauges: engine subsystems that turn one quantity of their engine into an
// indication the cockpit's gauges and the engine monitor read.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

// The RPM gauges' common base: an engine-bound gauge with no tags of its own.
class CTachometerBase : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    explicit CTachometerBase(std::uint32_t classTag);
    const SClassInfo* classInfo() const override { return &classRecord; }
};
