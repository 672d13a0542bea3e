// The approaches to the destination: a straight-in instrument approach and a visual one. Both
// call approach control and fly the headings and altitudes it assigns.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotIFRApproach : public CPilotGoal {
public:
    enum : std::int32_t { kStart = 0, kFollowVectors = 10, kRequestVector = 11, kWaitForReply = 12, kDone = 13, kOnLocalizer = 14 };

    std::uint32_t getTag() const override { return makeTag("ifra"); }
    const char* getName() const override { return "IFR Approach"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Also builds the straight-in final into the flight info's segments.
    void init(CFlightInfo* info) override;
    void update() override;

    float desiredHeading = 0.0f;   // degrees true
    float desiredAltitude = 0.0f;  // feet
    float vectorTimer = 0.0f;      // seconds since the last heading
    CSegment approachSegment;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void listen();
    void clearedForILS();
};

class CPilotVFRApproach : public CPilotGoal {
public:
    enum : std::int32_t { kStart = 0, kFollowVector = 10, kRequestVector = 11, kWaitForReply = 12 };

    std::uint32_t getTag() const override { return makeTag("vfra"); }
    const char* getName() const override { return "VFR Approach"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void init(CFlightInfo* info) override;
    void update() override;

    float desiredHeading = 0.0f;   // degrees true
    float desiredAltitude = 0.0f;  // feet

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void listen();
};

// Calls the current site's approach control when it has one (the subscription's `vfr` set as
// given), phase `waitPhase` and the reply timer cleared then; false without an approach
// frequency.
bool callApproach(CPilotGoal& goal, int vfr, int waitPhase);
// The IFR and VFR goals' wait for an answer: after 60 s the goal fails.
void runReplyTimer(CPilotGoal& goal);
// The ceiling above the airport's elevation at a distance in nautical miles from it.
float vfrDescentCeiling(double nm);
