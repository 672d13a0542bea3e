// Ground control: taxi clearances between the parking area and the active runway, guidance
// arrows on the pavement for the user, hold short while the runway is in use, and the hand
// over to the tower or clearance delivery.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "ui/atc/atcgoal.h"

class CAirport;
class CATCSubscription;
class CComm;
class CStream;
class StringList;
class StringSB;

class CGoalGroundControl : public CATCGoal {
public:
    enum : std::int32_t {
        kIdle = 0,
        kTaxiToRunway = 1,
        kHoldPosition = 2,
        kTaxiToParking = 3,
        kLandedHandoff = 4,
        kTakeoffHandoff = 5,
        kGoodDay = 6,
    };

    CGoalGroundControl() = default;
    explicit CGoalGroundControl(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void describe(StringList& list, int depth) const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t pathExists = 0;
    // The airport world object the arrows go to; not owned.
    CAirport* arrowPainter = nullptr;
    SPosition taxiDestination{};
    std::int32_t showedMessage = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override;

private:
    // On the first half of the active runway from its active end, slower than 8 kt.
    bool linedUpToDepart() const;
    void clearToRunway();
    void answerTaxiToRunway();
    void answerTaxiToTerminal();
    // One arrow per taxi path segment to the airport object, every frame; the hint once.
    void layArrows(bool hintForUserOnly);
    bool findSiteComm(std::uint32_t bit, CComm& out) const;
    void stepPhase();
};
