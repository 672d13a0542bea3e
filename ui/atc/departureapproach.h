// The radar services near an airport: departure takes an aircraft after takeoff and hands it
// to the centre 40 nm out; the IFR approach brings an arrival through a chute of three
// segments onto the final course and hands it to the tower; the VFR approach answers a VFR
// arrival and hands it to the tower within 6 statute miles.
#pragma once
#include <cstdint>

#include "core/navdb/segment.h"
#include "ui/atc/flightfollowing.h"

class CATCSubscription;
class CStream;
class StringList;
class StringSB;

class CGoalDeparture : public CFlightFollowing {
public:
    enum : std::int32_t { kTakeoff = 5000, kTrafficUpdate = 5020, kGoodDay = 5030, kHandoffCenter = 5050 };
    static constexpr float kVectorSeconds = 900.0f;
    static constexpr double kHandoffMiles = 40.0;  // nm

    CGoalDeparture() = default;
    explicit CGoalDeparture(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float takeoffTimer = 0.0f;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override;

private:
    bool answerRequest();
    void handToCenter();
};

class CGoalIFRApproach : public CFlightFollowing {
public:
    enum : std::int32_t { kGotoChute = 9000, kAlign = 9001, kHandoffTower = 9002 };
    static constexpr float kNagSeconds = 90.0f;

    CGoalIFRApproach() = default;
    explicit CGoalIFRApproach(CATCSubscription* subscription);
    ~CGoalIFRApproach() override;
    CGoalIFRApproach(const CGoalIFRApproach&) = delete;
    CGoalIFRApproach& operator=(const CGoalIFRApproach&) = delete;

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // The three segments around the active runway.
    void buildChute();
    // Nautical miles along and across the active runway of the subscriber.
    bool inChute(double along, double across) const;
    // Adds the altitude the aircraft must fly at its distance to the message under construction.
    void addAltitudeInstruction(double along, double across);

    float altitudeNagTimer = 0.0f;
    // Only kept in saved goals, for the files that hold it.
    float handoffTimer = 0.0f;
    std::int32_t currentSegment = 0;
    CSegment segment0;
    CSegment segment1;
    CSegment segment2;
    std::int32_t approachGranted = 0;
    std::int32_t assignedSquawk = 0;
    std::int32_t desiredAltitude = -1;
    std::int32_t finalAltitude = 0;
    // Owned; runs beside the sub-goal.
    CGoalFollowSegment* followSegment = nullptr;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override;

private:
    const CSegment& chuteSegment(int n) const;
    double elevation() const;
    // The altitude to assign so many feet above the field, rounded as it is spoken.
    std::int32_t altitudeAbove(int feet) const;
    void chooseEntry(double along, double across);
    void answerApproachRequest(double along, double across);
    bool answerRequest(double along, double across);
    void sayVector();
    void holdSpeedFor(bool approach);
    void stepPhase(double along, double across);
    void remind(double along, double across);
    void tellPilotToInterceptILS();
};

class CGoalVFRApproach : public CFlightFollowing {
public:
    enum : std::int32_t { kHandoffTower = 20000, kContacted = 20001 };

    CGoalVFRApproach() = default;
    explicit CGoalVFRApproach(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t approachGranted = 0;
    // Only kept in saved goals, as handoffTimer above.
    std::int32_t contacted = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override;

private:
    bool answerRequest(double miles);
    void stepPhase(double miles);
};
