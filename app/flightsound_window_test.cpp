// The trainer heard from its cockpit, through a capture host that plays the output as the
// flight's frames pass (1/60 s each): silence while it stands with the master and the engine
// off; the gyro's spin-up once the master goes on, then its loop; the starter once the key
// turns, then the engine's loop, whose 90 Hz fundamental follows the engine's speed at idle
// and at full throttle; the wind once the airplane rolls faster than 20 ft/s; and the ground
// roll's rumble as it rolls. With ZYL_SOUND_CAPTURE set, what played is written there as a WAV
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/capture_listening.h"
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "app/testing/window_takeoff.h"
#include "core/flight/airplane.h"
#include "core/input/controls.h"
#include "core/models/camera.h"
#include "core/propulsion/engine.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundobjects.h"
#include "platform/audio.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

using capture_listening::bandEnergy;
using capture_listening::goertzel;
using capture_listening::kRate;
using capture_listening::strongestTone;

program_window::SWindowRun run;
capture_listening::CCaptureEar* ear = nullptr;
program_window::CWindowTakeoff* takeoff = nullptr;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kFramesPerDrawing = 60;
constexpr int kParkedLimitFrames = 120;  // the airplane settles onto its wheels
constexpr int kGyroLimitFrames = 360;    // the spin-up lasts 3 s
constexpr int kSettleFrames = 120;       // the engine's speed settles at a throttle setting
constexpr int kMeasuredFrames = 45;      // and its loop is measured over the last 0.75 s
constexpr int kClimbFrames = 60;         // heard after the lift-off
constexpr double kEngineHz = 90.0;

bool playing(const char* file) { return JEXA::isSoundFilePlaying(file) != 0; }

std::size_t seconds(double s) { return static_cast<std::size_t>(s * kRate); }

CAirplane* plane() { return takeoff->script.plane; }
CEngine* engine() {
    auto* engines = dynamic_cast<CEngineManager*>(plane()->engineManager());
    return engines ? engines->getEngine(1) : nullptr;
}
double groundSpeed() { return plane()->velocityWorld().length(); }

// The flight in phases, each ending on what it waits for, with a generous limit.
enum class EPhase { parked, gyroSpinUp, starting, idle, fullThrottle, rolling, climbing, done };
EPhase phase = EPhase::parked;
int phaseFrames = 0;
void next(EPhase p) {
    phase = p;
    phaseFrames = 0;
}
void fail(const char* what) {
    check(false, what);
    next(EPhase::done);
    quitRequested = 1;
}

int touchingFrames = 0;
std::size_t standingAt = 0, masterAt = 0, gyroLoopAt = 0, brakeOffAt = 0, windAt = 0, liftOffAt = 0;
double rpmSum = 0.0;
int rpmFrames = 0;
bool windHeard = false;

// The engine loop's fundamental over the measured frames against 90 Hz x the engine's speed
// factor over the same frames.
void checkEngineTone(const char* setting) {
    const std::vector<double> left = ear->left();
    const std::size_t last = left.size(), first = last - seconds(kMeasuredFrames / 60.0);
    const double expected = kEngineHz * rpmSum / rpmFrames;
    const double heard = strongestTone(left, first, last, 50.0, 400.0);
    std::fprintf(stderr, "%s: the engine loop at %.1f Hz, 90 Hz x the engine's speed factor %.1f Hz\n", setting, heard,
                 expected);
    check(std::fabs(heard - expected) <= 0.05 * expected, setting);
    rpmSum = 0.0;
    rpmFrames = 0;
}

void measureSpeedFactor() {
    if (phaseFrames <= kSettleFrames - kMeasuredFrames) return;
    rpmSum += engine()->getRpmFactor();
    ++rpmFrames;
}

// After each frame: what that frame played, then the controls for the next one.
void afterFrame() {
    if (!ear->hearFrame()) check(false, "the mixer keeps up with the output");
    if (ear->frames() == 1) check(ear->formatIsTheProgramOne(), "the output plays 16-bit stereo at 22,050 Hz");
    // The ring holds over 3 s of the mix: looking twice a second sees every value.
    if (ear->frames() % 30 == 0 && !capture_listening::CCaptureEar::mixIsFinite())
        fail("every value of the mix is a number");
    if (phase == EPhase::done) return;
    ++phaseFrames;
    switch (phase) {
        case EPhase::parked: {
            if (phaseFrames == 1) check(engine() && engine()->getStatus() == CEngine::OFF, "the engine is off");
            // The flight places the airplane just above the runway: it settles onto its wheels
            // with a touchdown's tire sound, then stands. What the mixer has mixed plays within
            // half a second.
            const std::vector<double> left = ear->left();
            if (!standingAt) {
                touchingFrames = takeoff->script.touching() ? touchingFrames + 1 : 0;
                if (touchingFrames >= 10 && !playing("tire1.wav") && !playing("tire2.wav"))
                    standingAt = left.size() + seconds(0.5);
                if (phaseFrames > kParkedLimitFrames) fail("the airplane stands on its wheels");
                return;
            }
            if (left.size() < standingAt + seconds(1.0)) return;
            check(capture_listening::silent(left, standingAt, left.size()),
                  "a second of silence while it stands with the master and the engine off");
            masterAt = left.size();
            check(plane()->inCockpitView(), "the flight starts in the cockpit");
            takeoff->script.setSwitch("mstr", "st8t", 1);
            return next(EPhase::gyroSpinUp);
        }
        case EPhase::gyroSpinUp: {
            if (phaseFrames == 6) check(playing("gyrostart.wav"), "the master spins the gyro up");
            if (!playing("gyro.wav")) {
                if (phaseFrames <= kGyroLimitFrames) return;
                // The engine is heard without the gyro.
                check(false, "the gyro's loop follows its spin-up");
                gyroLoopAt = ear->left().size();
                return next(EPhase::starting);
            }
            check(!playing("gyrostart.wav"), "the loop follows the spin-up, not beside it");
            const std::vector<double> left = ear->left();
            gyroLoopAt = left.size();
            check(gyroLoopAt - masterAt >= seconds(2.5), "the spin-up plays out first");
            // The spin-up sweeps from 150 Hz up to the loop's 800 Hz in 3 s: from 1.2 to 1.7 s
            // after the master it sounds between 500 and 700 Hz (above the master's 440 Hz hum),
            // a little later when the mixer's latency is counted.
            const std::size_t from = masterAt + seconds(1.2), to = masterAt + seconds(1.7);
            check(bandEnergy(left, from, to, 500.0, 700.0, 5.0) > 20.0 * goertzel(left, from, to, 800.0),
                  "the spin-up sounds below the loop's tone");
            return next(EPhase::starting);
        }
        case EPhase::starting: {
            if (phaseFrames == 45) {
                const std::vector<double> left = ear->left();
                const std::size_t from = gyroLoopAt + seconds(0.25), to = gyroLoopAt + seconds(0.75);
                check(goertzel(left, from, to, 800.0) > 20.0 * bandEnergy(left, from, to, 500.0, 700.0, 5.0),
                      "the gyro's loop hums at 800 Hz");
            }
            if (engine()->getStatus() == CEngine::RUNNING) {
                check(playing("zh_eng.wav") && !playing("zh_start.wav"), "the running engine's loop follows the start");
                return next(EPhase::idle);
            }
            if (phaseFrames == 20) check(playing("zh_start.wav"), "the key at START plays the starter");
            const char* failure = nullptr;
            if (!takeoff->script.startEngine(*controlEventManager, failure) || failure)
                fail(failure ? failure : "the engine catches before the script lets the brake off");
            return;
        }
        case EPhase::idle:
            measureSpeedFactor();
            if (phaseFrames < kSettleFrames) return;
            checkEngineTone("the engine loop's fundamental at idle is 90 Hz x the engine's speed factor");
            // Full throttle against the parking brake.
            takeoff->script.pressKey(*controlEventManager, "amat");
            return next(EPhase::fullThrottle);
        case EPhase::fullThrottle: {
            measureSpeedFactor();
            if (phaseFrames < kSettleFrames) return;
            checkEngineTone("the engine loop's fundamental at full throttle is 90 Hz x the engine's speed factor");
            check(!playing("wind.wav"), "no wind while the brake holds the airplane");
            // The script lets the brake off and flies from here.
            brakeOffAt = ear->left().size();
            const char* failure = nullptr;
            if (takeoff->script.startEngine(*controlEventManager, failure) || failure)
                return fail(failure ? failure : "the script lets the brake off");
            takeoff->script.climbControls();
            return next(EPhase::rolling);
        }
        case EPhase::rolling: {
            CTakeoffScript& script = takeoff->script;
            if (phaseFrames > 1) script.afterFrame();
            const double speed = groundSpeed();
            if (!windHeard && speed < 19.0) check(!playing("wind.wav"), "no wind below 20 ft/s");
            if (!windAt && speed > 20.0) windAt = ear->left().size();
            if (windAt && !windHeard && ear->left().size() >= windAt + seconds(0.1)) {
                windHeard = true;
                check(playing("wind.wav"), "the wind once the airplane rolls faster than 20 ft/s");
            }
            if (script.liftOff >= 0.0) {
                liftOffAt = ear->left().size();
                std::fprintf(stderr, "lift-off after %.0f ft at %.0f ft/s\n", script.liftOff, speed);
                return next(EPhase::climbing);
            }
            if (phaseFrames > 60 * 90) return fail("the airplane lifts off within 90 s");
            script.climbControls();
            return;
        }
        case EPhase::climbing: {
            CTakeoffScript& script = takeoff->script;
            script.afterFrame();
            if (phaseFrames == 3) check(!playing("roll.wav"), "the ground roll ends at lift-off");
            if (phaseFrames < kClimbFrames) return script.climbControls();
            const std::vector<double> left = ear->left();
            // The roll's rumble lies below the engine's fundamental, the wind's hiss above its
            // harmonics: the half second before the lift-off against the airplane standing at
            // full throttle and rolling slower than 20 ft/s.
            const std::size_t fastFrom = liftOffAt - seconds(0.5), fastTo = liftOffAt;
            const std::size_t standingFrom = brakeOffAt - seconds(0.5), standingTo = brakeOffAt;
            const std::size_t slowFrom = windAt - seconds(0.75), slowTo = windAt - seconds(0.25);
            const double rumbleStanding = bandEnergy(left, standingFrom, standingTo, 20.0, 50.0, 2.0);
            const double rumbleFast = bandEnergy(left, fastFrom, fastTo, 20.0, 50.0, 2.0);
            std::fprintf(stderr, "rumble standing %.3g, rolling at lift-off speed %.3g\n", rumbleStanding, rumbleFast);
            check(rumbleFast > 10.0 * rumbleStanding, "the ground roll rumbles as the airplane rolls");
            const double hissSlow = bandEnergy(left, slowFrom, slowTo, 2000.0, 4000.0, 50.0);
            const double hissFast = bandEnergy(left, fastFrom, fastTo, 2000.0, 4000.0, 50.0);
            std::fprintf(stderr, "hiss below 20 ft/s %.3g, at lift-off %.3g\n", hissSlow, hissFast);
            check(hissFast > 10.0 * hissSlow, "the wind hisses at speed");
            next(EPhase::done);
            quitRequested = 1;
            return;
        }
        default:
            return;
    }
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun() || quitRequested) return;
    if (!takeoff->script.plane) {
        auto* airplane = dynamic_cast<CAirplane*>(userVehicle());
        if (!airplane || !controlEventManager) return fail("the user vehicle is an airplane with its controls");
        takeoff->script.attach(airplane, airplane->position().altitude);
        if (!engine()) return fail("the airplane has its engine");
    }
    capture_listening::runHeardFrames(run, kFramesPerDrawing, afterFrame);
}

int listenToTheTrainer() {
    // The flight starts in the cockpit and stays there.
    run.keepCockpit = true;
    program_window::CWindowTakeoff flight(run, 0, kFramesPerDrawing);
    takeoff = &flight;
    const int failed = capture_listening::flyHeard(
        ear, onShell, [&] { return flight.plugInStick(); },
        [] {
            if (const char* path = std::getenv("ZYL_SOUND_CAPTURE")) ear->writeWave(path);
        });
    if (failed) return failed;
    check(phase == EPhase::done, "the flight ran to its end");
    return run.failures;
}

TEST(FlightSoundWindow, TheTrainerSoundsFromTheMasterAndTheKeyToTheLiftOff) {
    if (!std::filesystem::exists(std::filesystem::path(ZYL_PROGRAM_DIR) / "sound" / "zh_eng.wav"))
        GTEST_SKIP() << "the program folder has no sounds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(listenToTheTrainer()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
