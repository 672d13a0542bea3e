// The vehicle's pitot and static ports as the pitot-static subsystems see them: group 1's
// pressures as the test sets them, and every port's heater and open state as last set.
#pragma once

#include <cstdint>
#include <map>

#include "core/subsystems/portlink.h"

class CTestPorts : public CPortManagerLink {
public:
    float getPitotPressure(std::int32_t group) const override { return group == 1 ? pitot : 0.0f; }
    float getStaticPressure(std::int32_t group) const override { return group == 1 && staticWorks ? staticP : 0.0f; }
    std::int32_t hasStaticPort(std::int32_t group) const override { return group == 1 && staticWorks; }
    std::int32_t hasPitotPort(std::int32_t group) const override { return group == 1; }
    std::int32_t setHeater(std::int32_t port, std::int32_t on) override { return heat[port] = on ? 1 : 0; }
    std::int32_t getHeater(std::int32_t port) const override { return heat.count(port) ? heat.at(port) : 0; }
    std::int32_t setEnabled(std::int32_t port, std::int32_t on) override { return open[port] = on ? 1 : 0; }
    std::int32_t isEnabled(std::int32_t port) const override { return open.count(port) ? open.at(port) : 1; }

    float pitot = 2116.2f;
    float staticP = 2116.2f;
    bool staticWorks = true;
    std::map<std::int32_t, std::int32_t> heat;
    std::map<std::int32_t, std::int32_t> open;
};
