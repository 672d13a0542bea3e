// The pitot-static subsystems: the base, a subsystem that reads one group of the vehicle's
// pitot and static ports (or acts on a list of them); the airspeed indicator's base, whose
// speed queries every airspeed instrument answers; the altimeters' base, which keeps their
// setting; the altimeter, vertical speed and airspeed indicators, and the pitot heat and static
// source switches.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/announce.h"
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

// What both generations of altimeter share: the Kollsman setting (inHg) with its limits and
// display unit (0 inches of mercury, 1 millibar), the altitude correction the setting gives,
// and the decision height with its announcer. It reads their tags and writes them for a saved
// situation; each altimeter answers for them in its own way.
class CAltimeterBase : public CPitotStaticSubsystem {
public:
    static constexpr float kStandardKollsman = 29.92f;

    using CPitotStaticSubsystem::CPitotStaticSubsystem;
    CAltimeterBase& operator=(const CAltimeterBase& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void prepareMessages() override;

    // In the display unit, clamped to the limits; the correction follows only a change.
    virtual void setKollsman(float value);
    virtual float getKollsman() const { return kollsmanToDisplay(kollsman_); }
    virtual void setDecisionHeight(float feet);
    virtual float getDecisionHeight() const { return decisionHeight_; }

    float kollsmanInHg() const { return kollsman_; }
    float altitudeCorrection() const { return altitudeCorrection_; }
    CAnnouncer& decisionHeightAnnouncer() { return decisionHeightAnnouncer_; }

protected:
    float kollsmanToDisplay(float inHg) const;
    float kollsmanFromDisplay(float value) const;

    float kollsman_ = kStandardKollsman;
    float altitudeCorrection_ = 0.0f;
    std::int32_t kollsmanUnit_ = 0;
    float maxKollsman_ = 34.99f;
    float minKollsman_ = 25.01f;
    CAnnouncer decisionHeightAnnouncer_;
    float decisionHeight_ = 200.0f;
};

// The barometric altimeter. Its indication is the radio altitude, which also drives the
// decision-height announcer; the barometric altitude is computed when asked.
class CAltimeter : public CAltimeterBase {
public:
    static const SClassInfo classRecord;

    CAltimeter();
    CAltimeter(const CAltimeter& other) : CAltimeter() { *this = other; }
    CAltimeter& operator=(const CAltimeter& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CAltimeter* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual float getIndicatedAltitude();
    virtual float getRadioAltitude();
    virtual void setPressureUnits(std::int32_t units) { kollsmanUnit_ = units; }
    virtual std::int32_t getPressureUnits() const { return kollsmanUnit_; }
    virtual float toDisplayUnits(float inHg) const { return kollsmanToDisplay(inHg); }
    virtual float fromDisplayUnits(float value) const { return kollsmanFromDisplay(value); }

    float kollsmanHigh() const { return maxKollsman_; }
    std::int32_t failed() const { return failed_; }

private:
    float lastPressureAltitude_ = 0.0f;
    std::int32_t failed_ = 0;
};

// The vertical speed indicator: the vehicle's climb rate while the group has a static port,
// its off value otherwise; power does not matter.
class CVerticalSpeedIndicator : public CPitotStaticSubsystem {
public:
    static const SClassInfo classRecord;

    CVerticalSpeedIndicator();
    CVerticalSpeedIndicator(const CVerticalSpeedIndicator& other) : CVerticalSpeedIndicator() { *this = other; }
    CVerticalSpeedIndicator& operator=(const CVerticalSpeedIndicator& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CVerticalSpeedIndicator* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float verticalSpeed() const { return verticalSpeed_; }  // ft/min

private:
    float verticalSpeed_ = 0.0f;
};

// The airspeed indicator: every speed is computed when asked, from the group's pressures.
class CAirspeedIndicator : public CAirspeedIndicatorBase {
public:
    static const SClassInfo classRecord;

    CAirspeedIndicator();
    CAirspeedIndicator(const CAirspeedIndicator& other) : CAirspeedIndicator() { *this = other; }
    CAirspeedIndicator& operator=(const CAirspeedIndicator& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAirspeedIndicator* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float getIndicatedAirspeed() override;
    float getTrueAirspeed() override;
    float getGroundSpeed() override;
    float getDensityAirspeed() override;
    float getMaxAllowableSpeed() override;
    float getDynamicPressure() override;

    float lastAirspeed() const { return lastAirspeed_; }
    float maxMach() const { return maxMach_; }
    float maxSpeed() const { return maxSpeed_; }
    std::int32_t failed() const { return failed_; }

private:
    float lastAirspeed_ = 0.0f;  // knots
    float maxMach_ = 0.0f;
    float maxSpeed_ = 0.0f;  // knots
    std::int32_t failed_ = 0;
};

// The pitot heat switch: heats its listed ports while it is active.
class CPitotHeatControl : public CPitotStaticSubsystem {
public:
    static const SClassInfo classRecord;

    CPitotHeatControl();
    CPitotHeatControl(const CPitotHeatControl& other) : CPitotHeatControl() { *this = other; }
    CPitotHeatControl& operator=(const CPitotHeatControl& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CPitotHeatControl* clone() const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void setPortHeat(std::int32_t on);
    // The first listed port answers for all; 0 without one.
    virtual std::int32_t isPortHeated() const;
};

// The static source switch: opens or closes its listed ports. A switch that lists no port
// has nothing to act on: it is refused when it connects (noted in the subsystem log) and then
// neither answers nor acts.
class CStaticSourceControl : public CPitotStaticSubsystem {
public:
    static const SClassInfo classRecord;

    CStaticSourceControl();
    CStaticSourceControl(const CStaticSourceControl& other) : CStaticSourceControl() { *this = other; }
    CStaticSourceControl& operator=(const CStaticSourceControl& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CStaticSourceControl* clone() const override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void setPortsOpen(std::int32_t on);
    // The first listed port answers for all; 0 without one.
    virtual std::int32_t arePortsOpen() const;

    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};
