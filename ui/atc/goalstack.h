// The saved (phase, goal) pairs of a goal tree, oldest first, and their stream form: 'cont'
// with the count, then 'subs' with each pair's phase and goal ("null" for an empty slot). The
// ATC goals and the AI pilots' goals both keep theirs this way, each in slots of its own goal
// type, with a push and a pop of its own.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"

class CStream;

class CGoalStackBase : public CStreamableObject {
public:
    CGoalStackBase(const CGoalStackBase&) = delete;
    CGoalStackBase& operator=(const CGoalStackBase&) = delete;

    // Deletes every saved goal, newest first; the count becomes 0.
    virtual void clear();

    // A count beyond the capacity is refused (the stack stays empty and its pairs are passed
    // over when 'subs' comes); a goal the registry cannot make leaves its slot empty and marks
    // the stream damaged.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::int32_t count = 0;

protected:
    explicit CGoalStackBase(int capacity) : capacity_(capacity) {}
    // The owner's slots.
    virtual std::int32_t& savedPhase(int slot) = 0;
    virtual bool hasSavedGoal(int slot) const = 0;
    // Empties the slot and deletes its goal.
    virtual void deleteSavedGoal(int slot) = 0;
    // The goal of the class tag code read into the empty slot; false when none could be made.
    virtual bool readSavedGoal(int slot, CStream& stream, std::uint32_t code) = 0;
    virtual void writeSavedGoal(int slot, CStream& stream) = 0;

    // Set when a saved goal could not be made from the stream.
    bool streamDamaged_ = false;

private:
    int capacity_;
    // Pairs of a refused count, passed over when 'subs' comes.
    std::int32_t refusedPairs_ = 0;
};
