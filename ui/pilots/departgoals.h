// Leaving an airport: the engine start, the departure (ground and tower calls, taxi, line-up)
// and the takeoff roll.
#pragma once
#include <memory>

#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotStartEngines : public CPilotGoal {
public:
    enum : std::int32_t { kWaitForEngines = 10 };
    static constexpr float kStartTimeout = 60.0f;

    std::uint32_t getTag() const override { return makeTag("seng"); }
    const char* getName() const override { return "Start engine(s)"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void init(CFlightInfo* info) override;
    void update() override;

    float timeoutTimer = 0.0f;

protected:
    const char* phaseWord(int phaseValue) const override;
};

class CPilotDepart : public CPilotGoal {
public:
    enum : std::int32_t {
        kCallGround = 0,
        kWaitForReply = 12,
        kHoldPosition = 13,
        kTaxiToRunway = 14,
        kBesideRunway = 15,
        kAlign = 16,
        kTakeoffEnded = 17,
        kWaitForHandoff = 18,
        kDone = 19,
        kContactTower = 20,
    };
    static constexpr float kReplyTimeout = 60.0f;
    // Taxiing that far above the ground means the aircraft is not where the goal thinks.
    static constexpr double kAirborneHeight = 50.0;

    ~CPilotDepart() override;
    std::uint32_t getTag() const override { return makeTag("dprt"); }
    const char* getName() const override { return "Depart"; }
    void init(CFlightInfo* info) override;
    void update() override;

    CSegment* runwaySegment = nullptr;  // owned; built on first need

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    // Acts on the oldest instruction COM 1 received, then answers or drops it.
    void actOnInstruction();
    // The runway segment from the active end; false without an active runway.
    bool ensureRunwaySegment();
    double runwayWidth() const;
    // Tunes COM 1 to the current site's facility of the service and says the request; false
    // when the site has no such facility.
    bool callFacility(std::uint32_t service, void (*say)(CATCSubscription&));
};

class CPilotTakeoff : public CPilotGoal {
public:
    enum : std::int32_t { kAlign = 101, kAccelerate = 102, kRotate = 103, kLiftOff = 104 };
    static constexpr double kClimbOutHeight = 1000.0;

    CPilotTakeoff() = default;
    // The departure goal's start: its runway, phase 101.
    CPilotTakeoff(CFlightInfo* info, CSegment* runway);
    std::uint32_t getTag() const override { return makeTag("tkof"); }
    const char* getName() const override { return "Takeoff"; }
    void init(CFlightInfo* info) override;
    void update() override;

    CSegment* runwaySegment = nullptr;  // the departure goal's

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    // A goal read back from a file has no runway: it lays its own from the active end.
    std::unique_ptr<CSegment> ownRunway_;
};
