// Python scripts in the running program: the script host "system\modules\pc\pyhost.so" starts
// every script of "modules\scripts\global" with the flight. A probe script's Main writes once
// what it reads of the user's airplane through zylsdk (its kind, its altitude and heading by
// both method families, the nearest and the local airports, the approach station, the weather)
// with the interpreter's own math and json modules; the sample zylnotes.py defines its keys. Then the trainer taxis down
// runway 24 for 30 s, and Ctrl+Shift+R, typed as SDL input through the window's key hook,
// reaches the sample script zylreset.py, which puts it back on the runway's line-up point,
// stopped, on the runway heading. With the master switch then on, the probe tunes COM 1 and
// Ctrl+Shift+N writes the sample's flight note and tunes COM 1's standby; Ctrl+Shift+M opens
// the sample monitor's "Flight monitor" window, which lists XZVA first and graphs the altitude.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell.h"
#include "app/testing/program_window.h"
#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/flight/wheel.h"
#include "core/input/keys.h"
#include "core/input/joycontrol.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/subsystems/dependent.h"
#include "core/systems/systems.h"
#include "platform/testing/sdl_input.h"
#include "sdk/sdkwindow.h"
#include "ui/toolkit/graph.h"
#include "ui/toolkit/tablelist.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;

// Writes once, when the user's airplane is there, what the script reads of it, and defines a
// key with two events.
constexpr const char* kProbeScript =
    "import json\n"
    "import math\n"
    "import os\n"
    "import zylsdk\n"
    "written = False\n"
    "def Main(dt):\n"
    "    global written\n"
    "    tunePowered()\n"
    "    if written or zylsdk.ObjectType() == 0:\n"
    "        return\n"
    "    written = True\n"
    "    airport, distance = zylsdk.NearestAirport(zylsdk.GetPosition())\n"
    "    probe = {'type': zylsdk.ObjectType(), 'msl': zylsdk.GetMSL(), 'airport': airport['airportKey'],\n"
    "             'cos': math.cos(0.0)}\n"
    "    where = zylsdk.UserPosition()\n"
    "    probe['umsl'] = zylsdk.UserAltitudeMSL()\n"
    "    probe['hdg'] = zylsdk.GetTrueHeading()\n"
    "    probe['uhdg'] = zylsdk.UserTrueHeading()\n"
    "    probe['local'] = ' '.join(a['airportKey'] for a in zylsdk.LocalAirports())\n"
    "    probe['approach'] = zylsdk.NearestAirportComm(where, 128.25)[0]['name']\n"
    "    probe['weather'] = ','.join(zylsdk.GetWeather(where).keys())\n"
    "    chase = int.from_bytes(b'chas', 'big')\n"
    "    zylsdk.SelectCamera(chase)\n"
    "    probe['chase'] = [zylsdk.CurrentCamera() == chase, zylsdk.IsExteriorCamera()]\n"
    "    zylsdk.SelectCamera(int.from_bytes(b'cock', 'big'))\n"
    "    sound = zylsdk.PlaySound('sound\\\\flap.wav')\n"
    "    probe['sound'] = [zylsdk.IsSoundValid(sound)]\n"
    "    zylsdk.StopSound(sound)\n"
    "    probe['sound'].append(zylsdk.IsSoundValid(sound))\n"
    "    out = {'filename': 'probe.stm', 'mode': 'w'}\n"
    "    zylsdk.OpenStream(out)\n"
    "    zylsdk.WriteInt(out, 42)\n"
    "    zylsdk.WriteFloat(out, 2.5)\n"
    "    zylsdk.WriteString(out, 'hello stream')\n"
    "    zylsdk.CloseStream(out)\n"
    "    back = {'filename': 'probe.stm', 'mode': 'r'}\n"
    "    probe['opened'] = zylsdk.OpenStream(back)\n"
    "    probe['stream'] = [zylsdk.ReadInt(back), zylsdk.ReadFloat(back), zylsdk.ReadString(back)]\n"
    "    zylsdk.CloseStream(back)\n"
    "    probe['tower'] = zylsdk.HasCamera(int.from_bytes(b'towr', 'big'))\n"
    "    zylsdk.TuneRadio(1, 1, 121.5, 0)\n"
    "    probe['unpowered'] = zylsdk.GetTunedFrequency(1, 1, 0)\n"
    "    with open('probe.json', 'w') as out:\n"
    "        json.dump(probe, out, sort_keys=True)\n"
    "    key = int.from_bytes(b'zprb', 'big')\n"
    "    zylsdk.DefineKey(key, 'Probe Key', 0x19, 1 | 4)\n"
    "    zylsdk.DefineKeyEvent(key, 'probeKey')\n"
    "    zylsdk.DefineKeyEvent(key, 'probeKey')\n"
    "powered = False\n"
    "def tunePowered():\n"
    "    global powered\n"
    "    if powered or not os.path.exists('master.on'):\n"
    "        return\n"
    "    powered = True\n"
    "    zylsdk.TuneRadio(1, 1, 121.5, 0)\n"
    "    with open('powered.json', 'w') as out:\n"
    "        json.dump({'powered': zylsdk.GetTunedFrequency(1, 1, 0)}, out)\n"
    "def probeKey():\n"
    "    with open('pressed.txt', 'a') as out:\n"
    "        out.write('pressed ')\n"
    "    zylsdk.RemoveKeyEvent(int.from_bytes(b'zprb', 'big'))\n";

CAirplane* plane = nullptr;
bool reset = false;

std::string probeText() {
    std::ifstream in("probe.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The number after the key's colon in the probe's JSON; NaN without the key.
double probeNumber(const std::string& text, const char* key) {
    const std::size_t at = text.find(std::string("\"") + key + "\": ");
    if (at == std::string::npos) return std::nan("");
    return std::strtod(text.c_str() + at + std::strlen(key) + 4, nullptr);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

void pressShifted(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(scancode, sym);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
}

void pressControlShifted(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(scancode, sym);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

const CRunwayEndData* runwayEnd(const char* airportKey, const char* id) {
    if (!situation || !situation->airportObjects) return nullptr;
    for (std::uint32_t i = 1; i <= situation->airportObjects->count(); ++i) {
        auto* airport = dynamic_cast<CAirport*>(situation->airportObjects->at(i));
        if (!airport || airport->key != airportKey) continue;
        for (std::uint32_t r = 1; r <= airport->runways.count(); ++r) {
            const CRunway* runway = airport->runways.at(r);
            for (const CRunwayEndData* end : {&runway->base, &runway->recip})
                if (std::strcmp(end->id.text(), id) == 0) return end;
        }
    }
    return nullptr;
}

void checkTheProbe() {
    std::string text;
    for (int i = 0; i < 5 * kSecond && text.empty(); ++i) {
        frames(1);
        text = probeText();
    }
    std::fprintf(stderr, "probe: %s\n", text.c_str());
    check(!text.empty(), "the probe script's Main wrote its file");
    check(probeNumber(text, "type") == static_cast<double>(makeTag("plan")), "ObjectType is 'plan'");
    const double msl = probeNumber(text, "msl");
    check(msl >= 1470.0 && msl <= 1500.0, "GetMSL is between 1,470 and 1,500 ft");
    check(text.find("\"airport\": \"XZVA\"") != std::string::npos, "the nearest airport is XZVA");
    check(probeNumber(text, "cos") == 1.0, "math and json import");
    check(probeNumber(text, "umsl") == msl, "UserAltitudeMSL is GetMSL");
    check(probeNumber(text, "uhdg") == probeNumber(text, "hdg"), "UserTrueHeading is GetTrueHeading");
    const std::size_t local = text.find("\"local\": \"");
    check(local != std::string::npos && text.find("XZVA", local) < text.find('"', local + 10),
          "LocalAirports holds XZVA");
    check(text.find("\"approach\": \"ZYLVANE APPROACH\"") != std::string::npos,
          "the airport station nearest on 128.25 is ZYLVANE APPROACH");
    check(text.find("\"weather\": \"visibility,surfaceTemp,dewPointTemp,altimeter,windSpeed,gustSpeed,windHeading,"
                    "windFluctuates,precipIntensity,precipType,layer1Active,layer1Altitude,layer1Type,layer1Height,"
                    "layer2Active,layer2Altitude,layer2Type,layer2Height,layer3Active,layer3Altitude,layer3Type,"
                    "layer3Height\"") != std::string::npos,
          "the weather dictionary holds its 22 keys in order");
    check(text.find("\"chase\": [true, 1]") != std::string::npos,
          "SelectCamera('chas') makes the chase camera current, an exterior one");
    check(text.find("\"sound\": [1, 0]") != std::string::npos, "PlaySound's handle is live until StopSound");
    check(probeNumber(text, "opened") == 1.0 &&
              text.find("\"stream\": [42, 2.5, \"hello stream\"]") != std::string::npos,
          "a stream written and closed reads back its integer, float and text");
    check(probeNumber(text, "tower") == 1.0, "the trainer has the tower camera");
    check(probeNumber(text, "unpowered") == 0.0, "an unpowered COM 1 is tuned to nothing");
    // The sample notes script's keys.
    const CZylKey* note = keyManager->findKeyById("znot");
    check(note && note->code() == (0x31u | kKeyControl | kKeyShift), "zylnotes.py made Ctrl+Shift+N");
    const CZylKey* tower = keyManager->findKeyById("ztwr");
    check(tower && tower->code() == (0x14u | kKeyControl | kKeyShift), "zylnotes.py made Ctrl+Shift+T");

    // The probe's key with two events: a press calls the function twice, whose first call
    // removes both events, so that a second press calls nothing.
    const CZylKey* key = keyManager->findKeyById("zprb");
    check(key && key->code() == (0x19u | kKeyControl | kKeyShift), "the probe's DefineKey made Ctrl+Shift+P");
    for (int press = 0; press < 2; ++press) {
        pressControlShifted(SDL_SCANCODE_P, SDLK_p);
        frames(3);
    }
    std::ifstream in("pressed.txt", std::ios::binary);
    const std::string pressed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    check(pressed == "pressed pressed ", "each event of the key ran once, none after their removal");

    // zylnotes.py's tower key: the tower view, then the camera it left.
    pressControlShifted(SDL_SCANCODE_T, SDLK_t);
    frames(3);
    check(CCamera::currentCamera && CCamera::currentCamera->tag() == makeTag("towr"), "Ctrl+Shift+T shows the tower");
    pressControlShifted(SDL_SCANCODE_T, SDLK_t);
    frames(3);
    check(CCamera::currentCamera && CCamera::currentCamera->tag() == makeTag("cock"),
          "Ctrl+Shift+T again goes back to the cockpit");
}

// The taxi: full throttle this long (Shift+Page Up), then rolling with it closed.
constexpr int kFullThrottleFrames = 3 * kSecond;

void taxiAndReset() {
    auto* wheels = dynamic_cast<CWheelManager*>(plane->wheelManager());
    auto* engines = dynamic_cast<CEngineManager*>(plane->engineManager());
    const CRunwayEndData* end = runwayEnd("XZVA", "24");
    check(wheels && engines && end, "the trainer has wheels and an engine, XZVA a runway 24");
    if (!wheels || !engines || !end) return;
    const SPosition lineUp = end->lineUpPosition();

    // 30 s of taxiing down the runway: 3 s of full throttle, then rolling with it closed
    aircraftAxes.clearElements();
    // the parked trainer is held until its parking brake is let go
    if (!wheels->isParkingBrakeSet()) pressShifted(SDL_SCANCODE_B, SDLK_b);
    frames(2);
    pressShifted(SDL_SCANCODE_B, SDLK_b);
    pressShifted(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP);
    frames(kFullThrottleFrames);
    pressShifted(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
    check(!wheels->isParkingBrakeSet(), "the parking brake is off");
    frames(30 * kSecond - kFullThrottleFrames);
    const double taxied = greatCircleDistance(lineUp, plane->position());
    std::fprintf(stderr, "taxied %.0f ft from the line-up point at %.1f ft/s\n", taxied,
                 plane->velocityWorld().length());
    check(taxied > 100.0, "the trainer taxied away from the line-up point");
    check(plane->velocityWorld().length() > 5.0, "the trainer is still rolling");

    pressControlShifted(SDL_SCANCODE_R, SDLK_r);
    frames(3);
    const double off = greatCircleDistance(lineUp, plane->position());
    const double speed = plane->velocityWorld().length();
    const double heading = plane->trueHeading();
    const double turned = std::fabs(std::fmod(heading - end->trueHeading + 540.0, 360.0) - 180.0);
    std::fprintf(stderr, "after Ctrl+Shift+R: %.1f ft from the line-up point, %.2f ft/s, heading %.1f (runway %.1f)\n",
                 off, speed, heading, end->trueHeading);
    check(off <= 30.0, "Ctrl+Shift+R puts the trainer within 30 ft of the line-up point");
    check(speed < 0.5, "the trainer stands still after the reset");
    check(turned < 1.0, "the trainer points down the runway");
    reset = true;
}

using program_window::fileText;

// The line after the first one that starts with the tag, without its indentation.
std::string lineAfter(const std::string& text, const char* tag) {
    std::size_t at = text.find(tag);
    if (at == std::string::npos || (at = text.find('\n', at)) == std::string::npos) return "";
    const std::size_t begin = text.find_first_not_of(" \t", at + 1);
    if (begin == std::string::npos) return "";
    const std::size_t end = text.find_first_of("\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// As the panel's switch does: the master subsystem's own state, no message to the vehicle.
bool switchTheMasterOn() {
    CVehicle* user = userVehicle();
    auto* systems = user && user->systems() ? dynamic_cast<CSystems*>(user->systems()->eventHandler()) : nullptr;
    if (!systems) return false;
    for (CSubsystem* subsystem : systems->subsystems())
        if (auto* master = dynamic_cast<CDependent*>(subsystem); master && subsystem->unitId() == makeTag("mstr")) {
            master->setState(1);
            return true;
        }
    return false;
}

void tuneWithTheMasterOn() {
    check(switchTheMasterOn(), "the trainer's master switch goes on");
    frames(10);
    std::ofstream("master.on", std::ios::binary) << "on";
    std::string powered;
    for (int i = 0; i < 5 * kSecond && powered.empty(); ++i) {
        frames(1);
        powered = fileText("powered.json");
    }
    std::fprintf(stderr, "powered: %s\n", powered.c_str());
    check(probeNumber(powered, "powered") == 121.5, "with the master on COM 1 is tuned to 121.5");

    // zylnotes.py's note key: the nearest airport and its station's frequency, which COM 1's
    // standby then takes.
    pressControlShifted(SDL_SCANCODE_N, SDLK_n);
    frames(3);
    const std::string note = fileText("zylnotes.txt");
    check(lineAfter(note, "<arpt>") == "XZVA", "Ctrl+Shift+N notes XZVA as the nearest airport");
    check(lineAfter(note, "<freq>") == "128.25", "and 128.25 as its station's frequency");
    const CRadio* com1 = findRadioByKind(plane, radiokind::kCom, 1);
    check(com1 && com1->comFrequency(1).toKHz() == 128250, "COM 1's standby is tuned to 128.25");
}

CZylSDKWindow* monitor() { return findSDKWindow(makeTag("zmon")); }
program_window::SPresentedFrame beforeMonitor;

// zylmonitor.py's window: opened by its key, its list filled at once, its graph once a second.
void openTheMonitor() {
    check(monitor() == nullptr, "no flight monitor before its key");
    check(beforeMonitor.read(), "the frame before the monitor reads back");
    pressControlShifted(SDL_SCANCODE_M, SDLK_m);
    frames(3);
    CZylSDKWindow* window = monitor();
    check(window != nullptr, "Ctrl+Shift+M opens the flight monitor");
    if (!window) return;
    char title[64] = {};
    check(std::strcmp(window->getText(title, sizeof title), "Flight monitor") == 0, "its title is Flight monitor");
    const auto* list = dynamic_cast<CTableList*>(window->findById(makeTag("list")));
    const char* first = list && list->rowCount() > 0 ? list->getCellText(0, 0) : nullptr;
    check(first && std::strcmp(first, "XZVA") == 0, "the nearest airport, XZVA, is its first row");
    frames(3 * kSecond);
    const auto* graph = dynamic_cast<CGraph*>(window->findById(makeTag("grph")));
    const CTrace* trace = graph ? graph->findTrace(0) : nullptr;
    std::fprintf(stderr, "altitude trace: %d points\n", trace ? trace->pointCount() : -1);
    check(trace && trace->pointCount() >= 2, "after 3 s its altitude trace holds points");
}

bool looked = false;

// Drawn since: where the window lies the frame has changed.
void lookAtTheMonitor() {
    looked = true;
    CZylSDKWindow* window = monitor();
    program_window::SPresentedFrame after;
    if (!window || !after.read()) {
        check(false, "the monitor is open and the frame reads back");
        return;
    }
    int changed = 0;
    for (int y = window->absY(); y < window->absY() + window->height; ++y)
        for (int x = window->absX(); x < window->absX() + window->width; ++x)
            changed += after.at(x, y) != beforeMonitor.at(x, y);
    std::fprintf(stderr, "monitor at %d,%d %dx%d: %d pixels changed\n", window->absX(), window->absY(), window->width,
                 window->height, changed);
    check(changed > window->width * window->height / 2, "the monitor is drawn at its place");
}

// The shell's frame at which the monitor is looked at, once drawn; the undrawn frames count too.
int lookFrame = -1;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame == 3) {
        plane = dynamic_cast<CAirplane*>(userVehicle());
        if (!plane) {
            check(false, "the default flight's user vehicle is the trainer");
            quitRequested = 1;
            return;
        }
        checkTheProbe();
        taxiAndReset();
        tuneWithTheMasterOn();
        openTheMonitor();
        lookFrame = run.frame + 3;
    } else if (run.frame == lookFrame) {
        lookAtTheMonitor();
        quitRequested = 1;
    }
}

int runTheScripts() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "database", "modules", "sound"});
    std::ofstream("modules/scripts/global/zylprobe.py", std::ios::binary) << kProbeScript;
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(reset && looked, "the taxi, the reset and the monitor ran to their end");
    return run.failures;
}

TEST(PythonScriptsWindow, AProbeReadsTheTrainerAndControlShiftRPutsItBackOnTheLineUpPoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(runTheScripts()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
