// Arriving at the destination: approach, landing and the taxi to parking.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotArrive : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("arrv"); }
    const char* getName() const override { return "Arrive"; }

    std::int32_t handedToGround = 0;
    std::int32_t vfr = 1;
};
