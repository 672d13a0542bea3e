// Two timing subsystems. The keyed system runs a keyframe cycle over model parts (a door, a
// canopy, wipers) while it is active: a position 0..1 that advances with time in one of four
// shapes, optionally repeating, handed to the parts. The time delay is a relay that switches
// itself on a set time after its inputs come on and off a set time after they go off.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CKeyedPartManager;

class CKeyedSystem : public CDependent {
public:
    static const SClassInfo classRecord;

    // Up (0 to 1), down, up and back, down and back.
    enum ECycle : std::int32_t { kCycle01 = 0, kCycle10 = 1, kCycle010 = 2, kCycle101 = 3 };

    CKeyedSystem();
    ~CKeyedSystem() override;
    CKeyedSystem(const CKeyedSystem& other) : CKeyedSystem() { *this = other; }
    // The copy owns a copy of the parts.
    CKeyedSystem& operator=(const CKeyedSystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CKeyedSystem* clone() const override;
    void prepareMessages() override;
    // The parts drive the owner's active model.
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CKeyedPartManager* parts() const { return parts_; }
    std::int32_t cycleType() const { return cycleType_; }
    std::int32_t isForward() const { return forward_; }
    float fraction() const { return fraction_; }
    float cycleTime() const { return time_; }
    float period() const { return period_; }

private:
    // The start of the type's cycle: time 0 going up, or the period going down.
    void restart();
    void applyVisibility();
    // Repeating, the two-phase types wrap by the period whichever way they run; true when it
    // was so.
    bool wrapRepeatingPass();
    // The pass has run past its end in the current direction.
    void endForwardPass();
    void endBackwardPass();

    CKeyedPartManager* parts_ = nullptr;  // owned
    std::int32_t repeat_ = 0;
    std::int32_t cycleType_ = kCycle01;
    std::int32_t visible_ = 1;
    std::int32_t enabled_ = 1;
    std::int32_t forward_ = 1;
    std::int32_t reset_ = 1;
    std::int32_t toggle_ = 0;
    float fraction_ = 0.0f;
    float period_ = 0.0f;  // seconds
    float time_ = 0.0f;    // seconds into the pass
    float lastSent_ = -1.0f;
};

class CTimeDelay : public CDependent {
public:
    static const SClassInfo classRecord;

    // The on-delay and the off-delay each: unused, armed, timing, done.
    enum EDelay : std::int32_t { kUnused = 0, kArmed = 1, kTiming = 2, kDone = 3 };

    CTimeDelay();
    CTimeDelay(const CTimeDelay& other) : CTimeDelay() { *this = other; }
    CTimeDelay& operator=(const CTimeDelay& other);

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTimeDelay* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float delay() const { return delay_; }
    std::int32_t onDelay() const { return onDelay_; }
    std::int32_t offDelay() const { return offDelay_; }

private:
    float delay_ = 0.0f;    // seconds
    float elapsed_ = 0.0f;  // shared by both delays
    std::int32_t onDelay_ = kUnused;
    std::int32_t offDelay_ = kUnused;
};
