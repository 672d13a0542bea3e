// The traffic collision avoidance subsystem: while active, every update it measures each other
// air vehicle of the situation (range, closure, time to the comfort zone), keeps them sorted by
// that time and classifies them for the traffic display.
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/subsystems/dependent.h"
#include "support/dslist.h"

class CSimulatedObject;

class CIntruderInfo {
public:
    // Tau of traffic that is not closing: later than any criterion.
    static constexpr float kNotClosing = 3.0e38f;

    CIntruderInfo() = default;
    CIntruderInfo(CSimulatedObject* own, CSimulatedObject* other) : ownAircraft(own), intruder(other) {}
    virtual ~CIntruderInfo() = default;
    virtual CIntruderInfo* clone() const { return new CIntruderInfo(*this); }

    // Range, direction, closure and tau against a comfort zone of that many feet.
    void compute(float comfortZone);

    CSimulatedObject* ownAircraft = nullptr;
    CSimulatedObject* intruder = nullptr;
    float tau = 0.0f;           // seconds
    SVector direction{};        // unit, from own aircraft to the intruder (x east, y up, z north)
    float range = 0.0f;         // feet
    float closure = 0.0f;       // feet per second, positive while the two draw together
    SVector intruderVelocity{};  // feet per second, world axes
    std::int32_t alertClass = 0;
};

class CIntruderInfoList : public DSTypedList<CIntruderInfo> {
public:
    using DSTypedList::DSTypedList;
};

class CIntruderInfoIter : public DSTypedIter<CIntruderInfo> {
public:
    using DSTypedIter::DSTypedIter;
};

class CTCASPanel : public CDependent {
public:
    static const SClassInfo classRecord;
    static constexpr double kFeetPerNauticalMile = 6076.0;

    CTCASPanel();
    ~CTCASPanel() override;
    CTCASPanel(const CTCASPanel&) = delete;
    CTCASPanel& operator=(const CTCASPanel&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CTCASPanel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Rebuilds the list from the situation's air vehicles and classifies it.
    void scan();
    // Puts the entry before the first one of greater tau.
    void insertByTau(CIntruderInfo* info);
    void assignAlertClasses();
    void clearIntruders();
    // A zone from a file that no foot count holds (or no number) is held to the counts there are.
    void setComfortZoneMiles(double miles) {
        const double feet = miles * kFeetPerNauticalMile;
        comfortZone = !(feet == feet) ? 0
                      : feet >= 2147483647.0 ? INT32_MAX
                      : feet <= -2147483648.0 ? INT32_MIN
                      : static_cast<std::int32_t>(feet);
    }
    float comfortZoneMiles() const { return static_cast<float>(comfortZone / kFeetPerNauticalMile); }

    CSimulatedObject* airVehicle = nullptr;  // the owner, set when connecting
    std::int32_t tauCriterion = 0;           // seconds
    std::int32_t comfortZone = 0;            // feet
    std::int32_t viewRange = 0;              // nautical miles
    std::int32_t displayMode = 0;            // 0 all traffic, 1 classes 1 to 3, 2 none
    CIntruderInfoList* intruders = nullptr;  // owned, sorted by tau
};
