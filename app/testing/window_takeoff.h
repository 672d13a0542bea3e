// The scripted take-off flown in the program's window, a step before each of its frames: the
// engine started as the script starts it, then the pitch script until the climb has lasted its
// frames after the lift-off. Between drawn frames it runs frames of its own without drawing.
#pragma once

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "wincore/winmain.h"

namespace program_window {

class CWindowTakeoff {
public:
    enum Phase { kStarting, kRolling, kClimbed, kFailed };

    CWindowTakeoff(SWindowRun& run, int climbFrames, int framesPerDrawing)
        : run_(run), climbFrames_(climbFrames), framesPerDrawing_(framesPerDrawing) {}

    // The script's stick, plugged in after start-up has looked for the host's devices, mapped
    // by its axes' roles as the program maps the devices it finds: 0, or the code the test's
    // child process exits with.
    int plugInStick() {
        script.plugInJoystick();
        if (!script.pitchAxis || !script.rudderAxis || !currentJoystickControl) return 102;
        currentJoystickControl->makeDefaultAxes();
        return aircraftAxes.element(1) == script.pitchAxis ? 0 : 103;
    }

    bool flying() const { return phase == kStarting || phase == kRolling; }

    // The step before the coming frame, then as many frames without drawing as the next drawn
    // frame is away, while the take-off goes on.
    void fly() {
        step();
        for (int k = 1; k < framesPerDrawing_ && flying() && !quitRequested; ++k) {
            run_.runUndrawnFrame();
            step();
        }
    }

    Phase phase = kStarting;
    int liftOffFrame = -1;
    CTakeoffScript script;  // attached to the airplane before the first step

private:
    void next(Phase p) {
        phase = p;
        phaseFrames_ = 0;
    }
    void fail(const char* what) {
        run_.check(false, what);
        next(kFailed);
        quitRequested = 1;
    }
    void step() {
        if (!flying()) return;
        ++phaseFrames_;
        if (!controlEventManager) return fail("the program has its controls");
        if (phase == kStarting) {
            const char* failure = nullptr;
            if (script.startEngine(*controlEventManager, failure)) return;
            if (failure) return fail(failure);
            return next(kRolling);
        }
        if (phaseFrames_ > 1) script.afterFrame();
        if (liftOffFrame < 0 && script.liftOff > 0.0) liftOffFrame = run_.frame;
        if (liftOffFrame >= 0 && run_.frame - liftOffFrame >= climbFrames_) return next(kClimbed);
        if (phaseFrames_ > 60 * 120) return fail("the airplane lifts off and climbs within two minutes");
        script.climbControls();
    }

    SWindowRun& run_;
    int climbFrames_;
    int framesPerDrawing_;
    int phaseFrames_ = 0;
};

// The program's run in the cockpit (runInCockpit) with the take-off's stick plugged in after
// start-up: 0, or the code the window or the stick failed with.
inline int flyTakeoffInCockpit(SWindowRun& run, CWindowTakeoff& takeoff, ShellTrace trace) {
    return runInCockpit(run, trace, nullptr, [&] { return takeoff.plugInStick(); });
}

}  // namespace program_window
