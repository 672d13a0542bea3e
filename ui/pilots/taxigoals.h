// Taxiing: steering along one segment (CPilotTaxiToCourse, CPilotTaxiOnCourse), following a
// route of segments (CPilotTaxiViaSegments), and the routes to the runway and to parking.
#pragma once
#include "core/math/position.h"
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

// Taxi speeds, ft/s.
namespace taxispeed {
constexpr double kFpsPerKnot = 1.689;
constexpr double k5 = 5.0 * kFpsPerKnot;
constexpr double k10 = 10.0 * kFpsPerKnot;
constexpr double k15 = 15.0 * kFpsPerKnot;
constexpr double k20 = 20.0 * kFpsPerKnot;
constexpr double k30 = 30.0 * kFpsPerKnot;
}  // namespace taxispeed

class CPilotTaxiToCourse : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("txtc"); }
    const char* getName() const override { return "Taxi To Course"; }
    // Rolls toward the target point, slower the less is left; ends within 100 ft of it.
    void update() override;

    // End 1 the segment's start point, 2 its end point; 0 is taken as 1.
    virtual void setup(CFlightInfo* info, const CSegment& segment, int end);

    CSegment course;
    std::int32_t targetEnd = 1;

protected:
    const char* phaseWord(int phaseValue) const override;
};

class CPilotTaxiOnCourse : public CPilotGoal {
public:
    enum : std::int32_t { kPhaseOnCourse = 12, kPhaseIntercept = 13 };

    std::uint32_t getTag() const override { return makeTag("txoc"); }
    const char* getName() const override { return "Taxi On Course"; }
    // Intercepts the course line, then rolls along it to the end, slowing before a turn.
    void update() override;

    virtual void setup(CFlightInfo* info, const CSegment& segment);

    CSegment course;

protected:
    const char* phaseWord(int phaseValue) const override;
};

class CPilotTaxiViaSegments : public CPilotGoal {
public:
    enum : std::int32_t { kPhaseInitialize = 10, kPhaseFirst = 11, kPhaseFollow = 12, kPhaseNext = 13 };

    std::uint32_t getTag() const override { return makeTag("txsg"); }
    const char* getName() const override { return "Taxi Via Segments"; }
    // Takes the flight info's segments one by one, removing each once it is done.
    void update() override;
    // A follower read back has no segments and steering goals without a course: it starts
    // its route again from the first segment its owner lays out.
    void readFinished() override { CPilotGoal::readFinished(); reloaded = true; }

    bool reloaded = false;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    // Marks the current segment as followed and gives it the turn toward the one after it.
    void markCurrent();
};

class CPilotTaxiToTakeoff : public CPilotGoal {
public:
    enum : std::int32_t { kPhaseTaxi = 100, kPhaseAlign = 101 };

    ~CPilotTaxiToTakeoff() override;
    std::uint32_t getTag() const override { return makeTag("txtk"); }
    const char* getName() const override { return "Taxi To Takeoff"; }
    void init(CFlightInfo* info) override;
    // Routes to the active threshold (laying out its own route without a graph) and follows it.
    void update() override;

    CPilotTaxiViaSegments* segmentFollower = nullptr;  // owned; not the sub-goal

protected:
    const char* phaseWord(int phaseValue) const override;
};

class CPilotTaxiToParking : public CPilotGoal {
public:
    enum : std::int32_t { kPhaseTaxi = 10, kPhaseDone = 11 };

    std::uint32_t getTag() const override { return makeTag("txpk"); }
    const char* getName() const override { return "Taxi To Parking"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void init(CFlightInfo* info) override;
    // Routes from the runway to a parking node (or 150 ft off to the left) and follows it.
    void update() override;
    // Read back mid-route, the goal asks for its route again from where the aircraft stands.
    void readFinished() override { CPilotGoal::readFinished(); reloaded = true; }

    SPosition taxiDestination;
    bool reloaded = false;

protected:
    const char* phaseWord(int phaseValue) const override;
};

// The route laid out toward the active threshold when the taxiway graph gives none, from the
// aircraft's position: the threshold, its runway's width and heading (degrees true).
void layOutThresholdRoute(CSegmentManager& segments, const SPosition& aircraft, const SPosition& threshold,
                          double runwayWidth, double runwayHeadingDegrees);
