// The subsystem sets: a list of member messages of which one is selected by an index. The
// switch set switches its members, the indicator set shows the selected one's value. Setting
// a set's state selects a member.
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
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void setState(std::int32_t state) override { setIndex(state); }
    void toggleState() override { toggleIndex(); }
    // Takes the message.
    virtual void addMember(EventMessage* message);
    // Indices seen from outside: 1-based, or 0-based with `zero`; clamped to the members.
    virtual void setIndex(std::int32_t outside);
    virtual void nextIndex();
    virtual void previousIndex();
    virtual void toggleIndex();
    virtual std::int32_t getIndex() const { return index - zeroBased; }
    virtual std::int32_t getMemberCount() const { return static_cast<std::int32_t>(members_.size()); }

    const std::vector<EventMessage*>& members() const { return members_; }

    std::int32_t index = 0;  // 1-based, 0 for none
    std::int32_t zeroBased = 0;
    std::int32_t pendingIndex = 0;
    std::int32_t defaultIndex = 0;
    std::int32_t pendingCountdown = 0;

protected:
    // The internal index of an outside one, clamped to the members.
    std::int32_t internalIndex(std::int32_t outside) const;
    // A 'chan' of the outside index under the data tag 'indx'.
    void publishIndex();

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
    // A new position sends every member its on or off value.
    void setIndex(std::int32_t outside) override;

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
    // The indication follows the selected member's value.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The selected member's answer to a get; 0 without one or when it does not answer.
    virtual float memberValue();
    virtual float scaledMemberValue() { return memberValue() * scale; }
    virtual float scaledIndication() const { return scale * getIndication(); }
    virtual float getScale() const { return scale; }
    virtual void setScale(float value) { scale = value; }

    float scale = 1.0f;
};
