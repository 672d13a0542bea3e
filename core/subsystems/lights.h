// The simple electrical and lighting subsystems: inverter, flasher, exterior light, gear
// light, annunciator, annunciator light and light setting state.
#pragma once

#include <cstdint>

#include "core/subsystems/announce.h"
#include "core/subsystems/dependent.h"

class CGearMover;
class CVehicleLightManager;

class CInverter : public CDependent {
public:
    static const SClassInfo classRecord;
    CInverter();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CInverter* clone() const override;
    // Visits the nodes it feeds but hands nothing up: their voltage is its own, not the bus's.
    float collectVoltage() override;
    // Spreads its own voltage, whatever the bus above it carries.
    void spreadVoltage(float* volts) override;
};

class CFlasher : public CDependent {
public:
    static const SClassInfo classRecord;
    CFlasher();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFlasher* clone() const override;
    // Inverts the state every interval while the sources are powered.
    void poll(float& elapsed) override;

    float interval = 0.0f;  // seconds
    float timer = 0.0f;
};

class CExteriorLight : public CDependent {
public:
    static const SClassInfo classRecord;
    CExteriorLight();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CExteriorLight* clone() const override;
    void connect() override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // Turns the vehicle light of that id on (1) or off (0); any other value, or no such
    // light, changes nothing.
    virtual void switchBulb(const char* id, std::int32_t on);

    char bulbId[5] = {};  // the light manager's bulb
    CVehicleLightManager* lightManager = nullptr;  // the owner's, found when connecting

private:
    bool unitIdRead_ = false;  // `unId` came earlier in the object being read
};

class CGearLight : public CDependent {
public:
    enum Mode : std::int32_t { EXTENDED = 0, RETRACTED = 1, TRANSIT = 2 };
    static const SClassInfo classRecord;
    CGearLight();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGearLight* clone() const override;
    void connect() override;
    void poll(float& elapsed) override;
    // The state is the gear condition; it is neither published nor announced.
    void setState(std::int32_t state) override;
    // A change of the activity (the lamp) is published.
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // 1 while the gear is in the watched position.
    virtual std::int32_t evaluate() const;

    CGearMover* gearManager = nullptr;   // the owner's, found when connecting
    CGearMover* wheelManager = nullptr;  // the owner's, found when connecting
    std::int32_t gearNumber = 0;         // 0 or less: all legs
    std::int32_t mode = EXTENDED;
};

class CAnnunciatorLight : public CDependent {
public:
    static const SClassInfo classRecord;
    CAnnunciatorLight();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAnnunciatorLight* clone() const override;
    // The lamp: lit while the sources are powered, after the on delay, blinking for the blink
    // period when it blinks.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    virtual void setStateIfChanged(std::int32_t value);

    float onDelay = 0.0f;
    float offDelay = 0.0f;     // kept and written only
    float blinkPeriod = 0.0f;  // blinking stops after it
    float blinkRate = 0.0f;    // each lit and dark phase lasts twice this
    float poweredTime = 0.0f;
};

// Mirrors another subsystem's announcer, named by its request record.
class CAnnunciator : public CDependent {
public:
    static const SClassInfo classRecord;
    CAnnunciator();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAnnunciator* clone() const override;
    // Subscribes to the announcer through the owner's systems container.
    void connect() override;
    void receiveAnnouncement(CAnnouncer& announcer) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CSubsystemContainer* systems = nullptr;  // found when connecting
    CAnnouncer request;
};

class CLightSettingState : public CDependent {
public:
    static const SClassInfo classRecord;
    CLightSettingState();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CLightSettingState* clone() const override;
    // 'getd' and 'setd' of the level ('levl', real) and the switch ('stat', int).
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    virtual std::int32_t isOn() const { return on; }
    virtual float getLevel() const { return level; }

    std::int32_t on = 0;
    float level = 1.0f;
};
