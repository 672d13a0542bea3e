// Engine-bound subsystems made with their defaults, read, written and copied: the engine
// status watch, the fire system, the thrust reverser control, the propeller de-ice and the
// twin-engine monitors. Their frame behaviour joins with the subsystems' own steps.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/announce.h"
#include "core/subsystems/enginesubsystem.h"

class CEngineStatus : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CEngineStatus();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineStatus* clone() const override;

    std::int32_t watchedState = 0;  // 0 none, else an engine state 1 to 5
};

class CFireSystem : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CFireSystem();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFireSystem* clone() const override;

    std::int32_t working[4] = {};
    CAnnouncer announcer;
};

class CThrustReverseControl : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CThrustReverseControl();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrustReverseControl* clone() const override;

    float desiredDeflection = 0.0f;
    float working[3] = {};
    float deploymentPeriod = 0.0f;  // seconds
    float timer = 0.0f;
    std::int32_t groundOnly = 1;
    CAnnouncer announcer;  // not copied
};

class CPropellerDeice : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CPropellerDeice();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPropellerDeice* clone() const override;

    bool hasEngineArray = false;
    std::vector<std::int32_t> engineArray;
    std::int32_t cyclePeriod = 30;  // seconds
    std::int32_t working = 0;
    std::int32_t heaterLoad = 18;  // amps
};

class CTwinEngineMonitor : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    explicit CTwinEngineMonitor(std::uint32_t classTag) : CEngineSubsystem(classTag) {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override = 0;
    CTwinEngineMonitor* clone() const override = 0;

    std::int32_t leftEngine = 0;
    std::int32_t rightEngine = 0;
    float rpmLimit = 0.0f;

protected:
    void copyTwin(const CTwinEngineMonitor& other);
};

class CSynchrophaser : public CTwinEngineMonitor {
public:
    static const SClassInfo classRecord;
    CSynchrophaser();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CSynchrophaser* clone() const override;

    float spinRateLimit = 45.0f;
    float working = 0.045f;
};

class CRudderBias : public CTwinEngineMonitor {
public:
    static const SClassInfo classRecord;
    CRudderBias() : CTwinEngineMonitor(makeTag("rbia")) {}
    const SClassInfo* classInfo() const override { return &classRecord; }
    CRudderBias* clone() const override;
};

class CPerformanceReserve : public CTwinEngineMonitor {
public:
    static const SClassInfo classRecord;
    CPerformanceReserve() : CTwinEngineMonitor(makeTag("aprs")) {}
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPerformanceReserve* clone() const override;

    float working[3] = {};  // never copied
};
