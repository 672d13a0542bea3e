// Talking to Zylvane Valley's tower and ground in the running program, every key pushed as SDL
// input the way a desktop types it (the press, its text, the release), the program's sound
// heard through a capture host and its ATC trace written to "atclog.txt". On the default flight
// COM 1, tuned to the tower's 119.45 on runway 24, subscribes as the first subscriber once the
// master is on; ` opens the ATC window and 1 asks for the take-off clearance and changes
// nothing else (the transponder, the magnetos and the radios keep their settings); the pilot's
// call plays, then the tower's answer, and the trace holds the clearance for runway 24, spoken
// two four. Tuned to ground's 121.85 on the apron, a taxi request and its readback keep taxi
// arrows along the taxiways queued on Zylvane Valley's airport object frame after frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/capture_listening.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/airport/runway.h"
#include "core/airport/taxiway.h"
#include "core/math/position.h"
#include "core/navdb/comm.h"
#include "core/navdb/freq.h"
#include "core/input/controls.h"
#include "core/base/deferred.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/radio/commradio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "platform/audio.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "core/atc/zylphrases.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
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

// Frames as the shell runs them, undrawn, each heard: the window's messages, the situation's
// step and the simulation, then the tasks queued for the frame's end (a window's close).
void frames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i)
        if (!capture_listening::runHeardUndrawnFrame(run, *ear)) check(false, "the mixer keeps up with the output");
}

// Frames until `done`, at most `limit`; whether it came.
bool framesUntil(int limit, const std::function<bool()>& done) { return program_window::framesUntil(limit, done, frames); }

// A stretch of what has played, in samples.
struct SHeard {
    std::size_t from = 0, to = 0;
};
SHeard heardSince(std::size_t now, int framesBack) {
    const std::size_t back = static_cast<std::size_t>(framesBack) * capture_listening::kRate / kSecond;
    return {now > back ? now - back : 0, now};
}
// The stretch's RMS level.
double loudness(const SHeard& heard) {
    const std::vector<double> left = ear->left();
    double sum = 0.0;
    const std::size_t to = std::min(heard.to, left.size());
    for (std::size_t i = heard.from; i < to; ++i) sum += left[i] * left[i];
    return to > heard.from ? std::sqrt(sum / static_cast<double>(to - heard.from)) : 0.0;
}
// The message of the pilot (1) or of a controller (0) on the air; none.
const CRadioTransmission* onAir(int pilot) {
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count(); ++i)
        if (transmissionsInProgress.at(i)->pilotWasSender == pilot) return transmissionsInProgress.at(i);
    return nullptr;
}
bool speaking(int pilot) { return onAir(pilot) != nullptr; }

CCommRadio* com1() { return dynamic_cast<CCommRadio*>(findRadioByKind(userVehicle(), radiokind::kCom, 1)); }
CTransponder* transponder() {
    return dynamic_cast<CTransponder*>(findRadioByKind(userVehicle(), radiokind::kTransponder, 1));
}
CATCWindow* atcWindow() { return findDesktopWindow<CATCWindow>(kATCWindowId); }

// What the aircraft's own digit bindings could change.
struct SPanelState {
    std::int32_t squawk = -1, magnetos = -1;
    double com1 = 0.0, com1Standby = 0.0;
    bool operator==(const SPanelState&) const = default;
};
SPanelState panelState() {
    SPanelState state;
    if (CTransponder* x = transponder()) state.squawk = x->code();
    state.magnetos = subsystemInt("ignS", "igns", 0, false);
    if (CCommRadio* com = com1()) {
        state.com1 = com->comFrequency(0).toMHz();
        state.com1Standby = com->comFrequency(1).toMHz();
    }
    return state;
}

// ` opens the ATC window, the digit picks its row: whether the window came and went.
bool pickRow(SDL_Scancode digitKey, SDL_Keycode digit, const char* text) {
    platform::testing::pushTypedKey(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, "`");
    if (!framesUntil(2 * kSecond, [] { return atcWindow() != nullptr; })) return false;
    platform::testing::pushTypedKey(digitKey, digit, text);
    return framesUntil(kSecond, [] { return atcWindow() == nullptr; });
}
bool pickFirstRow() { return pickRow(SDL_SCANCODE_1, SDLK_1, "1"); }

// The instruction of the subscription's goals that waits for the pilot's readback; none.
CGoalTransmitWaitAck* waitingForReadback(const CATCSubscription& subscription) {
    for (CATCGoal* goal = subscription.topGoal; goal; goal = goal->subgoal)
        if (auto* ack = dynamic_cast<CGoalTransmitWaitAck*>(goal); ack && ack->phase == CGoalTransmitWaitAck::kWaitForReadback)
            return ack;
    return nullptr;
}

void talkToTower() {
    CCommRadio* com = com1();
    check(com != nullptr, "the trainer has COM 1");
    if (!com) return;
    check(com->subscription() == nullptr, "COM 1 waits for power");
    // The ATIS on COM 2 broadcasts without pause: off it, the cockpit is quiet between calls
    // and the only controller on the air is the tower.
    if (CRadio* com2 = findRadioByKind(userVehicle(), radiokind::kCom, 2))
        com2->setActiveFrequency(CFreq(122.0));
    check(subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
    check(framesUntil(5 * kSecond, [&] { return com->subscription() != nullptr; }),
          "COM 1 on 119.45 subscribes to the tower");
    check(atcLog().find("subscribed and became id 0") != std::string::npos,
          "\"atclog.txt\" holds the subscription as id 0");

    frames(3 * kSecond);  // the gyro's spin-up is over; the controller's goals start
    const SPanelState before = panelState();
    const SHeard quiet = heardSince(ear->left().size(), kSecond);
    check(pickFirstRow(), "1 asks for the take-off clearance and the window goes");
    frames(10);
    check(panelState() == before, "1 changes neither the transponder, the magnetos nor COM 1");

    // Who speaks when, in samples of what has played.
    SHeard pilot, tower;
    std::string towerWaves;
    for (int i = 0; i < 30 * kSecond && !(tower.from && !speaking(0)); ++i) {
        if (!pilot.from && speaking(1)) pilot.from = ear->left().size();
        if (pilot.from && !pilot.to && !speaking(1)) pilot.to = ear->left().size();
        if (pilot.to && !tower.from && speaking(0)) {
            tower.from = ear->left().size();
            towerWaves = onAir(0)->waves.text();
        }
        frames(1);
    }
    tower.to = ear->left().size();
    check(pilot.to > pilot.from && tower.from >= pilot.to && tower.to > tower.from,
          "the pilot's call goes out, then the tower answers");
    const double pilotLevel = loudness(pilot), towerLevel = loudness(tower), quietLevel = loudness(quiet);
    std::fprintf(stderr, "tower: the pilot's call %.0f, the tower's answer %.0f, the cockpit before %.0f (RMS)\n",
                 pilotLevel, towerLevel, quietLevel);
    check(pilotLevel > 4.0 * quietLevel + 50.0, "the capture holds the pilot's call");
    check(towerLevel > 4.0 * quietLevel + 50.0, "the capture holds the tower's voice");
    const std::string log = atcLog();
    check(log.find("says 119.45") != std::string::npos &&
              log.find("runway 24 cleared for takeoff") != std::string::npos,
          "\"atclog.txt\" holds the tower's take-off clearance for runway 24");
    // "runway" (5019), the designator's digits, "cleared for takeoff" (5020).
    std::vector<std::string> said;
    for (std::istringstream words(towerWaves); words >> said.emplace_back();) {
    }
    const auto endsWith = [](const std::string& text, const char* end) {
        const std::size_t n = std::strlen(end);
        return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
    };
    bool runwayTwoFour = false;
    for (std::size_t i = 0; i + 3 < said.size(); ++i)
        runwayTwoFour = runwayTwoFour || (endsWith(said[i], "\\5019.wav") && said[i + 1] == "sound\\two.wav" &&
                                          said[i + 2] == "sound\\four.wav" && endsWith(said[i + 3], "\\5020.wav"));
    check(runwayTwoFour,
          "the tower says runway two four");
}

// Ground's 121.85 from the apron: "Request taxi to runway", the first row, has ground lay
// arrows along Zylvane Valley's taxiways ("ZVA.bgr") to the active end on the airport object,
// frame after frame (each drawing takes them).
void askForTaxi() {
    CCommRadio* com = com1();
    CATCSubscription* subscription = com ? com->subscription() : nullptr;
    CATCSite* site = subscription ? subscription->site : nullptr;
    const CTaxiwayNode* apron = site ? site->taxiGraph.nearestSourceToVector({0.0, 0.0, 0.0}) : nullptr;
    check(apron != nullptr, "the site has Zylvane Valley's taxi graph");
    if (!apron) return;
    userVehicle()->setPosition(addVector(site->taxiGraph.origin, apron->location));
    com->setActiveFrequency(CFreq(121.85));
    frames(kSecond / 2);
    check(com->subscription() == subscription && subscription->commRecord &&
              subscription->commRecord->flags == CComm::kGround,
          "COM 1 on 121.85 talks to ground");
    CAirport* airport = subscription->airportObject();
    check(airport != nullptr, "ground finds Zylvane Valley's airport object");
    if (!airport) return;
    check(pickFirstRow(), "1 asks for taxi and the window goes");
    check(framesUntil(20 * kSecond, [&] { return waitingForReadback(*subscription) != nullptr; }),
          "ground's taxi instruction waits for the readback");
    check(pickRow(SDL_SCANCODE_2, SDLK_2, "2"), "2 reads it back and the window goes");
    int firstArrows = -1, framesWithArrows = 0;
    for (int i = 0; i < 30 * kSecond && (firstArrows < 0 || i < firstArrows + 2 * kSecond); ++i) {
        airport->clearArrows();
        frames(1);
        if (airport->arrowCount > 0) {
            if (firstArrows < 0) firstArrows = i;
            ++framesWithArrows;
        }
    }
    check(firstArrows >= 0, "ground lays taxi arrows");
    check(framesWithArrows == 2 * kSecond, "the arrows are there every frame once laid");
    bool joined = airport->arrowCount >= 2;
    for (int i = 1; i < airport->arrowCount; ++i)
        joined = joined && greatCircleDistance(airport->arrows[i - 1].to, airport->arrows[i].from) < 1.0;
    check(joined, "the arrows follow one route");
    const CRunwayEndData* end = site->getActiveEnd();
    check(end && airport->arrowCount > 0 &&
              greatCircleDistance(airport->arrows[airport->arrowCount - 1].to, end->pos) < 50.0,
          "the route ends at the active runway's threshold");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (!ear->hearFrame()) check(false, "the mixer keeps up with the output");
    if (run.frame - run.flightFrame != 3) return;
    talkToTower();
    askForTaxi();
    quitRequested = 1;
}

int talkToATC() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "sound", "database"});
    // The default flight: the trainer parked on runway 24, COM 1 on the tower's 119.45.
    program_window::resumeDefaultSituation();
    program_window::setProgramSetting("useATCLog", "1");
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    platform::CaptureAudioHost capture;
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

TEST(ATCTalkWindow, TheTowerClearsTheTakeoffAndGroundShowsTheTaxiRoute) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(talkToATC()), ::testing::ExitedWithCode(0), "");
}
