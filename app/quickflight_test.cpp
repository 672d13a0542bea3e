// The quick flight on the program's own data: the default situation flies the sample trainer,
// and a saved flight read back saves the same bytes.
#include "ui/windows/quickflight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "app/testing/program_data_testing.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/input/testing/input_testing.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/subsystems/vehiclelink.h"
#include "core/terrain/globe.h"
#include "wincore/testing/joystick_manager.h"

namespace {

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QuickFlight : public ProgramDataFlight {
protected:
    QuickFlight() : ProgramDataFlight({"world", "models", "art"}) {}

    static int vehicleCount() {
        int count = 0;
        CWorldObjectIter walker(situation->allObjects);
        while (CWorldObject* object = walker.getItem(true)) count += dynamic_cast<CVehicle*>(object) ? 1 : 0;
        return count;
    }
};

TEST_F(QuickFlight, StartsOnTheDefaultFlight) {
    startQuickFlight();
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

    // a loaded flight goes on
    startQuickFlight();
    EXPECT_EQ(userVehicle(), user);
    EXPECT_EQ(vehicleCount(), 1);
}

TEST_F(QuickFlight, TheTrainerStandsAtZylvaneValleyWithItsPlanToKestrelRidge) {
    copyProgramFolders({"database"});
    const VehiclePartMaker previous = setVehiclePartMaker(makeFlightPlanPart);
    startQuickFlight();
    setVehiclePartMaker(previous);
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    CFlightPlan* plan = vehicleFlightPlan(*user);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->waypoints.count(), 5u);
    EXPECT_EQ(plan->getCurrentIndex(), 1);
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
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path world = fs::path(ZYL_PROGRAM_DIR) / "data";
        if (!fs::exists(world / "160.qtr")) GTEST_SKIP() << "no sample world";
        fs::create_directory("data");
        for (const char* name : {"160.qtr", "000.qtr", "tileType.img", "gentiles.txt"}) {
            std::error_code linked;
            fs::create_hard_link(world / name, fs::path("data") / name, linked);
            if (linked) fs::copy_file(world / name, fs::path("data") / name);
        }
        QuickFlight::SetUp();
    }
};

TEST_F(QuickFlightOnTheSampleWorld, TheTrainerStandsOnTheFieldsPlateau) {
    startQuickFlight();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(globe, nullptr);
    EXPECT_NEAR(globeGroundAltitude(user->position()), 1479.66, 0.005);
    EXPECT_NEAR(globe->groundAltitudeAt(user->position(), true), 1479.66, 0.005);
    EXPECT_NEAR(globeGroundNormal(user->position()).y, 1.0, 1e-12);
}

TEST_F(QuickFlight, LoadSaveLoadSaveGivesTheSameFile) {
    startQuickFlight();
    situation->saveSituation("first");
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
    startQuickFlight();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    auto* engines = dynamic_cast<CEngineManager*>(user->engineManager());
    ASSERT_NE(engines, nullptr);
    ASSERT_EQ(engines->getEngineCount(), 1);
    auto* engine = dynamic_cast<CPlaneEngine*>(engines->getEngine(1));
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->name.text(), "Zylhawk 160");  // the engine file names it
    EXPECT_FLOAT_EQ(engine->maxRpm, 2700.0f);
    EXPECT_NE(engine->getPropeller(), nullptr);
    ASSERT_NE(engine->getVehicle(), nullptr) << "the engine reads its vehicle's motion";
    EXPECT_DOUBLE_EQ(engine->getVehicle()->getAltitude(), user->position().altitude);
    ASSERT_NE(user->systems(), nullptr);
    EXPECT_EQ(vehicleLink().engineManager(user), engines);
    EXPECT_EQ(user->engineState(1), CEngine::OFF);
}

TEST_F(QuickFlightWithParts, TheSampleIsAnAirplaneWhoseEngineAndSystemsStepWithoutNaN) {
    startQuickFlight();
    auto* plane = dynamic_cast<CAirplane*>(userVehicle());
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->getAeroModel(), nullptr) << "the wing file makes the aero model";
    EXPECT_GT(plane->getAeroModel()->count(), 0);
    EXPECT_NEAR(plane->neverExceedSpeed(), 163.0 * 1.689, 1e-3);
    EXPECT_NEAR(plane->wingArea(), 174.0, 1e-9);
    auto* engines = dynamic_cast<CEngineManager*>(plane->engineManager());
    ASSERT_NE(engines, nullptr);
    ASSERT_NE(plane->systems(), nullptr);
    engines->quickStartAll();
    plane->setForwardSpeed(100.0);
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

TEST_F(QuickFlightWithParts, LoadSaveLoadSaveGivesTheSameFile) {
    startQuickFlight();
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
