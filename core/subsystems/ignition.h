// Ignition and starting controls: five engine-bound switches. The key (OFF, LEFT, RIGHT, BOTH,
// START), the starter switch, the igniter switch, the combined starter-igniter and the magneto
// switch. START and the starter switches fall back by themselves once the engine runs, or when
// cranking is impossible, after half a second.
#pragma once

#include "core/subsystems/enginesubsystem.h"

// What every control here answers: any getd or setd for its engine.
class CIgnitionControlBase : public CEngineSubsystem {
public:
    using CEngineSubsystem::CEngineSubsystem;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

protected:
    CIgnitionControlBase(std::uint32_t classTag, std::int32_t state);
    // The answer to a getd, and what a setd does before it is answered.
    virtual std::int32_t answer() const { return state_; }
    virtual void applySet(std::int32_t value) { setState(value); }
};

class CRotoryIgnitionSwitch : public CIgnitionControlBase {
public:
    static const SClassInfo classRecord;
    enum : std::int32_t { kOff, kLeft, kRight, kBoth, kStart };

    CRotoryIgnitionSwitch();
    CRotoryIgnitionSwitch(const CRotoryIgnitionSwitch& other) : CRotoryIgnitionSwitch() { *this = other; }
    CRotoryIgnitionSwitch& operator=(const CRotoryIgnitionSwitch& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CRotoryIgnitionSwitch* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void updateActivity() override;
    void poll(float& elapsed) override;
    virtual void setPosition(std::int32_t position);

    std::int32_t position() const { return position_; }

protected:
    std::int32_t answer() const override { return position_; }
    void applySet(std::int32_t value) override {
        if (value >= kOff && value <= kStart) setPosition(value);
    }

private:
    std::int32_t position_ = kOff;
    float starterLoad_ = 50.0f;
    float returnTimer_ = 0.0f;
};

class CStarterControl : public CIgnitionControlBase {
public:
    static const SClassInfo classRecord;

    CStarterControl();
    CStarterControl(const CStarterControl& other) : CStarterControl() { *this = other; }
    CStarterControl& operator=(const CStarterControl& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CStarterControl* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void prepareMessages() override;
    void updateActivity() override;
    void poll(float& elapsed) override;

private:
    float starterLoad_ = 50.0f;
    std::int32_t manual_ = 0;
    CAnnouncer announcer_;
};

class CIgniterControl : public CIgnitionControlBase {
public:
    static const SClassInfo classRecord;

    CIgniterControl();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CIgniterControl* clone() const override;
    void updateActivity() override;
    void poll(float&) override {}
};

class CStarterIgniter : public CIgnitionControlBase {
public:
    static const SClassInfo classRecord;

    CStarterIgniter();
    CStarterIgniter(const CStarterIgniter& other) : CStarterIgniter() { *this = other; }
    CStarterIgniter& operator=(const CStarterIgniter& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CStarterIgniter* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void prepareMessages() override;
    void updateActivity() override;
    void poll(float& elapsed) override;

protected:
    void applySet(std::int32_t value) override;

private:
    float starterLoad_ = 50.0f;
    float releaseTimer_ = 0.0f;
    CAnnouncer announcer_;
};

class CMagnetoControl : public CIgnitionControlBase {
public:
    static const SClassInfo classRecord;

    CMagnetoControl();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CMagnetoControl* clone() const override;
    void updateActivity() override;
};
