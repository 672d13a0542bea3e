// The vacuum-driven direction gyros. While driven the card follows the vehicle's heading
// changes and drifts at the instrument's timK (degrees per second); it can be slaved to the
// magnetic heading and is set with a knob. When not driven the card stands still. The
// version-one gyro ('gyro') learns its suction from the suction gauge, the newer one ('GYRO')
// from its own pumps.
#pragma once

#include <cstdint>

#include "core/subsystems/pneumatic.h"

// The card's motion, shared by both generations.
struct SHeadingGyro {
    float indicatedHeading = 0.0f;  // 0 to 360
    float cardHeading = 0.0f;
    float headingStep = 1.0f;  // degrees per knob click
    float previousHeading = 0.0f;
    std::int32_t autoAlign = 0;
    float alignmentRate = 20.0f;  // degrees per second
    // 0 until the first poll after the messages are prepared: that poll aligns the card.
    std::int32_t cardInitialised = 0;

    // One step with the owner's magnetic heading `heading`; `drift` is timK.
    void advance(float heading, bool driven, float drift, float step);
    // A knob click: the card turns by the step and is shown at once.
    void turnKnob(bool up);
    void turnCard(float degrees);
};

// The owner's magnetic heading in degrees; 0 without owner.
float gyroOwnerHeading(const CSimulatedObject* owner);

class CDirectionalGyroV1 : public CPneumaticSubsystem {
public:
    static const SClassInfo classRecord;

    CDirectionalGyroV1();
    CDirectionalGyroV1(const CDirectionalGyroV1& other) : CDirectionalGyroV1() { *this = other; }
    CDirectionalGyroV1& operator=(const CDirectionalGyroV1& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CDirectionalGyroV1* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    float getIndication() const override { return gyro_.indicatedHeading; }

    virtual float getStep() const { return gyro_.headingStep; }
    virtual void setStep(float step) { gyro_.headingStep = step; }
    virtual float getCard() const { return gyro_.cardHeading; }
    virtual void turnCard(float degrees) { gyro_.turnCard(degrees); }
    virtual void setAutoAlign(int on) { gyro_.autoAlign = on; }
    virtual int getAutoAlign() const { return gyro_.autoAlign; }

    const SHeadingGyro& gyro() const { return gyro_; }

private:
    SHeadingGyro gyro_;
};

class CDirectionalGyro : public CPneumaticSystem {
public:
    static const SClassInfo classRecord;

    CDirectionalGyro();
    CDirectionalGyro(const CDirectionalGyro& other) : CDirectionalGyro() { *this = other; }
    CDirectionalGyro& operator=(const CDirectionalGyro& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CDirectionalGyro* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    float getIndication() const override { return gyro_.indicatedHeading; }

    virtual float getStep() const { return gyro_.headingStep; }
    virtual void setStep(float step) { gyro_.headingStep = step; }
    virtual float getCard() const { return gyro_.cardHeading; }
    virtual void turnCard(float degrees) { gyro_.turnCard(degrees); }
    virtual void setAutoAlign(int on) { gyro_.autoAlign = on; }
    virtual int getAutoAlign() const { return gyro_.autoAlign; }

    const SHeadingGyro& gyro() const { return gyro_; }

private:
    SHeadingGyro gyro_;
    std::int32_t autopilotHeadingBug_ = 0;  // 0 to 359
};
