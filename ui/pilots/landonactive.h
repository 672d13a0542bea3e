// The landing on the current site's active runway: intercept the glide path, descend on it,
// touch down and roll out (or touch and go).
#pragma once
#include "core/airport/runway.h"
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CRunwayEndData;

class CPilotLandOnActive : public CPilotGoal {
public:
    enum : std::int32_t {
        kInit = 10,
        kInterceptGlidePath = 11,
        kSlowAndDescend = 12,
        kSetLandingConfig = 13,
        kAoaAndDescend = 14,
        kLandingComplete = 15,
        kCirclingDescent = 16,
        kTouchdown = 17,
        kTouchAndGo = 18,
        kRollout = 19,
    };
    // The approach fix sits this high above the threshold.
    static constexpr double kFixHeight = 1000.0;
    static constexpr double kRolloutSpeed = 50.67;  // 30 kt

    ~CPilotLandOnActive() override;
    std::uint32_t getTag() const override { return makeTag("land"); }
    const char* getName() const override { return "Land on active"; }
    void init(CFlightInfo* info) override;
    void update() override;

    virtual void setLandingOption(int value) { landingOption = value; }
    virtual void setTouchAndGo(int value) { touchAndGo = value; }
    virtual void setApproachAltitude(float feet) { approachAltitude = feet; }
    virtual void setApproachSpeed(float feetPerSecond) { approachSpeed = feetPerSecond; }
    // From the current site's active end; none without one.
    virtual void buildFinalSegment();

    std::int32_t landingOption = 0;
    std::int32_t touchAndGo = 0;
    float approachSpeed = 0.0f;
    float approachAltitude = 0.0f;
    CSegment* finalSegment = nullptr;  // owned
    bool landingConfigured = false;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void abortLanding();
};

// The final approach of a runway end: from the approach fix 1000 ft above the threshold on
// the extended centreline, along the runway's course, down to the threshold (type 7). A glide
// path angle of 0 counts as 3 degrees. The caller owns it; null when the end is no end of the
// runway.
CSegment* newFinalApproachSegment(CRunway& runway, const CRunwayEndData& end);
// The speed held while climbing to the approach altitude `below` feet under it: 5% of the
// difference in knots, at most 50 kt, never under the approach speed.
double interceptClimbSpeed(double approachSpeed, double below);
// The angle of attack held `below` the glide path (negative feet, -100 to -10): the landing
// angle 10 ft under it, falling linearly to none 50 ft under it.
double glidePathAngleOfAttack(double landingAngle, double deviation);
