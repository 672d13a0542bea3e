// The tower: owns the active runway, clears departures and hands them to departure, takes
// landing and transit requests, runs the landing sequences, reminds the pilot of the assigned
// transponder code and hands landed aircraft to ground. It gives traffic advisories as well.
#pragma once
#include <cstdint>

#include "ui/atc/flightfollowing.h"

class CATCSubscription;
class CStream;
class StringList;
class StringSB;

class CGoalTower : public CFlightFollowing {
public:
    enum : std::int32_t {
        kIdle = 0,
        kTakeoff = 2000,
        kHoldShort = 2001,
        kVFRLanding = 2002,
        kHandoffGround = 2006,
        kHandoffTakeoff = 2007,
        kGoodDay = 2008,
        kIFRLanding = 2009,
    };
    static constexpr float kSquawkNagSeconds = 20.0f;
    static constexpr int kMaxSquawkNags = 4;

    CGoalTower() = default;
    explicit CGoalTower(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float squawkTimer = 0.0f;
    std::int32_t squawkNagging = 0;
    std::uint32_t serviceFlags = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    bool namesOwnPhase(int phaseValue) const override;

private:
    // Whether a request was answered.
    bool answerPilotRequest();
    void requestTakeoff();
    void requestLanding();
    // Says the message under construction and runs the landing of that tag under it.
    void startLanding(std::uint32_t landingTag, int landingPhase);
    void readLandingResult();
    void remindSquawk();
    void stepPhase();
};
