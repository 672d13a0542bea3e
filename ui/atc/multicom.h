// The services without a local controller: the multicom frequency of an uncontrolled airport,
// where position reports reach everyone and the runway reports claim and free the active
// runway; and the en-route centre that follows an aircraft along its flight plan.
#pragma once
#include <cstdint>

#include "support/stringsb.h"
#include "ui/atc/atcgoal.h"

class CAirport;
class CATCSubscription;
class StringList;

class CGoalMulticom : public CATCGoal {
public:
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

protected:
    bool namesOwnPhase(int) const override { return false; }
};

class CGoalCenter : public CATCGoal {
public:
    enum : std::int32_t { kFlying = 3000 };
    static constexpr float kCourseCheckSeconds = 120.0f;
    static constexpr double kOffCourseFeet = 18228.0;  // 3 nm

    CGoalCenter() = default;
    explicit CGoalCenter(CATCSubscription* subscription);
    ~CGoalCenter() override;
    CGoalCenter(const CGoalCenter&) = delete;
    CGoalCenter& operator=(const CGoalCenter&) = delete;

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Counted: released when replaced or when the goal goes.
    CAirport* destinationAirport = nullptr;
    float courseCheckTimer = kCourseCheckSeconds;
    StringSB currentWaypointName;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override { return phaseValue == kFlying; }

private:
    void releaseDestination();
    bool answerRequest();
    // Whether a message was started.
    bool checkTopOfDescent();
    bool checkSector();
    bool checkCourse();
    bool checkNewWaypoint();
    void handOffArrival(double miles);
};
