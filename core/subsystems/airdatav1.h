// The older pitot-static and turn instruments: altimeter, vertical speed indicator, airspeed
// indicator and turn coordinator. They compute values for gauges and draw nothing; gauges ask
// for them with the GROUP word naming the value.
#pragma once

#include <cstdint>

#include "core/subsystems/pitotstatic.h"

// The static pressure reading and the setting's correction are kept apart and combined when the
// altitude is asked for. Turning the setting therefore moves the indicated altitude at once, even
// while the static ports do not work.
class CAltimeterV1 : public CAltimeterBase {
public:
    static const SClassInfo classRecord;

    CAltimeterV1();
    // Builds a default instrument and then assigns, so a member that operator= leaves out keeps
    // its default in the copy. A new member has to be added there too.
    CAltimeterV1(const CAltimeterV1& other) : CAltimeterV1() { *this = other; }
    CAltimeterV1& operator=(const CAltimeterV1& other);

    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CAltimeterV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Feet: the pressure altitude of the static ports less the setting's correction.
    virtual float indicatedAltitude();
    virtual float radarAltitude();
    // Changes the unit alone; the stored setting stays in inHg. Unit 1 is millibars, in which
    // 29.92 inHg is answered as 1013.69.
    virtual void setKollsmanUnit(std::int32_t unit) { kollsmanUnit_ = unit; }
    virtual std::int32_t getKollsmanUnit() const { return kollsmanUnit_; }
    virtual float toDisplayUnit(float inHg) const { return kollsmanToDisplay(inHg); }
    virtual float fromDisplayUnit(float value) const { return kollsmanFromDisplay(value); }

    float maxKollsman() const { return maxKollsman_; }

private:
    // Feet, before the correction. Holds the last reading while the static ports do not work; with
    // port group 0 it stays 0, so the indication is minus the correction.
    float staticAltitude_ = 0.0f;
};

class CVerticalSpeedIndicatorV1 : public CPitotStaticSubsystem {
public:
    static const SClassInfo classRecord;

    CVerticalSpeedIndicatorV1();
    CVerticalSpeedIndicatorV1(const CVerticalSpeedIndicatorV1& other) : CVerticalSpeedIndicatorV1() { *this = other; }
    CVerticalSpeedIndicatorV1& operator=(const CVerticalSpeedIndicatorV1& other);

    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CVerticalSpeedIndicatorV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float verticalSpeed() const { return verticalSpeed_; }  // ft/min

private:
    // Carried from poll to poll because a poll closes just part of the gap to the climb rate: at
    // 0.5 per second in a 600 ft/min climb, one-second polls give 300, then 450.
    float verticalSpeed_ = 0.0f;
};

class CAirspeedIndicatorV1 : public CAirspeedIndicatorBase {
public:
    static const SClassInfo classRecord;

    CAirspeedIndicatorV1();
    CAirspeedIndicatorV1(const CAirspeedIndicatorV1& other) : CAirspeedIndicatorV1() { *this = other; }
    CAirspeedIndicatorV1& operator=(const CAirspeedIndicatorV1& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAirspeedIndicatorV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float getIndicatedAirspeed() override;
    float getTrueAirspeed() override;
    float getGroundSpeed() override;
    float getDensityAirspeed() override;
    float getMaxAllowableSpeed() override;
    float getDynamicPressure() override;

    // Returns the stored result without reading the ports, so it is as old as the last request for
    // the indicated airspeed.
    float lastIndicatedAirspeed() const { return lastIndicatedAirspeed_; }

private:
    // Knots from the owner's body velocity and body-axis wind, signed.
    float longitudinalKnots() const;

    float lastIndicatedAirspeed_ = 0.0f;
    // Both limits must be given, or the maximum allowable speed is answered as 0. With both, the
    // lower one in knots counts.
    float referenceMmo_ = 0.0f;  // Mach
    float referenceVmo_ = 0.0f;  // knots true airspeed
};

class CTurnCoordinaterV1 : public CDependent {
public:
    static const SClassInfo classRecord;

    CTurnCoordinaterV1();
    CTurnCoordinaterV1(const CTurnCoordinaterV1& other) : CTurnCoordinaterV1() { *this = other; }
    CTurnCoordinaterV1& operator=(const CTurnCoordinaterV1& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CTurnCoordinaterV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Standard-rate units: 1 is a turn of 3 degrees per second.
    float turnNeedle() const { return turnNeedle_; }

private:
    float turnNeedle_ = 0.0f;
    // Share of the gap to the turn rate that the needle closes per second: at 2, a poll of 0.25 s
    // covers half of it.
    float tiltRate_ = 0.0f;
};
