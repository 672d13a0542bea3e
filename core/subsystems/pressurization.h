// The pressurized cabin: the cabin pressure is driven toward a target set by the selected
// cabin altitude, the largest differential and the outside pressure, at a limited rate, while
// a critical engine runs in the air; otherwise the cabin can only lose pressure.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"
#include "core/weather/air.h"

class CPressurization : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;

    CPressurization();
    CPressurization(const CPressurization& other) : CPressurization() { *this = other; }
    CPressurization& operator=(const CPressurization& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPressurization* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Feet, psi.
    virtual double getCabinAltitude() const;
    virtual double getOutsidePressure() const;
    virtual double getDifferentialPressure() const;
    void setSelectedCabinAltitude(std::int32_t feet);
    std::int32_t selectedCabinAltitude() const { return selectedCabinAltitude_; }
    // Feet per minute.
    std::int32_t selectedCabinRate() const { return cabinAltitudeRate_; }
    void setSelectedCabinRate(std::int32_t fpm) { cabinAltitudeRate_ = fpm; }

    float cabinPressure() const { return cabinPressure_; }
    void setCabinPressure(float psi) { cabinPressure_ = psi; }
    float cabinClimbRate() const { return cabinClimbRate_; }
    CAnnouncer& warningAnnouncer() { return warningAnnouncer_; }

private:
    std::int32_t cabinAltitudeRate_ = 500;
    std::int32_t selectedCabinAltitude_ = 0;
    std::int32_t pressMode_ = 0;
    std::int32_t pressEnabled_ = 0;
    float maxDifferential_ = 5.5f;
    std::int32_t warningAltitude_ = 10000;
    float warningPressure_ = 10.11f;
    float cabinPressure_ = 14.7f;
    float cabinClimbRate_ = 500.0f;
    CAir cabinAir_;
    CAnnouncer warningAnnouncer_;
};
