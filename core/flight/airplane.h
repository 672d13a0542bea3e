// The fixed-wing airplane: an air vehicle whose aerodynamic forces come from its aero model,
// fed every step with the air data and the control surface deflections. It adds its reference
// data and performance figures, reads the control axes and control subsystems into surface
// deflections, sums the engines' force and moment, and applies the optional correction tables
// (pitch damping, roll from bank, automatic rudder).
#pragma once

#include <cstdint>
#include <typeinfo>

#include "core/base/framestep.h"
#include "core/flight/airvehicle.h"
#include "core/sim/vehicleparts.h"

class CControlMixerLink;
class CEngineManager;
class CController;
class CSubsystem;
class CTable;

// Section SIM: the wheel-brake keys also step the air brake above 30 knots.
extern int coupleAirbrakeToBrake;

// What the airplane does with its control subsystems: the program's access
// (`CProgramControlAccess`) knows their classes. A test may put an access of its own; this
// base knows no subsystem: every position reads 0 and every command is dropped.

class CAeroControlAccess {
public:
    enum Role : int {
        kNone = -1,
        kRudder,
        kAileron,
        kElevator,
        kRudderTrim,
        kAileronTrim,
        kElevatorTrim,
        kAirBrake,
        kFlap,
        kHighLift,
        kGear,
        kBrake,
        kSteering,
        kAutopilotPanel,
        kStallWarning,
        kGearWarning,
        kLandingLight,  // a switch designated for the landing-light keys
        kNavLight,
        kRoleCount
    };
    virtual ~CAeroControlAccess() = default;
    virtual int role(CSubsystem*) { return kNone; }
    // Degrees.
    virtual double position(CSubsystem*) { return 0.0; }
    virtual double steering(CSubsystem*) { return 0.0; }
    virtual double extension(CSubsystem*) { return 0.0; }
    virtual void setFromAxis(CSubsystem*, float) {}
    virtual void releaseAxis(CSubsystem*) {}
    // Brakes: side -1 left, 1 right.
    virtual void setBrakeAxis(CSubsystem*, int, float) {}
    virtual void releaseBrakeAxis(CSubsystem*, int) {}
    virtual void center(CSubsystem*) {}
    virtual void driveTo(CSubsystem*, double) {}
    virtual double level(CSubsystem*) { return 0.0; }
    virtual bool isOff(CSubsystem*) { return false; }
    virtual std::int32_t stateWord(CSubsystem*) { return 0; }
    // A saved keyboard step or exponential (the history tags aStp ... rExp).
    virtual void setTuning(CSubsystem*, std::uint32_t, double) {}
};
CAeroControlAccess& aeroControlAccess();
// A test's access; null puts the program's back. Returns the previous one (null for the program's).
CAeroControlAccess* setAeroControlAccess(CAeroControlAccess* access);

// The airplane's autopilot command set, as the airplane drives it. The set lives above the
// airplane, with the autopilot; the program's part maker makes it for the tag 'apAI'. The part's
// `setVehicle` hands it the airplane, `afterPrepare` binds its control channels and `subStep`
// runs it once per sub-step.
class CAirplaneControlPart : public CVehiclePart {
public:
    // Its key commands, bound after the airplane's own.
    virtual void bindKeys() {}
    virtual void releaseKeys() {}
};

class CAirplane : public CAirVehicle {
public:
    bool reducesToAnimated() const override { return true; }
    static constexpr std::uint32_t kAirplaneFlag = kAirplaneKind;
    static constexpr double kFpsToKnots = 0.592066;
    // The axis record's mark of an axis no device provides.
    static constexpr float kUnassigned = 10000.0f;

    explicit CAirplane(const char* type = "plan");
    ~CAirplane() override;
    CAirplane(const CAirplane&) = delete;
    CAirplane& operator=(const CAirplane& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CWorldObject* clone() override;
    void Prepare() override;
    // The air vehicle's lines, then always the rudder-to-aileron state, the bank and the rudder.
    void partCommand(CDebugTextTarget& target, const char* tagText, int index) override;
    void readControls() override;
    void bindKeys() override;
    void releaseKeys() override;
    // The autopilot key commands ('apen', 'aphg', 'apal', 'apSy'): get and set messages to the
    // autopilot panels on the axis group.
    void autopilotKey(std::uint32_t command);
    // The airplane's other key commands by tag; false for a tag it does not know.
    bool airplaneKey(std::uint32_t command);
    // Both wheel brakes; then, fast enough, the air brake as well.
    void keyBrake() override;
    // Steps `minFrameRate` up by tens past the object's own rate; above 100 it goes back to 0.
    void cycleSimFrameRate();
    void subStepHook() override;
    void postStepHook() override;
    void computeForces() override;
    void simulateAnimated() override;
    // Takes over another vehicle's place and motion at a speed this airplane can fly.
    void copyStateFrom(CVehicle& other) override;

    // The throttle an airplane moved without integration heads for, by its state and climb.
    virtual double animatedThrottleTarget() const;

    // The axis record's first six values (aileron, elevator, rudder, elevator trim, right and
    // left toe brake) applied to the controls.
    virtual void applyAxes(const float* axes);
    virtual void updateAirData();
    virtual void updateAutoRudder();
    virtual void updateControlLoading();
    virtual void associateSubsystem(CSubsystem* subsystem);
    virtual void centerAllControls();
    virtual double angleOfAttack() const;
    virtual double sideslipAngle() const;
    virtual double getApproachSpeed() const { return approachSpeed_; }
    virtual double getCruiseSpeed() const { return maxCruiseSpeed_; }
    virtual double getBestClimbRate() const { return bestClimbRate_; }
    virtual double getLandingAoa() const { return landingAoa_; }
    virtual double getClimbAoa() const { return climbAoa_; }
    virtual double bestLiftDragAoa() const { return 0.0; }
    virtual double liftDragRatio() const { return totalDrag_ != 0.0 ? totalLift_ / totalDrag_ : 0.0; }
    virtual double estimatedStallSpeed() const;
    // Presets: 0 clean, 1 takeoff, 2 landing, 3 taxi, 4 rollout, 5 slow flight. Animated, the
    // gear moves at once (up clean and in slow flight, else down).
    virtual void configure(int phase);
    // The stall warning's level, true above 0; active unless the warning reports itself off.
    virtual bool stallWarningActive(float& out) const;
    virtual bool stallWarningLevel(float& out) const;
    virtual bool flapFraction(double& out) const;
    // The gear manager's extension, 0 up to 1 down; false without one.
    virtual bool gearPosition(float& out) const;
    // The gear warning's state word, 0 without one.
    virtual std::int32_t gearWarningState() const;
    virtual void setRudderBiasState(int state) { rudderBiasApplied_ = state * rudderBias_; }
    // What the autopilot command set holds when asked for the airplane's own figures: its
    // cruise speed (ft/s) and its best climb rate (ft/s).
    virtual double referenceSpeed() const { return maxCruiseSpeed_; }
    virtual double referenceVerticalRate() const { return bestClimbRate_; }
    // The direction of the world velocity (radians from north, 0 at rest).
    virtual double trackHeading() const;
    // Called when the command set is reset.
    virtual void autopilotReset() {}
    // The command set read for 'apAI'; null when the description has none.
    CAirplaneControlPart* airplaneControl() const { return airplaneControl_; }

    // ---- what the description and the tests read ----
    double wingArea() const { return wingArea_; }
    double stallSpeed() const { return stallSpeed_; }
    double rudderBias() const { return rudderBias_; }
    double machNumber() const { return mach_; }
    double totalLift() const { return totalLift_; }
    double totalDrag() const { return totalDrag_; }
    double aileron() const { return aileron_; }
    double elevator() const { return elevator_; }
    double rudder() const { return rudder_; }
    double flaps() const { return flaps_; }
    double spoiler() const { return spoiler_; }
    // The aerodynamic-centre adjustment the analysis found (0 until one ran in mode 2).
    float centreAdjustment() const { return centreAdjustment_; }
    CSubsystem* control(int role) const {
        return role >= 0 && role < CAeroControlAccess::kRoleCount ? controls_[role] : nullptr;
    }
    // The same control as a controller; null when it is none. Cast once after it is handed
    // over: the autopilot asks every step.
    CController* controller(int role) const;
    // The six flight controls: rudder, aileron, elevator and their trims.
    void lockoutUserControl() override;

protected:
    // The engine manager as its class, cast again only when the part or its class changes
    // (the controls and the forces ask every step).
    CEngineManager* engines();
    // A repeat group's held time: true once more than 0.125 s of it built up.
    bool repeatDue(int group);
    void coupleAirBrake();
    void bindCommandKeys();
    void releaseCommandKeys();
    void stepControl(int role, bool up);
    SKeyRepeat keyRepeat_[6];
    CVehiclePart* enginesPart_ = nullptr;
    const std::type_info* enginesClass_ = nullptr;
    CEngineManager* engines_ = nullptr;
    std::int64_t keyClock_ = 0;  // frame steps read so far, 1/65,536 s: the key repeat's clock

    // The airplane's own force step after the automatic rudder, with `aerodynamics` giving the
    // aero model's force and moment (the table airplane gives its own).
    void copyAirplaneFrom(const CAirplane& other);
    void readTable(CTable*& slot, CStream& stream);
    void bindAeroModel();
    void addEngineForces();
    double controlPosition(int role) const;
    // Puts a subsystem in a role's slot, with its controller view.
    void placeControl(int role, CSubsystem* subsystem);

    // The aero model's analysis files for aircraft authors (aeroanalysis.cpp), run at the end
    // of Prepare when the model's output mode asks for them; mode 2 first moves the model by
    // the centre adjustment it finds.
    void analyseAerodynamics();

    double wingArea_ = 0.0;
    double wingSpan_ = 0.0;
    double meanChord_ = 0.0;
    double maxCruiseSpeed_ = 0.0;
    double approachSpeed_ = 0.0;
    double bestClimbRate_ = 0.0;
    double climbAoa_;
    double landingAoa_;
    double stallSpeed_ = 0.0;
    double mach_ = 0.0;
    double totalLift_ = 0.0;
    double totalDrag_ = 0.0;
    double aileron_ = 0.0, rudder_ = 0.0, elevator_ = 0.0, flaps_ = 0.0, spoiler_ = 0.0;
    double leadingEdge_ = 0.0, trailingEdge_ = 0.0;
    double flapPosition_ = 0.0;
    double rudderBias_ = 0.0;
    double rudderBiasApplied_ = 0.0;
    double reactionArm_ = 0.0;
    std::int32_t groundSteerOnly_ = 1;
    CSubsystem* controls_[CAeroControlAccess::kRoleCount] = {};
    mutable CController* controllers_[CAeroControlAccess::kRoleCount] = {};
    mutable bool controllerCast_[CAeroControlAccess::kRoleCount] = {};
    CTable* pitchDampingTable_ = nullptr;
    CTable* rollFromBankTable_ = nullptr;
    CTable* autoRudderTable_ = nullptr;
    double animatedThrottle_ = 0.0;
    float centreAdjustment_ = 0.0f;
    // The steer settings as last seen, to tell which one changed.
    int lastRudderSteer_ = -2;
    int lastAileronSteer_ = -2;
    int coordination_ = 0;
    double controlLoading_ = 1.0;
    CControlMixerLink* mixerLink_ = nullptr;
    CAirplaneControlPart* airplaneControl_ = nullptr;  // owned
};
