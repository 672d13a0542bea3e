// The pitot-static subsystems' bases: a subsystem that reads one group of the vehicle's pitot
// and static ports (or acts on a list of them), and the airspeed indicator's base, whose
// speed queries every airspeed instrument answers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/dependent.h"

class CPortManagerLink;

class CPitotStaticSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;

    explicit CPitotStaticSubsystem(std::uint32_t classTag) : CDependent(classTag) {}
    CPitotStaticSubsystem(const CPitotStaticSubsystem&) = delete;
    // The dependent's part, the group, the port manager link and a copy of the port list.
    CPitotStaticSubsystem& operator=(const CPitotStaticSubsystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Binds the owner's port manager; a vehicle without one cannot carry the subsystem.
    void connect() override;

    // The group's static and pitot pressure (lb/ft^2), 0 without a working port of the kind.
    virtual float staticPressure() const;
    virtual float pitotPressure() const;
    // 1 when the group has a working static port.
    virtual std::int32_t hasStaticSource() const;

    CPortManagerLink* portManager() const { return portManager_; }
    std::int32_t groupNumber() const { return groupNumber_; }
    // Null while no `aray` was read.
    const std::vector<std::int32_t>* portNumbers() const { return hasPortList_ ? &portNumbers_ : nullptr; }

protected:
    CPortManagerLink* portManager_ = nullptr;
    std::int32_t groupNumber_ = 0;
    std::vector<std::int32_t> portNumbers_;
    bool hasPortList_ = false;
};

class CAirspeedIndicatorBase : public CPitotStaticSubsystem {
public:
    static const SClassInfo classRecord;

    using CPitotStaticSubsystem::CPitotStaticSubsystem;

    const SClassInfo* classInfo() const override { return &classRecord; }

    // Knots, and lb/ft^2 for the dynamic pressure; 0 here.
    virtual float getIndicatedAirspeed() { return 0.0f; }
    virtual float getTrueAirspeed() { return 0.0f; }
    virtual float getGroundSpeed() { return 0.0f; }
    virtual float getDensityAirspeed() { return 0.0f; }
    virtual float getMaxAllowableSpeed() { return 0.0f; }
    virtual float getDynamicPressure() { return 0.0f; }
};
