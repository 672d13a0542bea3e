// An AI pilot flies through a tree of goals. A goal is a small state machine: a phase, at most
// one running sub-goal, and a stack of suspended (phase, sub-goal) pairs it resumes from when
// a sub-goal ends. Every goal of one pilot shares the pilot's flight information.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/navdb/segment.h"
#include "core/radio/transmission.h"
#include "ui/atc/goalstack.h"

class CAirport;
class CATCSite;
class CATCSubscription;
class CComm;
class CRadio;
class CStream;
class CVehicle;
class StringList;

class CPilotGoal;

// What all goals of one pilot share: the two airports and their sites, the aircraft, its
// COM 1 radio and that radio's subscription, and the taxi segments. No stream form of its own.
class CFlightInfo : public CStreamableObject {
public:
    CFlightInfo() = default;
    CFlightInfo(const CFlightInfo&) = delete;
    CFlightInfo& operator=(const CFlightInfo&) = delete;
    // Releases both airports; the pilot gives the sites back.
    ~CFlightInfo() override;

    // Takes one reference on each airport (either may be null), releasing the old ones.
    void setAirports(CAirport* departure, CAirport* destination);
    // Swaps the two airports and the two sites (a reversed flight).
    void swapAirports();

    CAirport* departureAirport = nullptr;
    CAirport* destinationAirport = nullptr;
    CATCSite* departureSite = nullptr;
    CATCSite* destinationSite = nullptr;
    CVehicle* vehicle = nullptr;
    CATCSubscription* subscription = nullptr;
    CRadio* comRadio = nullptr;
    CATCSite* currentSite = nullptr;
    CSegmentManager segments;
    CRadioTransmission transmission;
    // Set when a goal gave the flight up (no COM 1, a radio that takes no subscription); the
    // pilot then ends with failure and the vehicle deletes it.
    bool abandoned = false;
};

// At most 20 saved (phase, goal) pairs, oldest first; the saved goals are owned.
class CPilotGoalStack : public CGoalStackBase {
public:
    static constexpr int kCapacity = 20;

    CPilotGoalStack() : CGoalStackBase(kCapacity) {}
    ~CPilotGoalStack() override;

    std::int32_t savedPhases[kCapacity] = {};
    CPilotGoal* savedGoals[kCapacity] = {};

protected:
    std::int32_t& savedPhase(int slot) override { return savedPhases[slot]; }
    bool hasSavedGoal(int slot) const override { return savedGoals[slot] != nullptr; }
    void deleteSavedGoal(int slot) override;
    // Read with the flight info of the goal the stack belongs to.
    bool readSavedGoal(int slot, CStream& stream, std::uint32_t code) override;
    void writeSavedGoal(int slot, CStream& stream) override;
};

class CPilotGoal : public CPilotGoalStack {
public:
    enum : std::int32_t { kPhaseNone = 0, kPhaseTransmit = 1000, kPhaseSuccess = 1001, kPhaseFail = 1002 };
    enum : std::int32_t { kRunning = 0, kSucceeded = 1, kFailed = 2 };

    CPilotGoal() = default;
    ~CPilotGoal() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // A goal whose stream named a goal that could not be made starts again from its first
    // phase, with nothing saved: what was saved under the lost goal means nothing without it.
    void readFinished() override;

    // Deletes the stacked goals (newest first) and the current sub-goal; phase and status stay.
    virtual void clearSubgoals();
    // The class's four-character tag.
    virtual std::uint32_t getTag() const;
    // Phase, sub-goal, status and timer cleared, the flight info set; classes clear their own
    // fields too. Every goal gets its flight info this way right after it is made.
    virtual void init(CFlightInfo* info);
    // One step a frame. The base runs the sub-goal, retires it when it has ended (popping the
    // saved pair), then maps phases 1001 and 1002 to the status.
    virtual void update();
    // The display name ("" for the base).
    virtual const char* getName() const;
    // Appends "(depth: name,phase-word) " and then the sub-goal's lines at depth + 1.
    virtual void describe(StringList& list, int depth) const;
    // Only an animated vehicle below the minimum height (whole feet) is raised; true then.
    virtual bool keepAboveGround(CVehicle* vehicle, int minimumFeet);

    // The 20th pair and an empty pop are fatal.
    void pushSubgoal(int savedPhase, CPilotGoal* goal);
    void popSubgoal(std::int32_t& savedPhase, CPilotGoal*& goal);

    // Radio work every talking goal shares: COM 1 talks to the facility of the record; false
    // (with a log line, the pilot then ends) when the radio takes no subscription.
    bool tuneToFacility(const CComm& comm, CATCSite* site);
    // Reads back the oldest instruction received and waits (phase 1000) until it is said.
    void transmitAndWait(CATCSubscription* subscription);

    // The vehicle of the flight info; null without one.
    CVehicle* vehicle() const;

    std::int32_t phase = kPhaseNone;
    CPilotGoal* subgoal = nullptr;
    std::int32_t status = kRunning;
    CFlightInfo* flightInfo = nullptr;
    float timer = 0.0f;

protected:
    // The base's sub-goal step: true while a sub-goal is still running (the caller returns).
    bool runSubgoal();
    // The phase word of the debug line: "none", "success", "fail", "?".
    virtual const char* phaseWord(int phaseValue) const;
    // The line "(depth: name,word) " with the given word.
    void describeLine(StringList& list, int depth, const char* word) const;
    // Where a goal read from a damaged stream starts again.
    virtual int restartPhase() const { return kPhaseNone; }
    // The frame time in seconds; 0 outside a flight.
    static float frameSeconds();
    // Gives the flight up with a log line instead of ending the program: the pilot then ends.
    void abandon(const char* reason);
};

// Writes the goal's tag code and its object; reads a goal back from its code (null, its object
// skipped, when the registry cannot make it), given the flight info.
void writePilotGoal(CStream& stream, CPilotGoal& goal);
CPilotGoal* readPilotGoal(CStream& stream, std::uint32_t tag, CFlightInfo* info);

// Makes a goal of family 'plgl' from its tag through the class registry; null when the
// registry makes none (or makes something that is no pilot goal).
CPilotGoal* makePilotGoal(std::uint32_t tag);

// Whether the vehicle flies along the segment: heading within `maxHeading` radians of the
// segment's and within `maxCrossTrack` feet of its line. Below 10 ft above the ground the
// heading is the world position's, above it the simulated state's.
bool isAlignedWithSegment(CVehicle* vehicle, const CSegment& segment, double maxHeading, double maxCrossTrack);
