// The program's sound, heard through a capture host that plays the output as the flight's
// frames pass (1/60 s each): silent while the default flight stands with the master off (once
// it has settled onto its wheels), the master switch's 440 Hz hum, heard from the cockpit, once
// the take-off script turns it on, silence again soon after the menu's "Mute", and the gyro
// the master powers heard again after the menu's second "Mute" unmutes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/capture_listening.h"
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "app/uimenu.h"
#include "core/flight/airplane.h"
#include "core/sim/vehicle.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/soundengine.h"
#include "core/sound/soundobjects.h"
#include "platform/audio.h"
#include "platform/testing/wait_for.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

using capture_listening::goertzel;
using capture_listening::kRate;
using capture_listening::silent;

program_window::SWindowRun run;
capture_listening::CCaptureEar* ear = nullptr;
CTakeoffScript script;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kHumFrames = 210;     // the hum, past the gyro's 3 s spin-up that joins it
constexpr int kMutedFrames = 30;    // muted for half a second
constexpr int kUnmutedFrames = 60;  // and a second after the unmute
constexpr int kParkedLimitFrames = 120;
constexpr double kQuietAfterMute = 0.3;
constexpr double kOutputLatency = 0.5;  // what the mixer has mixed plays within this
constexpr int kFramesPerDrawing = 60;

bool playing(const char* file) { return JEXA::isSoundFilePlaying(file) != 0; }
std::size_t samples(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

int played = 0;  // frames of the flight heard so far
int touchingFrames = 0;
std::size_t standingAt = 0, mutedAt = 0, unmutedAt = 0;
int masterFrame = 0, muteFrame = 0, unmuteFrame = 0;

void stop(const char* what) {
    check(false, what);
    quitRequested = 1;
}

// One frame's 1/60 s of output (367 or 368 frames of it), then what is checked at that frame.
void hearFrame() {
    check(ear->hearFrame(), "the mixer keeps up with the output");
    ++played;
    if (played == 1) {
        check(ear->formatIsTheProgramOne(), "the output plays 16-bit stereo at 22,050 Hz");
        script.attach(dynamic_cast<CAirplane*>(userVehicle()), 0.0);
        if (!script.plane) return stop("the user vehicle is an airplane");
    }
    const std::vector<double> left = ear->left();
    // The flight places the airplane just above the runway: it settles onto its wheels with a
    // touchdown's tire sound, then stands in silence until the master goes on.
    if (!standingAt) {
        touchingFrames = script.touching() ? touchingFrames + 1 : 0;
        if (touchingFrames >= 10 && !playing("tire1.wav") && !playing("tire2.wav"))
            standingAt = left.size() + samples(kOutputLatency);
        if (played > kParkedLimitFrames) stop("the airplane stands on its wheels");
        return;
    }
    if (!masterFrame) {
        if (left.size() < standingAt + samples(0.5)) return;
        check(silent(left, standingAt, left.size()), "silent while it stands with the master off");
        // The hum is a cockpit sound of the user's own airplane: heard from its cockpit only.
        script.plane->selectCameraByTag(makeTag("cock"));
        check(script.plane->inCockpitView(), "the view is the cockpit's");
        script.setSwitch("mstr", "st8t", 1);
        masterFrame = played;
        return;
    }
    if (!muteFrame) {
        if (played < masterFrame + kHumFrames) return;
        // The last half second of the hum.
        const std::size_t last = left.size(), first = last - kRate / 2;
        const double at440 = goertzel(left, first, last, 440.0);
        const double at300 = goertzel(left, first, last, 300.0);
        const double at600 = goertzel(left, first, last, 600.0);
        std::fprintf(stderr, "energy at 440 Hz %.3g, at 300 Hz %.3g, at 600 Hz %.3g\n", at440, at300, at600);
        check(at440 > 0.0 && at440 >= 20.0 * at300 && at440 >= 20.0 * at600, "the master hums at 440 Hz");
        if (!currentMenuBar) return stop("the flight has its menu bar");
        mutedAt = left.size();
        currentMenuBar->chooseItem(makeTag("mute"));
        check(gSoundEngine->isMuted(), "the menu's Mute mutes the engine");
        muteFrame = played;
        return;
    }
    if (!unmuteFrame) {
        if (played < muteFrame + kMutedFrames) return;
        check(silent(left, mutedAt + samples(kQuietAfterMute), left.size()), "silent within 0.3 s of the mute");
        unmutedAt = left.size();
        currentMenuBar->chooseItem(makeTag("mute"));
        check(!gSoundEngine->isMuted(), "the menu's Mute again unmutes the engine");
        unmuteFrame = played;
        return;
    }
    if (played < unmuteFrame + kUnmutedFrames) return;
    // The master powers the gyro, whose loop starts again once the sound is back, and hums again.
    const std::size_t last = left.size(), first = last - kRate / 2;
    const double at800 = goertzel(left, first, last, 800.0);
    const double at700 = goertzel(left, first, last, 700.0);
    const double at900 = goertzel(left, first, last, 900.0);
    const double at440 = goertzel(left, first, last, 440.0);
    const double at300 = goertzel(left, first, last, 300.0);
    std::fprintf(stderr, "after the unmute: energy at 800 Hz %.3g, at 700 Hz %.3g, at 900 Hz %.3g, at 440 Hz %.3g\n",
                 at800, at700, at900, at440);
    check(at800 > 0.0 && at800 >= 20.0 * at700 && at800 >= 20.0 * at900,
          "the gyro's loop is heard again after the unmute");
    check(at440 > 0.0 && at440 >= 20.0 * at300, "the master's hum is heard again after the unmute");
    quitRequested = 1;
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun() || quitRequested) return;
    capture_listening::runHeardFrames(run, kFramesPerDrawing, hearFrame);
}

int listenToTheMaster() {
    if (const int failed = capture_listening::flyHeard(ear, onShell)) return failed;
    check(unmuteFrame > 0 && played >= unmuteFrame + kUnmutedFrames, "the flight ran its frames");
    return run.failures;
}

TEST(SoundWindow, TheMasterSwitchHumsAt440HzUntilTheMenuMutesIt) {
    if (!std::filesystem::exists(std::filesystem::path(ZYL_PROGRAM_DIR) / "sound" / "hum440.wav"))
        GTEST_SKIP() << "the program folder has no sounds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(listenToTheMaster()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
