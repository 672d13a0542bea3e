// The quick flight on the program's own data: the default situation flies the sample trainer,
// and a saved flight read back saves the same bytes; the flight start puts the stored aircraft
// on the stored runway end, and its dialog edits and stores that choice.
#include "ui/windows/quickflight.h"

#include <gtest/gtest.h>

#include <optional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "app/testing/program_data_testing.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "core/models/camera.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/subsystems/vehiclelink.h"
#include "core/systems/systems.h"
#include "core/terrain/globe.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/waypointdir.h"
#include "wincore/testing/joystick_manager.h"
#include "core/sim/testing/partmaker_testing.h"

namespace {

// Reads the whole file byte for byte, since text mode could translate line ends and hide a
// difference between two saves. A file that cannot be opened gives an empty string, not an error,
// so two missing files would compare equal; the round-trip tests therefore also look for a known
// text in the first file.
std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Base fixture of the tests here: it names the program folders the flight needs, and derived
// fixtures add parts, terrain or a desktop around its SetUp and TearDown.
class QuickFlight : public ProgramDataFlight {
protected:
    QuickFlight() : ProgramDataFlight({"world", "models", "art"}) {}

    // The airplanes of the flight; the default flight's apron tug is a vehicle too.
    static int vehicleCount() {
        int count = 0;
        CWorldObjectIter walker(situation->allObjects);
        while (CWorldObject* object = walker.getItem(true)) {
            // The cast gives null for world objects that are no vehicles, and the && below then
            // stops before typeText is called. A vehicle of another type text adds 0, so a flight
            // with one airplane and one tug counts 1.
            auto* vehicle = dynamic_cast<CVehicle*>(object);
            count += vehicle && std::strcmp(vehicle->typeText(), "plan") == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(QuickFlight, StartsOnTheDefaultFlight) {
    flyDefaultSituation();
    ASSERT_TRUE(situation->isLoaded());
    EXPECT_EQ(vehicleCount(), 1);
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user, situation->getUserVehicle());
    EXPECT_STREQ(user->typeText(), "plan");
    EXPECT_TRUE(user->isPhysicsMode());
    ASSERT_NE(user->vehicleInfo(), nullptr);
    EXPECT_STREQ(user->vehicleInfo()->make().text(), "Zylvane Zylhawk");
    EXPECT_STREQ(vehicleClassText(user->vehicleInfo()->classification()).text(), "Single Engine Aircraft");
    EXPECT_STREQ(user->getAircraftId().text(), "N461ZH");
    EXPECT_NEAR(user->emptyWeight(), 1460.0, 1e-9);
    EXPECT_NEAR(user->maximumWeight(), 2300.0, 0.5);
}

TEST_F(QuickFlight, TheTrainerStandsAtZylvaneValleyWithItsPlanToKestrelRidge) {
    copyProgramFolders({"database"});
    // The flight plan maker exists just while the situation loads: the optional builds it in place
    // and reset() below destroys it. The plan it made belongs to the loaded flight by then, so the
    // checks after the reset still read it.
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, makeFlightPlanPart);
    flyDefaultSituation();
    parts.reset();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    CFlightPlan* plan = vehicleFlightPlan(*user);
    ASSERT_NE(plan, nullptr);
    // A fatal check, because the lines below index the list directly. The list counts from 1:
    // at(1) is the departure airport and at(5) the destination.
    ASSERT_EQ(plan->waypoints.count(), 5u);
    EXPECT_EQ(plan->getCurrentIndex(), 1);
    // The keys are joined into one string, so a single comparison covers both their order and
    // their number, and a failure prints the whole route. Each key is followed by a space, hence
    // the trailing one in the expected text.
    std::string route;
    for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i)
        route += std::string(plan->waypoints.at(i)->databaseKey.text()) + " ";
    EXPECT_EQ(route, "XZVA ZLV ZYRAN ZYTOR XZKR ");
    EXPECT_STREQ(plan->getFirstWaypoint()->getName().text(), "ZYLVANE VALLEY");
    EXPECT_NEAR(plan->waypoints.at(2)->getFrequency(), 114.85, 1e-6);
    // The trainer stands within a few hundred feet of the airport's first waypoint.
    EXPECT_LT(greatCircleDistance(user->position(), plan->getFirstWaypoint()->position), 4000.0);
}

// The sample world's terrain files, linked (read only) before the globe opens them: hard
// links, as a data file reached through a symbolic link out of the program folder is not
// opened; copies where the folders lie on different disks.
class QuickFlightOnTheSampleWorld : public QuickFlight {
protected:
    // The terrain files must be in place before the base SetUp runs. The paths without a root are
    // relative to the current directory, while the sources are found through the compiled-in
    // ZYL_PROGRAM_DIR. Without the sample world the skip returns from here, and the test body does
    // not run.
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path world = fs::path(ZYL_PROGRAM_DIR) / "data";
        if (!fs::exists(world / "160.qtr")) GTEST_SKIP() << "no sample world";
        fs::create_directory("data");
        for (const char* name : {"160.qtr", "000.qtr", "tileType.img", "gentiles.txt"}) {
            // Passing an error code makes create_hard_link report failure instead of throwing, so
            // the copy can take over. It is declared inside the loop, so each file is judged by
            // its own result. The copy has no such argument and throws if it fails too.
            std::error_code linked;
            fs::create_hard_link(world / name, fs::path("data") / name, linked);
            if (linked) fs::copy_file(world / name, fs::path("data") / name);
        }
        QuickFlight::SetUp();
    }
};

TEST_F(QuickFlightOnTheSampleWorld, TheTrainerStandsOnTheFieldsPlateau) {
    flyDefaultSituation();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(globe, nullptr);
    // The free function and the globe's own method must give the same ground height; the tolerance
    // of 0.005 holds both to the two decimals of the expected value.
    EXPECT_NEAR(globeGroundAltitude(user->position()), 1479.66, 0.005);
    EXPECT_NEAR(globe->groundAltitudeAt(user->position(), true), 1479.66, 0.005);
    // A normal whose y is 1 has no sideways part, so the ground under the trainer is level and not
    // just at the right height.
    EXPECT_NEAR(globeGroundNormal(user->position()).y, 1.0, 1e-12);
}

TEST_F(QuickFlight, LoadSaveLoadSaveGivesTheSameFile) {
    flyDefaultSituation();
    situation->saveSituation("first");
    // The world is reset between saving and loading, so what the second save writes comes from the
    // file that was read back and not from the flight still in memory. The count of one airplane
    // below also shows that nothing of the first flight was kept beside the loaded one.
    situation->resetWorld(true);
    situation->loadSituationFile("first", nullptr);
    ASSERT_NE(userVehicle(), nullptr);
    EXPECT_EQ(vehicleCount(), 1);
    situation->saveSituation("second");
    const std::string first = contents("world/first.sit");
    EXPECT_NE(first.find("<_NFO>"), std::string::npos) << first;
    EXPECT_EQ(first, contents("world/second.sit"));
}

// The program's parts: the sample's engine file makes its engine, its systems file the
// systems, and the systems reach the engine through the vehicle link.
class QuickFlightWithParts : public QuickFlight {
protected:
    // The parts are installed before the base SetUp and removed after the base TearDown, so the
    // makers are there for the whole life of the flight that uses them.
    void SetUp() override {
        installVehicleParts();
        QuickFlight::SetUp();
    }
    void TearDown() override {
        QuickFlight::TearDown();
        removeVehicleParts();
    }
};

TEST_F(QuickFlightWithParts, TheSampleGetsItsEngineAndSystems) {
    flyDefaultSituation();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    // Both casts check the concrete type as well as the presence of the object: a base-class
    // engine manager or engine would give null and end the test here. Engines are numbered from 1,
    // so the single engine is number 1.
    auto* engines = dynamic_cast<CEngineManager*>(user->engineManager());
    ASSERT_NE(engines, nullptr);
    ASSERT_EQ(engines->getEngineCount(), 1);
    auto* engine = dynamic_cast<CPlaneEngine*>(engines->getEngine(1));
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->name.text(), "Zylhawk 160");  // the engine file names it
    EXPECT_FLOAT_EQ(engine->maxRpm, 2700.0f);
    EXPECT_NE(engine->getPropeller(), nullptr);
    ASSERT_NE(engine->getVehicle(), nullptr) << "the engine reads its vehicle's motion";
    // Compares the altitude the engine sees through its vehicle with the user vehicle's own, which
    // shows that the link leads to live data.
    EXPECT_DOUBLE_EQ(engine->getVehicle()->getAltitude(), user->position().altitude);
    ASSERT_NE(user->systems(), nullptr);
    // The link must hand out the very same engine manager object, so the pointers are compared and
    // not their contents.
    EXPECT_EQ(vehicleLink().engineManager(user), engines);
    EXPECT_EQ(user->engineState(1), CEngine::OFF);
}

TEST_F(QuickFlightWithParts, TheSampleIsAnAirplaneWhoseEngineAndSystemsStepWithoutNaN) {
    flyDefaultSituation();
    auto* plane = dynamic_cast<CAirplane*>(userVehicle());
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->getAeroModel(), nullptr) << "the wing file makes the aero model";
    EXPECT_GT(plane->getAeroModel()->count(), 0);
    // The limit is 163 knots turned into feet per second with 1.689 ft/s to the knot: 163 × 1.689
    // = 275.307.
    EXPECT_NEAR(plane->neverExceedSpeed(), 163.0 * 1.689, 1e-3);
    EXPECT_NEAR(plane->wingArea(), 174.0, 1e-9);
    auto* engines = dynamic_cast<CEngineManager*>(plane->engineManager());
    ASSERT_NE(engines, nullptr);
    ASSERT_NE(plane->systems(), nullptr);
    // The engine is started and the speed set before the first step, so the loop works with a
    // running propeller and air over the wings rather than a parked airplane at rest.
    engines->quickStartAll();
    plane->setForwardSpeed(100.0);
    // 120 steps of 1/60 s make two seconds of flight. The controls are read before each step, and
    // the checks are fatal, so the loop stops at the first frame with a bad value and does not
    // report every later one that inherits it.
    for (int frame = 0; frame < 120; ++frame) {
        plane->readControls();
        plane->simulateFrameFor(1.0 / 60.0);
        const SVector& v = plane->velocityWorld();
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(plane->position().altitude)) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(plane->momentTotal().x) && std::isfinite(plane->forceTotal().z));
    }
    EXPECT_EQ(plane->engineState(1), CEngine::RUNNING);
    EXPECT_GT(engines->getEngineRpm(1), 0.0);
    EXPECT_GT(plane->totalLift(), 0.0) << "at 100 ft/s the wings carry load ";
}

// The same round trip as without parts, now with the engine and systems writing their own state
// into the file. The engine's line is looked for to prove that the parts took part in the save.
TEST_F(QuickFlightWithParts, LoadSaveLoadSaveGivesTheSameFile) {
    flyDefaultSituation();
    situation->saveSituation("first");
    situation->resetWorld(true);
    situation->loadSituationFile("first", nullptr);
    ASSERT_NE(userVehicle(), nullptr);
    situation->saveSituation("second");
    const std::string first = contents("world/first.sit");
    EXPECT_NE(first.find("engP Zylhawk 160"), std::string::npos) << first;
    EXPECT_EQ(first, contents("world/second.sit"));
}

}  // namespace

// The flight start and its dialog on the sample database, from the sample airport's runway
// 24 (its threshold 3,600 ft north-east of the field's reference, the runway pointing 242°
// true).
class QuickFlightStart : public QuickFlight {
protected:
    void SetUp() override {
        installVehicleParts();
        QuickFlight::SetUp();
        copyProgramFolders({"database", "UI"});
        // The run's own choice has to be kept before setChoice overwrites the globals; TearDown
        // puts it back, so no test leaves its choice to the next one.
        keepChoice();
        setChoice("zylhawk.nfo", "XZVA", "XZVA0624", "24", 1);
    }
    void TearDown() override {
        restoreChoice();
        QuickFlight::TearDown();
        removeVehicleParts();
    }

    // Writes the globals that the flight start and the dialog read. Each sizeof is the size of the
    // whole destination array, so a text that is too long is cut short and still ends in a zero.
    static void setChoice(const char* aircraft, const char* airport, const char* runway, const char* end, int engine) {
        std::snprintf(startupAircraft, sizeof startupAircraft, "%s", aircraft);
        std::snprintf(startupAirport, sizeof startupAirport, "%s", airport);
        std::snprintf(startupRunway, sizeof startupRunway, "%s", runway);
        std::snprintf(startupRunwayEnd, sizeof startupRunwayEnd, "%s", end);
        startupEngine = engine;
    }
    // Joins the five stored values for one comparison, for example
    // "zylhawk.nfo|XZVA|XZVA0624|24|1" right after SetUp.
    static std::string choice() {
        return std::string(startupAircraft) + "|" + startupAirport + "|" + startupRunway + "|" + startupRunwayEnd +
               "|" + std::to_string(startupEngine);
    }

    // A second description of the trainer's own part-1 file, listed after the first.
    static void addSecondTrainer() {
        // The copy differs from the original in its make alone, so both describe the same part-1
        // file and the make tells them apart. The make must occur in the file: if find gave npos,
        // replace would throw.
        std::string text = contents("world/zylhawk.nfo");
        const std::string make = "Zylvane Zylhawk";
        text.replace(text.find(make), make.size(), "Zylvane Zylhawk Copy");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before addVehicleInfo is given its name.
        std::ofstream("world/zylhawkcopy.nfo", std::ios::binary) << text;
        situation->addVehicleInfo("zylhawkcopy.nfo");
    }
    // Frames of the vehicle alone: its engines settle into their state.
    static void runFrames(CVehicle& vehicle, int frames) {
        // A fatal check returns from this helper and not from the test that called it, which is
        // also why the helper returns void.
        auto* plane = dynamic_cast<CAirplane*>(&vehicle);
        ASSERT_NE(plane, nullptr);
        for (int frame = 0; frame < frames; ++frame) {
            plane->readControls();
            plane->simulateFrameFor(1.0 / 60.0);
        }
    }
    // Gives the place counted from 1, as the list does, which leaves 0 free to mean that the
    // description is not in the list.
    static int infoPosition(const CVehicleInfo* wanted) {
        for (std::uint32_t i = 1; i <= situation->vehicleInfos->count(); ++i)
            if (situation->vehicleInfos->at(i) == wanted) return static_cast<int>(i);
        return 0;
    }
    static CVehicleInfo* infoNamed(const char* make) {
        for (std::uint32_t i = 1; i <= situation->vehicleInfos->count(); ++i)
            if (std::string(situation->vehicleInfos->at(i)->make().text()) == make)
                return situation->vehicleInfos->at(i);
        return nullptr;
    }
    // Latitude and longitude are in seconds of arc: 47°03' is 47 × 3600 + 3 × 60 = 169380, and
    // 8°09' is 29340.
    static SPosition fieldReference() {
        SPosition p{};
        p.latitude = (47.0 * 3600.0 + 3.0 * 60.0);
        p.longitude = 8.0 * 3600.0 + 9.0 * 60.0;
        p.altitude = 1480.0;
        return p;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the dialogs a test
    // opens have a desktop for the whole test.
    ScopedDesktop screen_{640, 480};

private:
    // The choice of the run, put back after the test.
    void keepChoice() {
        // The order of storedTexts matches the parameters of setChoice, and restoreChoice relies
        // on this when it passes the kept texts back by index.
        for (int i = 0; i < 4; ++i) std::snprintf(kept_[i], sizeof kept_[i], "%s", storedTexts()[i]);
        keptEngine_ = startupEngine;
    }
    void restoreChoice() { setChoice(kept_[0], kept_[1], kept_[2], kept_[3], keptEngine_); }
    static const char* const* storedTexts() {
        // The table is filled once but holds the addresses of the global buffers, not copies, so a
        // later call still reads their current text.
        static const char* const texts[4] = {startupAircraft, startupAirport, startupRunway, startupRunwayEnd};
        return texts;
    }
    char kept_[4][256] = {};
    int keptEngine_ = 1;
};

TEST_F(QuickFlightStart, WithoutASituationTheStoredAircraftStandsOnTheStoredEndWithItsEnginesOff) {
    ASSERT_FALSE(situation->isLoaded());
    startQuickFlight(false);
    ASSERT_TRUE(situation->isLoaded());
    EXPECT_EQ(vehicleCount(), 1);
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->vehicleInfo(), nullptr);
    EXPECT_STREQ(user->vehicleInfo()->make().text(), "Zylvane Zylhawk");
    EXPECT_EQ(gCameraObject, user);
    EXPECT_NEAR(user->trueHeading(), 242.0, 1.0);
    // 100 ft past the threshold, inward: 3,500 ft from the field's reference.
    EXPECT_NEAR(greatCircleDistance(user->position(), fieldReference()), 3500.0, 60.0);
    EXPECT_EQ(user->allEnginesRunning(), 0) << "the shell's start leaves the engines to the user";
    ASSERT_NE(user->getCameraManager(), nullptr);
    EXPECT_EQ(user->getCameraManager()->currentCameraTag(), makeTag("cock"));
}

TEST_F(QuickFlightStart, ALoadedFlightGetsTheStoredAircraftInPlaceOfItsOwnWithEnginesWhenAsked) {
    flyDefaultSituation();
    CVehicle* before = userVehicle();
    ASSERT_NE(before, nullptr);
    startQuickFlight(true);
    // The deletion queue is worked off before counting, as a replaced vehicle still waiting in it
    // could be counted beside the new one.
    situation->deleteQueuedObjects(true);
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(vehicleCount(), 1) << "the old vehicle is gone";
    EXPECT_NEAR(user->trueHeading(), 242.0, 1.0);
    EXPECT_NEAR(greatCircleDistance(user->position(), fieldReference()), 3500.0, 60.0);
    EXPECT_EQ(QuickStarts, 0) << "quick starts are forced only for the start";
    // Half a second of frames, because the engine state is read after the engines have had steps
    // to settle in.
    runFrames(*user, 30);
    EXPECT_NE(user->allEnginesRunning(), 0);

    // With the stored flag off the engines stay off.
    startupEngine = 0;
    // The argument again asks for engines, so the stored flag alone makes the difference: engines
    // start when both are set.
    startQuickFlight(true);
    situation->deleteQueuedObjects(true);
    ASSERT_NE(userVehicle(), nullptr);
    runFrames(*userVehicle(), 30);
    EXPECT_EQ(userVehicle()->allEnginesRunning(), 0);
}

TEST_F(QuickFlightStart, AnUnknownAircraftFliesTheFirstEligibleAndTheDialogPreselectsNone) {
    setChoice("nosuch.nfo", "XZVA", "XZVA0624", "24", 1);
    CVehicleInfo* first = nullptr;
    // The loop condition ends the search at the first hit, so this is the earliest eligible
    // description in list order, the one the start is expected to fall back on.
    for (std::uint32_t i = 1; i <= situation->vehicleInfos->count() && !first; ++i)
        if (isEligibleVehicle(*situation->vehicleInfos->at(i))) first = situation->vehicleInfos->at(i);
    ASSERT_NE(first, nullptr);
    startQuickFlight(false);
    ASSERT_NE(userVehicle(), nullptr);
    EXPECT_EQ(userVehicle()->vehicleInfo(), first);

    auto* dialog = new CQuickFlight;
    // -1 is the value of the aircraft list with nothing selected; a selection is a place counted
    // from 1.
    EXPECT_EQ(dialog->getChildValue(makeTag("airc")), -1);
    // OK with no aircraft chosen keeps the stored name; the airport part is stored.
    dialog->end(makeTag("butn"));
    EXPECT_STREQ(startupAircraft, "nosuch.nfo");
    EXPECT_EQ(choice(), "nosuch.nfo|XZVA|XZVA0624|24|1");
}

TEST_F(QuickFlightStart, TwoDescriptionsOfOneFileTheDialogShowsTheLaterTheFlightFliesTheEarlier) {
    addSecondTrainer();
    CVehicleInfo* earlier = infoNamed("Zylvane Zylhawk");
    CVehicleInfo* later = infoNamed("Zylvane Zylhawk Copy");
    ASSERT_NE(earlier, nullptr);
    ASSERT_NE(later, nullptr);
    // The order matters to both expectations below, so it is made sure of first. Cancelling the
    // dialog leaves the stored file name as it was, and the start then has to choose between the
    // two descriptions by that name alone.
    ASSERT_LT(infoPosition(earlier), infoPosition(later));

    auto* dialog = new CQuickFlight;
    EXPECT_EQ(dialog->getChildValue(makeTag("airc")), infoPosition(later));
    dialog->end(makeTag("canc"));
    startQuickFlight(false);
    ASSERT_NE(userVehicle(), nullptr);
    EXPECT_EQ(userVehicle()->vehicleInfo(), earlier);
}

TEST_F(QuickFlightStart, OnlyOKAndFlyStoreTheChoiceAndFlyStartsFromWhatItStored) {
    struct SEnding {
        const char* id;
        bool stores;
    } const endings[] = {{"canc", false}, {"clos", false}, {"butn", true}, {"zyl!", true}};
    for (const SEnding& ending : endings) {
        // Set again on each pass, since an ending that stores would otherwise leave its values to
        // the next. The dialog's runway end and engine box are then changed from 24 and 1 to 06
        // and 0, so storing shows in the last two fields of the choice.
        setChoice("zylhawk.nfo", "XZVA", "XZVA0624", "24", 1);
        auto* dialog = new CQuickFlight;
        ASSERT_NE(dialog->airport, nullptr);
        EXPECT_STREQ(dialog->airport->getName().text(), "ZYLVANE VALLEY");
        char name[64];
        EXPECT_STREQ(dialog->getChildText(makeTag("name"), name, sizeof name), "ZYLVANE VALLEY");
        EXPECT_EQ(dialog->getChildValue(makeTag("engn")), 1);
        dialog->airport->departureRunwayEnd = "06";
        dialog->setChildValue(makeTag("engn"), 0);
        dialog->end(makeTag(ending.id));
        EXPECT_EQ(choice(), ending.stores ? "zylhawk.nfo|XZVA|XZVA0624|06|0" : "zylhawk.nfo|XZVA|XZVA0624|24|1")
            << ending.id;
    }
    // 'zyl!' flew from the stored end 06 (heading 62°), its engines left off as stored.
    ASSERT_NE(userVehicle(), nullptr);
    // End 06 is the other direction of runway 24: 242° − 180° = 62°. The entry 'zyl!' is the last
    // in the table, so the vehicle looked at here is the one it started.
    EXPECT_NEAR(userVehicle()->trueHeading(), 62.0, 1.0);
    EXPECT_EQ(userVehicle()->allEnginesRunning(), 0);
}

TEST_F(QuickFlightStart, AnAirportChosenInItsDirectoryBecomesTheDialogsAndTheEngineBoxTakesTheStoredFlag) {
    auto* dialog = new CQuickFlight;
    // The box is cleared while the stored flag is still 1, so the 1 found after the airport is
    // chosen can only have come from the stored flag.
    dialog->setChildValue(makeTag("engn"), 0);
    dialog->eventNotice(dialog->findById(makeTag("slct")), kNoticeAction, 0);
    CUIWaypointDirectory* directory = nullptr;
    // The directory is not returned by the dialog, so it is searched for among the desktop's
    // children by type.
    for (CComponent* child : desktop->children())
        if (auto* found = dynamic_cast<CUIWaypointDirectory*>(child)) directory = found;
    ASSERT_NE(directory, nullptr) << "Select opens a directory";
    ASSERT_NE(directory->CSender::receivers(), nullptr) << "the dialog listens to it";

    // Stands in for a user's pick: the kind and key are set on the directory first, because the
    // broadcast is what makes the dialog take them up.
    directory->kind = makeTag("sarw");
    directory->selectedKey = "XZKR";
    directory->CSender::broadcast(makeTag("wsel"), makeTag("selw"), directory);
    char name[64];
    EXPECT_STREQ(dialog->getChildText(makeTag("name"), name, sizeof name), "KESTREL RIDGE");
    EXPECT_EQ(dialog->getChildValue(makeTag("engn")), 1);

    // A navaid is no airport: the dialog keeps its own.
    directory->kind = makeTag("snav");
    directory->selectedKey = "ZLV";
    directory->CSender::broadcast(makeTag("wsel"), makeTag("selw"), directory);
    EXPECT_STREQ(dialog->getChildText(makeTag("name"), name, sizeof name), "KESTREL RIDGE");

    dialog->end(makeTag("butn"));
    EXPECT_STREQ(startupAirport, "XZKR");
    delete directory;
}

// -1 means the command has not arrived; otherwise it holds the value QuickStarts had while the
// command ran, which can't be seen afterwards because the start puts the option back.
int quickStartsSeen = -1;
int recordQuickStarts(CEventHandler*, SCallbackItem*, std::intptr_t) {
    quickStartsSeen = QuickStarts;
    return 1;
}

// The start hands the vehicle's engine command on with quick starts forced on, and puts the
// user's option back; engines already running get no command.
TEST_F(QuickFlightStart, TheEngineStartRunsTheEngineCommandWithQuickStartsForcedOn) {
    startQuickFlight(false);
    ASSERT_NE(userVehicle(), nullptr);
    keyManager->buildDefaultSets();
    ScopedControlState controls;
    CControlEventManager events;
    struct STarget : CEventHandler {
    } target;
    CControlManager manager(1);
    manager.setTarget(&target);
    manager.bind(makeTag("aeng"), recordQuickStarts);
    manager.setActive(&manager);
    const int kept = QuickStarts;
    // Set to 0 so that the 1 seen by the handler must come from the start itself, and the 0
    // afterwards shows that it was put back. The handler bound above just records, so the engines
    // stay off.
    QuickStarts = 0;
    quickStartsSeen = -1;
    autoStartEngines();
    EXPECT_EQ(quickStartsSeen, 1);
    EXPECT_EQ(QuickStarts, 0);
    EXPECT_EQ(userVehicle()->allEnginesRunning(), 0) << "the command's own handler starts them";

    userVehicle()->engineManager()->setEnginesRunning(1);
    runFrames(*userVehicle(), 30);
    ASSERT_NE(userVehicle()->allEnginesRunning(), 0);
    // Cleared again, or the value from the first start would look like a second command.
    quickStartsSeen = -1;
    autoStartEngines();
    EXPECT_EQ(quickStartsSeen, -1) << "running engines get no command";
    QuickStarts = kept;
}
