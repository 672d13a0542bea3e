// The autopilot panel: what a pilot selects on an autopilot (engagement, flight director, yaw
// damper, the lateral, vertical and speed modes, their targets and four single-axis aides) and
// how that becomes modules engaged in the panel's own autopilot manager. Each frame the manager
// runs and its channel outputs go to the aircraft's controls. Gauges press the buttons and read
// the annunciators through `getd`/`setd` messages, or call the operations below directly, so
// their order is part of the panel's interface.
#pragma once

#include <cstdint>
#include <memory>

#include "core/radio/airplaneap.h"
#include "core/subsystems/dependent.h"

class CAeroControl;
class CAutoNav;
class CBasicNavaid;
class CController;
class CNavigationGage;
class CRadio;
class CSegment;
class CVehicle;
class CVehiclePart;
class StringList;
class StringSB;

class CAutopilotPanel : public CDependent {
public:
    static const SClassInfo classRecord;

    CAutopilotPanel();
    ~CAutopilotPanel() override;
    CAutopilotPanel(const CAutopilotPanel&) = delete;
    CAutopilotPanel& operator=(const CAutopilotPanel&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void prepareMessages() override;
    void poll(float& elapsed) override;
    // The output hook, run by the container every integration sub-step.
    void subStep() override;
    void connect() override;
    CAutopilotPanel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void classSignature(char (&out)[5]) const override;

    // The base's data files, then the manager's.
    virtual void listDataFiles(StringList& files);
    // Runs after `poll` each frame: the manager's pass and its outputs to the controls.
    virtual void applyOutputs();

    virtual void unusedSlot(std::int32_t) {}
    // ---- buttons ----
    virtual void setAutoTrimAide(std::int32_t v);
    virtual void setAutoCoordinationAide(std::int32_t v);
    virtual void setVerticalRateAide(std::int32_t v);
    virtual void setWingLevelerAide(std::int32_t v);
    virtual void setAltitudeHold(std::int32_t v);
    virtual void setHeadingHold(std::int32_t v);
    virtual void setNavHold(std::int32_t v);
    virtual void setApproach(std::int32_t v);
    virtual void setAutopilotEngaged(std::int32_t v);
    virtual void setHeadingBug(std::int32_t v) { headingBug_ = v; }
    virtual std::int32_t headingBug() const { return headingBug_; }
    virtual void setFcsSwitchPosition(std::int32_t v);
    virtual void setBackCourse(std::int32_t v);
    virtual void setFlightDirector(std::int32_t v);
    virtual void setYawDamper(std::int32_t v);
    virtual void setBuiltInTest(std::int32_t v);
    virtual void setRockerUp(std::int32_t v);
    virtual void setRockerDown(std::int32_t v);
    virtual void stepDown(std::int32_t v) { setRockerDown(v); }
    virtual void setRollLeft(std::int32_t v);
    virtual void setRollRight(std::int32_t v);
    virtual void setTurbulenceMode(std::int32_t v);
    virtual void setHalfBank(std::int32_t v);
    virtual void setDescent(std::int32_t v);
    virtual void setIasHold(std::int32_t v);
    virtual void setClimb(std::int32_t v);
    virtual void setVnav(std::int32_t v);
    virtual void setProfileSelect(std::int32_t v);
    virtual void synchronize(std::int32_t v);
    virtual void setAutothrottle(std::int32_t v);
    virtual void setAutobrake(std::int32_t v);

    // ---- readers ----
    virtual std::int32_t verticalRateAide() const { return verticalRateAide_; }
    virtual std::int32_t wingLevelerAide() const { return wingLevelerAide_; }
    virtual std::int32_t autopilotEngaged() const { return autopilotEngaged_; }
    virtual std::int32_t altitudeHold() const { return altitudeHold_; }
    virtual std::int32_t headingHold() const { return headingHold_; }
    virtual std::int32_t navHold() const { return navHold_; }
    virtual std::int32_t approach() const { return approach_; }
    virtual std::int32_t backCourse() const { return backCourse_; }
    virtual std::int32_t headingSelectArmed() const { return headingSelectArmed_; }
    virtual std::int32_t armBlink() const { return armBlink_; }
    virtual std::int32_t interceptActive() const { return interceptActive_; }
    virtual std::int32_t testPending() const { return testPending_; }
    virtual std::int32_t armWindowBlink() const { return armWindowBlink_; }
    virtual std::int32_t pitchHold() const { return pitchHold_; }
    virtual std::int32_t flightDirector() const { return flightDirector_; }
    virtual std::int32_t yawDamper() const { return yawDamper_; }
    virtual std::int32_t lateralCoupled() const { return lateralCoupled_; }
    virtual std::int32_t verticalCoupled() const { return verticalCoupled_; }
    virtual std::int32_t goAround() const { return goAround_; }
    virtual std::int32_t trimAnnunciator() const { return trimAnnunciator_; }
    virtual std::int32_t rockerUp() const { return rockerUp_; }
    virtual std::int32_t rockerDown() const { return rockerDown_; }
    virtual std::int32_t rockerDownAgain() const { return rockerDown_; }
    virtual std::int32_t rollLeft() const { return rollLeft_; }
    virtual std::int32_t rollRight() const { return rollRight_; }
    virtual std::int32_t turbulenceMode() const { return turbulenceMode_; }
    virtual std::int32_t halfBank() const { return halfBank_; }
    virtual std::int32_t descent() const { return descent_; }
    virtual std::int32_t iasHold() const { return iasHold_; }
    virtual std::int32_t climb() const { return climb_; }
    virtual std::int32_t vnav() const { return vnav_; }
    virtual std::int32_t profileSelect() const { return profileSelect_; }
    virtual std::int32_t autothrottle() const { return autothrottle_; }
    virtual std::int32_t autobrake() const { return autobrake_; }

    virtual std::int32_t hasVerticalPath() const { return verticalPath_ != nullptr; }
    virtual std::int32_t lateralPathIsLocalizer() const;
    virtual std::int32_t lateralPathIsVor() const;

    virtual double fdPitchCommand() const { return fdPitchCommand_; }
    virtual double fdRollCommand() const { return fdRollCommand_; }
    virtual std::int32_t fcsSwitchPosition() const { return fcsSwitchPosition_; }
    virtual double altitudePreselect() const { return altitudePreselect_; }
    virtual double verticalSpeedCommand() const { return verticalSpeedCommand_; }

    virtual void setAltitudePreselect(double feet);
    virtual void setVerticalSpeedCommand(double feetPerMinute);
    virtual void setAltitudeSelect(std::int32_t v);
    virtual void setVerticalSpeedHold(std::int32_t v);

    virtual std::int32_t altitudeSelectArmed() const { return altitudeSelectArmed_; }
    virtual std::int32_t verticalSpeedHold() const { return verticalSpeedHold_; }
    virtual std::int32_t altitudeCaptureActive() const { return altitudeCaptureActive_; }
    virtual std::int32_t vsDisplay() const { return vsDisplay_; }
    virtual void setVsDisplay(std::int32_t v) {
        vsDisplay_ = v;
        vsDisplayTimer_ = 0.0f;
    }
    virtual std::int32_t alerter() const { return alerter_; }
    virtual void resetAlerter() {
        alerter_ = 0;
        alerterArmed_ = 0;
        alerterTimer_ = 0.0f;
    }

    virtual double iasTargetKnots() const;
    virtual void setIasTargetKnots(double knots);
    virtual double machTarget() const { return machTarget_; }
    virtual void setMachTarget(double mach);
    virtual double autothrottleSpeedKnots() const;
    virtual void setAutothrottleSpeedKnots(double knots);
    virtual double autothrottleMach() const { return autothrottleMach_; }
    virtual void setAutothrottleMach(double mach);
    virtual double autobrakeDecel() const { return autobrakeDecel_; }
    virtual void setAutobrakeDecel(double g) { autobrakeDecel_ = g; }

    // Degrees true, 0..360: the bug read against the gyro, or against magnetic north.
    virtual double headingTarget() const;
    virtual double indicatedAltitude() const;

    // ---- axis drivers ----
    virtual void applyVerticalRateAide();
    virtual void applyWingLevelerAide();
    virtual void applyCoordinationAide();
    virtual void applyTrim();
    virtual void applyAltitudeHold();
    virtual void applyVerticalSpeedHold();
    virtual void applyHeadingHold();
    virtual void applyNav();
    virtual void applyApproach();
    virtual void applyBackCourse();
    virtual void applyRollHold();
    virtual void interceptLateralPath();
    virtual void captureLateralPath();
    virtual void applyPitchHold();
    virtual void steerHeading();
    virtual void captureVerticalPath();
    virtual void applyDescent();
    virtual void applyClimb();
    virtual void applyIasHold();
    virtual void applyAutothrottle();
    virtual void applyAutobrake();
    virtual void checkAltitudeCapture();

    // ---- off switches ----
    virtual void autoTrimAideOff() { setAutoTrimAide(0); }
    virtual void autoCoordinationAideOff() { setAutoCoordinationAide(0); }
    virtual void verticalRateAideOff() { setVerticalRateAide(0); }
    virtual void wingLevelerAideOff() { setWingLevelerAide(0); }
    virtual void altitudeHoldOff() { setAltitudeHold(0); }
    virtual void headingHoldOff() { setHeadingHold(0); }
    virtual void navHoldOff() { setNavHold(0); }
    virtual void approachOff() { setApproach(0); }
    virtual void autopilotOff() { setAutopilotEngaged(0); }
    virtual void headingBugOff() { setHeadingBug(0); }
    virtual void fcsSwitchPositionOff() { setFcsSwitchPosition(0); }
    virtual void backCourseOff() { setBackCourse(0); }
    virtual void flightDirectorOff() { setFlightDirector(0); }
    virtual void yawDamperOff() { setYawDamper(0); }
    virtual void builtInTestOff() { setBuiltInTest(0); }
    virtual void rockerUpOff() { setRockerUp(0); }
    virtual void rockerDownOff() { setRockerDown(0); }
    virtual void verticalSpeedHoldOff() { setVerticalSpeedHold(0); }
    virtual void descentOff() { setDescent(0); }
    virtual void iasHoldOff() { setIasHold(0); }
    virtual void climbOff() { setClimb(0); }
    virtual void vnavOff() { setVnav(0); }
    virtual void autothrottleOff() { setAutothrottle(0); }
    virtual void autobrakeOff() { setAutobrake(0); }

    // ---- navigation source ----
    virtual void dropNavSource();
    virtual void buildRadioPath();
    virtual void buildGpsPath();
    virtual void useAuxiliarySource();
    // Degrees magnetic, whole: the course of the navigation gauge the FCS switch selects; a
    // panel without that gauge keeps the course itself.
    virtual double selectedCourse() const;
    virtual double selectedCourseTrue() const;
    virtual void setSelectedCourse(double degrees);
    virtual void setSelectedCourseFromTrue(double degrees);
    // The flight plan's leg, handed over for the auxiliary source (FCS 0): the panel keeps its
    // own whole copy, course word included (null drops it).
    void setAuxiliaryLateralPath(const CSegment* segment);
    void setAuxiliaryLateralPath(const CSegment& segment) { setAuxiliaryLateralPath(&segment); }
    const CSegment* auxiliaryLateralPath() const { return savedLateralPath_; }
    CAutoNav* autoNav() const { return autoNav_.get(); }

    virtual void startArmBlink();
    virtual void startCaptureWindow() { captureWindowTimer_ = 5.0f; }

    virtual void clearLateralModes(std::int32_t keepAide);
    virtual void clearVerticalModes(std::int32_t keepAide);

    // Feet off the lateral path (signed) and off the vertical path; 0 without the path.
    virtual double lateralDeviation();
    virtual double verticalDeviation();

    virtual void reevaluateModes();
    virtual void updateBaroCorrection();

    virtual void modelFrameHook(double* dt) { (void)dt; }
    virtual void updateVsDisplay(double* dt);
    virtual void updateAlerter(double* dt);
    virtual void checkNavSource();
    virtual void checkLateralCapture();
    virtual void checkVerticalCapture();
    virtual void updateCaptureHold(double* dt);
    virtual void updateArmWindow(double* dt);
    virtual void updateVnav();
    virtual void updatePitchSync(double* dt);

    // Stores a mode word; a change goes out as `chan` with the tag when broadcasting. 1 when
    // the word changed.
    virtual std::int32_t setModeFlag(std::uint32_t tag, std::int32_t* word, std::int32_t value);
    virtual void postMessage(const char* text);
    virtual bool canEngage(std::int32_t v) const { return v != 0 && isActive() && flightDirector_ != 0; }
    virtual void dropLateralModes();
    virtual std::int32_t navModeValue(std::int32_t v) const;

    virtual void synchronizeTargets();
    virtual void clearPaths();
    virtual bool pathWithinRange(const SPosition& position) const;
    virtual CRadio* navSourceRadio() const { return navSourceRadio_; }
    const CSegment* lateralPath() const { return lateralPath_; }
    const CSegment* verticalPath() const { return verticalPath_; }

    // ---- what the King autopilot heads light their lamps by ----
    virtual bool isEngaged() const { return autopilotEngaged_ != 0; }
    virtual bool isAltitudeHold() const { return altitudeHold_ != 0; }
    virtual std::int32_t headingModeState() const { return headingHold_; }
    virtual std::int32_t navModeState() const { return navHold_; }
    virtual std::int32_t approachModeState() const { return approach_; }
    virtual std::int32_t backCourseModeState() const { return backCourse_; }
    virtual bool isYawDamperOn() const { return yawDamper_ != 0; }
    virtual bool isCoupled() const { return lateralCoupled_ != 0; }
    // Engaged with no lateral mode selected.
    virtual bool isRollMode() const {
        return isEngaged() && headingHold_ == 0 && navHold_ == 0 && approach_ == 0 && backCourse_ == 0;
    }
    // NAV, APR or BC selected and waiting for its intercept.
    virtual bool isLateralArmed() const {
        return (navHold_ != 0 || approach_ != 0 || backCourse_ != 0) && lateralCoupled_ == 0;
    }
    virtual bool isLateralCaptured() const {
        return (navHold_ != 0 || approach_ != 0 || backCourse_ != 0) && lateralCoupled_ != 0;
    }
    virtual bool isGlideslopeCoupled() const { return verticalCoupled_ != 0; }
    virtual bool isHeadingShown() const { return headingSelectArmed_ != 0; }
    virtual bool isAuxiliaryModeOn() const { return goAround_ != 0; }
    virtual bool isTrimAnnunciated() const { return trimAnnunciator_ != 0; }
    // The annunciator test's step; 0 when no test runs (this panel's test lights nothing).
    virtual std::int32_t testStep() const { return 0; }

    // ---- what the flight-director horizon reads ----
    bool isFlightDirectorOn() const { return flightDirector_ != 0; }
    // The bars, degrees.
    float bankCommand() const { return static_cast<float>(fdRollCommand_); }
    float pitchCommand() const { return static_cast<float>(fdPitchCommand_); }
    void setCommands(float bank, float pitch) {
        fdRollCommand_ = bank;
        fdPitchCommand_ = pitch;
    }

    // ---- inspection ----
    CAirplaneApManager& manager() { return manager_; }
    const CAirplaneApManager& manager() const { return manager_; }
    std::int32_t autoTrimAide() const { return autoTrimAide_; }
    std::int32_t autoCoordinationAide() const { return autoCoordinationAide_; }
    std::int32_t broadcastChanges() const { return broadcastChanges_; }
    std::int32_t headingModeEnabled() const { return headingModeEnabled_; }
    std::int32_t verticalModeEnabled() const { return verticalModeEnabled_; }
    std::int32_t throttleModeEnabled() const { return throttleModeEnabled_; }
    std::int32_t climbRateLimit() const { return climbRateLimit_; }
    std::int32_t descentRateLimit() const { return descentRateLimit_; }
    double captureConstant() const { return captureConstant_; }
    double heldAltitude() const { return heldAltitude_; }
    std::int32_t transitionAltitude() const { return transitionAltitude_; }
    std::int32_t bugIsInterceptHeading() const { return bugIsInterceptHeading_; }
    double iasTargetFps() const { return iasTarget_; }
    const double* climbSchedule(int index) const { return climbSchedules_[index]; }
    void setFdConfig(std::int32_t v) { fdConfig_ = v; }
    void setHeldAltitude(double feet) { heldAltitude_ = feet; }
    const EventMessage* describedMessage(std::uint32_t tag) const;

protected:
    // The seven controls, in the order the panel looks them up.
    enum ControlSlot : int {
        kAileronSlot,
        kElevatorSlot,
        kRudderSlot,
        kAileronTrimSlot,
        kElevatorTrimSlot,
        kRudderTrimSlot,
        kBrakeSlot,
        kControlCount
    };
    // The messages of the description, in the order they are written.
    enum MessageSlot : int { kGyroMessage, kAltimeterMessage, kNav1, kNav2, kNav3, kNav4, kAuxNav, kAuxRadio, kMessageCount };

    CVehicle* vehicle() const;
    void keepAutopilotOffForAiPilot();
    void followPilotOnAugmentedAxes();
    // A hold the frame engages every frame, as it was last engaged from there.
    struct SFrameHold {
        double target = 0.0;
        std::uint32_t changes = 0;
        bool engaged = false;
    };
    enum FrameHold : int { kSteeredHeading, kStickBank, kStickYaw, kStickRate, kFrameHoldCount };
    // Engages the hold through `engage` unless it was engaged from here at the same target and
    // the manager has not changed since: engaging it again would change nothing.
    void engageFrameHold(FrameHold which, double target, std::int32_t (CAirplaneApManager::*engage)(double));
    std::int32_t gated(std::int32_t v) const { return v != 0 && isActive() ? 1 : 0; }
    // A control's augmentation (the surface follows the autopilot input); missing ones skipped.
    void setAugmented(ControlSlot slot, bool on);
    bool isAugmented(ControlSlot slot) const;
    // The autopilot command of a control that exists.
    void commandControl(ControlSlot slot, double value);
    double vehicleAltitude() const;
    double verticalSpeedFps() const;
    double indicatedForTrue(double trueSpeed) const;
    double speedOfSound() const;
    void takeValuesFrom(const CAutopilotPanel& other);
    void clearLateralModesKeeping(std::int32_t* word);
    void clearVerticalModesKeeping(std::int32_t* word);
    double channelOutput(std::int32_t bit) const;
    double vehiclePitch() const;
    // One rocker step: +1 up, -1 down.
    void stepRocker(int direction);
    // NAV, approach and back course alike, each on its own word.
    void applyNavMode(std::uint32_t tag, std::int32_t* word);
    std::int32_t* modeEnableWord(std::uint32_t dataTag);
    bool answerGet(std::uint32_t dataTag, EventMessage& message);
    bool answerSet(std::uint32_t dataTag, EventMessage& message);
    // A new segment equal to `path` in every field, the course word included; none for none.
    static CSegment* copyPath(const CSegment* path);
    // The gauge whose course the FCS switch selects; none when not linked.
    CNavigationGage* courseGauge() const;
    // The active leg of a GPS source; none without one or from another kind of radio.
    virtual const CSegment* gpsActiveLeg(CRadio* radio) const;
    // The station's name as the messages show it.
    static void stationName(const CBasicNavaid& station, StringSB& out);

    CAirplaneApManager manager_;
    CAnnouncer panelAnnouncers_[4];
    // Flies the flight plan's legs while the source selector is on the auxiliary position.
    std::unique_ptr<CAutoNav> autoNav_;
    CSegment* lateralPath_ = nullptr;
    CSegment* verticalPath_ = nullptr;
    CSegment* savedLateralPath_ = nullptr;
    CSegment* savedVerticalPath_ = nullptr;
    EventMessage* messages_[kMessageCount] = {};  // owned
    EventMessage* keptMessage_ = nullptr;         // owned
    CController* controls_[kControlCount] = {};
    // The same controls as flight controls (none for another kind), cast once when linked:
    // the frame asks each whether it is augmented.
    CAeroControl* aeroControls_[kControlCount] = {};
    SFrameHold frameHolds_[kFrameHoldCount];
    CVehiclePart* engineManager_ = nullptr;
    CRadio* auxRadio_ = nullptr;
    CRadio* navSourceRadio_ = nullptr;
    // nav1 to nav4, then the auxiliary gauge: linked by connect.
    CNavigationGage* navGauges_[5] = {};
    std::int32_t ownCourse_ = 0;
    // The deviations are recomputed only when the vehicle moved.
    SPosition lateralDeviationAt_;
    double lateralDeviationValue_ = 0.0;
    bool lateralDeviationKnown_ = false;
    SPosition verticalDeviationAt_;
    double verticalDeviationValue_ = 0.0;
    bool verticalDeviationKnown_ = false;
    // The owner as a vehicle, cast again only when the owner changes: the frame asks several
    // times, and a cast walks the class chain comparing names.
    mutable const CSimulatedObject* castOwner_ = nullptr;
    mutable CVehicle* vehicle_ = nullptr;

    std::int32_t broadcastChanges_ = 0;
    std::int32_t verticalRateAide_ = 0;
    std::int32_t wingLevelerAide_ = 0;
    std::int32_t autoTrimAide_ = 0;
    std::int32_t autoCoordinationAide_ = 0;
    std::int32_t rockerUp_ = 0;
    std::int32_t rockerDown_ = 0;
    std::int32_t rollLeft_ = 0;
    std::int32_t rollRight_ = 0;
    std::int32_t altitudeHold_ = 0;
    std::int32_t headingHold_ = 0;
    std::int32_t navHold_ = 0;
    std::int32_t approach_ = 0;
    std::int32_t backCourse_ = 0;
    std::int32_t autopilotEngaged_ = 0;
    std::int32_t fcsSwitchPosition_ = 1;
    std::int32_t flightDirector_ = 0;
    std::int32_t yawDamper_ = 0;
    std::int32_t turbulenceMode_ = 0;
    std::int32_t testRequested_ = 0;
    std::int32_t halfBank_ = 0;
    std::int32_t descent_ = 0;
    std::int32_t iasHold_ = 0;
    std::int32_t climb_ = 0;
    std::int32_t vnav_ = 0;
    std::int32_t profileSelect_ = 0;
    std::int32_t autothrottle_ = 0;
    std::int32_t autobrake_ = 0;
    std::int32_t headingSelectArmed_ = 0;
    std::int32_t interceptActive_ = 0;
    std::int32_t armBlink_ = 0;
    std::int32_t testPending_ = 0;
    std::int32_t armWindowBlink_ = 0;
    std::int32_t lateralCoupled_ = 0;
    std::int32_t verticalCoupled_ = 0;
    std::int32_t goAround_ = 0;
    std::int32_t pitchHold_ = 0;
    std::int32_t trimAnnunciator_ = 0;
    std::int32_t vsHoldInternal_ = 0;
    double internalVsTarget_ = 0.0;  // feet per minute
    std::int32_t descentRateLimit_ = -2000;
    std::int32_t climbRateLimit_ = 2000;
    std::int32_t headingBug_ = 0;
    float armTimer_ = 0.0f;
    float captureWindowTimer_ = 0.0f;
    std::int32_t fdConfig_ = 1;
    double fdPitchCommand_ = 0.0;
    double fdRollCommand_ = 0.0;
    double altitudePreselect_ = 10000.0;
    double verticalSpeedCommand_ = 500.0;
    std::int32_t altitudeSelectArmed_ = 0;
    std::int32_t verticalSpeedHold_ = 0;
    std::int32_t vsDisplay_ = 0;
    float vsDisplayTimer_ = 0.0f;
    std::int32_t altitudeCaptureActive_ = 0;
    float captureHoldTimer_ = 0.0f;
    double captureConstant_ = 5.0;
    std::int32_t alerter_ = 0;
    std::int32_t alerterArmed_ = 0;
    float alerterTimer_ = 0.0f;
    std::int32_t verticalModeEnabled_ = 0;
    std::int32_t headingModeEnabled_ = 0;
    std::int32_t throttleModeEnabled_ = 0;
    std::int32_t bugIsInterceptHeading_ = 1;
    std::int32_t armDone_ = 1;
    std::int32_t testStage_ = 1;
    double heldAltitude_ = 0.0;
    std::int32_t rollTarget_ = 0;
    double baroCorrection_ = 0.0;
    std::int32_t modeOptions_ = 0;
    std::int32_t engageOptions_ = 0;
    double autothrottleSpeed_ = 0.0;
    double autothrottleMach_ = 0.0;
    double iasTarget_ = 0.0;
    double machTarget_ = 0.0;
    std::int32_t transitionAltitude_ = 28000;
    double climbSchedules_[3][2] = {};
    float pitchSyncTimer_ = 0.0f;
    double autobrakeDecel_ = 0.0;
};
