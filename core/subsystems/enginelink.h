// The engines as the subsystems bound to them see them. The engine models sit above the
// subsystems (an engine keeps its controls), so the subsystems reach them through these bases,
// which the engine manager and the engines derive from. A value an engine kind does not model
// reads 0 and ignores writes, which is what these bases do.
#pragma once

#include <cstdint>

#include "core/math/vector.h"

class CSubsystem;
class CDamageData;

class CEngineLink {
public:
    virtual ~CEngineLink() = default;

    // Engine states.
    enum : std::int32_t { kOff = 1, kRunning = 2, kStopping = 3, kStarting = 4, kMotoring = 5 };

    virtual bool isRunning() const { return getEngineState() == kRunning; }
    virtual bool isStopped() const { return getEngineState() == kOff; }
    // Its starter turns it.
    virtual bool isMotoring() const { return false; }

    virtual std::int32_t getNotSimulated() const { return 0; }
    virtual void setNotSimulated(std::int32_t) {}
    virtual double getAntiIce() const { return 0.0; }
    virtual void setAntiIce(double) {}
    virtual std::int32_t getStarter() const { return 0; }
    virtual void setStarter(std::int32_t) {}
    // Ignition elements 1 and 2 are bits 1 and 2 of one word; other elements read 0.
    virtual std::int32_t getIgnition(std::int32_t element) const {
        (void)element;
        return 0;
    }
    virtual void setIgnition(std::int32_t on, std::int32_t element) {
        (void)on;
        (void)element;
    }
    virtual std::int32_t getFeather() const { return 0; }
    virtual void setFeather(std::int32_t) {}
    virtual double getReverser() const { return 0.0; }
    virtual void setReverser(double) {}
    virtual std::int32_t getEngineState() const { return 0; }
    virtual void setEngineState(std::int32_t) {}
    virtual double getFuelFlow() const { return 0.0; }
    virtual void setFuelFlow(double) {}
    virtual double getAirFlow() const { return 0.0; }
    virtual void setAirFlow(double) {}
    virtual double getRpm() const { return 0.0; }
    virtual void setRpm(double) {}
    virtual double getN1() const { return 0.0; }
    virtual void setN1(double) {}
    virtual double getN2() const { return 0.0; }
    virtual void setN2(double) {}
    virtual double getNp() const { return 0.0; }
    virtual void setNp(double) {}
    virtual double getEpr() const { return 0.0; }
    virtual void setEpr(double) {}
    virtual std::int32_t getThrottleMode() const { return 0; }
    virtual void setThrottleMode(std::int32_t) {}
    virtual double getCowlFlap() const { return 0.0; }
    virtual void setCowlFlap(double) {}
    virtual double getThrottle() const { return 0.0; }
    virtual void setThrottle(double) {}
    virtual double getMixture() const { return 0.0; }
    virtual void setMixture(double) {}
    virtual double getBladeControl() const { return 0.0; }
    virtual void setBladeControl(double) {}
    virtual double getPrimer() const { return 0.0; }
    virtual void setPrimer(double) {}
    virtual double getIdle() const { return 0.0; }
    virtual void setIdle(double) {}
    virtual double getThrust() const { return 0.0; }
    virtual void setThrust(double) {}
    virtual double getTorque() const { return 0.0; }
    virtual void setTorque(double) {}
    virtual double getPower() const { return 0.0; }
    virtual void setPower(double) {}
    virtual double getOilPressure() const { return 0.0; }
    virtual void setOilPressure(double) {}
    virtual double getOilTemperature() const { return 0.0; }
    virtual void setOilTemperature(double) {}
    virtual double getEgt() const { return 0.0; }
    virtual void setEgt(double) {}
    virtual double getCht() const { return 0.0; }
    virtual void setCht(double) {}
    virtual double getItt() const { return 0.0; }
    virtual void setItt(double) {}
    virtual double getManifoldPressure() const { return 0.0; }
    virtual void setManifoldPressure(double) {}
    virtual std::int32_t getExtinguisherAvailable() const { return 0; }
    virtual void setExtinguisherAvailable(std::int32_t) {}
    virtual std::int32_t getExtinguishing() const { return 0; }
    virtual void setExtinguishing(std::int32_t) {}
    virtual std::int32_t getFire() const { return 0; }
    virtual void setFire(std::int32_t) {}
    virtual std::int32_t getFireAlarm() const { return 0; }
    virtual void setFireAlarm(std::int32_t) {}
    virtual std::int32_t getApr() const { return 0; }
    virtual void setApr(std::int32_t) {}
    virtual double getGovernorTarget() const { return 0.0; }
    virtual void setGovernorTarget(double) {}
    virtual std::int32_t getGovernorMode() const { return 0; }
    virtual SVector getThrustAxis() const { return SVector(); }
    virtual void setThrustAxis(const SVector&) {}
    virtual double getPStr() const { return 0.0; }
    virtual void setPStr(double) {}
    virtual double getPMsc() const { return 0.0; }
    virtual void addPMsc(double) {}
    virtual std::int32_t getTco() const { return 0; }
    virtual void setTco(std::int32_t) {}
    virtual double getOutD() const { return 0.0; }
    virtual void setOutD(double) {}
    virtual double getStoredT() const { return 0.0; }
    virtual void setStoredT(double) {}
    virtual double getStoredP() const { return 0.0; }
    virtual void setStoredP(double) {}
    virtual std::int32_t getStoredMode() const { return 0; }
    virtual void setStoredMode(std::int32_t) {}
    virtual double getContrailTemperature() const { return 0.0; }
    virtual void setContrailTemperature(double) {}
    // The wear record: remaining fraction (1 - used / rated), hours taken off, used seconds.
    virtual double remainingFraction() const { return 0.0; }
    virtual void setRemainingFraction(double) {}
    virtual void subtractHours(double) {}
    virtual double usedSeconds() const { return 0.0; }
    // Keeps the subsystem when it is one of the engine's control kinds.
    virtual void attachSubsystem(CSubsystem*) {}
};

// An engine's fuel tap in the fuel network, as the engine uses it.
class CEngineFuelTap {
public:
    virtual ~CEngineFuelTap() = default;
    virtual bool hasFuel() const = 0;
    virtual std::int32_t fuelGrade() const = 0;
    virtual void setFuelFlow(double poundsPerSecond, double dt) = 0;
};

// An engine's group of the tank fuel model, as its mixture control primes a fuel-injected
// engine through it.
class CFuelGroupLink {
public:
    virtual ~CFuelGroupLink() = default;
    // The group takes the flow (lb/s) only while it has pressure, its engine-driven pump is off
    // and the flow is above 0; otherwise its override is cleared.
    virtual void setCrossfeedFlow(double poundsPerSecond) = 0;
    virtual double getFuelFlow() const = 0;

    // What the cockpit's fuel subsystems read and switch. The group's fraction and quantity are
    // the averages over its feeding tanks; the selector is its cutoff valve. Tanks are 1-based;
    // a number outside the group reads 0 and switches nothing.
    virtual double groupFuelFraction() const { return 0.0; }
    virtual double groupFuelQuantity() const { return 0.0; }
    virtual double groupFuelPressure() { return 0.0; }
    virtual int groupHasFuel() { return 0; }
    virtual int groupSelector() const { return 0; }
    virtual void setGroupSelector(int on) { (void)on; }
    virtual void setGroupDemand(double poundsPerSecond) { (void)poundsPerSecond; }
    virtual int groupPumpOn(int pump) const {
        (void)pump;
        return 0;
    }
    virtual void setGroupPump(int pump, int on) {
        (void)pump;
        (void)on;
    }
    virtual int groupTankCount() const { return 0; }
    virtual double tankCapacity(int tank) const {
        (void)tank;
        return 0.0;
    }
    virtual double tankQuantity(int tank) const {
        (void)tank;
        return 0.0;
    }
    virtual double tankPressure(int tank) const {
        (void)tank;
        return 0.0;
    }
    virtual int tankSelector(int tank) const {
        (void)tank;
        return 0;
    }
    virtual void setTankSelector(int tank, int on) {
        (void)tank;
        (void)on;
    }
    virtual int tankPumpOn(int tank, int pump) const {
        (void)tank;
        (void)pump;
        return 0;
    }
    virtual void setTankPumpOn(int tank, int pump, int on) {
        (void)tank;
        (void)pump;
        (void)on;
    }
};

// The vehicle's whole tank fuel model, as the fuel computer, the crossfeed selector and the
// imbalance watch see it. Groups are 1-based.
class CFuelModelLink {
public:
    virtual ~CFuelModelLink() = default;
    virtual int fuelGroupCount() const = 0;
    virtual CFuelGroupLink* fuelGroup(int number) const = 0;
    // Pounds and pounds per second over every group.
    virtual double totalFuelQuantity() const = 0;
    virtual double totalFuelFlow() const = 0;
    virtual void setGroupCrossfeed(int number, int open) = 0;
    virtual int groupCrossfeed(int number) const = 0;
    // The fuel's mass (slugs) and its first moments about the design centre (x lateral).
    virtual void fuelMassMoments(double& mass, SVector& moments) const = 0;
};

// A control subsystem attached to the engine (throttle, mixture ...), by its kind.
class CEngineControlLink {
public:
    enum Kind { kThrottle, kMixture, kPropeller, kAntiIce, kPrime, kIdle, kThrustReverse, kFuelSource, kOther };
    virtual ~CEngineControlLink() = default;
    virtual Kind controlKind() const = 0;
    virtual void lockUserOut() {}
    virtual void releaseUserLockout() {}
    virtual float position() const { return 0.0f; }
    virtual void giveFuelTap(CEngineFuelTap*) {}
    virtual bool sourceHasFuel() const { return true; }  // a fuel source's test
    virtual void setEngineDemand(double) {}              // a fuel source's demand
    // The lever operations the engine manager's keys and axes use.
    virtual void increment() {}
    virtual void decrement() {}
    virtual void setFull() {}
    virtual void setZero() {}
    virtual void setValue(float) {}
    virtual void setThrottleDirect(float value) { setValue(value); }
    virtual void toggleAntiIce() {}
    virtual void addPrimeStrokes(int) {}
    // False when the reversers refuse to move.
    virtual bool toggleReversers() { return true; }
};

class CEngineManagerLink {
public:
    virtual ~CEngineManagerLink() = default;
    // 1-based; none outside 1 to the count.
    virtual CEngineLink* getEngine(std::int32_t number) const = 0;
    virtual std::int32_t getEngineCount() const = 0;
    virtual double engineRpm(std::int32_t number) const {
        const CEngineLink* engine = getEngine(number);
        return engine ? engine->getRpm() : 0.0;
    }
    virtual void attachSubsystem(std::int32_t number, CSubsystem* subsystem) {
        if (CEngineLink* engine = getEngine(number)) engine->attachSubsystem(subsystem);
    }
    // Hands engine `number` the fuel-network tap it draws from; none outside 1 to the count.
    virtual void attachEngineFuelTap(std::int32_t, CEngineFuelTap*) {}
    // Every engine runs at once (a substitute start).
    virtual void startAllAtOnce() = 0;
    // Over the engines that count: every one running; every one stopped; none running or
    // turned by its starter.
    virtual bool allEnginesRunning() const = 0;
    virtual bool allEnginesStopped() const = 0;
    virtual bool noEngineRunning() const = 0;
    // An engine marked critical that is not an auxiliary power unit runs.
    virtual bool anyCriticalRunning() const { return false; }
    // The lowest throttle (0..1) of the engines; 1 without engines.
    virtual double minimumThrottle() const {
        double lowest = 1.0;
        for (std::int32_t i = 1; i <= getEngineCount(); ++i)
            if (const CEngineLink* engine = getEngine(i))
                if (engine->getThrottle() < lowest) lowest = engine->getThrottle();
        return lowest;
    }
};
