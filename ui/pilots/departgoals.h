// Leaving an airport: the engine start, the departure (ground and tower calls, taxi, line-up)
// and the takeoff roll.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotStartEngines : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("seng"); }
    const char* getName() const override { return "Start engine(s)"; }

    float timeoutTimer = 0.0f;
};

class CPilotDepart : public CPilotGoal {
public:
    ~CPilotDepart() override;
    std::uint32_t getTag() const override { return makeTag("dprt"); }
    const char* getName() const override { return "Depart"; }

    CSegment* runwaySegment = nullptr;  // owned; built on first need
};

class CPilotTakeoff : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("tkof"); }
    const char* getName() const override { return "Takeoff"; }

    CSegment* runwaySegment = nullptr;  // the departure goal's
};
