// The base of every engine model: name, number, mounting, the pilot-side state, the values
// gauges show, fire flags, wear, the attached controls and fuel tap, the owned governors,
// propeller, contrail and animated parts, and the force and moment put on the vehicle. The
// model step is the models' own; the base gives them fuel, wear, drags and the random
// ignition failure.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/base/table.h"
#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "core/propulsion/fuelgov.h"
#include "core/propulsion/propenv.h"
#include "core/sim/damage.h"
#include "core/subsystems/enginelink.h"
#include "support/stringsb.h"

// Keeps an engine's state in plain fields and puts two layers of accessors over them. The inner
// layer is virtual, so a derived model can replace one value, such as the status or the blade
// angle, without touching the rest. The outer layer implements the link interface that bound
// subsystems use, and much of it forwards to the inner layer, so a model's override reaches them
// too. The model step here is empty, so thrust, power and speeds stay as last set until a derived
// model computes them. Vehicle, fuel tap, controls, governors and propeller are pointers that
// start null.
class CAir;
class CContrail;
class CDebugTextTarget;
class CEffectDisplayList;
class CKeyedPartManager;
class CModelManager;
class CPropeller;
class StringList;

// The fields are public, so code holding an engine can write them past the setters. A rule kept in
// a setter, such as the throttle range, therefore holds only for callers that use that setter.
class CEngine : public CStreamableObject, public CEventHandler, public CEngineLink {
public:
    // Numbering starts at 1, so 0 is no valid status. The status is stored and passed as a plain
    // integer, and setStatus here takes any number without a check.
    enum Status { OFF = 1, RUNNING = 2, STOPPING = 3, STARTING = 4, MOTORING = 5 };
    enum Purpose { THRUST = 0, POWER = 1, UTILITY = 2 };
    // The value also selects the governor's slot: mode minus one is the array index, and NONE has
    // no slot. Renumbering or inserting a mode moves governors to other slots.
    enum GovernorMode { NONE = 0, FUELFLOW = 1, N1 = 2, N2 = 3, NP = 4, ITT = 5, OTHER = 6, EPR = 7 };
    // Must stay equal to the highest governor mode, EPR with 7, because governor() uses it both as
    // the upper bound and as the array size.
    static constexpr int kGovernors = 7;

    explicit CEngine(const char* typeTag);
    // Copying is deleted because a member-wise copy would leave two engines holding the same
    // governor, propeller and part pointers. State is carried over through copyFrom or clone
    // instead.
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;
    ~CEngine() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void copyFrom(const CEngine& other);
    // The base cannot duplicate itself and answers null. A caller must test the result, since a
    // model without its own override gives null as well.
    virtual CEngine* clone() const { return nullptr; }
    virtual void listFiles(StringList& files);
    virtual void prepare();
    virtual void attachControl(CEngineControlLink* control);
    // A control subsystem bound to this engine at its connect.
    void attachSubsystem(CSubsystem* subsystem) override;
    virtual void attachFuelTap(CEngineFuelTap* tap);
    // Does nothing here, so a model that leaves it alone keeps its last thrust, power and speeds.
    virtual void updateModel() {}
    virtual void postUpdate();
    // The contrail, while it lives, on the display list the drawing hands down.
    virtual void registerDraw(CEffectDisplayList& list);
    virtual void unlockThrottle();
    virtual void lockThrottle();
    virtual void printDebugInfo(CDebugTextTarget& display);
    virtual double getRpmFactor() const;
    // This and the two methods below are derived from getRpmFactor. A model that overrides only
    // that one changes all three with it.
    virtual double getRpmFactorAlt() const { return getRpmFactor(); }
    virtual double getSpoolFactor() const { return getRpmFactor(); }
    // A factor of 1.0 counts as idle: 1.25 gives 0.25 and 0.8 gives -0.2. The result is not
    // clamped, so callers must expect negative values below idle.
    virtual double getRpmAboveIdleFraction() const { return getRpmFactor() - 1.0; }
    // The speeds the engine's sounds follow; turbines answer with their turbine speed.
    virtual bool soundSpeedRatio(float& out) const { return getRpmFraction(out); }
    // Asks the virtual getPropRpmFraction, so a model that overrides that one changes this answer
    // too. The bool is passed on unchanged and has to be checked along with the value.
    virtual bool propSpeedRatio(float& out) const { return getPropRpmFraction(out); }
    virtual void setVehicle(CEngineVehicle* v);
    virtual void attachToModel(CModelManager* manager);
    virtual void setTimeStep(float dt) { timeStep = dt; }
    virtual void setStatus(int s) { status = s; }
    virtual int getStatus() const { return status; }
    // Reads the field directly, as do isStarting, isMotoring and isStopping. isRunningNow and
    // isOff go through getStatus, so a model that overrides getStatus changes those two and must
    // override the others to keep them in step.
    bool isRunning() const override { return status == RUNNING; }
    virtual bool isStarting() const { return status == STARTING; }
    virtual bool isRunningNow() const { return getStatus() == RUNNING; }
    // True for OFF alone; an engine in STOPPING is not yet off.
    virtual bool isOff() const { return getStatus() == OFF; }
    bool isMotoring() const override { return status == MOTORING; }
    virtual bool isStopping() const { return status == STOPPING; }
    virtual double getReverseThrustLimit() const { return 0.0; }
    virtual SVector getBodyPosition() const { return bodyPosition; }
    virtual void setBodyPosition(const SVector& v) { bodyPosition = v; }
    virtual SVector getModelPosition() const { return modelPosition; }
    virtual void setModelPosition(const SVector& v) { modelPosition = v; }
    virtual SVector getForce() const { return force; }
    virtual void setForce(const SVector& v) { force = v; }
    virtual SVector getMoment() const { return moment; }
    virtual void setMoment(const SVector& v) { moment = v; }
    // The interface speaks double but the field is a float, as for thrust, power, torque, flows
    // and oil values. A value read back may differ in the last digits from the one set, so do not
    // compare for equality.
    double getRpm() const override { return rpm; }
    void setRpm(double v) override { rpm = v; }
    double getThrust() const override { return thrust; }
    void setThrust(double v) override { thrust = v; }
    double getPower() const override { return power; }
    void setPower(double v) override { power = v; }
    void setTorque(double v) override { torque = v; }
    double getTorque() const override { return torque; }
    void setStarter(int on) override { starterOn = on; }
    int getStarter() const override { return starterOn; }
    // Igniters are numbered from 1 and packed as bits, igniter 1 in bit 0 and igniter 2 in bit 1.
    // With igniters at 2, getIgniter(1) gives 0 and getIgniter(2) gives 1. Any other number, 0
    // included, reads as off and avoids a bad shift.
    virtual int getIgniter(int n) const { return n == 1 || n == 2 ? (igniters >> (n - 1)) & 1 : 0; }
    virtual void setIgniter(int n, int on);
    double getOilTemperature() const override { return oilTemperature; }
    void setOilTemperature(double v) override { oilTemperature = v; }
    double getOilPressure() const override { return oilPressure; }
    void setOilPressure(double v) override { oilPressure = v; }
    // Clamped to 0..1, so 1.3 is stored as 1 and -0.2 as 0. Reverse cannot be commanded by a
    // negative throttle; it has its own setter.
    void setThrottle(double v) override { throttle = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    double getThrottle() const override { return throttle; }
    void setReverser(double v) override;
    double getReverser() const override { return reverser; }
    virtual void setBetaActive(int v) { betaActive = v; }
    virtual int getBetaActive() const { return betaActive; }
    void setFuelFlow(double v) override { fuelFlow = v; }
    double getFuelFlow() const override { return fuelFlow; }
    void setAirFlow(double v) override { airFlow = v; }
    double getAirFlow() const override { return airFlow; }
    int getApr() const override { return apr; }
    void setApr(int v) override { apr = v; }
    virtual void setCowl(float v) { cowl = v; }
    virtual float getCowl() const { return cowl; }
    SVector getThrustAxis() const override { return thrustAxis; }
    void setThrustAxis(const SVector& v) override { thrustAxis = v; }
    virtual SVector getInletAxis() const { return inletAxis; }
    virtual void setInletAxis(const SVector& v) { inletAxis = v; }
    // From here on, many setters drop the value and their getters answer 0, for quantities the
    // base keeps no field for. A model that has such a quantity must override both halves; a 0
    // read through the base type may mean "not supported" as well as zero.
    void setMixture(double) override {}
    double getMixture() const override { return 0.0f; }
    virtual void setBladeAngle(float v);
    virtual float getBladeAngle() const;
    void setAntiIce(double) override {}
    double getAntiIce() const override { return 0.0f; }
    virtual void setPropellerDeIce(int on);
    void setIdle(double) override {}
    double getIdle() const override { return 0.0f; }
    virtual void setPrime(float) {}
    virtual float getPrime() const { return 0.0f; }
    void setFeather(int on) override;
    // Answers 0 whatever setFeather was given, so a model whose feather state should be readable
    // must override it.
    int getFeather() const override { return 0; }
    double getEgt() const override { return 0.0f; }
    void setEgt(double) override {}
    double getCht() const override { return 0.0f; }
    void setCht(double) override {}
    double getItt() const override { return 0.0f; }
    void setItt(double) override {}
    double getManifoldPressure() const override { return 0.0f; }
    void setManifoldPressure(double) override {}
    double getN1() const override { return 0.0f; }
    void setN1(double) override {}
    double getN2() const override { return 0.0f; }
    void setN2(double) override {}
    double getNp() const override { return 0.0f; }
    void setNp(double) override {}
    double getEpr() const override { return 0.0f; }
    void setEpr(double) override {}
    virtual int isApu() const { return 0; }
    virtual float getPropRpm() const { return 0.0f; }
    virtual void setPropRpm(float) {}
    virtual float getGovernorSetValue() const { return 0.0f; }
    virtual void setGovernorSetValue(float) {}
    virtual int getPropStart() const { return 0; }
    virtual void setPropStart(int) {}
    virtual int setRunningAt(float fraction);
    virtual void setFireEnabled(int v) { fireEnabled = v; }
    virtual int getFireEnabled() const { return fireEnabled; }
    // Reads the field itself, not getFireEnabled. A model that overrides one must override the
    // other for the two to agree.
    virtual int isFireEnabled() const { return fireEnabled; }
    virtual void setExtinguisherArmed(int v) { extinguisherArmed = v; }
    virtual int getExtinguisherArmed() const { return extinguisherArmed; }
    void setExtinguishing(int v) override { extinguishing = v; }
    int getExtinguishing() const override { return extinguishing; }
    void setFireAlarm(int v) override { fireAlarm = v; }
    int getFireAlarm() const override { return fireAlarm; }
    virtual int isFireAlarm() const { return fireAlarm; }
    virtual void updateDamage();
    virtual bool getRpmFraction(float& out) const;
    virtual bool getPropRpmFraction(float& out) const;
    virtual bool isDamaged() const;
    virtual void repairDamage();
    virtual double getDamage() const;
    virtual double getPropellerDamage() const;
    virtual void shutDown();
    virtual const CAir* getAir() const;
    virtual CEngineVehicle* getVehicle() const { return vehicle; }
    virtual double getAirPressure() const;
    virtual double getAirDensity() const;
    virtual double getAirTemperature() const;
    virtual double getDensityRatio() const;
    virtual double getPressureRatio() const;
    virtual double getTemperatureRatio() const;
    virtual double getSpeedOfSound() const;
    virtual void animateFanParts();
    virtual void animateReverserParts();
    virtual void animateCowlParts();
    virtual bool hasFuel();
    // The null test comes first, so an engine without a tap reports no fuel and the tap is not
    // called.
    virtual bool getTapFuel() const { return fuelTap && fuelTap->hasFuel(); }
    virtual void consumeFuel();
    virtual SVector getPointVelocity() const;
    virtual void quickStart() {}
    virtual void setIcingConditions(int v) { icingConditions = v; }
    virtual void printState(CDebugTextTarget& display) const;
    virtual const char* printStateLine() const;

    int getGovernorMode() const override { return governorMode; }
    void setGovernorEngaged(int v);
    void setGovernorRange(int v);
    float getOutDrag() const { return outDrag; }
    void setOutDrag(float v) { outDrag = v; }
    double getContrailTemperature() const override { return contrailTemperature; }
    void setContrailTemperature(double v) override { contrailTemperature = static_cast<float>(v); }
    double getRotorGovernorValue() const;
    void applyWearHours(float hours);
    // Takes the pointer by reference so that the caller's own table pointer can be set while
    // reading.
    void readTable(CTable*& table, CStream& stream, const char* tableName);
    bool getEngineOutDrag(SVector& f, SVector& m) const;
    bool getWindmillDrag(SVector& f, SVector& m) const;
    void checkRandomIgnitionFailure();
    void printGovernorDebug(CDebugTextTarget& display);
    // Maps mode 1..7 to slot 0..6, so N2 with 3 gives governors[2]. NONE and out-of-range modes
    // give null, and so does a valid mode whose slot was never filled, so callers must test the
    // result.
    CFuelGovernor* governor(int mode) const { return mode >= 1 && mode <= kGovernors ? governors[mode - 1] : nullptr; }
    CPropeller* getPropeller() const { return propeller; }
    CContrail* getContrail() const { return contrail; }
    const char* getTypeTag() const { return typeTag; }

    // What the subsystems bound to the engine read and set, from the engine's own fields.
    std::int32_t getNotSimulated() const override { return notSimulated; }
    void setNotSimulated(std::int32_t v) override { notSimulated = v; }
    // Goes through the virtual getStatus, so subsystems see a model's own status, where isRunning
    // sees the raw field.
    std::int32_t getEngineState() const override { return getStatus(); }
    void setEngineState(std::int32_t s) override { setStatus(s); }
    // An engine still running down, in STOPPING, answers false here.
    bool isStopped() const override { return isOff(); }
    std::int32_t getIgnition(std::int32_t element) const override { return getIgniter(element); }
    // The arguments are swapped on the way: the link passes the state first and the igniter
    // second, setIgniter wants the number first. Both are integers, so a mix-up would compile
    // silently.
    void setIgnition(std::int32_t on, std::int32_t element) override { setIgniter(element, on); }
    double getCowlFlap() const override { return getCowl(); }
    void setCowlFlap(double v) override { setCowl(static_cast<float>(v)); }
    double getBladeControl() const override { return getBladeAngle(); }
    void setBladeControl(double v) override { setBladeAngle(static_cast<float>(v)); }
    double getPrimer() const override { return getPrime(); }
    void setPrimer(double v) override { setPrime(static_cast<float>(v)); }
    std::int32_t getExtinguisherAvailable() const override { return getExtinguisherArmed(); }
    void setExtinguisherAvailable(std::int32_t v) override { setExtinguisherArmed(v); }
    // Reports the fire-enabled flag, not the fire alarm, which has its own accessor.
    std::int32_t getFire() const override { return getFireEnabled(); }
    void setFire(std::int32_t v) override { setFireEnabled(v); }
    double getGovernorTarget() const override { return getGovernorSetValue(); }
    void setGovernorTarget(double v) override { setGovernorSetValue(static_cast<float>(v)); }
    double getOutD() const override { return getOutDrag(); }
    void setOutD(double v) override { setOutDrag(static_cast<float>(v)); }
    double remainingFraction() const override { return wear.lifeFraction(); }
    // The wear record counts upward while the link counts what is left, so the fraction is
    // inverted: 0.75 remaining is stored as a wear of 0.25.
    void setRemainingFraction(double v) override { wear.setWearFraction(static_cast<float>(1.0 - v)); }
    void subtractHours(double hours) override { applyWearHours(static_cast<float>(hours)); }
    // Rated life minus life left, both in seconds: a rating of 7,200,000 with 5,400,000 left gives
    // 1,800,000 used, which is 500 hours.
    double usedSeconds() const override { return wear.ratedLife.seconds() - wear.lifeLeft.seconds(); }
    // The wear factor (or power factor) of the tap's grade; 1 without a set, a tap or with
    // fuel grades ignored; `missing` when the grade is not listed.
    double fuelGradeFactor(bool power, double missing);

    StringSB name;
    std::int32_t number = 0;
    std::int32_t notSimulated = 0;
    SVector thrustAxis{0.0, 0.0, 1.0};
    SVector inletAxis{0.0, 0.0, 1.0};
    float rpm = 0.0f;
    float fuelFlow = 0.0f;
    float airFlow = 0.0f;
    float fuelAirRatio = 0.0f;
    float throttle = 0.0f;
    float oilTemperature = 0.0f;
    float oilPressure = 0.0f;
    float torque = 0.0f;
    float power = 0.0f;
    float thrust = 0.0f;
    SVector force;
    SVector moment;
    // Separate from the igniters bits; getIgniter does not look at this field.
    std::int32_t ignitionOn = 0;
    // Stays 0 until setTimeStep is called, so a step that multiplies by it has no effect before
    // then.
    float timeStep = 0.0f;
    std::int32_t starterOn = 0;
    float idleRpm = 0.0f;
    float maxRpm = 0.0f;
    float starterRpm = 0.0f;
    float ratedPower = 0.0f;
    SVector bodyPosition;
    SVector modelPosition;
    float negativeGRate = 0.0f;
    // Room for four characters and the closing zero; a longer tag does not fit.
    char typeTag[5] = {};
    std::int32_t status = OFF;
    CEngineVehicle* vehicle = nullptr;
    StringSB descriptionFile;
    std::int32_t fireEnabled = 0;
    // Starts at 1, while the other fire fields start at 0, so a new engine has its extinguisher
    // available.
    std::int32_t extinguisherArmed = 1;
    std::int32_t extinguishing = 0;
    std::int32_t fireAlarm = 0;
    std::int32_t igniters = 0;
    std::int32_t icingConditions = 0;
    float cowl = 0.0f;
    float cowlCooling = 0.0f;
    float cowlDrag = 0.0f;
    float reverser = 0.0f;
    std::int32_t apr = 0;
    std::int32_t betaActive = 1;
    float negativeGFilter = 0.0f;
    std::int32_t assumeFuel = 0;
    float throttleCutoffGate = 0.0f;
    float throttleMaxGate = 0.0f;
    std::int32_t cutoffGateOpen = 0;
    std::int32_t maxGateOpen = 0;
    std::int32_t gateLock = 0;
    // The position gives the control its meaning, so the order must not change. The size of seven
    // is only by chance that of the governor array; the two are independent. Slots are null until
    // filled.
    CEngineControlLink* controls[7] = {};  // throttle, mixture, propeller, anti-ice, prime, idle, thrust reverse
    CEngineControlLink* fuelSource = nullptr;
    CEngineFuelTap* fuelTap = nullptr;
    std::int32_t critical = 1;
    std::int32_t purpose = THRUST;
    std::int32_t controlMode = 1;
    StringSB aeroPartList;  // the aero part manager comes with the flight model
    CKeyedPartManager* cowlParts = nullptr;
    CKeyedPartManager* reverserParts = nullptr;
    CKeyedPartManager* fanParts = nullptr;
    CEngineFuelDataSet* fuelData = nullptr;
    float betaBladeAngle = 0.0f;
    float betaBoundary = 0.0f;
    std::int32_t throttleRange = 0;
    float rangeLever = 0.0f;
    float betaLow = 0.0f;
    float betaMid = 0.0f;
    float betaHigh = 0.0f;
    float pxl = 0.0f;
    float reverserLimit = 0.0f;
    CDamageData wear;
    std::int32_t governorMode = NONE;
    std::int32_t governorEngaged = 0;
    std::int32_t governorRange = 0;
    // Indexed by mode minus one; use governor() rather than the array, since it guards the range.
    CFuelGovernor* governors[kGovernors] = {};
    CContrail* contrail = nullptr;
    float contrailTemperature = -40.0f;
    std::int32_t contrailsEnabled = 0;
    CPropeller* propeller = nullptr;
    std::int32_t propellerSpin = -1;
    // Starts with a usable name rather than empty, so it applies unless something replaces it.
    StringSB propellerPartName{"prop"};
    float outDrag = 0.0f;
    float unfeatheredDrag = 0.0f;
    float testValue1 = 10.0f;
    float testValue2 = 10.0f;
    std::int32_t testMode = 0;
    float ignitionTimer = 0.0f;

protected:
    void readDescriptionFile(CStream& stream);
    void readGovernor(int mode, CStream& stream);
};

// The name of a status for state lines: OFF, RUNNING, STOPPING, STARTING, MOTORING or UNKNOWN.
const char* engineStatusName(int status);
