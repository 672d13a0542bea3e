// The sample helicopter in the program's real window: from its situation, turbine and rotors
// running, Page Up held raises the collective and lifts it off its pad; its armed cargo hook
// catches the sling load standing beside it as it rises, and it carries the load 500 ft above
// the pad with the cyclic and pedals left centred. The keys go in as SDL input through the
// window procedure and the key sets; the climb runs between the drawn frames undrawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/flight/helicopter.h"
#include "core/propulsion/rotormanager.h"
#include "core/sim/hooks.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;
constexpr double kRpmPerRadianPerSecond = 30.0 / 3.14159265358979323846;
// Page Up held this long: the collective's step comes every 1/8 s.
constexpr int kCollectiveFrames = 3 * kSecond / 2;
constexpr double kCarryHeight = 500.0;
// The climb's limit, well past what the collective the keys leave needs.
constexpr int kClimbFrames = 90 * kSecond;
// The sling's end stands 14 ft above the load, 8 ft beside the hook: it is within the hook's
// reach before the skids are this high.
constexpr double kCatchHeight = 30.0;

CHelicopter* heli = nullptr;
CSimulatedObject* load = nullptr;
double padAltitude = 0.0;
double loadStart = 0.0;
double caughtAt = -1.0;  // the height above the pad the hook caught the load at

CSimulatedObject* findLoad() {
    for (std::uint32_t i = 1; i <= situation->simulatedObjects->count(); ++i) {
        auto* o = dynamic_cast<CSimulatedObject*>(situation->simulatedObjects->at(i));
        if (o && o != heli && o->hookHolder()) return o;
    }
    return nullptr;
}

CHook* cargoHook() { return heli && heli->hookHolder() ? heli->hookHolder()->hookByIndex(1) : nullptr; }

void report(const char* when) {
    const SVector a = heli->getAngularPosition();
    std::fprintf(stderr, "%s: frame %d, %.1f ft above the pad, load %.1f ft above its start, attitude %.3f %.3f %.3f, "
                         "collective %.2f, rotor %.0f rpm\n",
                 when, run.frame - run.flightFrame, heli->position().altitude - padAltitude,
                 load ? load->position().altitude - loadStart : 0.0, a.x, a.y, a.z,
                 heli->controlValue(CHelicopter::kCollective), heli->getRotors()->systemSpeed * kRpmPerRadianPerSecond);
}

bool hooked() {
    CHook* hook = cargoHook();
    return hook && hook->state() == 2;
}

void noteTheCatch() {
    if (caughtAt < 0.0 && hooked()) caughtAt = heli->position().altitude - padAltitude;
}

void climbWithTheLoad() {
    int frames = 0;
    while (frames < kClimbFrames && heli->position().altitude - padAltitude < kCarryHeight && !quitRequested) {
        run.runUndrawnFrame();
        ++frames;
        noteTheCatch();
        if (frames % (10 * kSecond) == 0) report("climbing");
    }
    report("climbed");
    std::fprintf(stderr, "the hook caught the load %.1f ft above the pad\n", caughtAt);
    check(caughtAt >= 0.0 && caughtAt < kCatchHeight, "the hook catches the load as the helicopter lifts off");
    check(heli->position().altitude - padAltitude >= kCarryHeight, "the helicopter climbs 500 ft above the pad");
    check(hooked() && load && load->position().altitude - loadStart >= kCarryHeight - 20.0,
          "it carries the load up with it, hanging below the hook");
    const SVector a = heli->getAngularPosition();
    check(std::fabs(a.x) < 0.2 && std::fabs(a.z) < 0.2, "left centred, it climbs level within 11 degrees");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        heli = dynamic_cast<CHelicopter*>(userVehicle());
        if (!heli) {
            check(false, "the situation's user vehicle is the helicopter");
            quitRequested = 1;
            return;
        }
        load = findLoad();
        check(load != nullptr, "the sling load stands beside it");
        check(cargoHook() != nullptr && cargoHook()->state() != 2, "its cargo hook is free at the start");
        padAltitude = heli->position().altitude;
        if (load) loadStart = load->position().altitude;
        report("ready");
        check(heli->getRotors()->systemSpeed * kRpmPerRadianPerSecond > 0.95 * heli->getRotors()->dRPM,
              "the situation starts with the rotors at their speed");
    }
    // Page Up held: its key-down every frame, as the keyboard's repeat sends it.
    if (f >= 4 && f < 4 + kCollectiveFrames) platform::testing::pushKey(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true);
    if (heli && f >= 4) noteTheCatch();
    if (f == 4 + kCollectiveFrames) {
        platform::testing::pushKey(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, false);
        report("collective up");
        check(heli->controlValue(CHelicopter::kCollective) > 0.3, "Page Up raised the collective");
        check(heli->position().altitude - padAltitude > 5.0, "the collective lifted it off its pad");
    }
    if (f == 6 + kCollectiveFrames) {
        climbWithTheLoad();
        quitRequested = 1;
    }
    if (f > 10 + kCollectiveFrames) quitRequested = 1;  // a safety net
}

int liftHookAndCarry() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    std::filesystem::copy_file("world/zylrotor.sit", "system/AutoSave.sit",
                               std::filesystem::copy_options::overwrite_existing);
    program_window::setProgramSetting("startupOptions", "4");
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= 6 + kCollectiveFrames, "the script ran to its end");
    return run.failures;
}

TEST(HelicopterWindow, PageUpLiftsItTheHookCatchesTheLoadAndItCarriesIt500Feet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(liftHookAndCarry()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
