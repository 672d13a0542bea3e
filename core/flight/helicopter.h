// The rotorcraft: an air vehicle lifted and pushed by its rotor system, with the fuselage's
// aerodynamics from the aero model. It binds the pilot's cyclic, collective and tail-rotor
// controls and their trims (found through the control mixer by axis), reads the helicopter
// joystick axes, steps the controls from held keys, and couples the rotor speed to the engines.
#pragma once

#include <cstdint>
#include <memory>

#include "core/flight/airvehicle.h"

class CController;
class CControlMixerLink;

class CHelicopter : public CAirVehicle {
public:
    static constexpr std::uint32_t kHelicopterFlag = 4;
    // Below 2 knots the fuselage has no airflow and no aerodynamic force.
    static constexpr double kLowSpeedThreshold = 2.0 * kKnotsToFps;
    // Angle of attack and sideslip need more forward speed than this (ft/s).
    static constexpr double kFlowAngleSpeed = 10.0;

    // The eight controls, by the order of their getters and setters.
    enum Control : int {
        kLatCyclicTrim,
        kLonCyclicTrim,
        kTailRotorTrim,
        kCollectiveTrim,
        kLatCyclic,
        kLonCyclic,
        kTailRotor,
        kCollective,
        kControlCount
    };

    CHelicopter();
    ~CHelicopter() override;
    CHelicopter(const CHelicopter&) = delete;
    CHelicopter& operator=(const CHelicopter& other);

    int handleTag(const char* tagText, CStream& stream) override;
    CWorldObject* clone() override;
    void Prepare() override;
    void reduceToAnimated() override;
    void bindKeys() override;
    void releaseKeys() override;
    void readControls() override;
    void postStepHook() override;
    void computeForces() override;
    void aiTakeEngines() override;
    // The controls of the hand-over order.
    void lockoutUserControl() override;
    void aiReleaseEngines() override;
    void copyStateFrom(CVehicle& other) override;
    void writeHistoryBody(CStream& stream) override;

    // Looks the eight controls up in the control mixer; all null without one.
    void bindControls();
    virtual void centerAllControls();
    virtual void updateAeroModelState();
    virtual double angleOfAttack() const;
    virtual double sideslipAngle() const;
    virtual double getApproachSpeed() const { return approachSpeed_; }
    virtual double getCruiseSpeed() const { return maxCruiseSpeed_; }
    virtual double getBestClimbRate() const { return bestClimbRate_; }

    // The bound control subsystem, null when the vehicle has none.
    CController* control(Control which) const { return which >= 0 && which < kControlCount ? controls_[which] : nullptr; }
    // The control's current value; 0 without it.
    double controlValue(Control which) const;
    // Sets the control's position (the control clamps it).
    void setControlValue(Control which, double value);
    // Keyboard steps of the trims and exponentials of the primaries; the primary of a trim
    // and the trim of a primary are the same pair (0 lateral, 1 longitudinal, 2 tail rotor,
    // 3 collective).
    double trimStep(int pair) const;
    void setTrimStep(int pair, double value);
    double exponential(int pair) const;
    void setExponential(int pair, double value);

    // The vehicle's roll, pitch and yaw steps and bends are the lateral cyclic's, the
    // longitudinal cyclic's and the tail rotor's.
    float getAileronTrimStep() const override { return static_cast<float>(trimStep(0)); }
    float getElevatorTrimStep() const override { return static_cast<float>(trimStep(1)); }
    float getRudderTrimStep() const override { return static_cast<float>(trimStep(2)); }
    float getAileronBend() const override { return static_cast<float>(exponential(0)); }
    float getElevatorBend() const override { return static_cast<float>(exponential(1)); }
    float getRudderBend() const override { return static_cast<float>(exponential(2)); }
    void setAileronTrimStep(float value) override { setTrimStep(0, value); }
    void setElevatorTrimStep(float value) override { setTrimStep(1, value); }
    void setRudderTrimStep(float value) override { setTrimStep(2, value); }
    void setAileronBend(float value) override { setExponential(0, value); }
    void setElevatorBend(float value) override { setExponential(1, value); }
    void setRudderBend(float value) override { setExponential(2, value); }

    // Key handlers. A step key moves its control once more than 1/8 s of held time built up in
    // its repeat group.
    void onCenterControlsPartial();
    void onCenterControlsAll();
    void onThrottleFull();
    void onThrottleOff();
    // The key the tag names; false for a tag the helicopter does not bind.
    bool helicopterKey(std::uint32_t tag);

    // The fuselage's aero model: its force and moment added to the vehicle's sums.
    virtual void addAeroModelForces();
    // The recorder keeps the air vehicle's "acft" packet for a helicopter: these run exactly
    // its fill and apply.
    virtual void fillHelicopterPacket(CBlackBoxEntry& packet) { fillRecorderPacket(packet); }
    virtual void applyHelicopterPacket(const CBlackBoxEntry& packet) { applyRecorderPacket(packet); }

    // The process-wide repeat accumulators (1/65536 s): four groups of primaries, one of trims.
    static constexpr int kRepeatGroups = 5;
    static std::int32_t repeatAccumulator(int group);
    static void resetRepeatAccumulators();

private:
    void copyHelicopterFrom(const CHelicopter& other);
    void stepControl(int group, Control which, bool up);

    double maxCruiseSpeed_ = 0.0;
    double approachSpeed_ = 0.0;
    double bestClimbRate_ = 0.0;
    CController* controls_[kControlCount] = {};
    // What a wing-section aero model reads the mixer through.
    std::unique_ptr<CControlMixerLink> mixerLink_;
};
