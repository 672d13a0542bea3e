// The vehicle's pitot and static ports as the pitot-static subsystems see them. The port
// manager is a vehicle part above the subsystems, so they reach it through this base, which
// the manager derives from. Ports are numbered from 1; groups are the numbers the ports of a
// description carry.
#pragma once

#include <cstdint>

class CPortManagerLink {
public:
    virtual ~CPortManagerLink() = default;

    // The highest pressure (lb/ft^2) sensed by a working port of the kind in the group; 0 when
    // the group has none.
    virtual float getPitotPressure(std::int32_t group) const = 0;
    virtual float getStaticPressure(std::int32_t group) const = 0;
    // 1 when the group has a working port of the kind.
    virtual std::int32_t hasStaticPort(std::int32_t group) const = 0;
    virtual std::int32_t hasPitotPort(std::int32_t group) const = 0;
    // Port n's heater and its enabled (open) state; each setter returns the stored 0 or 1.
    virtual std::int32_t setHeater(std::int32_t port, std::int32_t on) = 0;
    virtual std::int32_t getHeater(std::int32_t port) const = 0;
    virtual std::int32_t setEnabled(std::int32_t port, std::int32_t on) = 0;
    virtual std::int32_t isEnabled(std::int32_t port) const = 0;
};
