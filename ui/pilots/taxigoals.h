// Taxiing: steering along one segment (CPilotTaxiToCourse, CPilotTaxiOnCourse), following a
// route of segments (CPilotTaxiViaSegments), and the routes to the runway and to parking.
#pragma once
#include "core/math/position.h"
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotTaxiToCourse : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("txtc"); }
    const char* getName() const override { return "Taxi To Course"; }

    // End 1 the segment's start point, 2 its end point; 0 is taken as 1.
    virtual void setup(CFlightInfo* info, const CSegment& segment, int end);

    CSegment course;
    std::int32_t targetEnd = 1;
};

class CPilotTaxiOnCourse : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("txoc"); }
    const char* getName() const override { return "Taxi On Course"; }

    virtual void setup(CFlightInfo* info, const CSegment& segment);

    CSegment course;
};

class CPilotTaxiViaSegments : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("txsg"); }
    const char* getName() const override { return "Taxi Via Segments"; }
};

class CPilotTaxiToTakeoff : public CPilotGoal {
public:
    ~CPilotTaxiToTakeoff() override;
    std::uint32_t getTag() const override { return makeTag("txtk"); }
    const char* getName() const override { return "Taxi To Takeoff"; }

    CPilotTaxiViaSegments* segmentFollower = nullptr;  // owned; not the sub-goal
};

class CPilotTaxiToParking : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("txpk"); }
    const char* getName() const override { return "Taxi To Parking"; }

    SPosition taxiDestination;
};
