// The simple electrical and lighting subsystems: inverter, flasher, exterior light, gear
// light, annunciator, annunciator light and light setting state. Here they are made with their defaults,
// read, written and copied; their frame behaviour joins with the subsystems' own steps.
#pragma once

#include <cstdint>

#include "core/subsystems/announce.h"
#include "core/subsystems/dependent.h"

class CInverter : public CDependent {
public:
    static const SClassInfo classRecord;
    CInverter();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CInverter* clone() const override;
};

class CFlasher : public CDependent {
public:
    static const SClassInfo classRecord;
    CFlasher();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFlasher* clone() const override;

    float interval = 0.0f;  // seconds
    float elapsed = 0.0f;
};

class CExteriorLight : public CDependent {
public:
    static const SClassInfo classRecord;
    CExteriorLight();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CExteriorLight* clone() const override;

    std::int32_t lit = 0;
    char bulbId[5] = {};  // the light manager's bulb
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

    std::int32_t working[2] = {};
    std::int32_t gearNumber = 0;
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

    float onDelay = 0.0f;
    float offDelay = 0.0f;
    float blinkPeriod = 0.0f;
    float blinkRate = 0.0f;
    float timer = 0.0f;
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

    std::int32_t working = 0;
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
