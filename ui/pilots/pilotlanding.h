// The landings a pilot flies with the tower: the VFR traffic pattern and the IFR landing.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotVFRLand : public CPilotGoal {
public:
    enum : std::int32_t {
        kCallTower = 0,
        kFlyToPattern = 10,
        kEnterPattern = 11,
        kDownwind = 12,
        kBase = 13,
        kFinal = 14,
        kWaitForReply = 16,
        kSpiralDown = 17,
        kEnd = 18,
        kLanded = 19,
        kWaitForHandoff = 20,
        kInitFlyToPattern = 21,
        kParallelPattern = 22,
        kTowardPattern = 23,
    };

    CPilotVFRLand() = default;
    ~CPilotVFRLand() override;
    std::uint32_t getTag() const override { return makeTag("vfrl"); }
    const char* getName() const override { return "VFR Land"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The pattern is rebuilt: the segments are not streamed.
    void readFinished() override;
    void init(CFlightInfo* info) override;
    void update() override;
    void describe(StringList& list, int depth) const override;

    // The downwind, final and runway legs of the current site's active runway, appended in
    // that order to the list.
    void buildPattern(CSegmentManager& list);
    double patternAltitude() const;
    double patternSpeed() const;

    float patternAltitudeAGL = 1000.0f;  // feet
    std::int32_t leftPattern = 1;
    std::int32_t spiralDirection = 1;
    std::int32_t clearedForApproach = 0;
    std::int32_t gotHandoff = 0;
    CSegment* runwaySegment = nullptr;  // owned
    CSegment* finalSegment = nullptr;   // owned
    CSegment* downwindLeg = nullptr;    // owned

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void deleteLegs();
    // In one of the phases that fly the pattern's legs.
    bool flying() const;
    void listen();
    void callTower();
    void flyToPattern();
    void enterPattern();
    void spiralDown(bool lifted);
    void turnDownwind();
    void flyDownwind();
    void flyBase();
    void startFinal();
};

class CPilotIFRLand : public CPilotGoal {
public:
    enum : std::int32_t { kEnd = 14, kWaitForHandoff = 15, kFinal = 16, kLanded = 17, kWaitForClearance = 18 };

    std::uint32_t getTag() const override { return makeTag("ifrl"); }
    const char* getName() const override { return "IFR Land"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void init(CFlightInfo* info) override;
    void update() override;
    // The straight-in final of the current site's active end, made the current segment.
    void buildFinalSegment();

    std::int32_t gotHandoff = 0;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void listen();
    void callTower();
    void startLanding();
};

// The turn anticipation of the base-to-final turn: feet before the final's line at a true
// airspeed (ft/s) and a turn angle (radians, limited to 90 degrees either way); 0 below 5
// degrees. Turns are flown at 30 degrees of bank.
double baseTurnLead(double trueAirspeed, double turnAngle);
// The approach altitude a landing goal is given: the larger of the runway's elevation + 1000
// ft and the ground under the point + 100 ft.
float landingApproachAltitude(double runwayElevation, const SPosition& groundPoint);
