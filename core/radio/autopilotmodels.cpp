/*
 * Gives five autopilot models their defaults, frame sequence and power-up behaviour on top of the
 * common panel. A frame enters at poll(): the model's hook handles loss of power and any test, the
 * path checks follow, and the base panel's poll() comes last. While testPending_ is set, no path
 * is checked or captured. armTimer_ times the tests and also the KAP 140 arm lamp, so the two must
 * not run together. frameSeconds_ has to be set before the hook and the checks, because the shared
 * helpers read it.
 */
#include "core/radio/autopilotmodels.h"

#include <cmath>

#include "core/object/registry.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

// Lateral deviation, feet, inside which a waiting intercept becomes a capture.
constexpr double kModelCaptureDistance = 12152.0;
constexpr float kKapTestSeconds = 7.0f;
constexpr float kStagedTestPauseSeconds = 2.0f;
constexpr float kStagedTestTrimSeconds = 4.0f;

double modelFraction(double x) { return x - std::floor(x); }

}  // namespace

// ---- shared ----

void CAutopilotModelPanel::clearAllModes() {
    clearLateralModes(0);
    clearVerticalModes(0);
}

// A value of 3, or any other outside 0 to 2, leaves the modes alone; cases 1 and 2 pass mirrored
// arguments to the two axes.
void CAutopilotModelPanel::clearModesByFdConfig() {
    switch (fdConfig_) {
        case 0: clearAllModes(); break;
        case 1:
            clearLateralModes(0);
            clearVerticalModes(1);
            break;
        case 2:
            clearLateralModes(1);
            clearVerticalModes(0);
            break;
        default: break;
    }
}

void CAutopilotModelPanel::countCaptureWindow() {
    // Without a path or a waiting intercept the timer and the lamp keep their last values.
    if (!lateralPath_ || !interceptActive_) return;
    captureWindowTimer_ += static_cast<float>(frameSeconds_);
    // Lit in the first half of each second: 2.3 is lit, 2.7 is dark.
    armWindowBlink_ = modelFraction(captureWindowTimer_) < 0.5 ? 1 : 0;
    if (std::fabs(lateralDeviation()) < kModelCaptureDistance) {
        armWindowBlink_ = 0;
        captureWindowTimer_ = 0.0f;
        captureLateralPath();
    }
}

// Runs on one countdown: a 2 second pause, the trim lamp flashing for 4 seconds, then the
// autopilot lamp. With a flash of 4 seconds, as on the KFC 200, the whole run takes about 10
// seconds. It has to be called every frame, after frameSeconds_ is set.
void CAutopilotModelPanel::runStagedTest(float autopilotFlashSeconds, std::int32_t trimWhileUnpowered) {
    if (!isActive()) {
        clearAllModes();
        testPending_ = 0;
        trimAnnunciator_ = trimWhileUnpowered;
        return;
    }
    // testPending_ starts a test but drops after the pause, so from then on a stage above 1 is
    // what keeps it running.
    if (!testPending_ && testStage_ <= 1) return;
    const auto dt = static_cast<float>(frameSeconds_);
    if (testStage_ <= 1) {
        armTimer_ = kStagedTestPauseSeconds;
        ++testStage_;
        // From stage 0 this takes two frames, first to 1 and then to 2; from stage 1 the pause
        // starts counting in the same frame.
        if (testStage_ != 2) return;
    }
    switch (testStage_) {
        case 2:
            armTimer_ -= dt;
            if (armTimer_ < 0.0f) {
                armTimer_ = kStagedTestTrimSeconds;
                testPending_ = 0;
                testStage_ = 3;
            }
            break;
        case 3:
            armTimer_ -= dt;
            // Counting down, 3.7 is lit and 3.2 is dark. The last step below zero also reads as
            // lit, -0.1 giving 0.9, so the block below has to put the lamp out.
            trimAnnunciator_ = modelFraction(armTimer_) > 0.5 ? 1 : 0;
            if (armTimer_ < 0.0f) {
                armTimer_ = autopilotFlashSeconds;
                testStage_ = 4;
                trimAnnunciator_ = 0;
            }
            break;
        case 4:
            armTimer_ -= dt;
            // The flag itself serves as the lamp and is written without going through
            // setAutopilotEngaged(); the end of the stage leaves it off.
            autopilotEngaged_ = modelFraction(armTimer_) > 0.5 ? 1 : 0;
            if (armTimer_ < 0.0f) {
                armTimer_ = 0.0f;
                testStage_ = 5;
                autopilotEngaged_ = 0;
            }
            break;
        // Stage 5 lasts one frame and falls to 1, the idle stage, in which runSharedSequence()
        // lets a lit trim lamp hold the autopilot off.
        default:
            testPending_ = 0;
            testStage_ = 1;
            break;
    }
}

void CAutopilotModelPanel::runSharedSequence(float& elapsed, bool couplesOnlyUnderFlightDirector, bool withVnav) {
    // The hooks get a pointer to this copy, so a change they make to it does not reach the elapsed
    // time handed to the panel's own poll().
    double dt = elapsed;
    frameSeconds_ = dt;
    updateBaroCorrection();
    modelFrameHook(&dt);
    // The trim lamp lit outside a test keeps the autopilot off, without a change message.
    if (trimAnnunciator_ && testStage_ == 1) autopilotEngaged_ = 0;
    updateVsDisplay(&dt);
    updateCaptureHold(&dt);
    updateAlerter(&dt);
    // With the autopilot on and the flight director off, the KFC 150 passes true and does not
    // couple, while the KFC 200 passes false and does.
    const bool coupling = couplesOnlyUnderFlightDirector ? flightDirector_ != 0
                                                         : (flightDirector_ != 0 || autopilotEngaged_ != 0);
    if (coupling && testPending_ == 0) {
        checkNavSource();
        checkLateralCapture();
        checkVerticalCapture();
        if (withVnav) updateVnav();
    }
    CAutopilotPanel::poll(elapsed);
}

// ---- KAP 140 ----

const SClassInfo CKAP140Panel::classRecord("CKAP140Panel", makeTag("K140"), &newObjectAs<CSubsystem, CKAP140Panel>,
                                           &CAutopilotPanel::classRecord, 0);

CKAP140Panel::CKAP140Panel() : CAutopilotModelPanel(makeTag("K140")) {
    verticalModeEnabled_ = 0;
    headingModeEnabled_ = 1;
    bugIsInterceptHeading_ = 0;
    fdConfig_ = 3;
    modeOptions_ = 0;
    engageOptions_ = 1;
}

void CKAP140Panel::classSignature(char (&out)[5]) const { tagToString(makeTag("K140"), out); }

// Starts from the constructor's defaults and then takes this panel's values; the caller owns the
// copy.
CKAP140Panel* CKAP140Panel::clone() const {
    auto* copy = new CKAP140Panel;
    copy->takeValuesFrom(*this);
    return copy;
}

// Replaces the shared sequence. The flight director button does nothing on this model, so only an
// engaged autopilot couples.
void CKAP140Panel::poll(float& elapsed) {
    double dt = elapsed;
    frameSeconds_ = dt;
    modelFrameHook(&dt);
    // Nothing else in this model's frame ends the capture hold, and without that a new target
    // would keep the altitude capture off for good.
    updateCaptureHold(&dt);
    if (autopilotEngaged_ && testPending_ == 0) {
        checkNavSource();
        // Runs before the capture check, so an intercept whose arm timer runs out here can be
        // captured in the same frame.
        updateArmBlink(&dt);
        updateArmWindow(&dt);
        checkLateralCapture();
        // Without this an approach never couples its glide slope: the lateral capture alone
        // would fly the localizer level.
        checkVerticalCapture();
    }
    CAutopilotPanel::poll(elapsed);
}

// Unpowered the head holds its test; powered it counts 7 seconds down, the head showing the
// seconds left.
void CKAP140Panel::modelFrameHook(double* dt) {
    if (!isActive()) {
        clearAllModes();
        armTimer_ = kKapTestSeconds;
        testPending_ = 1;
        return;
    }
    if (testPending_ <= 0) return;
    armTimer_ -= static_cast<float>(*dt);
    if (armTimer_ < 0.0f) {
        armTimer_ = 0.0f;
        testPending_ = 0;
        reevaluateModes();
        return;
    }
    // Counts in started seconds: 6.98 left gives 7 and 0.4 gives 1. The result is at least 1, so
    // only the branch above ends the test.
    testPending_ = static_cast<std::int32_t>(armTimer_) + 1;
}

void CKAP140Panel::armNavMode(std::uint32_t tag, std::int32_t* word) {
    // word points to the flag of the mode being applied, and its value tells switching on from
    // switching off. With no path to follow, the mode is turned off again.
    if (*word) {
        dropNavSource();
        if (lateralPath_) {
            interceptActive_ = 1;
            startArmBlink();
        } else {
            setModeFlag(tag, word, 0);
        }
    }
    // Reads the flag afresh instead of using else, so a mode turned off just above for lack of a
    // path gets the same cleanup as one switched off by its button.
    if (!*word) {
        clearPaths();
        navSourceRadio_ = nullptr;
        clearLateralModes(0);
        reevaluateModes();
    }
}

// The arm lamp blinks while the timer runs; the intercept starts once, when it runs out.
void CKAP140Panel::updateArmBlink(double* dt) {
    if (armTimer_ > 0.0f) {
        armTimer_ -= static_cast<float>(*dt);
        // Whole seconds alternate: 3.4 left is odd and lit, 2.9 is even and dark.
        armBlink_ = static_cast<std::int32_t>(armTimer_) % 2 != 0 ? 1 : 0;
    }
    if (armTimer_ > 0.0f || armDone_) return;
    armTimer_ = 0.0f;
    armBlink_ = 0;
    armDone_ = 1;
    if (lateralPath_) interceptLateralPath();
}

void CKAP140Panel::checkLateralCapture() {
    // Comparing with exactly 0 works because the countdowns store 0.0f on finishing, not the small
    // negative rest.
    if (lateralPath_ && interceptActive_ && armTimer_ == 0.0f &&
        std::fabs(lateralDeviation()) < kModelCaptureDistance)
        captureLateralPath();
}

// The modes themselves stay on, and a window already counting is not restarted by a repeated call.
void CKAP140Panel::dropLateralModes() {
    interceptActive_ = 0;
    if (captureWindowTimer_ == 0.0f) startCaptureWindow();
}

void CKAP140Panel::setAutopilotEngaged(std::int32_t v) {
    // Done for engaging and disengaging alike; with the constructor's fdConfig_ of 3 it clears
    // nothing.
    clearModesByFdConfig();
    CAutopilotPanel::setAutopilotEngaged(v);
}

// ---- KFC 200 ----

const SClassInfo CKFC200Panel::classRecord("CKFC200Panel", makeTag("K200"), &newObjectAs<CSubsystem, CKFC200Panel>,
                                           &CAutopilotPanel::classRecord, 0);

CKFC200Panel::CKFC200Panel() : CAutopilotModelPanel(makeTag("K200")) {
    verticalModeEnabled_ = 1;
    headingModeEnabled_ = 1;
    fdConfig_ = 3;
    modeOptions_ = 0;
    engageOptions_ = 0;
}

void CKFC200Panel::classSignature(char (&out)[5]) const { tagToString(makeTag("K200"), out); }

CKFC200Panel* CKFC200Panel::clone() const {
    auto* copy = new CKFC200Panel;
    copy->takeValuesFrom(*this);
    return copy;
}

void CKFC200Panel::modelFrameHook(double*) { runStagedTest(4.0f, 0); }

// ---- KFC 150 ----

const SClassInfo CKFC150Panel::classRecord("CKFC150Panel", makeTag("K150"), &newObjectAs<CSubsystem, CKFC150Panel>,
                                           &CAutopilotPanel::classRecord, 0);

CKFC150Panel::CKFC150Panel() : CAutopilotModelPanel(makeTag("K150")) {
    verticalModeEnabled_ = 1;
    headingModeEnabled_ = 1;
    fdConfig_ = 0;
    modeOptions_ = 0;
    engageOptions_ = 3;
    // Matches what the hook sets without power, so the lamp is lit before the first frame too.
    trimAnnunciator_ = 1;
}

void CKFC150Panel::classSignature(char (&out)[5]) const { tagToString(makeTag("K150"), out); }

CKFC150Panel* CKFC150Panel::clone() const {
    auto* copy = new CKFC150Panel;
    copy->takeValuesFrom(*this);
    return copy;
}

// Unpowered the trim lamp stays lit, which keeps the autopilot off until a test has run.
void CKFC150Panel::modelFrameHook(double*) { runStagedTest(12.0f, 1); }

// ---- AFCS 85 ----

const SClassInfo CAFCS85Panel::classRecord("CAFCS85Panel", makeTag("C085"), &newObjectAs<CSubsystem, CAFCS85Panel>,
                                           &CAutopilotPanel::classRecord, 0);

CAFCS85Panel::CAFCS85Panel() : CAutopilotModelPanel(makeTag("C085")) {
    verticalModeEnabled_ = 1;
    headingModeEnabled_ = 1;
    fdConfig_ = 0;
    trimAnnunciator_ = 1;
    climbSchedules_[0][0] = 230.0;
    climbSchedules_[0][1] = 0.63;
    climbSchedules_[1][0] = 250.0;
    climbSchedules_[1][1] = 0.63;
    climbSchedules_[2][0] = 260.0;
    climbSchedules_[2][1] = 0.65;
}

void CAFCS85Panel::classSignature(char (&out)[5]) const { tagToString(makeTag("C085"), out); }

CAFCS85Panel* CAFCS85Panel::clone() const {
    auto* copy = new CAFCS85Panel;
    copy->takeValuesFrom(*this);
    return copy;
}

void CAFCS85Panel::modelFrameHook(double*) {
    if (!isActive()) clearAllModes();
    // This model runs no test. The lamp goes out here before the shared sequence looks at it, so
    // the constructor's lit lamp does not hold the autopilot off.
    trimAnnunciator_ = 0;
    testPending_ = 0;
}

// Heading hold stands in for the armed state, so these buttons always arm.
void CAFCS85Panel::setNavHold(std::int32_t v) {
    headingHold_ = 1;
    CAutopilotPanel::setNavHold(v);
}

void CAFCS85Panel::setApproach(std::int32_t v) {
    headingHold_ = 1;
    CAutopilotPanel::setApproach(v);
}

void CAFCS85Panel::setBackCourse(std::int32_t v) {
    headingHold_ = 1;
    CAutopilotPanel::setBackCourse(v);
}

// A lost path falls back to holding the heading flown at that moment.
void CAFCS85Panel::dropLateralModes() {
    clearLateralModes(0);
    reevaluateModes();
    const CVehicle* v = vehicle();
    // Rounds to whole degrees, 123.6 giving 124 and 359.7 giving 360; without a vehicle the bug
    // goes to 0. It is set before the hold goes on, so the hold starts with the new heading.
    headingBug_ = static_cast<std::int32_t>((v ? v->magneticHeading() : 0.0) + 0.5);
    setHeadingHold(1);
}

void CAFCS85Panel::setAltitudeHold(std::int32_t v) {
    CAutopilotPanel::setAltitudeHold(v);
    // Written directly, because setVerticalSpeedCommand() would clear the vertical modes and
    // switch to vertical speed hold.
    verticalSpeedCommand_ = 0.0;
}

void CAFCS85Panel::setVerticalSpeedCommand(double feetPerMinute) {
    CAutopilotPanel::setVerticalSpeedCommand(feetPerMinute);
    // The clearing must come before the flag is set, or it would take the new vertical speed hold
    // with it.
    clearVerticalModes(0);
    verticalSpeedHold_ = 1;
    reevaluateModes();
}

// Dialling a target well away in the direction of flight arms the capture at once.
void CAFCS85Panel::setAltitudePreselect(double feet) {
    CAutopilotPanel::setAltitudePreselect(feet);
    const double climbRate = verticalSpeedFps();
    // Uses the stored target, so the base call has to come first. Climbing through 5000 feet, a
    // target of 5300 leaves 300 to go and arms, while 5200 does not; in level flight neither test
    // passes.
    const double toGo = altitudePreselect_ - indicatedAltitude();
    if ((climbRate > 0.0 && toGo > 250.0) || (climbRate < 0.0 && toGo < -250.0)) setAltitudeSelect(1);
}

// The basic vertical mode holds the present vertical speed rather than the pitch.
void CAFCS85Panel::applyPitchHold() {
    pitchHold_ = 0;
    verticalSpeedHold_ = 1;
    // Feet per second become whole feet per minute: a climb of 10 gives 600. The field is set
    // directly, as setVerticalSpeedCommand() would clear and re-evaluate the modes.
    verticalSpeedCommand_ = static_cast<std::int32_t>(verticalSpeedFps() * 60.0 + 0.5);
    applyVerticalSpeedHold();
}

// ---- AFCS 65 ----

const SClassInfo CAFCS65Panel::classRecord("CAFCS65Panel", makeTag("C065"), &newObjectAs<CSubsystem, CAFCS65Panel>,
                                           &CAutopilotPanel::classRecord, 0);

CAFCS65Panel::CAFCS65Panel() : CAutopilotModelPanel(makeTag("C065")) {
    verticalModeEnabled_ = 1;
    headingModeEnabled_ = 1;
    fdConfig_ = 0;
    trimAnnunciator_ = 1;
    vsDisplay_ = 1;
}

void CAFCS65Panel::classSignature(char (&out)[5]) const { tagToString(makeTag("C065"), out); }

CAFCS65Panel* CAFCS65Panel::clone() const {
    auto* copy = new CAFCS65Panel;
    copy->takeValuesFrom(*this);
    return copy;
}

// Acts only without power. Stage 0 also means that a lit trim lamp does not hold the autopilot
// off, since runSharedSequence() asks for stage 1.
void CAFCS65Panel::modelFrameHook(double*) {
    if (isActive()) return;
    clearAllModes();
    trimAnnunciator_ = 0;
    testPending_ = 0;
    testStage_ = 0;
}

// With the autopilot engaged the flight director button leaves every mode as it is.
void CAFCS65Panel::setFlightDirector(std::int32_t v) {
    if (!autopilotEngaged_) {
        CAutopilotPanel::setFlightDirector(v);
        return;
    }
    const std::int32_t kept = fdConfig_;
    // 3 is the setting that clears nothing. The model's own value must be put back afterwards, or
    // later presses with the autopilot off would clear nothing either.
    fdConfig_ = 3;
    CAutopilotPanel::setFlightDirector(v);
    fdConfig_ = kept;
}
