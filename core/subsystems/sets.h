// The subsystem sets: a list of member messages of which one is selected. The switch set
// switches its members, the indicator set reads the selected one; here they are made with
// their defaults, read, written and copied.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/dependent.h"

class CSubsystemSet : public CDependent {
public:
    static const SClassInfo classRecord;
    explicit CSubsystemSet(std::uint32_t classTag);
    ~CSubsystemSet() override;
    CSubsystemSet(const CSubsystemSet&) = delete;
    CSubsystemSet& operator=(const CSubsystemSet& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Takes the message.
    virtual void addMember(EventMessage* message);
    virtual std::int32_t getMemberCount() const { return static_cast<std::int32_t>(members_.size()); }

    const std::vector<EventMessage*>& members() const { return members_; }

    std::int32_t index = 0;  // 1-based, 0 for none
    std::int32_t zeroBased = 0;
    std::int32_t pendingIndex = 0;
    std::int32_t defaultIndex = 0;
    std::int32_t pendingCountdown = 0;

private:
    std::vector<EventMessage*> members_;  // owned
};

class CSwitchSet : public CSubsystemSet {
public:
    static const SClassInfo classRecord;
    CSwitchSet();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CSwitchSet* clone() const override;

    std::int32_t sync = 0;
    std::int32_t onValue = 1;
    std::int32_t offValue = 0;
};

class CIndicatorSet : public CSubsystemSet {
public:
    static const SClassInfo classRecord;
    CIndicatorSet();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CIndicatorSet* clone() const override;
    // The selected member's value; it is asked for once the sets' behaviour joins, 0 until then.
    virtual float memberValue() const { return 0.0f; }
    virtual float scaledValue() const { return memberValue() * scale; }
    virtual float scaledIndication() const { return scale * getIndication(); }

    float scale = 1.0f;
};
