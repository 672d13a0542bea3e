// The controller's toolbox goals: traffic advisories while flight following, vectors onto a
// path segment, and the transponder code the aircraft must show.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/navdb/segment.h"
#include "ui/atc/atcgoal.h"

class CATCSubscription;
class CStream;
class StringList;
class StringSB;

// One traffic target still to be called out.
class CTrafficInfo : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t id = -1;
    std::int32_t clockPosition = 12;
    std::int32_t altitude = 0;  // feet, to the nearest thousand
    std::int32_t distance = 0;  // feet
};

// Calls out the traffic near the aircraft, one target at a time, until the pilot has it in
// sight or reports no contact. The tower, departure and approach services build on it.
class CFlightFollowing : public CATCGoal {
public:
    enum : std::int32_t { kPhaseTrafficUpdate = 10000 };
    static constexpr int kMaxTraffic = 8;
    static constexpr int kMaxKnown = 50;
    static constexpr float kFirstSearchTimer = 60.0f;

    CFlightFollowing() = default;
    explicit CFlightFollowing(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t useFlightFollowing = 0;
    float checkTrafficTimer = kFirstSearchTimer;
    CTrafficInfo trafficInfo[kMaxTraffic];
    std::int32_t trafficCount = 0;
    std::int32_t nextTraffic = 0;
    std::int32_t knownTraffic[kMaxKnown] = {};
    std::int32_t knownTrafficCount = 0;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    bool isKnown(std::int32_t id) const;
    // The site's traffic near the aircraft that was not answered yet, in place of the old.
    void refreshTraffic();
    void callOutNextTarget();
};

// How an aircraft joins a path segment: straight for it, a 45-degree intercept, or on it; and
// the heading to give for that.
class CGoalFollowSegment : public CATCGoal {
public:
    enum : std::int32_t { kFlyToSegment = 50, kInterceptSegment = 51, kFlyOnSegment = 52 };

    CGoalFollowSegment() = default;
    CGoalFollowSegment(CATCSubscription* subscription, const CSegment& segment);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void chooseInterceptPhase();
    // Magnetic degrees, 0 to 360, rounded.
    int vectorHeading() const;

    std::int32_t interceptAngle = 0;
    CSegment segment;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    SPosition aircraftPosition() const;
    // Statute miles from the aircraft to the segment's line.
    double milesToSegment() const;
    // Nautical miles: the radius of a 30-degree banked turn at the aircraft's speed.
    double turnRadius() const;
    // The phase and its angle, signed by the side of the segment the aircraft is on.
    void setPhaseAngle(int newPhase, int magnitude);
};

// Assigns a transponder code, says it again every 20 s above 500 ft until the aircraft shows
// it (four times at most), then reports radar contact.
class CGoalSquawkNag : public CATCGoal {
public:
    enum : std::int32_t { kAssignCode = 91, kNagging = 92 };
    static constexpr float kNagSeconds = 20.0f;

    CGoalSquawkNag() { phase = kAssignCode; }
    explicit CGoalSquawkNag(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float squawkTimer = 0.0f;
    std::int32_t nagCount = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    int startPhase() const override { return kAssignCode; }

private:
    void sayCode();
};
