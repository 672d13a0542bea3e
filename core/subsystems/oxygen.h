// Two self-contained cabin systems: the oxygen bottle with its release valve, whose indication
// is the bottle pressure, and the emergency locator transmitter with its ON / AUTO / RESET
// switch, which in AUTO goes off on a sharp deceleration.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class COxygen : public CDependent {
public:
    static const SClassInfo classRecord;

    COxygen();
    COxygen(const COxygen& other) : COxygen() { *this = other; }
    // The flow range is the copy's own.
    COxygen& operator=(const COxygen& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    COxygen* clone() const override;
    // Uses the supply at the flow rate while active with the valve open; the indication
    // follows the bottle pressure.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void refill() { remaining_ = supply_; }
    virtual std::int32_t hasOxygen() const { return remaining_ > 0.0f ? 1 : 0; }

    std::int32_t valveOpen() const { return open_; }
    float flowRate() const { return rate_; }
    float minimumRate() const { return minRate_; }
    float maximumRate() const { return maxRate_; }
    float supply() const { return supply_; }
    float remaining() const { return remaining_; }
    float fullPressure() const { return pressure_; }

private:
    std::int32_t open_ = 0;
    float rate_ = 4.5f;  // cu.ft/hr
    float minRate_ = 0.0f;
    float maxRate_ = 10.0f;
    float supply_ = 20.0f;  // cu.ft
    float remaining_ = 20.0f;
    float pressure_ = 1850.0f;  // psi when full
};

class CEmergencyLocator : public CDependent {
public:
    static const SClassInfo classRecord;

    enum ESwitch : std::int32_t { kOn = 0, kAuto = 1, kReset = 2 };

    CEmergencyLocator();
    CEmergencyLocator(const CEmergencyLocator& other) : CEmergencyLocator() { *this = other; }
    CEmergencyLocator& operator=(const CEmergencyLocator& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEmergencyLocator* clone() const override;
    // In AUTO, a drop of the true airspeed faster than the limit sets the transmitter off.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual std::int32_t isTriggered() const { return activated_; }
    virtual std::int32_t isActivated() const { return activated_; }
    // ON clears the transmitter, RESET sets it, AUTO leaves it; other positions do nothing.
    virtual void setSwitch(std::int32_t position);
    virtual void setActivated(std::int32_t on) { activated_ = on; }

    std::int32_t switchPosition() const { return switch_; }
    // ft/s²
    float decelerationLimit() const { return limit_; }

private:
    std::int32_t switch_ = kAuto;
    float limit_ = 1.0f;  // ft/s²; the description gives g
    std::int32_t activated_ = 0;
    float previousSpeed_ = 0.0f;  // ft/s
};
