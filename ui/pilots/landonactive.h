// The landing on the current site's active runway: intercept the glide path, descend on it,
// touch down and roll out (or touch and go).
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotLandOnActive : public CPilotGoal {
public:
    ~CPilotLandOnActive() override;
    std::uint32_t getTag() const override { return makeTag("land"); }
    const char* getName() const override { return "Land on active"; }

    virtual void setLandingOption(int value) { landingOption = value; }
    virtual void setTouchAndGo(int value) { touchAndGo = value; }
    virtual void setApproachAltitude(float feet) { approachAltitude = feet; }
    virtual void setApproachSpeed(float feetPerSecond) { approachSpeed = feetPerSecond; }

    std::int32_t landingOption = 0;
    std::int32_t touchAndGo = 0;
    float approachSpeed = 0.0f;
    float approachAltitude = 0.0f;
    CSegment* finalSegment = nullptr;  // owned
    bool landingConfigured = false;
};
