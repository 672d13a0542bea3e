// The information services of an airport: flight service opens, extends and closes flight
// plans; ATIS broadcasts the weather in a loop; clearance delivery gives the IFR clearance to
// a pilot who has heard the current ATIS.
#pragma once
#include <cstdint>

#include "ui/atc/atcgoal.h"

class CATCSubscription;
class CWeatherStatus;
class StringList;
class StringSB;

class CGoalFlightService : public CATCGoal {
public:
    CGoalFlightService() = default;
    explicit CGoalFlightService(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

protected:
    // Its one phase is marked with an empty line in the debug list.
    bool namesOwnPhase(int) const override { return false; }

private:
    bool hasPlan() const;
    void answerRequest();
};

class CGoalClearance : public CATCGoal {
public:
    enum : std::int32_t { kNoFlightPlan = 0, kATISFirst = 1, kMayRequest = 2 };

    CGoalClearance() = default;
    explicit CGoalClearance(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    std::int32_t offerState = kNoFlightPlan;

protected:
    bool namesOwnPhase(int) const override { return false; }

private:
    void answerRequest();
};

class CGoalATIS : public CATCGoal {
public:
    CGoalATIS() = default;
    explicit CGoalATIS(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;

    // Builds one broadcast of the weather in the message under construction (every phrase
    // tagged 'atis') and records its letter in the subscription.
    void composeBroadcast(const CWeatherStatus& weather, int hour, int minute);
};
