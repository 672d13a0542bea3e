// The cabin's comfort systems: the heater or air conditioner that drives the cabin and its
// duct toward a selected temperature, and the windshield wiper switch.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CTempControl : public CDependent {
public:
    static const SClassInfo classRecord;

    CTempControl();
    CTempControl(const CTempControl& other) : CTempControl() { *this = other; }
    CTempControl& operator=(const CTempControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTempControl* clone() const override;
    // Cabin and duct start at the outside air temperature.
    void prepareMessages() override;
    // Active, the cabin moves toward the target and the duct toward a goal beyond it (rising
    // ten times, falling twice the cabin's rate); off, both drift to the outside air.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // °F
    float cabinTemperature() const { return cabin_; }
    float ductTemperature() const { return duct_; }
    float target() const { return target_; }
    float ductGoal() const { return ductGoal_; }
    // °F per second
    float rate() const { return rate_; }

private:
    float outsideAir() const;
    // The share of the selector range the target stands at.
    float targetShare() const;

    float cabin_ = 0.0f;
    float duct_ = 0.0f;
    float target_ = 70.0f;
    float ductGoal_ = 70.0f;
    float rate_ = 0.066f;
    float minimum_ = 0.0f;
    float maximum_ = 100.0f;
};

class CWiperControl : public CDependent {
public:
    static const SClassInfo classRecord;

    CWiperControl();
    CWiperControl(const CWiperControl& other) : CWiperControl() { *this = other; }
    CWiperControl& operator=(const CWiperControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CWiperControl* clone() const override;
    // 'stat' is read and written; the rest is the node's.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    std::int32_t position() const { return position_; }

private:
    std::int32_t position_ = 0;
};
