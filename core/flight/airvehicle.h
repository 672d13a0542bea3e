// The vehicle that flies: the common base of the airplanes (and later the helicopter). On top
// of the vehicle it owns the aero model (wing sections or aero centres), the aero parts and
// the control mixer, and adds the never-exceed-speed limit with wing failure, load-factor
// damage, wing icing, wing turbulence and the dynamic pressure.
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/sim/vehicle.h"

class CAeroBaseManager;
class CAeroPartManager;
class CControlMixerManager;
class CModelManager;
class CRotorManager;
class CWingSection;
class CAeroBase;
class CForceEffect;
class CSuspensionManager;

// The switches of section SIM the air vehicles read (and enableIcingMessage, which lives with
// the ports): the speed limit, the rudder's coupling to the aileron (-1 as the steering keys
// choose) and whether the rudder or the aileron steers the nose wheel.
extern int limitAirspeed;
extern int slaveRudderToAileron;
extern int rudderSteer;
extern int aileronSteer;
// The aero model of an air vehicle, none for any other object: what wing subsystems look up.
CAeroBaseManager* airVehicleAeroModel(CSimulatedObject* vehicle);

class CAirVehicle : public CVehicle {
public:
    static constexpr std::uint32_t kAirVehicleFlag = kAirVehicleKind;
    static constexpr double kKnotsToFps = 1.689;
    static constexpr double kSeaLevelDensity = 0.002377;
    static constexpr double kMinimumDynamicPressure = 0.11885;  // sea-level density x 50

    explicit CAirVehicle(const char* type = "aveh");
    ~CAirVehicle() override;
    CAirVehicle(const CAirVehicle&) = delete;
    CAirVehicle& operator=(const CAirVehicle& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CWorldObject* clone() override;
    void Prepare() override;
    // 'arbm' the wing section manager's lines, 'rotm' the rotor manager's; others the vehicle's.
    void partCommand(CDebugTextTarget& target, const char* tagText, int index) override;
    void reduceToAnimated() override;
    void listFiles(StringList& list) override;
    void subStepHook() override;
    void computeForces() override;
    bool isDamaged() const override;
    void repair() override;
    bool wingDamage(double& out) const override;
    void loadWings(CStream& stream, int kind) override;
    void loadAeroSurfaces(CStream& stream) override;
    void loadControlMixers(CStream& stream) override;
    void loadRotor(CStream& stream) override;
    void setModelManager(CModelManager* manager) override;
    void freeze() override;
    bool rotorDamage(double& out) const override;

    virtual SVector getCGCopy() const;
    virtual CAeroBaseManager* getAeroModel() const { return aeroModel_; }
    virtual CAeroPartManager* getAeroParts() const { return aeroParts_; }
    virtual CControlMixerManager* getControlMixer() const { return controlMixer_; }
    virtual CRotorManager* getRotors() const { return rotors_; }
    // One sub-step of the rotor system: the engines' torque in, the motion and air out to
    // every rotor, the shaft integrated, the rotors' force and moment added to the vehicle's,
    // and the shaft speed handed back to the engines. Nothing without rotors.
    virtual void addRotorForces();
    virtual double getDynamicPressure() const { return dynamicPressure_; }
    // The recorder's packet of an air vehicle is "acft" (`airvehiclerecorder.cpp`): the basic
    // pose with the centre of gravity, the body and angular velocities and engine 1's throttle.
    const CBlackBoxEntry& recorderPacket() override;
    void applyRecorderPacket(const CBlackBoxEntry& packet) override;
    // Fill and apply act only on an "acft" packet.
    virtual void fillRecorderPacket(CBlackBoxEntry& packet);
    virtual void setTurbulenceAmplitude(float v) { turbulenceAmplitude_ = v; }
    virtual void setTurbulenceDecay(float v) { turbulenceDecay_ = v; }
    virtual void setTurbulenceCeiling(float v) { turbulenceCeiling_ = v; }
    virtual void setTurbulencePeriod(float v) {
        turbulencePeriod_ = v;
        turbulenceTimer_ = v;
    }
    virtual void updateIcing();
    virtual int toggleIfrHood();
    // 'aifr' flips the IFR hood, which hides the outside from the cockpit camera.
    void bindKeys() override;
    void releaseKeys() override;
    bool outsideVisible() override;
    virtual bool getStallWarning(double& out) const { return noReport(out); }
    virtual bool getStallMargin(double& out) const { return noReport(out); }
    virtual CAeroBase* findWingSection(const char* name) const;

    // ---- force feedback, once a frame through readControls ----
    static constexpr int kForceEffectCount = 7;
    void readControls() override;
    virtual void destroyForceEffects();
    virtual void createForceEffects();
    virtual void stopForceEffects();
    virtual void setJolt(float x, float y);
    virtual void setSpring(float a, float b, float c, float d);
    virtual void setRumble(float x, float y, float period);
    virtual void setShake(float magnitude, float period);
    virtual bool updateBump();
    virtual bool hasGroundContact() const;
    virtual bool updateRumble();
    virtual bool updateStallShake();
    virtual bool updateBuffet();
    virtual bool updateShaker();
    virtual void setStallBuffet(int on) { buffetEnabled_ = on; }
    virtual void setStallShaker(int on) { shakerEnabled_ = on; }
    // The stall identification's stick pusher.
    virtual void setStickPusher(int on) { stickPusher_ = on; }
    // Constant forces on the two stick axes, their springs, their periodic effects and the
    // shake; none before the first frame after preparing.
    CForceEffect* forceEffect(int index) const {
        return index >= 0 && index < kForceEffectCount ? forceEffects_[index] : nullptr;
    }
    float bumpTimer() const { return bumpTimer_; }
    const SVector& bumpVector() const { return bumpVector_; }
    float rumblePhase() const { return rumblePhase_; }

    // The aero model takes over the given manager (the tests' and the loaders' way in).
    void setAeroModel(CAeroBaseManager* model);

    // ---- what the description and the tests read ----
    double neverExceedSpeed() const { return neverExceedSpeed_; }
    double serviceCeiling() const { return serviceCeiling_; }
    float positiveGLimit() const { return positiveGLimit_; }
    float negativeGLimit() const { return negativeGLimit_; }
    float iceRate() const { return iceRate_; }
    float iceAccumulation() const { return iceAccumulation_; }
    void setIceAccumulation(float v) { iceAccumulation_ = v; }
    void setDeiceOn(int on) { deiceOn_ = on; }
    std::uint32_t failedWing() const { return failedWing_; }
    std::int32_t iceWarningValue() const { return iceWarningLast_; }
    int controlState() const { return controlState_; }
    void setControlState(int state) { controlState_ = state; }
    bool ifrHood() const { return ifrHood_ != 0; }

protected:
    // The never-exceed limit, the load-factor damage, the vehicle's step and the turbulence:
    // the air vehicle's own part of the force step.
    void airVehicleForces();
    void limitAirspeed();
    void loadFactorDamage();
    void stepTurbulence();
    void copyAirVehicleFrom(const CAirVehicle& other);
    // The struts that report touchdowns; none for a vehicle without them.
    CSuspensionManager* struts() const;

    std::int32_t ifrHood_ = 0;
    double dynamicPressure_ = 0.0;
    std::int32_t relinkControls_ = 0;
    CAeroBaseManager* aeroModel_ = nullptr;
    CAeroPartManager* aeroParts_ = nullptr;
    CControlMixerManager* controlMixer_ = nullptr;
    CRotorManager* rotors_ = nullptr;
    float iceAccumulation_ = 0.0f;
    float iceRate_ = 0.0f;
    std::int32_t deiceOn_ = 0;
    std::int32_t controlState_ = 0;
    float positiveGLimit_ = 0.0f;
    float negativeGLimit_ = 0.0f;
    float safetyFactor_ = 1.1f;
    float serviceCeiling_ = 0.0f;
    float neverExceedSpeed_ = 0.0f;
    std::uint32_t failedWing_ = 0;
    float vneDynamicPressureRatio_ = 1.0f;
    float vneDynamicPressure_ = 0.0f;
    std::int32_t iceWarningValue_ = 0;
    std::int32_t iceWarningLast_ = 0;
    float turbulenceAmplitude_ = 2.0f;
    float turbulenceDecay_ = 1.0f;
    float turbulenceCeiling_ = 10000.0f;
    float turbulencePeriod_ = 10.0f;
    float turbulenceTimer_ = 0.0f;
    float turbulenceGust_ = 0.0f;
    CForceEffect* forceEffects_[kForceEffectCount] = {};
    float bumpTimer_ = 0.0f;
    SVector bumpVector_;
    float rumblePhase_ = 0.0f;
    float rumbleRate_ = 0.0f;
    float shakerTimer_ = 0.0f;
    std::int32_t buffetEnabled_ = 0;
    std::int32_t shakerEnabled_ = 0;
    std::int32_t stickPusher_ = 0;
};
