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
    // Lists the 'fire' announcer.
    void prepareMessages() override;
    // Clears the engine's fire and arms its bottle.
    void connect() override;
    // 'fire', 'qiet', 'shot', 'test' and 'xtig' addressed to this engine's system; the rest as
    // any engine-bound subsystem.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The warning follows the engine's fire (or the test); a new one rings the bell, and the
    // bell's silencing lasts until the warning ends.
    void poll(float& elapsed) override;

    // What the fire panels read and work. The state is the fire warning.
    virtual std::int32_t fireState() const { return working[0]; }
    // Engine n's fire flag; false without engine n.
    virtual bool isFireOnEngine(std::int32_t n) const;
    // Engine n's bottle; 0 without engine n.
    virtual std::int32_t isBottleAvailable(std::int32_t n) const;
    // Discharges a bottle into the own engine: engine n's, or the own one for an n outside the
    // engines. With engine n's bottle used (or no engine n), on the ground with the own engine
    // off, the own bottle is armed again.
    virtual void extinguish(std::int32_t n);
    virtual std::int32_t isQuiet() const { return working[1]; }
    virtual void setQuiet(std::int32_t on) { working[1] = on ? 1 : 0; }
    virtual void setFireBell(std::int32_t on) { setFireAlarm(on); }

    std::int32_t working[4] = {};  // warning, quiet, test, spare
    CAnnouncer announcer;
};

// The reverser of one engine: deploys and stows over a fixed period, only when armed, with the
// throttle at idle and (unless allowed in the air) on the ground. The engine keeps it as its
// reverser, so the engine manager's key toggles it.
class CThrustReverseControl : public CEngineSubsystem, public CEngineControlLink {
public:
    enum State : std::int32_t { kStowed = 0, kStowing = 1, kDeploying = 2, kDeployed = 3 };
    // A throttle at or above this is not idle.
    static constexpr double kIdleThrottle = 0.05;

    static const SClassInfo classRecord;
    CThrustReverseControl();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrustReverseControl* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // As the engine sees it.
    Kind controlKind() const override { return kThrustReverse; }
    float position() const override { return deployment; }
    bool toggleReversers() override { return toggle() != 0; }

    virtual std::int32_t isArmed() const { return armed; }
    virtual void setArmed(std::int32_t on) { armed = on ? 1 : 0; }
    // Stowed, stowing, deploying or deployed; getState stays the subsystem's on/off state.
    virtual std::int32_t getReverserState() const { return state; }
    virtual std::int32_t isStowed() const { return state == kStowed; }
    virtual std::int32_t isDeployed() const { return state == kDeployed; }
    virtual std::int32_t isDeploying() const { return state == kDeploying; }
    virtual std::int32_t isStowing() const { return state == kStowing; }
    virtual std::int32_t isInTransit() const { return isStowing() || isDeploying(); }
    virtual std::int32_t isUnlocked() const { return !isStowed(); }
    virtual float getDesiredPosition() const { return desiredPosition; }
    virtual void setDesiredPosition(double x);
    // Arms, then deploys when stowed and stows when deployed; 0 in transit or when refused.
    virtual std::int32_t toggle();
    virtual std::int32_t deploy();
    virtual std::int32_t stow();

    float desiredPosition = 0.0f;
    float deployment = 0.0f;
    std::int32_t state = kStowed;
    float timeLeft = 0.0f;          // seconds
    float deploymentPeriod = 0.0f;  // seconds
    std::int32_t armed = 0;
    std::int32_t groundOnly = 1;
    CAnnouncer announcer;  // not copied

private:
    bool atIdle() const { return getThrottle() < kIdleThrottle; }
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
