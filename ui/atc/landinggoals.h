// The tower's landing sequences: a VFR arrival through the traffic pattern and an IFR arrival
// on final. Both notice the landing and tell the tower how it ended through the
// subscription's return value (1 on the airport, 2 failed).
#pragma once
#include <cstdint>

#include "ui/atc/atcgoal.h"

class CATCSubscription;
class CStream;
class StringSB;

class CGoalVFRLanding : public CATCGoal {
public:
    enum : std::int32_t { kFlyToEntry = 0, kDownwind = 1, kBase = 2, kFinal = 3, kExtendedDownwind = 4 };
    static constexpr float kExtendedDownwindSeconds = 60.0f;

    CGoalVFRLanding() = default;
    explicit CGoalVFRLanding(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float extendDownwindTimer = 0.0f;
    std::int32_t clearedToLand = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
};

class CGoalIFRLanding : public CATCGoal {
public:
    enum : std::int32_t { kOnFinal = 110, kMissedApproach = 111 };

    CGoalIFRLanding() { phase = kOnFinal; }
    explicit CGoalIFRLanding(CATCSubscription* subscription);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t clearedToLand = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    int startPhase() const override { return kOnFinal; }
};
