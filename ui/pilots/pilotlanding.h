// The landings a pilot flies with the tower: the VFR traffic pattern and the IFR landing.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotVFRLand : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("vfrl"); }
    const char* getName() const override { return "VFR Land"; }

    float patternAltitudeAGL = 1000.0f;  // feet
    std::int32_t leftPattern = 1;
    std::int32_t spiralDirection = 1;
};

class CPilotIFRLand : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("ifrl"); }
    const char* getName() const override { return "IFR Land"; }

    std::int32_t gotHandoff = 0;
};
