// Failure sets: scripted sequences of messages that break things (a switch or a value set by
// message), started by a message to the systems container at once or after a delay. They run
// on the checklist machinery; items have no pause, and the runner writes its sets into a
// vehicle description.
#pragma once

#include "core/systems/checklist.h"

class CFailure : public CCheck {
public:
    explicit CFailure(CEventHandler* receiver) : CCheck(receiver) {}
    CFailure* clone() const override;

protected:
    const char* errorKind() const override { return "Failure"; }
    bool readsPause() const override { return false; }
};

class CFailureSet : public CCheckSet {
public:
    CFailureSet(CEventHandler* receiver, CCheckSetManager* manager) : CCheckSet(receiver, manager) {}
    CFailureSet* clone() const override;
    // The item names, sub lists in place.
    virtual void listItems(StringList& names) const;

protected:
    CCheck* makeItem() const override { return new CFailure(receiver_); }
    CCheckSet* makeEmpty() const override { return new CFailureSet(receiver_, manager_); }
    const char* nameComment() const override { return "-- Failure Description --"; }
    const char* typeComment() const override { return "-- Failure Type --"; }
};

class CFailureSetManager : public CCheckSetManager {
public:
    explicit CFailureSetManager(CEventHandler* receiver = nullptr) : CCheckSetManager(receiver) {}
    void writeBody(CStream& stream) override;
    CFailureSetManager* clone() const override;

    void reset() { clearQueue(); }
    void setInstant(std::int32_t on) { instant = on != 0 ? 1 : 0; }

protected:
    CCheckSet* makeSet() override { return new CFailureSet(receiver_, this); }
    CCheckSetManager* makeEmpty() const override { return new CFailureSetManager(receiver_); }
    const char* fileComment() const override { return "-- Failure File Name --"; }
};
