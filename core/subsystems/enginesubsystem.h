// Engine-bound subsystems: a dependent bound to one engine of its vehicle, the base of every
// engine gauge, control and monitor. It answers the engine's values by data tag; the engine is
// looked up on every access, so a new engine number takes effect at once.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"
#include "core/subsystems/enginelink.h"

// A real value read and written through the engine; 0 and nothing without one.
#define ZYL_ENGINE_REAL(Get, Set)                              \
    virtual double Get() const {                               \
        const CEngineLink* engine = getEngine();               \
        return engine ? engine->Get() : 0.0;                   \
    }                                                          \
    virtual void Set(double x) {                               \
        if (CEngineLink* engine = getEngine()) engine->Set(x); \
    }
// The whole-number twin of the macro above. Both look the engine up again in each call and keep no
// pointer, so every generated pair copes with a missing engine by itself.
#define ZYL_ENGINE_INT(Get, Set)                               \
    virtual std::int32_t Get() const {                         \
        const CEngineLink* engine = getEngine();               \
        return engine ? engine->Get() : 0;                     \
    }                                                          \
    virtual void Set(std::int32_t i) {                         \
        if (CEngineLink* engine = getEngine()) engine->Set(i); \
    }

// Holds an engine number and the vehicle's engine manager, and forwards each value to whichever
// engine that number selects now. Text is read first, then connect binds the manager; before that
// the lookups find no engine. Nearly all accessors are virtual, and the message table calls them
// through member pointers, so overriding one in a derived class also changes what messages see.
class CEngineSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;

    CEngineSubsystem() : CEngineSubsystem(makeTag("ngns")) {}
    // For derived kinds, which pass their own class tag; clone uses it as well to keep the tag.
    explicit CEngineSubsystem(std::uint32_t classTag) : CDependent(classTag) {}
    // Copies are made by constructing with a tag and then assigning, as clone does.
    CEngineSubsystem(const CEngineSubsystem&) = delete;
    CEngineSubsystem& operator=(const CEngineSubsystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineSubsystem* clone() const override;
    void buildMessageInfo() override;
    // Binds the vehicle's engine manager (fatal without one) and attaches to the engine.
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Null before connect, and also when the manager has no engine of this number, such as 0 or
    // one beyond the count. Callers have to test the result each time.
    virtual CEngineLink* getEngine() const { return getEngineByNumber(engineNumber_); }
    virtual CEngineLink* getEngineByNumber(std::int32_t number) const {
        return engineManager_ ? engineManager_->getEngine(number) : nullptr;
    }
    virtual std::int32_t getEngineNumber() const { return engineNumber_; }
    virtual void setEngineNumber(std::int32_t number);
    // 0 before connect, when no manager is bound.
    virtual std::int32_t getEngineCount() const { return engineManager_ ? engineManager_->getEngineCount() : 0; }
    // The engine keeps the opposite flag, so the value is turned round: a nonzero flag stores 0
    // and a zero flag stores 1.
    virtual void setSimulated(std::int32_t flag) {
        if (CEngineLink* engine = getEngine()) engine->setNotSimulated(flag ? 0 : 1);
    }
    // 0 has two meanings here: the engine is not simulated, or there is no engine.
    virtual std::int32_t isSimulated() const {
        const CEngineLink* engine = getEngine();
        return engine && !engine->getNotSimulated() ? 1 : 0;
    }
    // An option outside 0 to 2 is ignored and the old one stays.
    virtual void setRpmOption(std::int32_t option) {
        if (option >= 0 && option <= 2) rpmOption_ = option;
    }
    virtual std::int32_t getRpmOption() const { return rpmOption_; }
    ZYL_ENGINE_REAL(getAntiIce, setAntiIce)
    ZYL_ENGINE_INT(getStarter, setStarter)
    virtual void setIgnition(std::int32_t on) { setIgnitionElement(on, 1); }
    // The element goes to the engine unchecked, unlike in getIgnition, so what happens for other
    // elements is up to the engine.
    virtual void setIgnitionElement(std::int32_t on, std::int32_t element) {
        if (CEngineLink* engine = getEngine()) engine->setIgnition(on, element);
    }
    // Elements other than 1 and 2 read 0 without the engine being asked.
    virtual std::int32_t getIgnition(std::int32_t element) const {
        const CEngineLink* engine = getEngine();
        return engine && (element == 1 || element == 2) ? engine->getIgnition(element) : 0;
    }
    ZYL_ENGINE_INT(getFeather, setFeather)
    ZYL_ENGINE_REAL(getReverser, setReverser)
    virtual std::int32_t isRunning() const {
        const CEngineLink* engine = getEngine();
        return engine && engine->isRunning() ? 1 : 0;
    }
    ZYL_ENGINE_INT(getEngineState, setEngineState)
    ZYL_ENGINE_REAL(getFuelFlow, setFuelFlow)
    ZYL_ENGINE_REAL(getAirFlow, setAirFlow)
    virtual void setRpm(double x) {
        if (CEngineLink* engine = getEngine()) engine->setRpm(x);
    }
    // Reads any engine of the vehicle by its 1-based number, not just the bound one; a number
    // without an engine reads 0.
    virtual double getRpmOf(std::int32_t n) const {
        const CEngineLink* engine = getEngineByNumber(n);
        return engine ? engine->getRpm() : 0.0;
    }
    // Goes through getEngineByNumber and not getEngine, as getN1 and getN2 do. A derived class
    // that overrides only getEngine would therefore redirect the setters of these three values but
    // not their getters.
    virtual double getRpm() const { return getRpmOf(engineNumber_); }
    virtual void setN1(double x) {
        if (CEngineLink* engine = getEngine()) engine->setN1(x);
    }
    virtual double getN1Of(std::int32_t n) const {
        const CEngineLink* engine = getEngineByNumber(n);
        return engine ? engine->getN1() : 0.0;
    }
    virtual double getN1() const { return getN1Of(engineNumber_); }
    virtual void setN2(double x) {
        if (CEngineLink* engine = getEngine()) engine->setN2(x);
    }
    virtual double getN2Of(std::int32_t n) const {
        const CEngineLink* engine = getEngineByNumber(n);
        return engine ? engine->getN2() : 0.0;
    }
    virtual double getN2() const { return getN2Of(engineNumber_); }
    ZYL_ENGINE_REAL(getNp, setNp)
    ZYL_ENGINE_REAL(getEpr, setEpr)
    ZYL_ENGINE_INT(getThrottleMode, setThrottleMode)
    ZYL_ENGINE_REAL(getCowlFlap, setCowlFlap)
    ZYL_ENGINE_REAL(getThrottle, setThrottle)
    ZYL_ENGINE_REAL(getMixture, setMixture)
    ZYL_ENGINE_REAL(getBladeControl, setBladeControl)
    ZYL_ENGINE_REAL(getPrimer, setPrimer)
    ZYL_ENGINE_REAL(getIdle, setIdle)
    ZYL_ENGINE_REAL(getThrust, setThrust)
    ZYL_ENGINE_REAL(getTorque, setTorque)
    ZYL_ENGINE_REAL(getPower, setPower)
    ZYL_ENGINE_REAL(getOilPressure, setOilPressure)
    ZYL_ENGINE_REAL(getOilTemperature, setOilTemperature)
    ZYL_ENGINE_REAL(getEgt, setEgt)
    ZYL_ENGINE_REAL(getCht, setCht)
    ZYL_ENGINE_REAL(getItt, setItt)
    ZYL_ENGINE_REAL(getManifoldPressure, setManifoldPressure)
    ZYL_ENGINE_INT(getExtinguisherAvailable, setExtinguisherAvailable)
    ZYL_ENGINE_INT(getExtinguishing, setExtinguishing)
    ZYL_ENGINE_INT(getFire, setFire)
    ZYL_ENGINE_INT(getFireAlarm, setFireAlarm)
    ZYL_ENGINE_INT(getApr, setApr)
    ZYL_ENGINE_REAL(getGovernorTarget, setGovernorTarget)
    virtual void getThrustVector(SVector* out) const {
        const CEngineLink* engine = getEngine();
        // Without an engine the caller's vector is left as it was, not zeroed, so the caller
        // should fill it beforehand if that matters.
        if (engine && out) *out = engine->getThrustAxis();
    }
    // A null vector is ignored, which lets receiveMessage pass on the sender's pointer without
    // testing it.
    virtual void setThrustVector(const SVector* in) {
        CEngineLink* engine = getEngine();
        if (engine && in) engine->setThrustAxis(*in);
    }
    ZYL_ENGINE_REAL(getPStr, setPStr)
    virtual void adjustPMsc(double x) {
        if (CEngineLink* engine = getEngine()) engine->addPMsc(x);
    }
    virtual double getPMsc() const {
        const CEngineLink* engine = getEngine();
        return engine ? engine->getPMsc() : 0.0;
    }
    // The engine offers no way to set its governor mode from outside: the write is ignored.
    virtual void setGovernorMode(std::int32_t) {}
    // Readable although the setter does nothing, so a set message is answered with the mode the
    // engine already had.
    virtual std::int32_t getGovernorMode() const {
        const CEngineLink* engine = getEngine();
        return engine ? engine->getGovernorMode() : 0;
    }
    ZYL_ENGINE_INT(getTco, setTco)
    ZYL_ENGINE_REAL(getOutD, setOutD)
    virtual void setRemainingLife(double x) {
        if (CEngineLink* engine = getEngine()) engine->setRemainingFraction(x);
    }
    // A fraction, not a time: an engine with 250 of 1000 rated hours used reads 0.75. Without an
    // engine it reads 0, the same as one with its rated life used up.
    virtual double getRemainingLife() const {
        const CEngineLink* engine = getEngine();
        return engine ? engine->remainingFraction() : 0.0;
    }
    // Takes hours, while getUsageSeconds answers in seconds: an argument of 2 stands for 7200 of
    // those seconds.
    virtual void reduceUsage(double hours) {
        if (CEngineLink* engine = getEngine()) engine->subtractHours(hours);
    }
    virtual double getUsageSeconds() const {
        const CEngineLink* engine = getEngine();
        return engine ? engine->usedSeconds() : 0.0;
    }
    ZYL_ENGINE_REAL(getStoredT, setStoredT)
    ZYL_ENGINE_REAL(getStoredP, setStoredP)
    virtual void setStoredMode(std::int32_t mode) {
        if (CEngineLink* engine = getEngine()) {
            engine->setStoredT(engine->getStoredP());
            engine->setStoredMode(mode);
        }
    }
    virtual std::int32_t getStoredMode() const {
        const CEngineLink* engine = getEngine();
        return engine ? engine->getStoredMode() : 0;
    }
    ZYL_ENGINE_REAL(getContrailTemperature, setContrailTemperature)

    CEngineManagerLink* engineManager() const { return engineManager_; }

protected:
    // 1-based. 0, or a number beyond the count, selects no engine. writeBody leaves out the value
    // 1, so it must stay in step with this initial value.
    std::int32_t engineNumber_ = 1;
    // Set by connect and null until then. It is not owned here: nothing in this class deletes it,
    // and copies share it, so the manager has to outlive every subsystem bound to it.
    CEngineManagerLink* engineManager_ = nullptr;
    // 0 is rpm, 1 is N1 and 2 is N2. This class only keeps, saves and reports the choice; getRpm
    // returns the rpm whatever is chosen here.
    std::int32_t rpmOption_ = 0;
};

#undef ZYL_ENGINE_REAL
#undef ZYL_ENGINE_INT
