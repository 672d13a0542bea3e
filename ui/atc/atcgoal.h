// What a controller does for one subscriber runs as a tree of goals. A goal runs one sub-goal
// at a time and saves its own phase and sub-goal on its small stack while a new one runs.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/radio/transmission.h"
#include "ui/atc/goalstack.h"

class CATCSubscription;
class CStream;
class StringList;
class StringSB;

class CATCGoal;

// At most eight saved (phase, sub-goal) pairs, oldest first; the saved goals are owned.
class CGoalStack : public CGoalStackBase {
public:
    static constexpr int kCapacity = 8;

    CGoalStack() : CGoalStackBase(kCapacity) {}
    ~CGoalStack() override;

    // A ninth pair and an empty pop are fatal.
    void push(int phase, CATCGoal* goal);
    void pop(int& phase, CATCGoal*& goal);

    std::int32_t phases[kCapacity] = {};
    CATCGoal* goals[kCapacity] = {};

protected:
    std::int32_t& savedPhase(int slot) override { return phases[slot]; }
    bool hasSavedGoal(int slot) const override { return goals[slot] != nullptr; }
    void deleteSavedGoal(int slot) override;
    bool readSavedGoal(int slot, CStream& stream, std::uint32_t code) override;
    void writeSavedGoal(int slot, CStream& stream) override;
};

class CATCGoal : public CEventHandler, public CGoalStack {
public:
    enum : std::int32_t { kPhaseNone = 0, kPhaseTransmit = 1000, kPhaseSuccess = 1001, kPhaseFail = 1002 };
    enum : std::int32_t { kRunning = 0, kSucceeded = 1, kFailed = 2 };

    CATCGoal() = default;
    ~CATCGoal() override;

    virtual void reset(CATCSubscription* subscription);
    // The class's four-character tag as text (five bytes with the NUL).
    virtual void classTag(char* text) const;
    virtual void update();
    virtual StringSB goalName() const;
    virtual void describe(StringList& list, int depth) const;
    virtual void offerChoices();

    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // A goal whose sub-goal could not be made from the stream starts its phase machine again.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void transmitAndWait();
    void sendMessage();
    void prepareReadback(CRadioTransmission& message);
    void chooseVoice(int speakerType, int serviceBit);

    std::int32_t phase = kPhaseNone;
    CATCGoal* subgoal = nullptr;
    std::int32_t status = kRunning;
    CATCSubscription* subscription = nullptr;
    std::int32_t atcID = 0;

protected:
    // The word of a phase for the debug list; the base's for the shared phases, "???" else.
    virtual const char* phaseWord(int phaseValue) const;
    // Whether the class has its own word for the phase; the debug list marks the others with an
    // empty line after theirs.
    virtual bool namesOwnPhase(int phaseValue) const {
        (void)phaseValue;
        return true;
    }
    // Where the phase machine starts: phase 0, except the top goal's.
    virtual int startPhase() const { return kPhaseNone; }
    // Sends the oldest queued controller message once the frequency is clear.
    void sendQueuedMessage();
    // The tag of the first phrase of the oldest pilot message; 0 when none waits.
    std::uint32_t oldestPilotTag() const;
    // The same, but only while no controller message waits: a service reads requests then.
    std::uint32_t pilotRequestTag() const;
    void dropOldestPilotMessage();
    // Whether nobody else talks on the subscription's frequency near the aircraft.
    bool pilotMayTalk() const;

    // Messages sent while the controller queue was full, oldest first.
    std::vector<CRadioTransmission> heldMessages_;

private:
    void retireSubgoal();
};

// Makes a goal of family 'goal' from its class tag through the class registry; null when
// the registry makes none (or makes something that is no goal).
CATCGoal* makeGoal(std::uint32_t classTag);

// The setting `showServiceNames` (section ATC): nonzero heads a service's requests with its name.
extern int showServiceNames;
