// The trainer's radio stack and engine controls on its panel, driven by the program in its
// software frame at 1024 x 768 on the default flight (runway 24, engine stopped): with the
// master on, the NAV 1 course indicator (tuned to the IZVA localizer) shows its needle near
// the centre and no TO or FROM flag; the ADF needle points at the ZV beacon; a left click on
// the COM head's MHz digits, pushed through the window's mouse events, tunes 119.45 to 120.45;
// and the magneto, turned to START with the right button and held there, starts the engine,
// its release leaving it at BOTH. The KX 155 head on the glare shield is COM 2 on the ATIS's
// 127.35 and NAV 2 on 114.85, and a click on its COM flip-flop swaps the active and standby
// frequencies in the radio and on its display; once the transponder has shown its address
// after power-up its head shows the situation's code 1200 in ALT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/adfgauge.h"
#include "cockpit/gauges/kingnavcomm.h"
#include "cockpit/gauges/kingradios.h"
#include "cockpit/gauges/kingtransponders.h"
#include "cockpit/gauges/magnetoswitches.h"
#include "cockpit/gauges/navigationgauge.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/engine.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/transponder.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

using program_window::panelGauge;
using program_window::subsystemInt;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

bool engineRunning() {
    auto* plane = dynamic_cast<CAirplane*>(userVehicle());
    auto* engines = plane ? dynamic_cast<CEngineManager*>(plane->engineManager()) : nullptr;
    return engines && engines->getEngineStatus(1) == CEngine::RUNNING;
}

// A frame written as a binary PPM where ZYL_PANEL_SHOT names a file: the panel's picture for
// a person to look at.
void writeShot(const SFrame& frame) {
    const char* path = std::getenv("ZYL_PANEL_SHOT");
    if (!path || frame.width <= 0) return;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (std::uint32_t p : frame.rgb) {
        const char rgb[3] = {static_cast<char>(p >> 16 & 0xFF), static_cast<char>(p >> 8 & 0xFF),
                             static_cast<char>(p & 0xFF)};
        out.write(rgb, 3);
    }
}

// The course indicator on NAV 1 and the ADF needle, once the master has powered the radios.
void checkNeedles(CCockpit& panel) {
    auto* cdi = panelGauge<CNavigationGauge>(panel, "cdi1");
    auto* nav = cdi ? dynamic_cast<CNavRadio*>(cdi->radio) : nullptr;
    if (!nav || !cdi->localizerFrames) return check(false, "the NAV 1 course indicator follows NAV 1 with its frames");
    const auto* localizer = dynamic_cast<const CILS*>(nav->tunedStation());
    check(localizer && std::strcmp(localizer->identifier.text(), "IZVA") == 0, "NAV 1 receives the IZVA localizer");
    const SNavIndication shown = cdi->computeIndication();
    const std::int32_t frames = cdi->localizerFrames->count;
    const std::int32_t frame = navNeedleFrame(frames, shown.lateralDeviation);
    check(frames == 21 && std::abs(frame - 10) <= 2, "the localizer needle stands within two frames of the centre");
    check(shown.toFrom == navstate::kLocalizer && shown.lateralFlag == 0, "a localizer shows no TO, FROM or OFF flag");

    auto* adf = panelGauge<CBasicADFGauge>(panel, "adfg");
    CBasicNavaid* beacon = adf && adf->radio ? adf->radio->tunedStation() : nullptr;
    const auto* ndb = dynamic_cast<const CNavaid*>(beacon);
    if (!ndb || std::strcmp(ndb->identifier.text(), "ZV") != 0) return check(false, "the ADF receives the ZV beacon");
    CVehicle* user = userVehicle();
    const double course = user->position().polarTo(beacon->position).heading;
    const double bearing = wrap360((course - user->getAngularPosition().y) * 180.0 / 3.14159265358979);
    const double off = std::fabs(wrap180(adf->value - bearing));
    check(off < 2.0, "the ADF needle points at the beacon");
    // The beacon lies on the approach to runway 24, behind the trainer at its threshold.
    check(adf->value > 135.0 && adf->value < 225.0, "the beacon shows behind the airplane");
}

// The KX 155 head shows the radio the situation tuned: COM 2 and NAV 2 in one unit.
CBKNavCommKX155Radio* kx155(CCockpit& panel) {
    auto* head = panelGauge<CBKNavCommKX155Gauge>(panel, "nav2");
    return head ? head->radio : nullptr;
}

void checkKx155Tuned(CCockpit& panel) {
    CBKNavCommKX155Radio* radio = kx155(panel);
    check(radio && radio->unitNumber() == 2 && radio->navFrequency(0).toKHz() == 114850 &&
              radio->commActive().toKHz() == 127350 && radio->commStandby().toKHz() == 118000,
          "the KX 155 head shows COM 2 on 127.35 (standby 118.00) and NAV 2 on 114.85");
}

// The display's COM active frequency ends 5 pixels before a quarter of its width, the standby
// one a quarter further right: the standby's digits before a swap are the active's after it.
constexpr int kKx155Quarter = (2 + 223) / 4;
program_window::SRect kx155Head;
int flipX = 0, flipY = 0;
SFrame beforeFlip;

void pressKx155ComFlipFlop(CCockpit& panel) {
    auto* head = panelGauge<CBKNavCommKX155Gauge>(panel, "nav2");
    const CClickArea* flip = head ? head->area(13) : nullptr;
    if (!flip || !head->radio) return check(false, "the KX 155 head has its radio and COM flip-flop");
    kx155Head = program_window::screenRect(*head);
    beforeFlip = softwareFrame(true);
    flipX = (flip->left + flip->right) / 2;
    flipY = (flip->top + flip->bottom) / 2;
    program_window::press(kx155Head, flipX, flipY, true);
}

// The digits' rows of the COM half; the standby's columns left of the "T" and "R" lights.
bool comDigitsSwapped(const SFrame& before, const SFrame& after) {
    int lit = 0, differing = 0;
    for (int y = kx155Head.top + 5; y < kx155Head.top + 20; ++y) {
        for (int dx = 10; dx < kKx155Quarter; ++dx) {
            const int x = kx155Head.left + dx;
            if (after.at(x, y) != before.at(x + kKx155Quarter, y)) ++differing;
            if (after.at(x, y) != after.at(kx155Head.left + 3, kx155Head.top + 20)) ++lit;
        }
    }
    return lit > 20 && differing == 0;
}

void checkKx155Swapped(CCockpit& panel) {
    CBKNavCommKX155Radio* radio = kx155(panel);
    check(radio && radio->commActive().toKHz() == 118000 && radio->commStandby().toKHz() == 127350,
          "the COM flip-flop swaps 127.35 into the standby and 118.00 into the active");
    const SFrame after = softwareFrame(true);
    check(after.width > 0 && beforeFlip.width == after.width && comDigitsSwapped(beforeFlip, after),
          "the KX 155 display shows the old standby's digits as the active frequency");
}
// The transponder head: the address display of power-up gives way to the situation's code in
// ALT, the mode its switch was left in.
constexpr int kAddressDisplayFrames = 20 * 60;

void checkTransponderHead(CCockpit& panel) {
    auto* head = panelGauge<CBasicKingTransponderGauge>(panel, "xpdr");
    CTransponder* transponder = head ? head->transponder : nullptr;
    if (!transponder) return check(false, "the transponder head has its transponder");
    auto showingAddress = [transponder] {
        return transponder->operatingMode() == CTransponder::kAddressFirst ||
               transponder->operatingMode() == CTransponder::kAddressSecond;
    };
    for (int i = 0; i < kAddressDisplayFrames && showingAddress(); ++i) run.runUndrawnFrame();
    StringSB code, altitude;
    transponder->codeText(code);
    transponder->altitudeText(altitude);
    check(std::strcmp(code.text(), "1200") == 0, "the transponder head shows the code 1200");
    check(transponder->altitudeLight() && std::strlen(altitude.text()) == 3 && altitude.text()[0] != 'A',
          "the transponder head shows the flight level in ALT");
}

// The COM head: a left click on its active MHz digits.
int comX = 0, comY = 0;

void pressComMhz(CCockpit& panel) {
    auto* com = panelGauge<CBasicKingCommRadioGauge>(panel, "com1");
    if (!com || !com->radio) return check(false, "the COM head has its radio");
    check(com->radio->activeCopy().toKHz() == 119450, "COM 1 is tuned to 119.45");
    comX = (com->activeColumns.mhzLeft + com->activeColumns.mhzRight) / 2 + com->drawOffsetX;
    comY = com->activeY + 3 + com->drawOffsetY;
    platform::testing::pushMouseButton(comX, comY, true);
}

void checkComTuned(CCockpit& panel) {
    auto* com = panelGauge<CBasicKingCommRadioGauge>(panel, "com1");
    check(com && com->radio && com->radio->activeCopy().toKHz() == 120450, "the click tunes COM 1 to 120.45");
}

// The magneto: right presses turn it one position each, from OFF to START.
int magnetoX = 0, magnetoY = 0;

bool findMagneto(CCockpit& panel) {
    auto* magneto = panelGauge<CBasicMagnetoSwitch>(panel, "magn");
    if (!magneto) return false;
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    magneto->getRect(l, t, r, b);
    magnetoX = (l + r) / 2 + magneto->drawOffsetX;
    magnetoY = (t + b) / 2 + magneto->drawOffsetY;
    return true;
}

constexpr int kStarterFrames = 180;
constexpr int kCatchFrames = 600;

int phaseFrame = 0;
int turns = 0;
enum EPhase { kPowering, kNeedles, kComPressed, kComReleased, kFlipPressed, kFlipReleased, kTurning, kCranking, kReleased, kDone };
EPhase phase = kPowering;

void next(EPhase to) {
    phase = to;
    phaseFrame = run.frame;
}

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step);
    if (!panel) return;
    const int since = run.frame - phaseFrame;
    switch (phase) {
        case kPowering:
            check(subsystemInt("ignS", "igns", 0, false) == 0, "the flight starts with the magneto off");
            check(!engineRunning(), "the flight starts with the engine stopped");
            check(subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
            // The radios warm up and tune their stations between drawings.
            for (int i = 0; i < 120; ++i) run.runUndrawnFrame();
            next(kNeedles);
            return;
        case kNeedles:
            if (since < 2) return;
            writeShot(softwareFrame(true));
            checkNeedles(*panel);
            checkKx155Tuned(*panel);
            pressComMhz(*panel);
            next(kComPressed);
            return;
        case kComPressed:
            if (since < 2) return;
            platform::testing::pushMouseButton(comX, comY, false);
            next(kComReleased);
            return;
        case kComReleased:
            if (since < 2) return;
            checkComTuned(*panel);
            pressKx155ComFlipFlop(*panel);
            next(kFlipPressed);
            return;
        case kFlipPressed:
            if (since < 2) return;
            program_window::press(kx155Head, flipX, flipY, false);
            next(kFlipReleased);
            return;
        case kFlipReleased:
            if (since < 2) return;
            checkKx155Swapped(*panel);
            if (!findMagneto(*panel)) {
                check(false, "the panel has its magneto");
                quitRequested = 1;
                return;
            }
            next(kTurning);
            return;
        case kTurning:
            // Press and release in turn, two frames apart; the fourth press holds START.
            if (since < 2) return;
            if (turns % 2 == 0) {
                platform::testing::pushMouseButton(magnetoX, magnetoY, true, SDL_BUTTON_RIGHT);
            } else {
                check(subsystemInt("ignS", "igns", 0, false) == (turns + 1) / 2, "each right press turns one position");
                platform::testing::pushMouseButton(magnetoX, magnetoY, false, SDL_BUTTON_RIGHT);
            }
            ++turns;
            if (turns == 7)
                next(kCranking);
            else
                phaseFrame = run.frame;
            return;
        case kCranking:
            if (since < 2) return;
            check(subsystemInt("ignS", "igns", 0, false) == 4, "the fourth right press holds START");
            for (int i = 0; i < kStarterFrames; ++i) run.runUndrawnFrame();
            platform::testing::pushMouseButton(magnetoX, magnetoY, false, SDL_BUTTON_RIGHT);
            next(kReleased);
            return;
        case kReleased:
            if (since < 2) return;
            check(subsystemInt("ignS", "igns", 0, false) == 3, "the release leaves the magneto at BOTH");
            for (int i = 0; i < kCatchFrames && !engineRunning(); ++i) run.runUndrawnFrame();
            check(engineRunning(), "the start turns the engine into running");
            checkTransponderHead(*panel);
            next(kDone);
            quitRequested = 1;
            return;
        case kDone:
            return;
    }
}

int flyTheRadios() {
    if (const int failed = program_window::runInCockpit(run, onShell, program_window::resumeDefaultSituation)) return failed;
    check(phase == kDone, "the run reaches the engine start");
    return run.failures;
}

TEST(TrainerRadiosWindow, CourseAndAdfNeedlesComClickAndMagnetoStartWorkThroughThePanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheRadios()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
