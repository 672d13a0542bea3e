// A spoken ATC request in the running program: with "useSpeechRecognition" on, the recognizer
// listens to the capture device, here a capture host that plays espeak-ng saying the tower
// window's first request. On the default flight COM 1 subscribes to the tower once the master
// is on; ` opens the ATC window, and saying "Request takeoff clearance" sends it as 1 does: the
// window goes and "atclog.txt" holds the tower's clearance.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/capture_listening.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/radio/commradio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "core/sound/speechrecognition.h"
#include "core/sound/speechrecognizer.h"
#include "core/sound/testing/spoken_samples.h"
#include "platform/audio.h"
#include "platform/testing/sdl_input.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/winmain.h"

namespace {

using program_window::atcLog;
using program_window::subsystemInt;

program_window::SWindowRun run;
capture_listening::CCaptureEar* ear = nullptr;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;

void frames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) capture_listening::runHeardUndrawnFrame(run, *ear);
}

bool framesUntil(int limit, const std::function<bool()>& done) { return program_window::framesUntil(limit, done, frames); }

CATCWindow* atcWindow() { return findDesktopWindow<CATCWindow>(kATCWindowId); }

void askAloud() {
    check(gSpeechRecognition != defaultSpeechRecognition(), "the setting and the model put a recognizer in place");
    CCommRadio* com = dynamic_cast<CCommRadio*>(findRadioByKind(userVehicle(), radiokind::kCom, 1));
    check(com != nullptr, "the trainer has COM 1");
    if (!com) return;
    if (CRadio* com2 = findRadioByKind(userVehicle(), radiokind::kCom, 2)) com2->setActiveFrequency(CFreq(122.0));
    check(subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
    check(framesUntil(5 * kSecond, [&] { return com->subscription() != nullptr; }), "COM 1 subscribes to the tower");
    frames(kSecond);
    platform::testing::pushTypedKey(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, "`");
    check(framesUntil(2 * kSecond, [] { return atcWindow() != nullptr; }), "` opens the ATC window");
    check(framesUntil(20 * kSecond, [] { return atcWindow() == nullptr; }),
          "the spoken request is sent and the window goes");
    check(framesUntil(20 * kSecond, [] { return atcLog().find("cleared for takeoff") != std::string::npos; }),
          "\"atclog.txt\" holds the tower's take-off clearance");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    ear->hearFrame();
    if (run.frame - run.flightFrame != 3) return;
    askAloud();
    quitRequested = 1;
}

int speakToATC() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "sound", "database"});
    program_window::resumeDefaultSituation();
    program_window::setProgramSetting("useATCLog", "1");
    program_window::setProgramSetting("useSpeechRecognition", "1");
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    platform::CaptureAudioHost capture;
    // Said once a few seconds, as a pilot repeats a call nobody answered.
    std::vector<std::int16_t> said = spokentesting::spokenSamples("request takeoff clearance");
    said.insert(said.end(), 3 * 16000, 0);
    capture.setCaptureSource(spokentesting::asBytes(said));
    capture_listening::CCaptureEar listening(capture);
    ear = &listening;
    platform::setAudioHost(&capture);
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(run.flightFrame >= 0, "the flight started");
    return run.failures;
}

}  // namespace

TEST(SpeechRequestWindow, ASpokenRequestIsSentAsItsDigit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(speakToATC()), ::testing::ExitedWithCode(0), "");
}
