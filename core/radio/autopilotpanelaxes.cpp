// The autopilot panel's axis drivers, which turn the selected modes into the manager's holds
// and the aides on their axes, and its frame: the poll, the sub-step outputs to the controls
// and the target holds.
#include "core/radio/autopilotpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/propulsion/enginemanager.h"
#include "core/radio/autopilotpanel_detail.h"
#include "core/radio/legsteering.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/controller.h"
#include "support/tag.h"

namespace {

// In feet per second squared. applyAutobrake scales its deceleration setting by this, so a setting
// of 0.25 asks the brake hold for about 8.04.
constexpr double kPanelGravity = 32.174;
// 95 feet per minute: slower than this no capture starts.
constexpr double kPanelCaptureMinimumRate = 1.5833;

}  // namespace

// ---- axis drivers ----

void CAutopilotPanel::applyVerticalRateAide() {
    // The aide starts as a hold at zero vertical rate. Marking the elevator as augmented is what
    // lets followPilotOnAugmentedAxes replace that zero with a rate taken from the stick.
    if (verticalRateAide_) {
        manager_.engageVerticalRateHold(0.0);
        setAugmented(kElevatorSlot, true);
    } else {
        manager_.disengageByTag(makeTag("avrh"));
        setAugmented(kElevatorSlot, false);
    }
    applyTrim();
}

// The rudder is shared with the coordination aide. Switching on claims both axes, but switching
// off gives the rudder back only if coordination is off too; applyCoordinationAide makes the
// mirrored test.
void CAutopilotPanel::applyWingLevelerAide() {
    if (wingLevelerAide_) {
        manager_.engageBankHold(0.0);
        setAugmented(kAileronSlot, true);
        setAugmented(kRudderSlot, true);
    } else {
        manager_.disengageByTag(makeTag("ayaw"));
        setAugmented(kAileronSlot, false);
        if (!autoCoordinationAide_) setAugmented(kRudderSlot, false);
    }
    applyTrim();
}

void CAutopilotPanel::applyCoordinationAide() {
    if (autoCoordinationAide_) {
        manager_.engageYawDamper(0.0);
        setAugmented(kRudderSlot, true);
        // Coordination and automatic trim exclude each other here. Coordination clears the trim
        // flag, so the applyTrim call below takes its release branch; in the other direction,
        // applyTrim clears coordination when trim and the wing leveler are both on.
        setModeFlag(makeTag("gTrm"), &autoTrimAide_, 0);
    } else {
        manager_.disengageByTag(makeTag("ydmp"));
        if (!wingLevelerAide_) setAugmented(kRudderSlot, false);
    }
    applyTrim();
}

// Runs at the end of each aide's driver, because trim depends on the aides: elevator trim needs
// the vertical rate aide, aileron trim the wing leveler. With trim off, all three trim holds are
// dropped, whichever were engaged.
void CAutopilotPanel::applyTrim() {
    if (autoTrimAide_) {
        if (verticalRateAide_) manager_.engageElevatorTrim();
        if (wingLevelerAide_) {
            manager_.engageAileronTrim();
            setModeFlag(makeTag("gCrd"), &autoCoordinationAide_, 0);
        }
    } else {
        manager_.disengageByTag(makeTag("etrm"));
        manager_.disengageByTag(makeTag("atrm"));
        manager_.disengageByTag(makeTag("rtrm"));
    }
}

void CAutopilotPanel::applyAltitudeHold() {
    if (altitudeHold_) {
        // heldAltitude_ is an indicated altitude, so the correction is added to get the altitude
        // the manager holds. synchronizeTargets and checkAltitudeCapture subtract it to go the
        // other way.
        manager_.engageAltitudeHold(baroCorrection_ + heldAltitude_);
        internalVsTarget_ = 0.0;
    } else {
        manager_.disengageByTag(makeTag("aalt"));
    }
}

// The internal hold takes precedence over the selected one, and only its target is limited to the
// climb and descent rates. Targets are in feet per minute and the manager takes feet per second,
// hence the division by 60.
void CAutopilotPanel::applyVerticalSpeedHold() {
    if (vsHoldInternal_) {
        internalVsTarget_ = std::clamp(static_cast<std::int32_t>(internalVsTarget_), descentRateLimit_, climbRateLimit_);
        manager_.engageVerticalRateHold(internalVsTarget_ / 60.0);
    } else if (verticalSpeedHold_) {
        // With an altitude armed, the command must lead towards it, so a wrong sign is flipped and
        // the size kept. At 8000 feet with 5000 preselected, a command of 1500 becomes -1500,
        // which the manager gets as -25 feet per second.
        if (altitudeSelectArmed_) {
            const bool toGoUp = altitudePreselect_ - indicatedAltitude() >= 0.0;
            const bool commandUp = verticalSpeedCommand_ >= 0.0;
            if (toGoUp != commandUp) verticalSpeedCommand_ = -verticalSpeedCommand_;
        }
        manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
    } else {
        manager_.disengageByTag(makeTag("avrh"));
        internalVsTarget_ = 0.0;
    }
}

void CAutopilotPanel::applyHeadingHold() {
    if (headingHold_)
        steerHeading();
    else if (manager_.isChannelEngaged(apchannel::kAileron))
        manager_.disengageByTag(makeTag("ahdg"));
}

void CAutopilotPanel::applyNav() { applyNavMode(makeTag("_Nav"), &navHold_); }
void CAutopilotPanel::applyApproach() { applyNavMode(makeTag("_Apr"), &approach_); }
void CAutopilotPanel::applyBackCourse() { applyNavMode(makeTag("__BC"), &backCourse_); }

// Shared driver for the three navigation modes; word points at the mode's own flag, so the mode
// can be cancelled from here.
void CAutopilotPanel::applyNavMode(std::uint32_t tag, std::int32_t* word) {
    captureWindowTimer_ = 0.0f;
    if (*word) {
        dropNavSource();
        if (lateralPath_)
            interceptLateralPath();
        else
            setModeFlag(tag, word, 0);
    }
    // This is a second test rather than an else, because the branch above may just have cleared
    // the word for want of a path. A failed selection then gets the same cleanup as switching the
    // mode off.
    if (!*word) {
        clearPaths();
        navSourceRadio_ = nullptr;
        clearLateralModes(0);
        reevaluateModes();
    }
}

void CAutopilotPanel::interceptLateralPath() {
    if (!lateralPath_) return;
    interceptActive_ = 1;
    lateralCoupled_ = 0;
    // A mode word of 2 keeps the intercept flag but commands no heading; only a value of 1 steers
    // towards the path, as in steerHeading.
    if (navHold_ == 2 || approach_ == 2 || backCourse_ == 2) return;
    double target = headingTarget();
    // Unless the bug itself gives the intercept heading, the path is met at 45 degrees, on the
    // side chosen by the sign of the deviation. A target of 90 becomes 45 for a deviation of zero
    // or more and 135 for a negative one.
    if (!bugIsInterceptHeading_) target += lateralDeviation() >= 0.0 ? -45.0 : 45.0;
    manager_.engageHeadingHold(panelRadians(target));
}

void CAutopilotPanel::captureLateralPath() {
    interceptActive_ = 0;
    lateralCoupled_ = 1;
    if (lateralPath_) manager_.engageLateralBeam(*lateralPath_);
}

void CAutopilotPanel::captureVerticalPath() {
    if (verticalPath_) {
        // The other vertical modes are cleared before the coupled flag is set, so the flag stands
        // whatever the clearing touches.
        clearVerticalModes(0);
        verticalCoupled_ = 1;
        manager_.engageVerticalBeam(*verticalPath_);
    } else {
        verticalCoupled_ = 0;
        if (manager_.isChannelEngaged(apchannel::kElevator)) manager_.disengageByTag(makeTag("avbs"));
    }
}

void CAutopilotPanel::applyRollHold() {
    if (headingSelectArmed_)
        manager_.engageBankHold(panelRadians(rollTarget_));
    else
        manager_.disengageByTag(makeTag("ahdg"));
}

void CAutopilotPanel::applyPitchHold() {
    if (pitchHold_) {
        // The present pitch is taken only when the hold is not yet engaged. Without this test,
        // each repeated call would move the target to wherever the nose had drifted.
        if (!manager_.isEngagedByTag(makeTag("apit"))) manager_.engagePitchHold(vehiclePitch());
    } else {
        manager_.disengageByTag(makeTag("apit"));
    }
}

double CAutopilotPanel::vehiclePitch() const {
    const CVehicle* v = vehicle();
    return v ? v->getAngularPosition().x : 0.0;
}

// Runs on every output step as well as from applyHeadingHold, so the hold follows a turned heading
// bug or a deviation that changes sign during an intercept. It does nothing when neither heading
// hold nor an intercept is active.
void CAutopilotPanel::steerHeading() {
    const bool intercepting = interceptActive_ && (navHold_ == 1 || approach_ == 1 || backCourse_ == 1);
    if (!headingHold_ && !intercepting) return;
    double target = headingTarget();
    if (!bugIsInterceptHeading_ && intercepting) target += lateralDeviation() >= 0.0 ? -45.0 : 45.0;
    engageFrameHold(kSteeredHeading, panelRadians(target), &CAirplaneApManager::engageHeadingHold);
}

// Lets callers ask for the same hold every frame without restarting it. The request is skipped
// only if the target is exactly equal and the manager's change count has not moved since this hold
// was engaged; any other change in the manager causes a new engagement.
void CAutopilotPanel::engageFrameHold(FrameHold which, double target,
                                      std::int32_t (CAirplaneApManager::*engage)(double)) {
    SFrameHold& hold = frameHolds_[which];
    if (hold.engaged && hold.target == target && hold.changes == manager_.changeCount()) return;
    (manager_.*engage)(target);
    // The count is read after engaging, so a change made by this engagement is not mistaken for
    // someone else's on the next frame.
    hold = SFrameHold{target, manager_.changeCount(), true};
}

void CAutopilotPanel::applyDescent() {
    setVerticalSpeedCommand(-1000.0);
    manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
}

void CAutopilotPanel::applyClimb() {
    // Climb settings 2 and 3 select rows 1 and 2 of the schedule, and any other value selects row
    // 0. Column 0 holds a speed in knots, column 1 a Mach number.
    const int index = climb_ == 2 ? 1 : climb_ == 3 ? 2 : 0;
    machTarget_ = climbSchedules_[index][1];
    iasTarget_ = climbSchedules_[index][0] * kPanelFpsPerKnot;
    // Above the transition altitude the Mach number governs, and its indicated equivalent replaces
    // the speed from the knots column.
    if (vehicleAltitude() - baroCorrection_ > transitionAltitude_)
        iasTarget_ = indicatedForTrue(speedOfSound() * machTarget_);
    manager_.engagePitchSpeedHold(iasTarget_);
}

void CAutopilotPanel::applyIasHold() {
    if (iasHold_ == 1) {
        manager_.engagePitchSpeedHold(iasTarget_);
    } else if (iasHold_ == 2) {
        iasTarget_ = indicatedForTrue(speedOfSound() * machTarget_);
        manager_.engagePitchSpeedHold(iasTarget_);
    }
}

void CAutopilotPanel::applyAutothrottle() {
    if (autothrottle_ == 1) {
        manager_.engageSpeedHold(autothrottleSpeed_);
    } else if (autothrottle_ == 2) {
        // As in applyIasHold, mode 2 overwrites the stored speed with the indicated equivalent of
        // the Mach setting.
        autothrottleSpeed_ = indicatedForTrue(speedOfSound() * autothrottleMach_);
        manager_.engageSpeedHold(autothrottleSpeed_);
    } else {
        manager_.disengageByTag(makeTag("aspd"));
    }
}

void CAutopilotPanel::applyAutobrake() {
    if (autobrake_)
        manager_.engageBrakeHold(autobrakeDecel_ * kPanelGravity);
    else
        manager_.disengageByTag(makeTag("abrk"));
}

// Takes the vehicle's present state as the new target of the active vertical mode, testing pitch
// first, then vertical speed, then altitude. The elevator channel is then released, and
// updatePitchSync reevaluates the modes when the timer set here runs out.
void CAutopilotPanel::synchronizeTargets() {
    if (pitchHold_) {
        manager_.engagePitchHold(vehiclePitch());
    } else if (verticalSpeedHold_ || vsHoldInternal_) {
        // Feet per second times 6 gives tens of feet per minute, so the result is a multiple of
        // 10: 8.4 gives 50.4, plus 0.5 and cut to 50, which makes 500 feet per minute.
        verticalSpeedCommand_ = static_cast<std::int32_t>(verticalSpeedFps() * 6.0 + 0.5) * 10.0;
        manager_.engageVerticalRateHold(verticalSpeedCommand_ / 60.0);
    } else if (altitudeHold_) {
        // Rounded to hundreds of feet: an indicated 5160 gives 51.6, plus 0.5 and cut to 52, so
        // 5200 is held and also becomes the preselected altitude.
        heldAltitude_ = static_cast<std::int32_t>((vehicleAltitude() - baroCorrection_) * 0.01 + 0.5) * 100.0;
        altitudePreselect_ = heldAltitude_;
        manager_.engageAltitudeHold(heldAltitude_ + baroCorrection_);
    }
    manager_.releaseChannels(apchannel::kElevator);
    pitchSyncTimer_ = 0.31f;
}

// The panel owns both path objects. The pointers are nulled after deletion because other methods
// test them to see whether a path exists, and because this may run again with nothing to delete.
void CAutopilotPanel::clearPaths() {
    delete lateralPath_;
    lateralPath_ = nullptr;
    delete verticalPath_;
    verticalPath_ = nullptr;
    verticalCoupled_ = 0;
    lateralCoupled_ = 0;
    lateralDeviationKnown_ = false;
    verticalDeviationKnown_ = false;
}


void CAutopilotPanel::startArmBlink() {
    armBlink_ = 1;
    armTimer_ = 5.0f;
    armDone_ = 0;
}

void CAutopilotPanel::checkAltitudeCapture() {
    if (altitudeHold_ || !altitudeSelectArmed_ || captureHoldTimer_ > 0.0f) return;
    const double v = verticalSpeedFps();
    if (std::fabs(v) <= kPanelCaptureMinimumRate) return;
    // The distance left, less the distance covered at the present rate in captureConstant_
    // seconds. With a constant of 4 and a climb of 25 feet per second, the allowance is 100 feet:
    // 120 feet below the target leaves 20 and waits, 50 feet below leaves -50 and captures.
    // Descents mirror the signs.
    const double lead = altitudePreselect_ - (vehicleAltitude() - baroCorrection_) - v * captureConstant_;
    if (v > 0.0 ? lead >= 0.0 : lead <= 0.0) return;
    clearVerticalModes(0);
    altitudeSelectArmed_ = 0;
    altitudeCaptureActive_ = 1;
    setModeFlag(makeTag("_Alt"), &altitudeHold_, 1);
    // Must be set before the modes are reevaluated, since applyAltitudeHold builds its target from
    // this value.
    heldAltitude_ = altitudePreselect_;
    verticalSpeedCommand_ = 0.0;
    reevaluateModes();
}

void CAutopilotPanel::updateBaroCorrection() { baroCorrection_ = 0.0; }

void CAutopilotPanel::updateVsDisplay(double* dt) {
    if (vsDisplayTimer_ <= 0.0f) return;
    vsDisplayTimer_ -= static_cast<float>(*dt);
    if (vsDisplayTimer_ < 0.0f) {
        vsDisplayTimer_ = 0.0f;
        vsDisplay_ = vsDisplay_ ? 0 : 1;
    }
}

void CAutopilotPanel::updateCaptureHold(double* dt) {
    captureHoldTimer_ = std::max(0.0f, captureHoldTimer_ - static_cast<float>(*dt));
    // The capture flag outlasts the timer until the indicated altitude is within 10 feet of the
    // preselected one.
    if (captureHoldTimer_ == 0.0f && std::fabs(indicatedAltitude() - altitudePreselect_) <= 10.0)
        altitudeCaptureActive_ = 0;
}

void CAutopilotPanel::updatePitchSync(double* dt) {
    if (pitchSyncTimer_ <= 0.0f) return;
    pitchSyncTimer_ -= static_cast<float>(*dt);
    if (pitchSyncTimer_ < 0.0f) {
        pitchSyncTimer_ = 0.0f;
        // Only pitch and vertical speed modes are taken up again here; if they were switched off
        // during the delay, the expiry has no further effect.
        if (pitchHold_ || verticalSpeedHold_ || vsHoldInternal_) reevaluateModes();
    }
}

// ---- frame ----

void CAutopilotPanel::poll(float& elapsed) {
    // The plan's leg sets the targets before the panel steps with them; its end test is
    // the plan's business.
    autoNav_->legStep();
    CDependent::poll(elapsed);
    double dt = elapsed;
    // The models count the capture hold in their own frame; the plain panel has no other place
    // that ends it, and without that a new target would keep the capture off for good.
    if (classInfo() == &classRecord) updateCaptureHold(&dt);
    if (const CVehicle* v = vehicle(); v && v->aiPilotOn()) keepAutopilotOffForAiPilot();
    updatePitchSync(&dt);
    followPilotOnAugmentedAxes();
    // The announcers are set last, so they show the state left by this frame's mode changes.
    panelAnnouncers_[0].setValue(autopilotEngaged_);
    panelAnnouncers_[1].setValue(yawDamper_);
    panelAnnouncers_[2].setValue(trimAnnunciator_);
}

// An AI pilot flies the vehicle itself: the panel's autopilot and aides stay off, except while
// the built-in test runs.
void CAutopilotPanel::keepAutopilotOffForAiPilot() {
    if (testStage_ == 1 && testPending_ == 0) autopilotOff();
    // All four flags are cleared before the drivers run, so the drivers take their release
    // branches. With coordination already off, applyWingLevelerAide also gives up the rudder.
    setModeFlag(makeTag("gTrm"), &autoTrimAide_, 0);
    setModeFlag(makeTag("gCrd"), &autoCoordinationAide_, 0);
    setModeFlag(makeTag("gAlt"), &verticalRateAide_, 0);
    setModeFlag(makeTag("gHdg"), &wingLevelerAide_, 0);
    applyWingLevelerAide();
    applyVerticalRateAide();
    reevaluateModes();
}

// On an augmented axis the stick sets the hold's target rather than the surface: the aileron
// commands a bank in steps of 5 degrees up to 30, the elevator a vertical rate in steps of
// 50 feet per minute up to 1000.
void CAutopilotPanel::followPilotOnAugmentedAxes() {
    if (isAugmented(kAileronSlot)) {
        const std::int32_t degrees =
            panelTruncateTo(static_cast<std::int32_t>(controls_[kAileronSlot]->getPilotInput() * 30.0), 5);
        const double bank = -panelRadians(degrees);
        engageFrameHold(kStickBank, bank, &CAirplaneApManager::engageBankHold);
        if (autoCoordinationAide_ && isAugmented(kRudderSlot))
            engageFrameHold(kStickYaw, bank, &CAirplaneApManager::engageYawDamper);
    }
    if (isAugmented(kElevatorSlot)) {
        const std::int32_t fpm =
            panelTruncateTo(static_cast<std::int32_t>(controls_[kElevatorSlot]->getPilotInput() * 1000.0), 50);
        engageFrameHold(kStickRate, -fpm / 60.0, &CAirplaneApManager::engageVerticalRateHold);
    }
}

// Alerts from 1000 down to 300 feet before the preselected altitude, for 2 seconds on reaching
// it within 10 feet, and again on departing it by more than 300 feet. Descents run the same
// steps as climbs, so either ends past the altitude (armed -1).
void CAutopilotPanel::updateAlerter(double* dt) {
    // Zero disables the alerter, 1 means approaching and -1 means the altitude has been reached.
    // Climbing from 3000 to 5000, it is silent at first, sounds from 4000, stops past 4700 and
    // sounds again within 10 feet.
    if (alerterArmed_ != 0) {
        const double d = std::fabs(altitudePreselect_ - indicatedAltitude());
        if (d > 1000.0) {
            alerter_ = 0;
            alerterArmed_ = 1;
        } else if (alerterTimer_ > 0.0f && d < 10.0) {
            alerter_ = 1;
            // Time counts only within 10 feet. Leaving that band while still armed at 1 silences
            // the alert and reloads the full time.
            alerterTimer_ -= static_cast<float>(*dt);
            if (alerterTimer_ <= 0.0f) {
                alerterTimer_ = 0.0f;
                alerter_ = 0;
                alerterArmed_ = -1;
            }
        } else if (alerterArmed_ == 1) {
            if (d < 300.0) {
                alerter_ = 0;
                alerterTimer_ = kPanelTargetHoldSeconds;
            } else {
                alerter_ = 1;
            }
        } else if (d > 300.0) {
            alerter_ = 1;
            alerterTimer_ = kPanelTargetHoldSeconds;
        }
    }
    panelAnnouncers_[3].setValue(alerter_);
}

void CAutopilotPanel::subStep() { applyOutputs(); }

void CAutopilotPanel::applyOutputs() {
    // Steering comes before the manager's update so that the update works with this step's heading
    // target.
    steerHeading();
    manager_.update();
    // The two helpers treat an idle channel differently: out gives zero, which removes any earlier
    // command from the control, while trim writes nothing and leaves the trim where it is.
    const auto out = [this](std::int32_t bit) { return manager_.isChannelEngaged(bit) ? channelOutput(bit) : 0.0; };
    const auto trim = [this](ControlSlot slot, std::int32_t bit) {
        if (manager_.isChannelEngaged(bit)) commandControl(slot, channelOutput(bit));
    };
    if (autopilotEngaged_) {
        checkAltitudeCapture();
        commandControl(kAileronSlot, out(apchannel::kAileron));
        commandControl(kElevatorSlot, out(apchannel::kElevator));
        commandControl(kRudderSlot, out(apchannel::kRudder));
        trim(kAileronTrimSlot, apchannel::kAileronTrim);
        trim(kElevatorTrimSlot, apchannel::kElevatorTrim);
        trim(kRudderTrimSlot, apchannel::kRudderTrim);
        if (manager_.isChannelEngaged(apchannel::kThrottle))
            if (auto* engines = dynamic_cast<CEngineManager*>(engineManager_))
                engines->setAllThrottles(static_cast<float>(channelOutput(apchannel::kThrottle)), true);
    } else if (flightDirector_) {
        // With only the flight director on, the manager still computes, but its engaged channels
        // send zero to the controls. The guidance reaches the pilot through the two command values
        // set at the end.
        if (manager_.isChannelEngaged(apchannel::kAileron)) commandControl(kAileronSlot, 0.0);
        if (manager_.isChannelEngaged(apchannel::kElevator)) commandControl(kElevatorSlot, 0.0);
        if (manager_.isChannelEngaged(apchannel::kRudder)) commandControl(kRudderSlot, 0.0);
    } else {
        if (verticalRateAide_) {
            commandControl(kElevatorSlot, out(apchannel::kElevator));
            trim(kElevatorTrimSlot, apchannel::kElevatorTrim);
        } else {
            commandControl(kElevatorSlot, 0.0);
        }
        if (wingLevelerAide_) {
            commandControl(kAileronSlot, out(apchannel::kAileron));
            // Automatic trim and coordination are alternatives here as well: the rudder gets the
            // manager's output only when trim is off and coordination is on.
            if (autoTrimAide_)
                trim(kAileronTrimSlot, apchannel::kAileronTrim);
            else if (autoCoordinationAide_)
                commandControl(kRudderSlot, out(apchannel::kRudder));
        } else {
            commandControl(kAileronSlot, 0.0);
            commandControl(kRudderSlot, 0.0);
        }
    }
    // Outside the mode branches, so the brake hold works with the autopilot off too.
    if (manager_.isChannelEngaged(apchannel::kBrakes)) commandControl(kBrakeSlot, channelOutput(apchannel::kBrakes));
    // Converted from radians to degrees with the sign reversed, so a manager command of 0.1 is
    // stored as about -5.73.
    fdPitchCommand_ = -manager_.pitchCommand() * DEGREES_PER_RADIAN;
    fdRollCommand_ = -manager_.bankCommand() * DEGREES_PER_RADIAN;
}
