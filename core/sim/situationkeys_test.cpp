// The situation's key commands, pressed through the control event manager as the keyboard
// does, with the services above the simulation recorded.
#include "core/sim/situationkeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/modelobject.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "support/translate.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"
#include "core/sim/testing/situation_world.h"

namespace {

constexpr double kKeysDegree = 3.14159265358979323846 / 180.0;

// Only the calls the tests check are overridden; the other services keep the silent base version.
// Calls are stored in the order they arrive, so a test can compare the whole sequence and also see
// that nothing extra was called.
struct RecordingKeyServices : CSituationKeyServices {
    void toggleWindow(std::uint32_t windowTag, bool alwaysNew) override { windows.emplace_back(windowTag, alwaysNew); }
    void enterSituation(const char* fileName) override { entered.emplace_back(fileName); }
    void showSceneryEditor(bool show) override { editor.push_back(show); }
    void toggleSkyTweaker() override { ++skyTweaks; }
    void toggleMovieCapture() override { ++movieToggles; }
    // As the program's keys do.
    void pulseCargoDoor(CVehicle* vehicle) override { vehicle->cargoDoorPulse(); }
    std::vector<std::pair<std::uint32_t, bool>> windows;
    std::vector<std::string> entered;
    std::vector<bool> editor;
    int skyTweaks = 0;
    int movieToggles = 0;
};

// A vehicle whose flight under distance compression averaged 600 ft/s, counting its fuel
// catch-ups.
class WarpedVehicle : public CVehicle {
public:
    // The fixed speed makes the catch-up predictable: the compression test expects 600 both as the
    // single fuel value and as the seconds the clock moves.
    double warpAverageSpeed() const override { return 600.0; }
    void applyFuelBurn(double value) override { burns.push_back(value); }
    std::vector<double> burns;
};

// Each test runs one path: press() sends a key tag to the event manager, the command that
// startSituation() bound runs, and its effect shows in the situation, in the globals, in
// `services` or in the texts of `flightEvents`. The situation and many settings are global, so
// whatever a test changes must be put back by a scoped member or by TearDown.
class SituationKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder is put into the world and the world installed before startSituation(), so
        // that no command can run against other services.
        world_.keys = &services;
        previousWorld_ = setSituationWorld(&world_);
        statusOverlayMode = 0;
        sceneryEditorShown = 0;
        // The frame step is a global that the slewing tests overwrite; TearDown puts this value
        // back.
        savedStep_ = frameStep;
        // The key queue and the key states are globals too, so a key left over from an earlier
        // test would otherwise still count here.
        keyQueue.count = 0;
        std::memset(keyDown, 0, sizeof keyDown);
        startSituation();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // `situation` without a null check. TearDown still runs.
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override {
        // The situation stops while the test world is still installed; only then does the previous
        // world return. The members, among them the recorder and the event manager, are destroyed
        // after TearDown, so they outlive the situation.
        stopSituation();
        setSituationWorld(previousWorld_);
        frameStep = savedStep_;
        statusOverlayMode = 0;
        sceneryEditorShown = 0;
        inFrame = 0;
        // Drops the translation that one test loads, which would otherwise change the English
        // texts the other tests compare.
        unloadMessageFile();
    }
    // The result is ignored here; a test that needs to know whether a command took the key calls
    // sendKeyId() itself and gets 1 or 0.
    void press(const char* tag) { events.sendKeyId(tag); }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    ScopedAttentionObjects attention_;
    TempFolder folder;
    // Must stay below `folder`, whose path it takes. Members are destroyed in reverse order, so
    // this one ends before the temporary folder does.
    ScopedCurrentFolder current{folder.path()};
    CControlEventManager events;
    RecordingKeyServices services;
    ScopedFlightEvents flightEvents;
    // The key commands' settings at their defaults.
    const ScopedValue<int> maps_{allowMultipleMaps, 0}, debugInfo_{allowDebugInfo, 0}, skyTweaker_{allowSkyTweaker, 0},
        factoryATC_{useFactoryATC, 1}, catchUpFuel_{distanceCompressionUpdateFuel, 0},
        catchUpTime_{distanceCompressionUpdateTime, 0};

private:
    CTestSituationWorld world_;
    CSituationWorld* previousWorld_ = nullptr;
    std::int32_t savedStep_ = 0;
};

// The position of each tag counts, not only its presence, so a command added, removed or moved in
// the binding must be changed in the same place here.
TEST_F(SituationKeysTest, AllThirtyFiveCommandsAreBoundInOrderAndReleasedTogether) {
    const char* const order[] = {"prnt", "timf", "timb", "stat", "clos", "cycl", "ssht", "moov", "slew",
                                 "nveh", "pveh", "hveh", "rsit", "paus", "clon", "kill", "mwin", "vwin",
                                 "gwin", "fpsw", "cdis", "ddis", "phlp", "axis", "cklw", "mrep", "bbox",
                                 "atcm", "attn", "sprf", "skyt", "dbgS", "dllw", "sedt", "carg"};
    const CControlEventList& bound = situation->keyCommands->events();
    // This stops the test on a wrong count, so the loop below cannot ask for an entry past the end
    // of the list.
    ASSERT_EQ(bound.count(), std::size(order));
    for (std::uint32_t i = 0; i < std::size(order); ++i) {
        // The event list counts from 1 while the array counts from 0, hence i + 1.
        ASSERT_NE(bound.at(i + 1)->key, nullptr) << order[i];
        EXPECT_EQ(bound.at(i + 1)->key->idValue(), makeTag(order[i])) << i;
    }
    EXPECT_EQ(events.sendKeyId("prnt"), 1);

    situation->releaseKeyCommands();
    EXPECT_EQ(situation->keyCommands->events().count(), 0u);
    // "stat" was bound before the release; the 0 shows that the key itself no longer finds a
    // command, not just that the list is empty.
    EXPECT_EQ(events.sendKeyId("stat"), 0);
}

// Five presses from mode 0 go past the wrap after 3. With debug information the modes run 1, 2, 3,
// 0, 1; without it mode 1 is left out in both rounds, giving 2, 3, 0, 2, 3.
TEST_F(SituationKeysTest, TheStatusDisplaySkipsItsDebugModeWithoutDebugInfo) {
    struct Case {
        int allowDebugInfo;
        std::vector<int> modes;
    } const cases[] = {{1, {1, 2, 3, 0, 1}}, {0, {2, 3, 0, 2, 3}}};
    for (const Case& c : cases) {
        allowDebugInfo = c.allowDebugInfo;
        statusOverlayMode = 0;
        std::vector<int> seen;
        for (int i = 0; i < 5; ++i) {
            press("stat");
            seen.push_back(statusOverlayMode);
        }
        EXPECT_EQ(seen, c.modes) << c.allowDebugInfo;
    }
}

TEST_F(SituationKeysTest, DistanceCompressionDoublesToSixtyFourAndCatchesUpOnceAtOne) {
    distanceCompressionUpdateFuel = 1;
    distanceCompressionUpdateTime = 1;
    WarpedVehicle vehicle;
    gCurrentObject = &vehicle;

    // At factor 1 there is nothing to lower: no text appears and no catch-up runs, which the
    // single burn checked further down confirms.
    press("ddis");  // at 1: nothing at all
    EXPECT_EQ(vehicle.getWarpFactor(), 1);
    EXPECT_TRUE(flightEvents.texts().empty());

    press("cdis");
    EXPECT_EQ(vehicle.getWarpFactor(), 2);
    // Taken while the factor is 2, so the difference holds just what the return to 1 adds to the
    // clock.
    const CQelTime before = situation->situationTime;
    press("ddis");
    EXPECT_EQ(vehicle.getWarpFactor(), 1);
    // The vector must hold exactly one entry: the step from 2 to 1 catches up the fuel a single
    // time.
    EXPECT_EQ(vehicle.burns, std::vector<double>{600.0});
    const SDuration passed = situation->situationTime.difference(before);
    // The duration comes split into fields, so they are added up as seconds; 600 s would arrive as
    // 10 minutes, for example.
    EXPECT_EQ(passed.hours * 3600 + passed.minutes * 60 + passed.seconds, 600);

    // Set directly to the upper limit, which adds no text. The press then leaves the factor at 64
    // but still announces it, hence the third text below.
    vehicle.setWarpFactor(64);
    press("cdis");
    EXPECT_EQ(vehicle.getWarpFactor(), 64);
    EXPECT_EQ(flightEvents.texts(), (std::vector<std::string>{"Distance Compression x2", "Distance Compression x1",
                                                              "Distance Compression x64"}));
}

// The translation holds %s, %n and %d on purpose. Passed to a printf function as the format, they
// would read or write through arguments that do not exist; the text must come out unchanged with
// the factor 2 added.
TEST_F(SituationKeysTest, ATranslatedCompressionTextIsNeverUsedAsAFormat) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before loadMessageFile() opens it. Binary mode keeps the \r\n line ends as they
    // are spelled here.
    std::ofstream("msg.txt", std::ios::binary)
        << "Zylvane message file\r\n0\r\nDouble-byte characters\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n"
           "\"Distance Compression x\", \"Kompression %s%n%d x\"\r\n";
    loadMessageFile("msg.txt");
    WarpedVehicle vehicle;
    gCurrentObject = &vehicle;
    press("cdis");
    EXPECT_EQ(flightEvents.texts(), std::vector<std::string>{"Kompression %s%n%d x2"});
}

TEST_F(SituationKeysTest, RestartNeedsAFileAndCloneNeedsAUser) {
    auto* object = new CModelObject;
    situation->addObject(object);
    // No file name is set yet, so the restart must neither reset the world nor call the service;
    // the object is still there afterwards.
    press("rsit");
    EXPECT_TRUE(services.entered.empty());
    EXPECT_TRUE(situation->containsObject(object));

    const std::uint32_t count = situation->allObjects->count();
    gCurrentObject = nullptr;
    press("clon");
    EXPECT_EQ(situation->allObjects->count(), count);

    object->setIdentifier("TUG1");
    gCurrentObject = object;
    press("clon");
    // The count must rise by exactly one before lastObject() can be taken as the copy.
    ASSERT_EQ(situation->allObjects->count(), count + 1);
    CWorldObject* copy = situation->lastObject();
    EXPECT_NE(copy, object);
    // The copy may not share the identifier of its source, nor be left with "NO-ID"; it has to get
    // one of its own.
    EXPECT_STRNE(copy->identifier().text(), "TUG1");
    EXPECT_STRNE(copy->identifier().text(), "NO-ID");
    EXPECT_EQ(copy->testStateBits(0xFFFFFFFF), 1u);

    situation->fileName = "world\\default.sit";
    press("rsit");
    EXPECT_EQ(services.entered, std::vector<std::string>{"world\\default.sit"});
    // The service here only records the name and loads nothing, so the object's absence comes from
    // the reset that the key does itself.
    EXPECT_FALSE(situation->containsObject(object)) << "the world was reset";
}

TEST_F(SituationKeysTest, TheMovieKeyTogglesTheCaptureQuietly) {
    press("moov");
    press("moov");
    EXPECT_EQ(services.movieToggles, 2);
    EXPECT_TRUE(flightEvents.texts().empty());
}

TEST_F(SituationKeysTest, TheTimeKeysMoveTheClockHalfAnHour) {
    // The start is chosen so that half an hour crosses both an hour and noon: 11:55 becomes 12:25,
    // and two steps back give 11:25. Comparing minutes of the day checks the carry into the hour
    // as well.
    situation->situationTime.setTime(11, 55, 0, 0);
    press("timf");
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    EXPECT_EQ(hour * 60 + minute, 12 * 60 + 25);
    press("timb");
    press("timb");
    situation->situationTime.getTime(hour, minute, second);
    EXPECT_EQ(hour * 60 + minute, 11 * 60 + 25);
    EXPECT_EQ(flightEvents.texts(), (std::vector<std::string>{"Move time forward 30 minutes",
                                                              "Move time backwards 30 minutes",
                                                              "Move time backwards 30 minutes"}));
}

TEST_F(SituationKeysTest, WindowAndViewKeysReachTheirServices) {
    struct Case {
        const char* key;
        const char* window;
    } const cases[] = {{"mwin", "mapw"}, {"vwin", "vect"}, {"gwin", "gpsw"}, {"fpsw", "frat"},
                       {"axis", "axis"}, {"cklw", "clst"}, {"bbox", "insR"}, {"dllw", "task"}};
    // The recorded calls are cleared in each round, so the same eight entries are compared once
    // with a single map allowed and once with several.
    for (const int multiple : {0, 1}) {
        allowMultipleMaps = multiple;
        services.windows.clear();
        for (const Case& c : cases) press(c.key);
        ASSERT_EQ(services.windows.size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(services.windows[i].first, makeTag(cases[i].window)) << cases[i].key;
            // The first two rows of the table are the map windows, the only ones that follow
            // allowMultipleMaps. Keep them in front when adding rows.
            const bool map = i < 2;
            EXPECT_EQ(services.windows[i].second, map && multiple == 1) << cases[i].key;
        }
    }
    press("nveh");
    // The key does not change the view at once; it leaves the member function in `pendingCall`,
    // and that is all this test looks at.
    EXPECT_EQ(situation->pendingCall, &CSituation::nextViewVehicle);
    press("pveh");
    EXPECT_EQ(situation->pendingCall, &CSituation::previousViewVehicle);
    press("skyt");
    EXPECT_EQ(services.skyTweaks, 0) << "only with allowSkyTweaker";
    allowSkyTweaker = 1;
    press("skyt");
    EXPECT_EQ(services.skyTweaks, 1);
    press("sedt");
    press("sedt");
    // The editor key alternates: the first press shows the windows and the second hides them,
    // because the command keeps the state between presses.
    EXPECT_EQ(services.editor, (std::vector<bool>{true, false}));
    press("phlp");
    EXPECT_EQ(situation->pickHelp, 1);
}

// The cargo door of the systems: the values its 'setd' messages carry.
class CargoDoor : public CEventHandler {
public:
    // Returning 0 for any other id or group leaves the message unhandled, so only real door
    // messages enter `values`.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != makeTag("setd") || group != makeTag("door")) return 0;
        values.push_back(message.intValue());
        return 1;
    }
    std::vector<int> values;
};

// Stands in for the vehicle's systems and offers its own member as the handler, so the handler
// lives exactly as long as the part.
class DoorSystems : public CVehiclePart {
public:
    CEventHandler* eventHandler() override { return &door; }
    CargoDoor door;
};

// The cargo key pulses the user vehicle's door message: its value, the opposite, and its
// value again for the next press.
TEST_F(SituationKeysTest, TheCargoKeyPulsesTheDoor) {
    // Only the 'elec' tag yields a part; a null result for the other tags means the vehicle gets
    // none for them.
    ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("elec") ? new DoorSystems : nullptr;
    });
    CVehicle vehicle("plan");
    // The text gives the vehicle its systems through <elec> and its cargo message through <mCgo>:
    // id 'setd', group 'door', an integer that starts at 0.
    readFromText(vehicle,
                 "<bgno>\n<elec>\n<bgno>\n<endo>\n<mCgo>\n<bgno>\n<id__>\n'setd'\n<grou>\n'door'\n<type>\nINT\n"
                 "<endo>\n<endo>\n",
                 "sveh");
    auto* systems = dynamic_cast<DoorSystems*>(vehicle.systems());
    ASSERT_NE(systems, nullptr);
    press("carg");  // no user vehicle: nothing
    EXPECT_TRUE(systems->door.values.empty());
    gCurrentObject = &vehicle;
    press("carg");
    EXPECT_EQ(systems->door.values, (std::vector<int>{0, 1}));
    press("carg");
    // The second press sends 0, 1 again and not 1, 0, which shows that the message was back at its
    // own value after the first.
    EXPECT_EQ(systems->door.values, (std::vector<int>{0, 1, 0, 1}));
    gCurrentObject = nullptr;
    CVehicle doorless("plan");
    gCurrentObject = &doorless;
    press("carg");  // no message: nothing
    gCurrentObject = nullptr;
}

// A floating window that only remembers whether it is active.
class PlainWindow : public CManagedWindow {
public:
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
    // The windows in the test are local variables, so closing one may only take it off the list
    // and must not delete it.
    bool deleteOnClose() override { return false; }
    int hitTest(int, int) override { return 0; }
    int mouseDown(int, int, int, CEventHandler*&) override { return 0; }
    int mouseDrag(int, int) override { return 0; }
    int mouseOver(int, int) override { return 0; }
    int mouseUp(int, int) override { return 0; }
    bool active = false;
};

TEST_F(SituationKeysTest, CloseAndCycleWorkOnTheFrontWindow) {
    press("clos");  // no windows: nothing
    press("cycl");
    PlainWindow back, front;
    situation->floatingWindows.append(&back);
    // The end of the list is the front. Cycling turns [back, front] into [front, back] and
    // activates `back`; closing then removes `back`, and `front` becomes active again.
    situation->floatingWindows.append(&front);
    front.active = true;
    press("cycl");
    EXPECT_EQ(situation->floatingWindows.at(1), &front);
    EXPECT_FALSE(front.active);
    EXPECT_TRUE(back.active);
    press("clos");
    ASSERT_EQ(situation->floatingWindows.count(), 1u);
    EXPECT_EQ(situation->floatingWindows.at(1), &front);
    EXPECT_TRUE(front.active);
    // The list is emptied while `front` still exists; TearDown stops the situation only after this
    // local window is gone.
    situation->floatingWindows.removeAll();
}

// S, five presses of forward, S again: the object is carried north and given back.
TEST_F(SituationKeysTest, TheSlewKeyCarriesTheUserObjectWhileTheSlewKeysMoveIt) {
    // One second is 0x10000 units, so 0x800 is 2048 / 65536 = 1/32 s, and the 30 steps below cover
    // just under one second.
    frameStep = 0x800;  // 1/32 s
    auto* plane = new CModelObject;
    plane->setGestalt(gestalt::selectable);
    plane->setPosition(makePosition(0.0, 0.0, 1000.0));
    situation->addObject(plane);
    gCurrentObject = gCameraObject = plane;
    situation->setSlewing(false);  // already off: nothing
    EXPECT_FALSE(situation->isSlewing());

    press("slew");
    ASSERT_TRUE(situation->isSlewing());
    EXPECT_EQ(situation->getUserVehicle(), plane);
    // While slewing, the slew object holds the plane and moves it along, yet the plane still
    // counts as the user vehicle.
    EXPECT_EQ(plane->getHolder(), situation->getSlewObject());
    for (int i = 0; i < 5; ++i) press("sfwd");
    inFrame = 1;
    const SPosition start = plane->position();
    for (int i = 0; i < 30; ++i) situation->simulate();
    const SVector moved = subtractPosition(plane->position(), start);
    EXPECT_GE(moved.z, 100.0);
    EXPECT_NEAR(moved.x, 0.0, 1e-6);

    press("slew");
    EXPECT_FALSE(situation->isSlewing());
    EXPECT_EQ(gCurrentObject, plane);
    EXPECT_EQ(plane->getHolder(), nullptr);
    // The rates must be zero after the release; the extra simulate() below then proves that the
    // plane stays where it was left.
    EXPECT_EQ(plane->slewRates().length(), 0.0);
    const SPosition stopped = plane->position();
    situation->simulate();
    EXPECT_EQ(plane->position().latitude, stopped.latitude);

    situation->setSlewing(true);
    EXPECT_TRUE(situation->isSlewing());
    // Asking for the state that already holds changes nothing, so a caller need not check
    // isSlewing() first.
    situation->setSlewing(true);
    EXPECT_TRUE(situation->isSlewing());
    situation->setSlewing(false);
    EXPECT_FALSE(situation->isSlewing());
}

TEST_F(SituationKeysTest, InTheSceneryEditorTurnsAreSlowAndGoByFortyFiveDegrees) {
    frameStep = 0x4000;  // 1/4 s
    CModelObject object;
    situation->setSceneryEditorActive(true);
    object.slewRotateRight();
    // In the editor a turn runs at 15 degrees per second, so one frame of 1/4 s gives 3.75
    // degrees, compared in radians.
    EXPECT_NEAR(object.getAngularPosition().y, 0.25 * 15.0 * kKeysDegree, 1e-12);
    object.setAngularPosition(SVector());
    object.slewRotateLeft45();
    // Angles wrap into the positive range: 0 - 45 becomes 315. Two turns to the right then pass
    // through 360, which is 0, and end at 45.
    EXPECT_NEAR(object.getAngularPosition().y, 315.0 * kKeysDegree, 1e-12);
    object.slewRotateRight45();
    object.slewRotateRight45();
    EXPECT_NEAR(object.getAngularPosition().y, 45.0 * kKeysDegree, 1e-12);

    gCurrentObject = &object;
    object.setGestalt(gestalt::selectable);
    press("slew");  // the editor moves its own objects
    EXPECT_FALSE(situation->isSlewing());
    situation->setSceneryEditorActive(false);
}

}  // namespace
