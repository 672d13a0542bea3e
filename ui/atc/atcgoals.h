// The goals every service runs on: the top goal of a subscription and the instruction that
// waits for its readback.
#pragma once
#include <cstdint>

#include "core/radio/transmission.h"
#include "ui/atc/atcgoal.h"

// The root of a subscription's goals: runs the service of the tuned frequency (or the one the
// user picks where the frequency carries several), starts it again when it ends, and answers
// radio and altimeter checks itself.
class CGoalATCTop : public CATCGoal {
public:
    enum : std::int32_t {
        kTuneToService = 0,
        kUseService = 1,
        kSpawnService = 2,
        kChooseService = 3,
        kWaitForActivation = 4,
    };
    static constexpr int kMaxOffered = 8;

    CGoalATCTop() { phase = kSpawnService; }

    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    std::int32_t offeredCount = 0;
    std::int32_t offeredServices[kMaxOffered] = {};

protected:
    const char* phaseWord(int phaseValue) const override;
    int startPhase() const override { return kSpawnService; }

private:
    void answerPilotRequest();
    void spawnService();
    void openChoiceWindow();
};

// Says one controller message when the frequency is clear and waits for its readback,
// asking again twice before it gives up.
class CGoalTransmitWaitAck : public CATCGoal {
public:
    enum : std::int32_t {
        kWaitingForChannel = 0,
        kHaveChannel = 1,
        kSayMessage = 2,
        kWaitForReadback = 3,
        kSayReadbackCorrect = 4,
    };
    static constexpr float kReadbackWaitSeconds = 10.0f;

    CGoalTransmitWaitAck() = default;
    // The message also becomes the subscription's last transmission.
    CGoalTransmitWaitAck(CATCSubscription* subscription, const CRadioTransmission& message);

    void reset(CATCSubscription* subscription) override;
    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    CRadioTransmission transmission;
    float timer = 0.0f;
    float transmissionTime = 0.0f;
    std::int32_t repeatCount = 0;

protected:
    const char* phaseWord(int phaseValue) const override;
    // Phases 0 to 2: waits for a clear frequency, says the message and lets it be heard out;
    // then phase 3 when a reply is awaited, else success.
    void stepSaying(float step, bool awaitReply);
    // Phase 3's clock on a clear frequency: after 10 s asks again (phrase 1030 with the
    // read-back id) while fewer than `repeats` questions were asked, else fails.
    void stepReplyClock(float step, int repeats, int readbackId);
    // A say-again reply starts the whole message again in its first wording.
    void restartForSayAgain();
};

// Says one traffic advisory and waits until the pilot reports the traffic in sight or no
// contact (the subscription's return value 1 or 2), asking once more before it gives up.
class CGoalSendTrafficUpdate : public CGoalTransmitWaitAck {
public:
    CGoalSendTrafficUpdate() = default;
    CGoalSendTrafficUpdate(CATCSubscription* subscription, const CRadioTransmission& message);

    void classTag(char* text) const override;
    void update() override;
    StringSB goalName() const override;
    void offerChoices() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

protected:
    const char* phaseWord(int phaseValue) const override;
};
