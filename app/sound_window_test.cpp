// The program's sound, heard through a capture host that plays the output as the flight's
// frames pass (1/60 s each): silent while the default flight stands with the master off, the
// master switch's 440 Hz hum, heard from the cockpit, once the take-off script turns it on,
// and silence again soon after the menu's "Mute".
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
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "app/uimenu.h"
#include "core/flight/airplane.h"
#include "core/sim/vehicle.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/soundengine.h"
#include "platform/audio.h"
#include "platform/testing/wait_for.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
platform::CaptureAudioHost* host = nullptr;
CTakeoffScript script;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kRate = 22050;
constexpr int kMasterOnFrame = 30;  // 0.5 s of the parked flight first
constexpr int kMuteFrame = 90;      // a second of the hum
constexpr int kLastFrame = 120;     // and half a second after the mute
constexpr double kQuietAfterMute = 0.3;
constexpr int kFramesPerDrawing = 15;

// The left channel of what has played so far, 16-bit stereo.
std::vector<double> playedLeft() {
    const std::vector<std::uint8_t> bytes = host->captured();
    std::vector<double> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::int16_t s;
        std::memcpy(&s, &bytes[i * 4], 2);
        left[i] = s;
    }
    return left;
}

// The energy at one frequency of the samples from `first` to `last`.
double goertzel(const std::vector<double>& x, std::size_t first, std::size_t last, double hz) {
    const double k = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = first; i < last && i < x.size(); ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

bool silent(const std::vector<double>& x, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last && i < x.size(); ++i)
        if (x[i] != 0.0) return false;
    return true;
}

std::size_t mutedAt = 0;

int played = 0;  // frames of the flight heard so far

// One frame's 1/60 s of output (367 or 368 frames of it), then what is checked at that frame.
void hearFrame() {
    host->advance((played + 1) * kRate / 60 - played * kRate / 60);
    ++played;
    // The mixer thread refills what the host has played before the host plays on.
    if (host->outputPlaying())
        check(testwait::waitFor([] {
                  JEXA::Lock guard;
                  return JEXA::playBlock() == JEXA::state().nextBlock;
              }),
              "the mixer keeps up with the output");
    if (played == 1) {
        const platform::AudioFormat format = host->outputFormat();
        check(format.bits == 16 && format.channels == 2 && format.rate == kRate,
              "the output plays 16-bit stereo at 22,050 Hz");
    }
    if (played == kMasterOnFrame) {
        const std::vector<double> left = playedLeft();
        check(left.size() > kRate / 3, "the output played while the flight stood");
        check(silent(left, 0, left.size()), "silent before the master is on");
        script.attach(dynamic_cast<CAirplane*>(userVehicle()), 0.0);
        if (!script.plane) {
            check(false, "the user vehicle is an airplane");
            quitRequested = 1;
            return;
        }
        // The hum is a cockpit sound of the user's own airplane: heard from its cockpit only.
        script.plane->selectCameraByTag(makeTag("cock"));
        check(script.plane->inCockpitView(), "the view is the cockpit's");
        script.setSwitch("mstr", "st8t", 1);
    }
    if (played == kMuteFrame) {
        const std::vector<double> left = playedLeft();
        // The last half second of the hum.
        const std::size_t last = left.size(), first = last - kRate / 2;
        const double at440 = goertzel(left, first, last, 440.0);
        const double at300 = goertzel(left, first, last, 300.0);
        const double at600 = goertzel(left, first, last, 600.0);
        std::fprintf(stderr, "energy at 440 Hz %.3g, at 300 Hz %.3g, at 600 Hz %.3g\n", at440, at300, at600);
        check(at440 > 0.0 && at440 >= 20.0 * at300 && at440 >= 20.0 * at600, "the master hums at 440 Hz");
        if (!currentMenuBar) {
            check(false, "the flight has its menu bar");
            quitRequested = 1;
            return;
        }
        mutedAt = left.size();
        currentMenuBar->chooseItem(makeTag("mute"));
        check(gSoundEngine->isMuted(), "the menu's Mute mutes the engine");
    }
    if (played == kLastFrame) {
        const std::vector<double> left = playedLeft();
        check(silent(left, mutedAt + static_cast<std::size_t>(kQuietAfterMute * kRate), left.size()),
              "silent within 0.3 s of the mute");
        quitRequested = 1;
    }
}

// The flight's frames: each drawn one is followed by undrawn ones, so two seconds of flight
// cost a few drawings.
void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun() || quitRequested) return;
    hearFrame();
    for (int i = 1; i < kFramesPerDrawing && !quitRequested; ++i) {
        run.runUndrawnFrame();
        hearFrame();
    }
}

int listenToTheMaster() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "sound"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    platform::CaptureAudioHost capture;
    host = &capture;
    platform::setAudioHost(&capture);
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(played >= kLastFrame, "the flight ran its frames");
    return run.failures;
}

TEST(SoundWindow, TheMasterSwitchHumsAt440HzUntilTheMenuMutesIt) {
    if (!std::filesystem::exists(std::filesystem::path(ZYL_PROGRAM_DIR) / "sound" / "hum440.wav"))
        GTEST_SKIP() << "the program folder has no sounds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(listenToTheMaster()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
