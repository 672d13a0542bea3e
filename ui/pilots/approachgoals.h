// The approaches to the destination: a straight-in instrument approach and a visual one.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotIFRApproach : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("ifra"); }
    const char* getName() const override { return "IFR Approach"; }
};

class CPilotVFRApproach : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("vfra"); }
    const char* getName() const override { return "VFR Approach"; }
};
