// The tower's landing sequences: a VFR arrival through the traffic pattern and an IFR arrival
// on final. Both notice the landing and tell the tower how it ended through the
// subscription's return value (1 on the airport, 2 failed).
#pragma once
#include <cstdint>

// 30 knots in feet a second: slower than this on the ground is a landing.
inline constexpr double kLandedSpeed = 50.67;

#include "ui/atc/atcgoal.h"

class CATCSubscription;
class CStream;
class StringSB;

class CGoalVFRLanding : public CATCGoal {
public:
    enum : std::int32_t { kFlyToEntry = 0, kDownwind = 1, kBase = 2, kFinal = 3, kExtendedDownwind = 4 };
    static constexpr float kExtendedDownwindSeconds = 60.0f;
    // Window lines, 1-based as the user picks them.
    enum : std::int32_t { kReportDownwind = 1, kReportBase = 2, kReportFinal = 3, kRequestVector = 4, kCancel = 5 };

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
    bool namesOwnPhase(int phaseValue) const override;

private:
    void readRequest();
};

class CGoalIFRLanding : public CATCGoal {
public:
    enum : std::int32_t { kOnFinal = 110, kMissedApproach = 111 };
    enum : std::int32_t { kCancel = 1 };
    // Nautical miles out on final where the clearance is given, and the largest
    // across/along ratio (15 degrees) still on the course.
    static constexpr double kFinalFrom = 0.5;
    static constexpr double kFinalTo = 8.0;
    static constexpr double kMaxCourseRatio = 0.2679;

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
    bool namesOwnPhase(int phaseValue) const override;
    int startPhase() const override { return kOnFinal; }

private:
    // The missed-approach instruction, with the approach frequency where the airport has one.
    void sendAround();
};
