// Test support: the vehicle as its gauges see it. It offers every message to the handlers
// linked below it, in order, until one answers: the subsystems a loaded vehicle would hold.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"

class COfferingVehicle : public CVehicle {
public:
    COfferingVehicle() : CVehicle("plan") {}
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        for (CEventHandler* handler : below)
            if (handler->receiveMessage(id, group, message) == 1) return 1;
        return 0;
    }
    std::vector<CEventHandler*> below;
};
