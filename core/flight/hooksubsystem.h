// The hook subsystem: binds one hook of its vehicle (the first of its type) to the subsystem
// network, so gauges, keys and scripts can read the hook's state; it holds the time after which
// a disarmed hook is armed again.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CHook;

class CHookSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;
    static constexpr float kDefaultRearmTime = 5.0f;

    CHookSubsystem() : CDependent(makeTag("hook")) {}
    CHookSubsystem(const CHookSubsystem&) = delete;
    CHookSubsystem& operator=(const CHookSubsystem&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CDependent* clone() const override;
    // Binds the first hook of the type among the owner's hooks.
    void connect() override;
    // The re-arm countdown, by the frame time.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Stores the type and binds the first hook of it; a vehicle with hooks but none of the
    // type is fatal when its files name it (a message naming it is answered 0 instead).
    void setHookType(std::uint32_t type);
    std::uint32_t hookType() const { return hookType_; }
    CHook* boundHook() const { return hook_; }
    float rearmTime() const { return rearmTime_; }
    float rearmCountdown() const { return countdown_; }

private:
    void bindHook();
    CHook* firstHookOf(std::uint32_t type) const;

    std::uint32_t hookType_ = 0;
    CHook* hook_ = nullptr;
    float countdown_ = 0.0f;
    float rearmTime_ = kDefaultRearmTime;
};
